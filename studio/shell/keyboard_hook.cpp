/*
 * Filters the whole program's key presses: the lock keys are reported through onLockKey, and F1
 * inside a modal dialog becomes a click on its Help button.
 */
#include "studio/shell/keyboard_hook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace orvek::studio {

bool KeyboardHook::eventFilter(QObject* watched, QEvent* event) {
  // Holding a key down repeats its press; a repeat must not count, or Insert would flip back and
  // forth.
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    return QObject::eventFilter(watched, event);
  }
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Insert || key == Qt::Key_CapsLock || key == Qt::Key_NumLock) onLockKey(key);
  if (key != Qt::Key_F1) return QObject::eventFilter(watched, event);
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* help = modal->findChild<QAbstractButton*>("help");
        help != nullptr && help->isEnabled()) {
      help->click();
    }
    // F1 stops here even when the dialog has no enabled Help button.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvek::studio
