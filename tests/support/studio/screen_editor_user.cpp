/*
 * Turns points of the edited screen into mouse clicks on the editor's canvas. Place, Edit and
 * Drawn go through ClickWith, which presses a tool button and then clicks the canvas. Place and
 * Edit also have a WhenModal deal with the properties dialog that their last click opens.
 */
#include "tests/support/studio/screen_editor_user.h"

#include <QApplication>
#include <QTest>

#include "studio/editor/screen_editor.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

constexpr int kSelector = 212;

}  // namespace

model::Screen& ScreenEditorUser::Screen() {
  if (window_.Editor() == nullptr) throw std::runtime_error("no screen editor is open");
  return window_.Editor()->Editing().CurrentScreen();
}

editor::ScreenCanvas& ScreenEditorUser::Canvas() {
  return Child<editor::ScreenCanvas>(window_, "SCREEN");
}

QPoint ScreenEditorUser::At(raster::Point panel) {
  if (window_.Editor() == nullptr) throw std::runtime_error("no screen editor is open");
  // The zoom counts tenths and the division rounds down: at 15, the panel point (7, 20) becomes
  // (11, 31).
  const int zoom = window_.Editor()->Editing().State().zoom.tenths;
  return {panel.x * zoom / 10 + 1, panel.y * zoom / 10 + 1};
}

QPoint ScreenEditorUser::Middle(const model::ScreenObject& object) {
  const raster::Rect& r = object.rect;
  return At({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void ScreenEditorUser::ClickWith(int tool, QPoint at) {
  Click(window_, QString("button%1").arg(tool));
  QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, at);
}

bool ScreenEditorUser::Place(int tool, QPoint at, std::function<void(QDialog&)> dialog) {
  WhenModal properties(std::move(dialog));
  ClickWith(tool, at);
  return properties.Came();
}

bool ScreenEditorUser::Edit(const model::ScreenObject& object,
                            std::function<void(QDialog&)> dialog) {
  const QPoint at = Middle(object);
  ClickWith(kSelector, at);
  // Made only after the selecting click, so that it waits for the dialog of the double-click; a
  // dialog opened by the first click would count as unexpected.
  WhenModal properties(std::move(dialog));
  QTest::mouseDClick(&Canvas(), Qt::LeftButton, {}, at);
  return properties.Came();
}

QImage ScreenEditorUser::Drawn(QPoint empty) {
  ClickWith(kSelector, empty);
  // Lets events that the click left pending be handled before the picture is taken.
  QApplication::processEvents();
  return Canvas().grab().toImage();
}

}  // namespace orvek::test
