// The real-time trend window: while its screen is shown it samples its pens once a clock second
// and moves its paper left by the points that the seconds gone take of its span, so that the
// plot always shows the last span of time, the newest value at its right edge.
#include <algorithm>

#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/object_renderers.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/trend_frame.h"
#include "formats/panel_font.h"
#include "formats/system_tags.h"
#include "formats/trend_records.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::firmware {
namespace {

using formats::ObjectRecord;

/// Placement gives a screen at most four trend windows; each keeps a point a pixel of the widest
/// plot.
constexpr std::size_t kWindows = 4;
constexpr std::size_t kMostPoints = 800;

/// The paper of one window on the display.
struct Paper {
  const ObjectRecord* record = nullptr;
  std::uint8_t second = 0;
  std::uint8_t redraws = 0;
  std::uint16_t language = 0;
  std::uint32_t span = 0;
  float due = 0;             ///< Points that the seconds gone have moved the paper, not yet drawn.
  std::uint16_t filled = 0;  ///< Points that hold samples, from the right edge.
  std::int16_t y[formats::RealTimePens::kMost][kMostPoints + 1] = {};
};
Paper papers[kWindows];

/// The paper that the window holds, or the first free one, which it then holds until the display
/// is cleared; none when the windows shown already hold every paper. A paper is never taken from
/// a window still shown, so that a fifth window (a popup's over a screen of four) leaves the
/// others' plots as they are.
Paper* PaperOf(const ObjectRecord& record, bool& fresh) {
  Paper* free = nullptr;
  for (Paper& paper : papers) {
    if (paper.record == &record) {
      fresh = false;
      return &paper;
    }
    if (paper.record == nullptr && free == nullptr) free = &paper;
  }
  if (free == nullptr) return nullptr;
  *free = {};
  free->record = &record;
  fresh = true;
  return free;
}

std::uint16_t LanguageShown() {
  return SystemRegister(static_cast<unsigned>(formats::SystemRegister::Language));
}

/// The points across the paper: its plot points and the one at its left edge; at least two.
std::size_t PaperWidth(const formats::TrendFrame& frame) {
  return std::clamp<std::size_t>(frame.plotPoints, 1, kMostPoints) + 1;
}

int PlotY(const formats::TrendFrame& frame, float value, float min, float max) {
  value = std::clamp(value, min, max);
  const float height = static_cast<float>(frame.plot.bottom - frame.plot.top);
  return static_cast<int>(static_cast<float>(frame.plot.bottom) -
                          (value - min) / (max - min) * height);
}

/// Moves the paper by whole points, each taking the present value of every pen.
void MovePaper(Paper& paper, const formats::RealTimeTrendParts& parts, std::size_t points,
               const formats::TrendFrame& frame, float min, float max) {
  const std::size_t width = PaperWidth(frame);
  const std::size_t moved = std::min(points, width);
  for (std::size_t p = 0; p < parts.pens.size(); ++p) {
    std::int16_t* y = paper.y[p];
    std::copy(y + moved, y + width, y);
    const float value = trend::ValueOfKind(ReadDataFromTagTable(parts.pens[p].tag.operand).value,
                                           parts.head->dataType);
    std::fill(y + width - moved, y + width,
              static_cast<std::int16_t>(PlotY(frame, value, min, max)));
  }
  paper.filled = static_cast<std::uint16_t>(std::min(paper.filled + moved, width));
}

void DrawPens(const raster::Canvas& canvas, const Paper& paper,
              const formats::RealTimeTrendParts& parts, const formats::TrendFrame& frame) {
  const std::size_t width = PaperWidth(frame);
  const int span = frame.plot.right - frame.plot.left;
  const auto xAt = [&](std::size_t point) {
    return frame.plot.left + static_cast<int>(point) * span / static_cast<int>(width - 1);
  };
  for (std::size_t p = 0; p < parts.pens.size(); ++p) {
    for (std::size_t point = width - paper.filled; point + 1 < width; ++point) {
      raster::DrawLine(canvas, {xAt(point), paper.y[p][point]},
                       {xAt(point + 1), paper.y[p][point + 1]}, parts.pens[p].colour);
    }
    if (paper.filled == 1) {
      raster::DrawLine(canvas, {xAt(width - 1), paper.y[p][width - 1]},
                       {xAt(width - 1), paper.y[p][width - 1]}, parts.pens[p].colour);
    }
  }
}

/// The labels of the times across the plot, the oldest left, now at the right.
void DrawXLabels(const raster::Canvas& canvas, const formats::RealTimeTrendParts& parts,
                 std::uint32_t span, raster::Colour paper) {
  if (parts.labels == nullptr || parts.axis->majors == 0) return;
  using namespace clock;
  const std::uint32_t now =
      FromBcd(Read_Hr()) * 3600u + FromBcd(Read_Min()) * 60u + FromBcd(Read_Sec());
  const raster::Font font = FontOf(formats::FontSizeOf(parts.labels->font));
  const std::uint32_t majors = parts.axis->majors;
  for (std::uint32_t i = 0; i <= majors && i < parts.labelsAt.size(); ++i) {
    const std::uint32_t back = span * (majors - i) / majors;
    const std::uint32_t at = (now + 86400 - back % 86400) % 86400;
    trend::Label label = trend::MomentLabel(static_cast<std::uint8_t>(at / 3600),
                                            static_cast<std::uint8_t>(at / 60 % 60),
                                            static_cast<std::uint8_t>(at % 60), false);
    if (parts.labels->timeFormat != 0) label.length = 5;  // Hour and minute.
    raster::DrawText(canvas, {parts.labelsAt[i].x, parts.labelsAt[i].y}, label.View(), font,
                     parts.labels->colour, paper);
  }
}

}  // namespace

void ReleaseTrendPapers() {
  for (Paper& paper : papers) paper.record = nullptr;
}

bool UnicodeTrend_Window(const ObjectState& state, DrawnObject& last, const RenderTarget& target) {
  const ObjectRecord& record = *state.record;
  const auto& frame = record.Part<formats::TrendFrame>();
  const formats::RealTimeTrendParts parts =
      formats::FindRealTimeTrendParts(formats::AfterFrame(record, frame));
  if (!parts.Valid()) return false;
  bool fresh = false;
  Paper* held = PaperOf(record, fresh);
  // A window without a paper of its own shows the present values alone, on one lent it for each
  // clock second.
  static Paper lent;
  if (held == nullptr) {
    const std::uint8_t now = clock::FromBcd(clock::Read_Sec());
    if (last.drawn && last.value == now && last.blank == state.Blank()) return false;
    lent = {};
    held = &lent;
    fresh = true;
    last.value = now;
  }
  Paper& paper = *held;
  const std::uint8_t second = clock::FromBcd(clock::Read_Sec());
  const std::uint32_t span = parts.span != nullptr
                                 ? std::uint32_t{*parts.span}
                                 : ReadDataFromTagTable(parts.spanTag->operand).value;
  const bool refresh = fresh || !last.drawn || paper.redraws != TrendRedraws() ||
                       paper.language != LanguageShown() || span != paper.span ||
                       last.blank != state.Blank();
  // Between clock seconds nothing moves.
  const std::uint8_t seconds =
      refresh ? 0 : static_cast<std::uint8_t>((second + 60 - paper.second) % 60);
  if (!refresh && seconds == 0) return false;
  paper.second = second;
  paper.redraws = TrendRedraws();
  paper.language = LanguageShown();
  paper.span = span;
  last = {.drawn = true,
          .blank = state.Blank(),
          .background = state.background,
          .value = held == &lent ? last.value : 0};
  const raster::Rect area{record.rect.left, record.rect.top, record.rect.right, record.rect.bottom};
  if (state.Blank()) {
    target.canvas.Fill(area, target.screenBackground);
    return true;
  }
  DrawLanguagePicture(record, parts.pictures, target.canvas, target.screenBackground);

  const raster::Colour window = record.background;
  trend::DrawGrid(target.canvas, frame, parts.axis->grid == 1);
  float min = 0, max = 0;
  const bool limits = trend::ReadLimits(frame, parts.head->dataType, min, max);
  const bool spanGood = span != 0 && span <= formats::RealTimeTrendHead::kLongestSpan;
  if (!limits || !spanGood) {
    paper.filled = 0;
    trend::ShowMessage(target.canvas, frame, !limits ? trend::kInvalidYLimits : trend::kInvalidSpan,
                       parts.head->messageColour, window);
    return true;
  }
  if (frame.yLabels == 1) {
    trend::DrawYLabels(target.canvas, frame, min, max, parts.head->dataType == trend::kRealValues,
                       target.screenBackground);
  }
  DrawXLabels(target.canvas, parts, span, target.screenBackground);
  if (refresh) {
    paper.filled = 0;
    paper.due = 1;  // The first point, now.
  } else {
    paper.due += static_cast<float>(seconds) * static_cast<float>(frame.plotPoints) /
                 static_cast<float>(span);
  }
  const auto points = static_cast<std::size_t>(paper.due);
  paper.due -= static_cast<float>(points);
  if (points != 0) MovePaper(paper, parts, points, frame, min, max);
  DrawPens(target.canvas, paper, parts, frame);
  target.canvas.Fill(trend::RectOf(frame.message), window);
  return true;
}

}  // namespace orvek::firmware
