// Texts in the PC's own fonts, laid on the panel's pixels: the desktop draws them without
// smoothing, and every pixel that its glyphs ink takes the text's colour, so that a picture
// rendered for the panel holds exactly what the editor shows.
#pragma once

#include <optional>
#include <string_view>

#include "plugins/common/logical_font.h"
#include "plugins/common/plugin_canvas.h"

namespace orvek::plugins {

/// Whether the PC's fonts can be drawn: only a program that shows windows has them. Without them
/// the drawings take the panel font nearest in height.
bool HasPcFonts();

/// The panel font whose characters come nearest `height` pixels without passing it (5 x 7 at
/// least).
formats::FontSize NearestPanelFont(int height);

/// A logical font at a zoom in tenths, as the desktop measures it.
struct PcTextMetrics {
  int width = 0;   ///< Of the text on one line.
  int height = 0;  ///< Of one line.
};
PcTextMetrics MeasurePcText(const LogicalFont& font, int zoomTenths, std::u16string_view text);

/// How a text sits in its area: each line centred across it, broken before a word that would pass
/// its width, and the lines at its top or centred on it.
enum class PcTextPlace { Top, Centred };

/// Draws `text` within `area` (right and bottom outside it), inking only pixels within `clip`;
/// with a background, the extent of each line is filled with it first.
void DrawPcText(const PluginCanvas& canvas, const EdgeRect& area, const raster::Rect& clip,
                const LogicalFont& font, int zoomTenths, std::u16string_view text,
                raster::Rgb colour, PcTextPlace place,
                std::optional<raster::Rgb> background = std::nullopt);

}  // namespace orvek::plugins
