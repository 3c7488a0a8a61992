#pragma once

class QApplication;

namespace orvek::ui {

/// The look that every program of the package shares, with a style and a font of its own
/// packages, so that a window looks the same on every desktop and in the pictures of its tests.
void ApplyDesktopLook(QApplication& application);

}  // namespace orvek::ui
