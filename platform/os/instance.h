#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/installation.h"

class QLocalServer;
class QLockFile;

// How the programs that share a home know of each other.
namespace orvek::os {

/// Held by the one running instance of a program. A crash releases it too.
class InstanceLock {
 public:
  InstanceLock(const Installation& installation, std::string_view program);
  ~InstanceLock();

  /// False if another instance was there first.
  bool IsHeld() const;

 private:
  std::unique_ptr<QLockFile> lock_;
};

/// While it lives, RequestActivation for this program of this home calls `onActivate` from the
/// event loop: a later start of the program asks the running one to come forward.
class ActivationListener {
 public:
  ActivationListener(const Installation& installation, std::string_view program,
                     std::function<void()> onActivate);
  ~ActivationListener();

  bool IsListening() const;

 private:
  std::unique_ptr<QLocalServer> server_;
};

/// Asks the running instance of the program in this home to come forward, without waiting for it
/// to do so. False if none listens.
bool RequestActivation(const Installation& installation, std::string_view program);

/// While it lives, RequestClose with this title calls `onClose` from the event loop.
class CloseListener {
 public:
  CloseListener(const Installation& installation, std::string_view title,
                std::function<void()> onClose);
  ~CloseListener();

  /// False if the system refused the socket: then no request can reach this program.
  bool IsListening() const;

 private:
  std::unique_ptr<QLocalServer> server_;
};

/// The name of the local socket on which a program of this home with this title hears close
/// requests, for a program that listens on it by itself.
std::string CloseRequestName(const Installation& installation, std::string_view title);

/// Asks the program whose window has this title to close, without waiting for it to do so. False if
/// there is none.
bool RequestClose(const Installation& installation, std::string_view title);

/// Asks as RequestClose does and waits until that program has handled the request: it has closed,
/// or, asked whether to, has chosen to stay. The listener must run in another thread or program.
bool RequestCloseAndWait(const Installation& installation, std::string_view title);

}  // namespace orvek::os
