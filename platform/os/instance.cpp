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

/// Titles are texts of a window; this key can be none, since a title holds no line end.
std::string ActivationKey(std::string_view program) { return std::string(program) + "\nactivate"; }

/// Listens on the name and calls `onRequest` from the event loop for every connection, which ends
/// once the request has been handled.
void Listen(QLocalServer& server, const QString& name, std::function<void()> onRequest) {
  QLocalServer::removeServer(name);
  server.setSocketOptions(QLocalServer::UserAccessOption);
  server.listen(name);
  QLocalServer* listening = &server;
  QObject::connect(listening, &QLocalServer::newConnection, listening, [listening, onRequest] {
    QPointer<QLocalSocket> socket = listening->nextPendingConnection();
    // Later, since handling may well destroy this listener. The connection ends once the request
    // has been handled, which is what a caller that waits for it waits for.
    QTimer::singleShot(0, listening, [socket, onRequest] {
      onRequest();
      if (socket) socket->deleteLater();
    });
  });
}

bool Connects(const QString& name) {
  constexpr int kTimeoutMs = 1000;
  QLocalSocket socket;
  socket.connectToServer(name);
  return socket.waitForConnected(kTimeoutMs);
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

ActivationListener::ActivationListener(const Installation& installation, std::string_view program,
                                       std::function<void()> onActivate)
    : server_(std::make_unique<QLocalServer>()) {
  Listen(*server_, SocketName(installation, ActivationKey(program)), std::move(onActivate));
}

ActivationListener::~ActivationListener() = default;

bool ActivationListener::IsListening() const { return server_->isListening(); }

bool RequestActivation(const Installation& installation, std::string_view program) {
  return Connects(SocketName(installation, ActivationKey(program)));
}

CloseListener::CloseListener(const Installation& installation, std::string_view title,
                             std::function<void()> onClose)
    : server_(std::make_unique<QLocalServer>()) {
  Listen(*server_, SocketName(installation, title), std::move(onClose));
}

CloseListener::~CloseListener() = default;

bool CloseListener::IsListening() const { return server_->isListening(); }

std::string CloseRequestName(const Installation& installation, std::string_view title) {
  return SocketName(installation, title).toStdString();
}

bool RequestClose(const Installation& installation, std::string_view title) {
  return Connects(SocketName(installation, title));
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
