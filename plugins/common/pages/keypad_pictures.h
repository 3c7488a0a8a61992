// The pictures on the keypad sheet's buttons: a miniature keypad of each style, and the four key
// shapes, each plain and in the look of the button that is chosen.
#pragma once

#include <QPixmap>

#include "plugins/numentry/keypad_settings.h"

namespace orvek::plugins {

/// 70 x 53: a title bar with a close box above the style's grid, with its ready-made merged keys,
/// in the colour set on the colour models and the grey set elsewhere, upright on the upright
/// 192 x 64 display.
QPixmap KeypadStylePicture(const numentry::KeypadSettings& settings, int style, bool chosen);

/// 54 x 47: a single cell, a square of four, an L of three or a wide key of two.
QPixmap KeyShapePicture(numentry::KeyKind kind, bool chosen);

}  // namespace orvek::plugins
