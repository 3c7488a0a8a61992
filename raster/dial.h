// The needle of an analog meter, as the editor and the panel both draw it: its angle for a value
// and its far end, from a table of sines, so that the two draw the same line.
#pragma once

#include <cstdint>

#include "raster/geometry.h"

namespace orvek::raster {

/// Degrees from the start angle to the end angle, clockwise; an end below the start lies a turn
/// further on.
constexpr int DialSweep(int start, int end) {
  return start < end ? end - start : end + 360 - start;
}

/// The needle's angle for `share` of the way along the dial, in 1/65536 parts (0 to 65536): the
/// start angle at 0, the end angle at the whole, less a turn above 360.
int NeedleAngleOf(int start, int end, std::uint32_t share);

/// The share of the way from `low` to `high` that `value` stands at, in 1/65536 parts, clamped to
/// the dial: 0 for limits that leave no range.
std::uint32_t DialShare(std::int64_t value, std::int64_t low, std::int64_t high);
std::uint32_t DialShareOfFloat(float value, float low, float high);

/// The far end of a needle of `length` pixels from `centre` at `angle` degrees: 0 points left,
/// 90 up, 180 right, 270 down.
Point NeedleEnd(Point centre, int angle, int length);

}  // namespace orvek::raster
