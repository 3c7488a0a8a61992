#include <bit>
#include <span>

#include "firmware/common/data_logger.h"
#include "firmware/common/history_trend.h"
#include "firmware/common/messages.h"
#include "firmware/common/tag_values.h"
#include "formats/object_record.h"
#include "formats/panel_font.h"
#include "formats/trend_records.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware::trend {
namespace {

using formats::ObjectRecord;

constexpr std::size_t kMostMessageCharacters = 25;
constexpr std::uint8_t kRealValues = 2;

raster::Rect RectOf(const formats::StoredRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

/// The Y limits, as the values of logger group 0 are: 16-bit or 32-bit integers, or reals. None
/// when they are equal or the wrong way round.
bool ReadLimits(const formats::TrendFrame& frame, float& min, float& max) {
  std::uint32_t low = frame.yMin;
  std::uint32_t high = frame.yMax;
  if (frame.limits == formats::TrendLimits::FromTags) {
    low = ReadDataFromTagTable(frame.yMinTag.operand).value;
    high = ReadDataFromTagTable(frame.yMaxTag.operand).value;
  }
  const std::uint8_t size = logger::Loggroups != 0 ? logger::LogInfo[0].valueSize : 0;
  const auto value = [size](std::uint32_t raw) {
    if (size == kRealValues) return std::bit_cast<float>(raw);
    if (size == 0) return static_cast<float>(static_cast<std::int16_t>(raw));
    return static_cast<float>(static_cast<std::int32_t>(raw));
  };
  min = value(low);
  max = value(high);
  return min < max;
}

/// A number of a label as the axis shows it: an integer, or a real with two decimals.
struct Label {
  char text[16];
  std::size_t length = 0;

  void Put(char c) {
    if (length < sizeof text) text[length++] = c;
  }
  void Digits(std::uint32_t value, int least) {
    char reversed[10];
    int count = 0;
    do {
      reversed[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && count < 10);
    for (int i = count; i < least; ++i) Put('0');
    while (count > 0) Put(reversed[--count]);
  }
  std::string_view View() const { return {text, length}; }
};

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

/// Three numbers of two digits, between colons (kind 0) or slashes (kind 1).
Label MomentLabel(std::uint8_t a, std::uint8_t b, std::uint8_t c, bool date) {
  Label label;
  for (const std::uint8_t part : {a, b, c}) {
    if (label.length != 0) label.Put(date ? '/' : ':');
    label.Digits(part, 2);
  }
  return label;
}

class PenLines final : public PenCanvas {
 public:
  PenLines(const raster::Canvas& canvas, raster::Colour colour)
      : canvas_(canvas), colour_(colour) {}
  void Line(int x0, int y0, int x1, int y1) override {
    raster::DrawLine(canvas_, {x0, y0}, {x1, y1}, colour_);
  }

 private:
  const raster::Canvas& canvas_;
  raster::Colour colour_;
};

/// The message in the strip, from one pixel right and two down of its corner, as many of its
/// first 25 characters as fit.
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

void DrawGrid(const raster::Canvas& canvas, const formats::TrendFrame& frame) {
  const raster::Rect plot = RectOf(frame.plot);
  raster::DrawOutline(canvas, plot, frame.frameColour);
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
                 float max, raster::Colour paper) {
  const bool real = logger::Loggroups != 0 && logger::LogInfo[0].valueSize == kRealValues;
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

Moment SpanEnd(const formats::HistoryTrendSpan& span, std::size_t first) {
  std::uint8_t fields[6];
  for (std::size_t i = 0; i < 6; ++i) {
    fields[i] = static_cast<std::uint8_t>(ReadDataFromTagTable(span.tags[first + i].operand).value);
  }
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

void DrawXLabels(const raster::Canvas& canvas, const formats::HistoryTrendLabels& labels,
                 const Moment& start, const Moment& end, raster::Colour paper) {
  const raster::Font font = FontOf(formats::FontSizeOf(labels.fontSize));
  const auto write = [&](const formats::TrendLabelAt& at, const Label& label) {
    raster::DrawText(canvas, {at.x, at.y}, label.View(), font, labels.colour, paper);
  };
  write(labels.startTime, MomentLabel(start.hour, start.minute, start.second, false));
  write(labels.startDate, MomentLabel(start.day, start.month, start.year, true));
  write(labels.endTime, MomentLabel(end.hour, end.minute, end.second, false));
  write(labels.endDate, MomentLabel(end.day, end.month, end.year, true));
}

}  // namespace

void UnicodeHisttrend_Window(const ObjectRecord& record, const raster::Canvas& canvas,
                             raster::Colour screenBackground) {
  const raster::Rect area{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  canvas.Fill(area, screenBackground);
  const auto& frame = record.Part<formats::TrendFrame>();
  const std::uint8_t* after = formats::EndOf(frame);
  const std::uint8_t* end = formats::StartOf(record) + record.Size();
  if (after > end) return;
  const formats::HistoryTrendParts parts =
      formats::FindHistoryTrendParts({after, static_cast<std::size_t>(end - after)});
  if (!parts.Valid()) return;
  const raster::Colour window = record.background;
  DrawGrid(canvas, frame);

  float min = 0, max = 0;
  const bool limits = ReadLimits(frame, min, max);
  if (limits && frame.yLabels == 1) DrawYLabels(canvas, frame, min, max, screenBackground);
  const Moment start = SpanEnd(*parts.span, 0);
  const Moment finish = SpanEnd(*parts.span, 6);
  const std::uint32_t span = CalcHistSpan(start, finish);
  if (!limits || span == 0) {
    // The Y axis's message wins.
    ShowMessage(canvas, frame, !limits ? kInvalidYLimits : kInvalidXLimits,
                parts.head->messageColour, window);
    return;
  }
  if (parts.labels != nullptr) DrawXLabels(canvas, *parts.labels, start, finish, screenBackground);
  const float ratio = static_cast<float>(frame.plotPoints + 1) / static_cast<float>(span);
  for (const formats::HistoryPen& each : parts.pens) {
    const PenPlot pen{.left = frame.plot.left,
                      .top = frame.plot.top,
                      .right = frame.plot.right,
                      .bottom = frame.plot.bottom,
                      .pixelsPerSecond = ratio,
                      .group = each.group,
                      .tag = each.tag,
                      .min = min,
                      .max = max};
    PenLines lines(canvas, each.colour);
    SearchinMemory(start, finish, pen, lines);
  }
  canvas.Fill(RectOf(frame.message), window);
}

}  // namespace orvek::firmware::trend
