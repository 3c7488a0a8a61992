#pragma once

#include <cstdint>

#include "raster/brush.h"
#include "raster/canvas.h"

namespace orvek::raster {

/// The way a bar grows, by its stored code.
enum class BarDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// How far a value has come from its minimum (0) to its maximum (`kFullLevel`).
using Level = uint32_t;
constexpr Level kFullLevel = 0x10000;

// A value beyond a limit counts as that limit. Limits that leave no range give the minimum.
Level LevelOf(int64_t value, int64_t minimum, int64_t maximum);
Level LevelOfFloat(float value, float minimum, float maximum);

/// An area cut in two at a level. Either part may be empty.
struct BarParts {
  Rect filled;
  Rect rest;
};

BarParts SplitBar(const Rect& area, BarDirection direction, Level level);

/// Paints all of `area`: up to the level with `brush`, beyond it with `background`.
void FillBar(const Canvas& canvas, const Rect& area, BarDirection direction, Level level,
             const Brush& brush, Colour background);

}  // namespace orvek::raster
