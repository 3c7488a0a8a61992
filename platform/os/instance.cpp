#include "platform/os/instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

namespace orvek::os {
namespace {

/// A socket's path is short and a title may hold any character, so the name is a digest.
QString SocketName(const Installation& installation, std::string_view title) {
  const std::string key = installation.Home().string() + '\n' + std::string(title);
  return "orvek-" +
         QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1).toHex();
}

}  // namespace

InstanceLock::InstanceLock(const Installation& installation, std::string_view program) {
  const Path file = installation.Home() / ("." + std::string(program) + ".lock");
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(file));
  lock_->setStaleLockTime(0);
  lock_->tryLock();
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::IsHeld() const { return lock_->isLocked(); }

CloseListener::CloseListener(const Installation& installation, std::string_view title,
                             std::function<void()> onClose)
    : server_(std::make_unique<QLocalServer>()) {
  const QString name = SocketName(installation, title);
  QLocalServer::removeServer(name);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(name);

  QLocalServer* server = server_.get();
  QObject::connect(server, &QLocalServer::newConnection, server, [server, onClose] {
    QPointer<QLocalSocket> socket = server->nextPendingConnection();
    // Later, since closing may well destroy this listener. The connection ends once the request
    // has been handled, which is what a caller that waits for it waits for.
    QTimer::singleShot(0, server, [socket, onClose] {
      onClose();
      if (socket) socket->deleteLater();
    });
  });
}

CloseListener::~CloseListener() = default;

bool CloseListener::IsListening() const { return server_->isListening(); }

std::string CloseRequestName(const Installation& installation, std::string_view title) {
  return SocketName(installation, title).toStdString();
}

bool RequestClose(const Installation& installation, std::string_view title) {
  constexpr int kTimeoutMs = 1000;
  QLocalSocket socket;
  socket.connectToServer(SocketName(installation, title));
  return socket.waitForConnected(kTimeoutMs);
}

bool RequestCloseAndWait(const Installation& installation, std::string_view title) {
  constexpr int kTimeoutMs = 1000;
  QLocalSocket socket;
  socket.connectToServer(SocketName(installation, title));
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  // As long as the other program takes, answering its own questions included; it ends the
  // connection when it is done, or by ending.
  while (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(-1);
  return true;
}

}  // namespace orvek::os
