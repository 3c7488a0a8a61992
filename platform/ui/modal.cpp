#include "platform/ui/modal.h"

#include <algorithm>

#include <QDialog>

namespace orvek::ui {

QPoint CentredPosition(const QRect& main, QSize size, BottomEdge edge) {
  const int x = (main.width() + 1) / 2 + main.left() - size.width() / 2;
  const int centred = (main.height() + 1) / 2 + main.top() - size.height() / 2;
  const int clearance = edge == BottomEdge::KeepClear ? kStatusBarClearance : 0;
  const int end = main.top() + main.height();
  return {x, std::min(centred, end - size.height() - clearance)};
}

void CentreDialogOnMainWindow(QWidget& window, const QWidget& main, BottomEdge edge) {
  const QWidget& owner = *main.window();
  QSize size = window.frameGeometry().size();
  if (!window.isVisible()) {
    // A window gets its frame only when it is shown; it will be framed as its owner is.
    window.adjustSize();
    size = window.size() + owner.frameGeometry().size() - owner.geometry().size();
  }
  window.move(CentredPosition(owner.frameGeometry(), size, edge));
}

int RunModalDialog(QDialog& dialog, BottomEdge edge) {
  if (const QWidget* owner = dialog.parentWidget()) CentreDialogOnMainWindow(dialog, *owner, edge);
  dialog.setWindowModality(Qt::ApplicationModal);
  return dialog.exec();
}

}  // namespace orvek::ui
