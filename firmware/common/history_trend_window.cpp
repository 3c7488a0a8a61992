#include <bit>
#include <span>

#include "firmware/common/data_logger.h"
#include "firmware/common/history_trend.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/object_renderers.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/trend_frame.h"
#include "formats/object_record.h"
#include "formats/panel_font.h"
#include "formats/system_tags.h"
#include "formats/trend_records.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware::trend {
namespace {

using formats::ObjectRecord;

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

Moment SpanEnd(const formats::HistoryTrendSpan& span, std::size_t first) {
  std::uint8_t fields[6];
  for (std::size_t i = 0; i < 6; ++i) {
    fields[i] = static_cast<std::uint8_t>(ReadDataFromTagTable(span.tags[first + i].operand).value);
  }
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

/// One label of the span: three numbers of two digits, between colons (a time) or slashes (a
/// date).
void DispXlables(const raster::Canvas& canvas, const formats::HistoryTrendLabels& labels,
                 const formats::TrendLabelAt& at, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                 bool date, raster::Colour paper) {
  const raster::Font font = FontOf(formats::FontSizeOf(labels.fontSize));
  raster::DrawText(canvas, {at.x, at.y}, MomentLabel(a, b, c, date).View(), font, labels.colour,
                   paper);
}

void DrawXLabels(const raster::Canvas& canvas, const formats::HistoryTrendLabels& labels,
                 const Moment& start, const Moment& end, raster::Colour paper) {
  DispXlables(canvas, labels, labels.startTime, start.hour, start.minute, start.second, false,
              paper);
  DispXlables(canvas, labels, labels.startDate, start.day, start.month, start.year, true, paper);
  DispXlables(canvas, labels, labels.endTime, end.hour, end.minute, end.second, false, paper);
  DispXlables(canvas, labels, labels.endDate, end.day, end.month, end.year, true, paper);
}

}  // namespace

void UnicodeHisttrend_Window(const ObjectRecord& record, const raster::Canvas& canvas,
                             raster::Colour screenBackground) {
  const raster::Rect area{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  const auto& frame = record.Part<formats::TrendFrame>();
  const std::uint8_t* after = formats::EndOf(frame);
  const std::uint8_t* end = formats::StartOf(record) + record.Size();
  const formats::HistoryTrendParts parts =
      after <= end ? formats::FindHistoryTrendParts({after, static_cast<std::size_t>(end - after)})
                   : formats::HistoryTrendParts{};
  if (!parts.Valid()) {
    canvas.Fill(area, screenBackground);
    return;
  }
  DrawLanguagePicture(record, parts.pictures, canvas, screenBackground);
  const raster::Colour window = record.background;
  DrawGrid(canvas, frame, parts.head->grid == 1);

  // The Y axis takes the values of logger group 0.
  const std::uint8_t kind = logger::Loggroups != 0 ? logger::LogInfo[0].valueSize : 0;
  float min = 0, max = 0;
  const bool limits = ReadLimits(frame, kind, min, max);
  if (limits && frame.yLabels == 1) {
    DrawYLabels(canvas, frame, min, max, kind == kRealValues, screenBackground);
  }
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

void UpdateHistoricalTrend() {
  constexpr auto kUpdate = static_cast<unsigned>(formats::SystemBit::UpdateHistoricalTrend);
  if (!SystemCoil(kUpdate)) return;
  logger::RefreshStop_Logging();
  logger::RefreshStart_Logging();
  RequestTrendRedraw();
  SetSystemCoil(kUpdate, false);
}

}  // namespace orvek::firmware::trend

namespace orvek::firmware {

namespace {

/// What the window's look depends on besides its head: the span's and the limits' tags, the
/// language and the asks to start afresh.
std::uint32_t HistoryTrendKey(const formats::ObjectRecord& record) {
  std::uint32_t key = TrendRedraws();
  key = key * 31 + SystemRegister(static_cast<unsigned>(formats::SystemRegister::Language));
  const auto& frame = record.Part<formats::TrendFrame>();
  if (frame.limits == formats::TrendLimits::FromTags) {
    key = key * 31 + ReadDataFromTagTable(frame.yMinTag.operand).value;
    key = key * 31 + ReadDataFromTagTable(frame.yMaxTag.operand).value;
  }
  const std::uint8_t* after = formats::EndOf(frame);
  const std::uint8_t* end = formats::StartOf(record) + record.Size();
  if (after > end) return key;
  const formats::HistoryTrendParts parts =
      formats::FindHistoryTrendParts({after, static_cast<std::size_t>(end - after)});
  if (!parts.Valid()) return key;
  for (const formats::TagParameter& tag : parts.span->tags) {
    key = key * 31 + ReadDataFromTagTable(tag.operand).value;
  }
  return key;
}

}  // namespace

bool RenderHistoryTrend(const ObjectState& state, DrawnObject& last, const RenderTarget& target) {
  const formats::ObjectRecord& record = *state.record;
  const DrawnObject now{.drawn = true,
                        .blank = state.Blank(),
                        .background = state.background,
                        .foreground = state.foreground,
                        .value = HistoryTrendKey(record)};
  if (last.drawn && last.blank == now.blank && last.background == now.background &&
      last.value == now.value) {
    return false;
  }
  last = now;
  if (now.blank) {
    const raster::Rect area{record.rect.left, record.rect.top, record.rect.right,
                            record.rect.bottom};
    target.canvas.Fill(area, target.screenBackground);
    return true;
  }
  trend::UnicodeHisttrend_Window(record, target.canvas, target.screenBackground);
  return true;
}

}  // namespace orvek::firmware
