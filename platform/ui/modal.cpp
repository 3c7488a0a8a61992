#include "platform/ui/modal.h"

#include <algorithm>

#include <QDialog>
#include <QScreen>

namespace orvek::ui {

QPoint CentredPosition(const QRect& main, QSize size, BottomEdge edge) {
  const int x = (main.width() + 1) / 2 + main.left() - size.width() / 2;
  const int centred = (main.height() + 1) / 2 + main.top() - size.height() / 2;
  const int clearance = edge == BottomEdge::KeepClear ? kStatusBarClearance : 0;
  const int end = main.top() + main.height();
  return {x, std::min(centred, end - size.height() - clearance)};
}

QPoint KeptOnScreen(QPoint at, QSize size, const QRect& screen) {
  // A window too large for the screen shows its top left corner, where its title and first
  // fields are.
  const int x = std::max(std::min(at.x(), screen.right() + 1 - size.width()), screen.left());
  const int y = std::max(std::min(at.y(), screen.bottom() + 1 - size.height()), screen.top());
  return {x, y};
}

void CentreDialogOnMainWindow(QWidget& window, const QWidget& main, BottomEdge edge) {
  const QWidget& owner = *main.window();
  QSize size = window.frameGeometry().size();
  if (!window.isVisible()) {
    // A window gets its frame only when it is shown; it will be framed as its owner is.
    window.adjustSize();
    size = window.size() + owner.frameGeometry().size() - owner.geometry().size();
  }
  QPoint at = CentredPosition(owner.frameGeometry(), size, edge);
  if (const QScreen* screen = owner.screen())
    at = KeptOnScreen(at, size, screen->availableGeometry());
  window.move(at);
}

int RunModalDialog(QDialog& dialog, BottomEdge edge) {
  if (const QWidget* owner = dialog.parentWidget()) CentreDialogOnMainWindow(dialog, *owner, edge);
  dialog.setWindowModality(Qt::ApplicationModal);
  return dialog.exec();
}

}  // namespace orvek::ui
