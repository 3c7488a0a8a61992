#pragma once

#include <cstdint>
#include <optional>

#include "raster/geometry.h"

namespace orvek::raster {

/// A colour code, as objects and pictures store it: a palette index on a colour panel, a grey
/// level 0, 16 ... 240 on a grey one. A monochrome panel shows 0 black and all else white.
using Colour = uint8_t;

/// The most pixels that one `PaintColumn` takes.
constexpr int kMaxColumnPixels = 32;

/// Something that holds pixels: a panel's display, or a picture on the PC. Everything is drawn
/// with these two operations, which `Canvas` calls with one pixel or more, all within its bounds.
class Surface {
 public:
  virtual void Fill(const Rect& area, Colour colour) = 0;

  /// Paints `count` pixels downwards from (x, y), the first by bit 0 of `bits`: a set bit in
  /// `ink`, a clear bit in `paper`.
  virtual void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) = 0;

  /// A character display's cell; none for a surface of pixels.
  virtual std::optional<Size> CharacterCell() const { return std::nullopt; }
  /// On a character display, puts a character into the cell at `at`; nothing on pixels.
  virtual void PutCharacter(Point at, uint8_t code) {
    (void)at;
    (void)code;
  }

 protected:
  ~Surface() = default;
};

}  // namespace orvek::raster
