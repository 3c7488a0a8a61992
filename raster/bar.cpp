#include "raster/bar.h"

#include <algorithm>

namespace orvek::raster {

Level LevelOf(int64_t value, int64_t minimum, int64_t maximum) {
  if (value <= minimum || maximum <= minimum) return 0;
  if (value >= maximum) return kFullLevel;

  // Both are scaled down until the division is one of 32 bits, which a panel does quickly.
  uint64_t part = static_cast<uint64_t>(value) - static_cast<uint64_t>(minimum);
  uint64_t whole = static_cast<uint64_t>(maximum) - static_cast<uint64_t>(minimum);
  while (whole >= kFullLevel) {
    part /= 2;
    whole /= 2;
  }
  return static_cast<uint32_t>(part) * kFullLevel / static_cast<uint32_t>(whole);
}

Level LevelOfFloat(float value, float minimum, float maximum) {
  if (!(maximum > minimum)) return 0;
  if (value >= maximum) return kFullLevel;

  // Halves keep the widest range finite. What is not a number fails the comparison.
  const float share = (value / 2 - minimum / 2) / (maximum / 2 - minimum / 2);
  return share > 0 ? static_cast<Level>(share * kFullLevel) : 0;
}

BarParts SplitBar(const Rect& area, BarDirection direction, Level level) {
  if (area.IsEmpty()) return {};

  const auto share = [&](int span) {
    const uint64_t scaled = uint64_t{std::min(level, kFullLevel)} * static_cast<uint32_t>(span);
    return static_cast<int>((scaled + kFullLevel / 2) / kFullLevel);
  };

  BarParts parts{.filled = area, .rest = area};
  switch (direction) {
    case BarDirection::RightToLeft:
      parts.rest.right = area.right - share(area.Width());
      parts.filled.left = parts.rest.right + 1;
      break;
    case BarDirection::BottomToTop:
      parts.rest.bottom = area.bottom - share(area.Height());
      parts.filled.top = parts.rest.bottom + 1;
      break;
    case BarDirection::TopToBottom:
      parts.rest.top = area.top + share(area.Height());
      parts.filled.bottom = parts.rest.top - 1;
      break;
    default:
      parts.rest.left = area.left + share(area.Width());
      parts.filled.right = parts.rest.left - 1;
      break;
  }
  return parts;
}

void FillBar(const Canvas& canvas, const Rect& area, BarDirection direction, Level level,
             const Brush& brush, Colour background) {
  const BarParts parts = SplitBar(area, direction, level);
  FillPattern(canvas, parts.filled, brush);
  canvas.Fill(parts.rest, background);
}

}  // namespace orvek::raster
