#pragma once

#include <cstdint>
#include <span>

#include "raster/canvas.h"

// A picture does not know its size: `area` gives it. Data that ends early leaves the rest undrawn.

namespace orvek::raster {

/// Draws the `formats::PixelRun`s of a colour or grey picture.
void DrawRunPicture(const Canvas& canvas, const Rect& area, std::span<const uint8_t> runs);

/// Draws a monochrome picture as a panel holds it: column by column, eight rows a byte, the top in
/// bit 0. A set bit is painted `light`, a clear one `dark`.
void DrawColumnPicture(const Canvas& canvas, const Rect& area, std::span<const uint8_t> columns,
                       Colour light, Colour dark);

}  // namespace orvek::raster
