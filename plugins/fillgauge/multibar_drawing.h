// Draws a multiple bar graph from its settings: background, border, axes, scale, object label,
// bars, bar labels and axis label, and records where the bars and the texts lie.
#pragma once

#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/fillgauge/multibar_settings.h"
#include "raster/pixel_image.h"

namespace orvek::fillgauge {

/// The part of a bar's full rectangle that a value fills, from the bar's base: none at or below
/// the minimum and for equal limits, all of it at or above the maximum.
ORVEK_PLUGIN_EXPORT raster::Rect FilledPart(BarStyle style, const EdgeRect& full, double minimum,
                                            double maximum, double value);

/// Draws the object into `object` at the settings' zoom and writes the rectangles of the drawing
/// into `settings`. A null canvas lays out without drawing.
ORVEK_PLUGIN_EXPORT void DrawMultibar(const plugins::PluginCanvas* canvas, const EdgeRect& object,
                                      MultibarSettings& settings);

/// Draws the object with its corners at `topLeft` and `bottomRight` (right and bottom just
/// outside) in the editor. The rectangles written into `settings` are always the panel's: at a
/// zoom of 2 those of the unzoomed object at half the coordinates.
ORVEK_PLUGIN_EXPORT void ShowFillgauge(raster::Point topLeft, raster::Point bottomRight,
                                       MultibarSettings& settings,
                                       const plugins::PluginCanvas* canvas);

/// The object's picture as the panel shows it: exactly the object's size, drawn at 1:1 without
/// the bars, each pixel a colour code of the panel.
ORVEK_PLUGIN_EXPORT raster::PixelImage MultibarPicture(const MultibarSettings& settings,
                                                       raster::Size size,
                                                       raster::ColourModel colours);

}  // namespace orvek::fillgauge
