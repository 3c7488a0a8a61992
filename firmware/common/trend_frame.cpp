#include "firmware/common/trend_frame.h"

#include <bit>

#include "firmware/common/messages.h"
#include "firmware/common/tag_values.h"
#include "formats/panel_font.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware::trend {

namespace {

constexpr std::size_t kMostMessageCharacters = 25;

/// A limit as the frame holds it: an integer of 32 bits, or a real.
float LimitOfKind(std::uint32_t raw, std::uint8_t kind) {
  if (kind == kRealValues) return std::bit_cast<float>(raw);
  return static_cast<float>(static_cast<std::int32_t>(raw));
}

}  // namespace

float ValueOfKind(std::uint32_t raw, std::uint8_t kind) {
  if (kind == kRealValues) return std::bit_cast<float>(raw);
  if (kind == 0) return static_cast<float>(raw & 0xFFFF);
  return static_cast<float>(static_cast<std::int32_t>(raw));
}

raster::Rect RectOf(const formats::StoredRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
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
  return min < max;
}

Label NumberLabel(float value, bool real) {
  Label label;
  if (!(value > -1e9f && value < 1e9f)) {
    label.Put('#');
    return label;
  }
  if (value < 0) {
    label.Put('-');
    value = -value;
  }
  if (!real) {
    label.Digits(static_cast<std::uint32_t>(value + 0.5f), 1);
    return label;
  }
  const auto hundredths = static_cast<std::uint32_t>(value * 100 + 0.5f);
  label.Digits(hundredths / 100, 1);
  label.Put('.');
  label.Digits(hundredths % 100, 2);
  return label;
}

Label MomentLabel(std::uint8_t a, std::uint8_t b, std::uint8_t c, bool date) {
  Label label;
  for (const std::uint8_t part : {a, b, c}) {
    if (label.length != 0) label.Put(date ? '/' : ':');
    label.Digits(part, 2);
  }
  return label;
}

void ShowMessage(const raster::Canvas& canvas, const formats::TrendFrame& frame,
                 std::string_view text, raster::Colour ink, raster::Colour paper) {
  const formats::FontSize size = formats::FontSizeOf(frame.messageFont);
  const raster::Font font = FontOf(size);
  const int width = raster::TextSize(size, 1).width;
  raster::Point at{frame.message.left + 1, frame.message.top + 2};
  for (std::size_t i = 0; i < text.size() && i < kMostMessageCharacters; ++i) {
    if (at.x + width > frame.message.right) break;
    at = raster::DrawText(canvas, at, text.substr(i, 1), font, ink, paper);
  }
}

void DrawGrid(const raster::Canvas& canvas, const formats::TrendFrame& frame, bool grid) {
  const raster::Rect plot = RectOf(frame.plot);
  raster::DrawOutline(canvas, plot, frame.frameColour);
  if (!grid) return;
  const int rows = frame.gridRows, columns = frame.gridColumns;
  for (int r = 1; r < rows; ++r) {
    const int y = plot.top + (plot.bottom - plot.top) * r / rows;
    raster::DrawLine(canvas, {plot.left, y}, {plot.right, y}, frame.gridColour);
  }
  for (int c = 1; c < columns; ++c) {
    const int x = plot.left + (plot.right - plot.left) * c / columns;
    raster::DrawLine(canvas, {x, plot.top}, {x, plot.bottom}, frame.gridColour);
  }
}

void DrawYLabels(const raster::Canvas& canvas, const formats::TrendFrame& frame, float min,
                 float max, bool real, raster::Colour paper) {
  const formats::FontSize size = formats::FontSizeOf(frame.yLabelFont);
  const raster::Size cell = raster::TextSize(size, 1);
  const auto write = [&](float value, int y) {
    const Label label = NumberLabel(value, real);
    const int x = frame.plot.left - 2 - cell.width * static_cast<int>(label.length);
    raster::DrawText(canvas, {x, y}, label.View(), FontOf(size), frame.yLabelColour, paper);
  };
  write(max, frame.plot.top);
  write(min, frame.plot.bottom - cell.height + 1);
}

}  // namespace orvek::firmware::trend
