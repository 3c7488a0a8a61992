#pragma once

#include <cstdint>
#include <span>

#include "raster/surface.h"

namespace orvek::raster {

/// The frame of a 1-bit display laid out in bands of 8 rows: pixel (x, y) is bit y mod 8 of byte
/// x + (y / 8) × the frame's columns, a set bit dark. Colour 0 is black; every other colour white.
/// The frame may have more columns than the screen uses (the units' 128-column screens lie in a
/// 192-column frame). Nothing is written outside the screen, whatever the caller asks.
class BandSurface final : public Surface {
 public:
  /// `frame` holds `columns` × ceil(screen height / 8) bytes; `screen` is at most `columns` wide.
  BandSurface(std::span<std::uint8_t> frame, int columns, Size screen);

  const Rect& Bounds() const { return bounds_; }
  /// Whether the pixel is dark; false outside the screen.
  bool Dark(int x, int y) const;

  void Fill(const Rect& area, Colour colour) override;
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) override;

 private:
  /// Sets the rows `top` to `bottom` of column x, within one band, dark or light.
  void Paint(int x, int top, int bottom, bool dark);

  std::span<std::uint8_t> frame_;
  int columns_;
  Rect bounds_;
};

}  // namespace orvek::raster
