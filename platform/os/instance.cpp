#include "platform/os/instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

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
  QObject::connect(server, &QLocalServer::newConnection, server,
                   [server] { delete server->nextPendingConnection(); });
  // Queued, since closing may well destroy this listener.
  QObject::connect(server, &QLocalServer::newConnection, server, std::move(onClose),
                   Qt::QueuedConnection);
}

CloseListener::~CloseListener() = default;

bool CloseListener::IsListening() const { return server_->isListening(); }

bool RequestClose(const Installation& installation, std::string_view title) {
  constexpr int kTimeoutMs = 1000;
  QLocalSocket socket;
  socket.connectToServer(SocketName(installation, title));
  return socket.waitForConnected(kTimeoutMs);
}

}  // namespace orvek::os
