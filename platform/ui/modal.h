#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace orvek::ui {

/// Whether a centred window leaves the main window's status bar in sight.
enum class BottomEdge { Free, KeepClear };

/// Where a window of `size` stands, centred on `main`. With KeepClear its bottom ends at least
/// kStatusBarClearance pixels above that of `main`.
QPoint CentredPosition(const QRect& main, QSize size, BottomEdge edge);
constexpr int kStatusBarClearance = 23;

/// Where a window of `size` meant to stand at `at` stands so that it lies wholly on `screen`, or,
/// when it is larger, so that its top left corner does.
QPoint KeptOnScreen(QPoint at, QSize size, const QRect& screen);

/// Moves a window, keeping its size, so that it is centred on the window that `main` belongs to,
/// as far as the screen allows.
void CentreDialogOnMainWindow(QWidget& window, const QWidget& main,
                              BottomEdge edge = BottomEdge::KeepClear);

/// Runs a dialog that blocks every other window of the program until it closes, centred on the
/// window of its parent, and returns its result: QDialog::Accepted for OK, or what it was done
/// with. A widget that edits in place ends its edit when it loses the focus to the dialog.
int RunModalDialog(QDialog& dialog, BottomEdge edge = BottomEdge::KeepClear);

}  // namespace orvek::ui
