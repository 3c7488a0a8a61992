#pragma once

#include <cstdint>

#include "raster/canvas.h"

namespace orvek::raster {

/// A hatch of 8 x 8 pixels, by its stored code. Hatches are anchored to the screen, not to the
/// shape, so that neighbours match and a part that is drawn again fits the rest.
enum class Pattern : uint8_t {
  None = 0,
  DenseGrid = 5,
  Dark = 10,
  SparseDots = 15,
  Dots = 20,
  Horizontal = 25,
  Vertical = 30,
  Grid = 35,
  Falling = 40,
  Rising = 45,
  // The shades of a monochrome panel, which no user picks as a hatch.
  Shade20 = 50,
  Shade40 = 55,
  Shade60 = 60,
  Shade80 = 65,
};

/// The hatches that a user can pick, in the order of their codes.
constexpr Pattern kHatchPatterns[] = {
    Pattern::None,       Pattern::DenseGrid, Pattern::Dark, Pattern::SparseDots, Pattern::Dots,
    Pattern::Horizontal, Pattern::Vertical,  Pattern::Grid, Pattern::Falling,    Pattern::Rising};

/// What fills an area: a colour, and a hatch over it. An unknown hatch counts as none.
struct Brush {
  Colour colour = 0;
  Pattern pattern = Pattern::None;
  Colour patternColour = 0;
};

/// The objects of a monochrome panel store shades: 0 is black, this is white, and a fill may
/// also be 20, 40, 60 or 80.
constexpr Colour kWhiteShade = 100;

/// The brush for a fill on a monochrome panel: a hatch is black on white, a middle shade a dither.
Brush MonochromeBrush(Colour shade, Pattern pattern);

void FillPattern(const Canvas& canvas, const Rect& area, const Brush& brush);

}  // namespace orvek::raster
