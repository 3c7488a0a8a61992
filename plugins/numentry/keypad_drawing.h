// Draws a numeric keypad from its settings, and lays it out while doing so: title bar, close
// button, display area, key cells, merged keys and captions. Rectangles here are as the drawing
// routines of the PC take them: right and bottom lie just outside.
#pragma once

#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

using plugins::EdgeRect;

/// Draws the keypad with its outer rectangle spanning `topLeft` to `bottomRight`, enlarged to its
/// least size where it is smaller, and writes the geometry of the drawing into `settings`. At a
/// `zoom` of 2 the geometry written is that of the unzoomed drawing at half the coordinates. A
/// null canvas lays out without drawing.
ORVEK_PLUGIN_EXPORT void ShowKeyPad(raster::Point topLeft, raster::Point bottomRight,
                                    KeypadSettings& settings, const plugins::PluginCanvas* canvas);

/// Draws the keypad as the property sheet's pages preview it, with a lower title bar, into
/// `outer` (right and bottom just outside), and writes the geometry of that drawing. A `selected`
/// key of the style stands in a green band with a black outer line, 5 pixels wide on the large
/// displays and 2 elsewhere.
ORVEK_PLUGIN_EXPORT void DrawKeypadPreview(const raster::Rect& outer, KeypadSettings& settings,
                                           const plugins::PluginCanvas& canvas, int selected = -1);

/// The least outer size of a keypad as drawn outside the property sheet at zoom 1.
ORVEK_PLUGIN_EXPORT raster::Size KeypadMinimumSize(const KeypadSettings& settings);

}  // namespace orvek::numentry
