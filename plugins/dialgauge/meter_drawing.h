// Draws an analog meter from its settings: background, border, colour bands, face, arcs, ticks,
// scale values, needle and the two texts, and records where the needle and the texts lie.
#pragma once

#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/dialgauge/meter_geometry.h"
#include "raster/pixel_image.h"

namespace orvek::dialgauge {

/// What one drawing of a meter includes.
struct MeterParts {
  bool texts = true;
  bool needle = true;
};

/// Draws the meter into `object` and gives its layout. The texts stand above or below the
/// object; the needle is one line in the needle colour, when the settings ask for it. The
/// needle's centre and length and the text rectangles are written into `record`.
ORVEK_PLUGIN_EXPORT DialLayout DrawMeter(const plugins::PluginCanvas& canvas,
                                         const EdgeRect& object, MeterAttributeRecord& record,
                                         MeterParts parts = {});

/// Draws the meter with its corners at `topLeft` and `bottomRight` (right and bottom just
/// outside), in the editor at the record's zoom. The geometry written into `record` is always
/// that of the panel: at a zoom of 2 that of the unzoomed meter at half the coordinates. A null
/// canvas lays out without drawing.
ORVEK_PLUGIN_EXPORT void ShowDialgauge(raster::Point topLeft, raster::Point bottomRight,
                                       MeterAttributeRecord& record,
                                       const plugins::PluginCanvas* canvas);

/// Where the scale values of a dial laid out as `layout` are written at `zoom`: the top left
/// corner of each text, from the first value to the last, shifted from its point beyond the dial
/// by the text's length, its angle and the dial's form, and then moved back inside the object
/// where it would pass its edge.
ORVEK_PLUGIN_EXPORT std::vector<raster::Point> ScaleTextOrigins(const MeterAttributeRecord& record,
                                                                const DialLayout& layout, int zoom);

/// The meter's picture as the panel shows it: exactly the object's size, drawn at 1:1 without
/// the needle and the texts, each pixel a colour code of the panel.
ORVEK_PLUGIN_EXPORT raster::PixelImage MeterPicture(const MeterAttributeRecord& record,
                                                    raster::Size size, raster::ColourModel colours);

}  // namespace orvek::dialgauge
