// A user at the screen editor of Orvek32's main window, with the mouse and the tools.
#pragma once

#include <functional>

#include <QImage>
#include <QPoint>

#include "raster/geometry.h"
#include "studio/editor/screen_canvas.h"
#include "studio/model/screen.h"
#include "studio/shell/main_window.h"

class QDialog;

namespace orvek::test {

/// Works on the screen that the editor of `window` shows; the editor must be open. Points are the
/// screen's pixels, which the editor's zoom takes to the window.
class ScreenEditorUser {
 public:
  explicit ScreenEditorUser(studio::MainWindow& window) : window_(window) {}

  model::Screen& Screen();
  /// The editor's canvas; an editor opened again has a new one.
  editor::ScreenCanvas& Canvas();
  /// The window point of a point of the screen.
  QPoint At(raster::Point panel);
  QPoint Middle(const model::ScreenObject& object);

  /// Chooses the tool and clicks the screen.
  void ClickWith(int tool, QPoint at);
  /// Places with the tool and deals with the object's dialog; whether the dialog came.
  bool Place(int tool, QPoint at, std::function<void(QDialog&)> dialog);
  /// Selects the object and double-clicks it, dealing with its dialog; whether that came.
  bool Edit(const model::ScreenObject& object, std::function<void(QDialog&)> dialog);
  /// The screen as the editor draws it, with nothing selected by a click on an empty point.
  QImage Drawn(QPoint empty);

 private:
  studio::MainWindow& window_;
};

}  // namespace orvek::test
