// What both trend windows draw alike: the frame and grid of the plot, the Y axis's limits and
// labels, the labels of times and dates, and the message strip, in the panel's fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/stored_rect.h"
#include "formats/trend_records.h"
#include "raster/canvas.h"
#include "raster/trend_axes.h"

namespace orvek::firmware::trend {

inline constexpr const char* kInvalidXLimits = "Invalid limits for X axis";
inline constexpr const char* kInvalidYLimits = "Invalid limits for Y axis";
inline constexpr const char* kInvalidSpan = "Invalid span for X axis";

/// Value kinds of a trend's pens: 16-bit, 32-bit integers, reals.
inline constexpr std::uint8_t kRealValues = 2;

using raster::RectOf;

/// A pen's raw value as a number: 16-bit values unsigned, 32-bit integers signed, reals as
/// they are.
float ValueOfKind(std::uint32_t raw, std::uint8_t kind);

/// The Y limits, of values of `kind`, from the frame's constants or its tags; false when they
/// are equal or the wrong way round.
bool ReadLimits(const formats::TrendFrame& frame, std::uint8_t kind, float& min, float& max);

using Label = raster::TrendLabel;
using raster::MomentLabel;
using raster::my_pow_trend;
using raster::NumberLabel;

/// The message in the strip, from one pixel right and two down of its corner, as many of its
/// first 25 characters as fit.
void ShowMessage(const raster::Canvas& canvas, const formats::TrendFrame& frame,
                 std::string_view text, raster::Colour ink, raster::Colour paper);
/// The plot's outline, and with `grid` its divisions.
void DrawGrid(const raster::Canvas& canvas, const formats::TrendFrame& frame, bool grid);
/// The limits, written left of the plot's top and bottom.
void DrawYLabels(const raster::Canvas& canvas, const formats::TrendFrame& frame, float min,
                 float max, bool real, raster::Colour paper);

}  // namespace orvek::firmware::trend
