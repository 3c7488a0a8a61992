// The keys that Orvek32 takes wherever they are pressed: F1 for help, and the lock keys whose state
// the status bar shows.
#pragma once

#include <functional>

#include <QObject>

namespace orvek::studio {

/// Sees every key press of the program before the window it goes to.
class KeyboardHook final : public QObject {
 public:
  explicit KeyboardHook(QObject* parent) : QObject(parent) {}

  /// Insert, Caps Lock or Num Lock went down.
  std::function<void(int key)> onLockKey = [](int) {};

 protected:
  /// F1 in a dialog that has a Help button presses that button; elsewhere it goes on to the
  /// menus, where it opens the guide's front page.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace orvek::studio
