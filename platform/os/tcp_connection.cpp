#include "platform/os/tcp_connection.h"

#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

#include "platform/os/text.h"

namespace orvek::os {
namespace {

QDeadlineTimer DeadlineIn(Duration timeout) {
  return QDeadlineTimer(std::chrono::duration_cast<std::chrono::milliseconds>(timeout));
}

int MillisecondsLeft(const QDeadlineTimer& deadline) {
  return static_cast<int>(deadline.remainingTime());
}

}  // namespace

TcpConnection::TcpConnection() : socket_(std::make_unique<QTcpSocket>()) {}
TcpConnection::TcpConnection(TcpConnection&&) noexcept = default;
TcpConnection& TcpConnection::operator=(TcpConnection&&) noexcept = default;
TcpConnection::~TcpConnection() {
  if (socket_) socket_->abort();
}

Result<TcpConnection> TcpConnection::Connect(std::uint32_t address, std::uint16_t port,
                                             Duration timeout) {
  TcpConnection connection;
  QTcpSocket& socket = *connection.socket_;
  const QHostAddress host(static_cast<quint32>(address));
  // A panel stands on the machine's own network, where no proxy of the PC's leads; asking the
  // system for one would also cost a lookup on every connection.
  socket.setProxy(QNetworkProxy::NoProxy);
  socket.connectToHost(host, port);
  if (!socket.waitForConnected(MillisecondsLeft(DeadlineIn(timeout)))) {
    const Refusal why =
        Failure(Format("Can not connect to %s port %u: %s.", qPrintable(host.toString()),
                       unsigned(port), qPrintable(socket.errorString())));
    socket.abort();
    return why;
  }
  socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  return connection;
}

Status TcpConnection::Write(ByteView bytes, Duration timeout) {
  const QDeadlineTimer deadline = DeadlineIn(timeout);
  if (socket_->state() != QAbstractSocket::ConnectedState ||
      socket_->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
          qint64(bytes.size())) {
    return Failure(Format("Can not send: %s.", qPrintable(socket_->errorString())));
  }
  while (socket_->bytesToWrite() > 0) {
    if (deadline.hasExpired() || !socket_->waitForBytesWritten(MillisecondsLeft(deadline))) {
      return Failure(Format("Can not send: %s.", qPrintable(socket_->errorString())));
    }
  }
  return {};
}

Bytes TcpConnection::Read(std::size_t count, Duration timeout) {
  const QDeadlineTimer deadline = DeadlineIn(timeout);
  Bytes bytes;
  while (bytes.size() < count) {
    const QByteArray taken = socket_->read(qint64(count - bytes.size()));
    bytes.insert(bytes.end(), taken.begin(), taken.end());
    if (bytes.size() == count) break;
    if (socket_->state() != QAbstractSocket::ConnectedState || deadline.hasExpired()) break;
    // Nothing more within the time, or the peer closed or failed.
    if (!socket_->waitForReadyRead(MillisecondsLeft(deadline)) && socket_->bytesAvailable() == 0) {
      break;
    }
  }
  return bytes;
}

bool TcpConnection::Closed() const {
  return socket_->state() != QAbstractSocket::ConnectedState && socket_->bytesAvailable() == 0;
}

void TcpConnection::Close() {
  if (socket_->state() == QAbstractSocket::ConnectedState) {
    socket_->flush();
    ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
  }
  socket_->close();
}

}  // namespace orvek::os
