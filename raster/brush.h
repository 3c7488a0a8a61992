#pragma once

#include <cstdint>
#include <optional>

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
  /// The 1-bit panels drawn in bands take their hatches column by column (`BandHatchColumn`),
  /// counted from the shape's first filled column, in place of the tiles.
  bool bands = false;
  /// That column, where a shape is filled a column at a time; else the filled area's left.
  std::optional<int> bandOrigin;
};

/// The objects of a monochrome panel store shades: 0 is black, this is white, and a fill may
/// also be 20, 40, 60 or 80.
constexpr Colour kWhiteShade = 100;

/// The brush for a fill on a monochrome panel: a hatch is black on white, a middle shade a dither.
Brush MonochromeBrush(Colour shade, Pattern pattern);

void FillPattern(const Canvas& canvas, const Rect& area, const Brush& brush);

/// The hatches of the 1-bit panels drawn in bands: one byte a column, bit n for the rows n mod 8
/// of every band (a set bit black), the columns counted from the shape's left edge. Column 0 of
/// code 5 is 0x55, its others 0xFF and 0x55 in turn. A code that is not a hatch draws no hatch.
std::uint8_t BandHatchColumn(Pattern pattern, int column);

/// Fills the area with a band hatch, black on white; `solid` fills it black whatever the hatch.
void FillBandHatch(const Canvas& canvas, const Rect& area, Pattern pattern, bool solid);

}  // namespace orvek::raster
