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

void CentreOn(QWidget& window, const QWidget& main, BottomEdge edge) {
  if (!window.isVisible()) window.adjustSize();
  window.move(CentredPosition(main.window()->frameGeometry(), window.frameGeometry().size(), edge));
}

int RunModal(QDialog& dialog, BottomEdge edge) {
  if (const QWidget* owner = dialog.parentWidget()) CentreOn(dialog, *owner, edge);
  dialog.setWindowModality(Qt::ApplicationModal);
  return dialog.exec();
}

}  // namespace orvek::ui
