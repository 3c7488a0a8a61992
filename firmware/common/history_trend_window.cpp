#include <bit>
#include <optional>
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

/// One end of the span: the low 16 bits of six of its tags.
Moment SpanEnd(const formats::HistoryTrendSpan& span, std::size_t first) {
  std::uint16_t fields[6];
  for (std::size_t i = 0; i < 6; ++i) {
    fields[i] =
        static_cast<std::uint16_t>(ReadDataFromTagTable(span.tags[first + i].operand).value);
  }
  return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

/// One label of the span: three numbers of two digits, between colons (a time) or slashes (a
/// date).
void DispXlables(const raster::Canvas& canvas, const formats::HistoryTrendLabels& labels,
                 const formats::TrendLabelAt& at, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                 bool date, raster::Colour paper) {
  const raster::Font font = FontOf(formats::FontSizeOf(labels.fontSize));
  // A valid span's fields have two digits.
  const trend::Label label = MomentLabel(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                         static_cast<std::uint8_t>(c), date);
  raster::DrawText(canvas, {at.x, at.y}, label.View(), font, labels.colour, paper);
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
  const formats::HistoryTrendParts parts =
      formats::FindHistoryTrendParts(formats::AfterFrame(record, frame));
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

/// What a window's look depends on besides its head: its span's and its limits' tags, the
/// language and the asks to start afresh.
struct Look {
  std::uint32_t tags[formats::HistoryTrendSpan::kTags + 2] = {};
  std::uint16_t language = 0;
  std::uint8_t redraws = 0;
  bool operator==(const Look&) const = default;
};

/// The look of each window as it was last drawn, kept until the display is drawn afresh. A screen
/// holds one; its popups may add some.
struct Shown {
  const formats::ObjectRecord* record = nullptr;
  Look look;
};
constexpr std::size_t kWindows = 4;
Shown shown[kWindows];

Look LookOf(const formats::ObjectRecord& record) {
  Look look{.language = SystemRegister(static_cast<unsigned>(formats::SystemRegister::Language)),
            .redraws = TrendRedraws()};
  std::uint32_t* tag = look.tags;
  const auto& frame = record.Part<formats::TrendFrame>();
  if (frame.limits == formats::TrendLimits::FromTags) {
    *tag++ = ReadDataFromTagTable(frame.yMinTag.operand).value;
    *tag++ = ReadDataFromTagTable(frame.yMaxTag.operand).value;
  }
  const formats::HistoryTrendParts parts =
      formats::FindHistoryTrendParts(formats::AfterFrame(record, frame));
  if (!parts.Valid()) return look;
  for (const formats::TagParameter& span : parts.span->tags) {
    *tag++ = ReadDataFromTagTable(span.operand).value;
  }
  return look;
}

/// Whether the window's look differs from the one it was last drawn with, which it then keeps;
/// none when more windows are shown than looks are kept. An entry is never taken from a window
/// still shown, which would then walk the logger again on every pass.
std::optional<bool> LookChanged(const formats::ObjectRecord& record) {
  const Look now = LookOf(record);
  Shown* free = nullptr;
  for (Shown& entry : shown) {
    if (entry.record == &record) {
      const bool changed = entry.look != now;
      entry.look = now;
      return changed;
    }
    if (entry.record == nullptr && free == nullptr) free = &entry;
  }
  if (free == nullptr) return std::nullopt;
  *free = {.record = &record, .look = now};
  return true;
}

}  // namespace

void ReleaseHistoryTrendLooks() {
  for (Shown& entry : shown) entry.record = nullptr;
}

bool RenderHistoryTrend(const ObjectState& state, DrawnObject& last, const RenderTarget& target) {
  const formats::ObjectRecord& record = *state.record;
  const std::optional<bool> kept = LookChanged(record);
  // A window without a kept look follows the language and the asks to start afresh alone.
  const std::uint32_t asked =
      kept ? 0
           : TrendRedraws() | std::uint32_t{SystemRegister(
                                  static_cast<unsigned>(formats::SystemRegister::Language))}
                                  << 8;
  const bool changed = kept ? *kept : asked != last.value;
  const DrawnObject now{.drawn = true,
                        .blank = state.Blank(),
                        .background = state.background,
                        .foreground = state.foreground,
                        .value = asked};
  if (last.drawn && last.blank == now.blank && last.background == now.background && !changed) {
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
