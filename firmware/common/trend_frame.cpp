/*
 * Reads the trend frame's raw values and limits as numbers, and passes the drawing on to the
 * raster routines with the panel's fonts filled in. The value kind decides how the same 32 bits
 * are read, so callers must give ReadLimits the kind that their pens use.
 */
#include "firmware/common/trend_frame.h"

#include <bit>

#include "firmware/common/messages.h"
#include "firmware/common/tag_values.h"
#include "formats/panel_font.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware::trend {

namespace {

/// A limit as the frame holds it: an integer of 32 bits, or a real.
float LimitOfKind(std::uint32_t raw, std::uint8_t kind) {
  // The bits are already a float, so they are reinterpreted and not converted.
  if (kind == kRealValues) return std::bit_cast<float>(raw);
  return static_cast<float>(static_cast<std::int32_t>(raw));
}

}  // namespace

float ValueOfKind(std::uint32_t raw, std::uint8_t kind) {
  if (kind == kRealValues) return std::bit_cast<float>(raw);
  // Only the low half counts, so 0xFFFF plots as 65535. LimitOfKind has no such case and reads
  // limits of this kind as signed 32-bit integers.
  if (kind == 0) return static_cast<float>(raw & 0xFFFF);
  return static_cast<float>(static_cast<std::int32_t>(raw));
}

bool ReadLimits(const formats::TrendFrame& frame, std::uint8_t kind, float& min, float& max) {
  std::uint32_t low = frame.yMin;
  std::uint32_t high = frame.yMax;
  if (frame.limits == formats::TrendLimits::FromTags) {
    low = ReadDataFromTagTable(frame.yMinTag.operand).value;
    high = ReadDataFromTagTable(frame.yMaxTag.operand).value;
  }
  min = LimitOfKind(low, kind);
  max = LimitOfKind(high, kind);
  // min and max are filled in even when the result is false. A NaN limit also gives false.
  return min < max;
}

void ShowMessage(const raster::Canvas& canvas, const formats::TrendFrame& frame,
                 std::string_view text, raster::Colour ink, raster::Colour paper) {
  raster::ShowTrendMessage(canvas, frame, text, FontOf(formats::FontSizeOf(frame.messageFont)), ink,
                           paper);
}

void DrawGrid(const raster::Canvas& canvas, const formats::TrendFrame& frame, bool grid) {
  raster::DrawTrendGrid(canvas, frame, grid);
}

void DrawYLabels(const raster::Canvas& canvas, const formats::TrendFrame& frame, float min,
                 float max, bool real, raster::Colour paper) {
  raster::DrawTrendYLabels(canvas, frame, min, max, real,
                           FontOf(formats::FontSizeOf(frame.yLabelFont)), paper);
}

}  // namespace orvek::firmware::trend
