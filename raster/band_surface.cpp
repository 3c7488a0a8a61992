#include "raster/band_surface.h"

#include <algorithm>

namespace orvek::raster {
namespace {

constexpr int kBandRows = 8;

constexpr bool IsDark(Colour colour) { return colour == 0; }

}  // namespace

BandSurface::BandSurface(std::span<std::uint8_t> frame, int columns, Size screen)
    : frame_(frame), columns_(columns) {
  // A screen that the frame cannot hold is cut to what it holds.
  const int bands = columns > 0 ? static_cast<int>(frame.size()) / columns : 0;
  bounds_ =
      Rect::At({}, {std::min(screen.width, columns), std::min(screen.height, bands * kBandRows)});
}

bool BandSurface::Dark(int x, int y) const {
  if (!bounds_.Contains({x, y})) return false;
  return (frame_[x + y / kBandRows * columns_] >> (y % kBandRows) & 1) != 0;
}

void BandSurface::Paint(int x, int top, int bottom, bool dark) {
  const int band = top / kBandRows;
  const int first = top % kBandRows;
  const int last = bottom - band * kBandRows;
  const auto mask = static_cast<std::uint8_t>((0xFFu >> (kBandRows - 1 - last)) & (0xFFu << first));
  std::uint8_t& byte = frame_[x + band * columns_];
  byte = static_cast<std::uint8_t>(dark ? byte | mask : byte & ~mask);
}

void BandSurface::Fill(const Rect& area, Colour colour) {
  const Rect clipped = bounds_.Intersection(area);
  if (clipped.IsEmpty()) return;
  const bool dark = IsDark(colour);
  for (int top = clipped.top; top <= clipped.bottom; top = (top / kBandRows + 1) * kBandRows) {
    const int bottom = std::min(clipped.bottom, (top / kBandRows + 1) * kBandRows - 1);
    for (int x = clipped.left; x <= clipped.right; ++x) Paint(x, top, bottom, dark);
  }
}

void BandSurface::PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) {
  if (x < bounds_.left || x > bounds_.right) return;
  for (int i = 0; i < count; ++i) {
    const int row = y + i;
    if (row < bounds_.top || row > bounds_.bottom) continue;
    Paint(x, row, row, IsDark((bits >> i & 1) ? ink : paper));
  }
}

}  // namespace orvek::raster
