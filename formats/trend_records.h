// The parts of the two trend windows in their object records: the real-time trend, which samples
// its pens while its screen is shown, and the historical trend, which plots what the data logger
// stored. Both start with the same frame. See docs/formats/trends.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/little_endian.h"
#include "formats/object_parts.h"
#include "formats/stored_rect.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

/// Where a trend's Y axis takes its limits.
enum class TrendLimits : std::uint8_t { Constant = 0, FromTags = 1 };

/// What both trend windows share: where they plot and where their messages go, their frame,
/// grid and Y axis, and how many points wide the plot is.
struct TrendFrame {
  StoredRect plot;     ///< Inside the object's rectangle.
  StoredRect message;  ///< The strip for "Invalid ..." messages, under the plot.
  std::uint8_t messageFont = 0;
  std::uint8_t frameColour = 0;
  std::uint8_t gridColour = 0;
  std::uint8_t gridRows = 4;  ///< Divisions of the Y axis that the grid draws.
  std::uint8_t gridColumns = 4;
  std::uint8_t yLabelFont = 0;
  std::uint8_t yLabelColour = 0;
  std::uint8_t yLabels = 1;  ///< 1: the limits are written left of the plot.
  TrendLimits limits = TrendLimits::Constant;
  std::uint8_t zero = 0;
  /// Constant limits, as the pens' values are: 16-bit or 32-bit integers, or reals.
  Le32 yMin;
  Le32 yMax;
  TagParameter yMinTag;  ///< Limits from tags: the tags that hold them.
  TagParameter yMaxTag;
  Le16 plotPoints;  ///< The plot's width in points; a point a pixel.
};
static_assert(kIsRecordOf<TrendFrame, 60>);

/// The bytes of a trend's part after its frame, up to the record's end.
template <typename Record>
std::span<const std::uint8_t> AfterFrame(const Record& record, const TrendFrame& frame) {
  const std::uint8_t* after = EndOf(frame);
  const std::uint8_t* end = StartOf(record) + record.Size();
  return after <= end ? std::span<const std::uint8_t>(after, static_cast<std::size_t>(end - after))
                      : std::span<const std::uint8_t>();
}

/// Where one of the X labels of a trend is written.
using TrendLabelAt = StoredPoint;

/// A pen of the real-time trend: the tag that it samples and its colour.
struct RealTimePen {
  std::uint8_t colour = 0;
  std::uint8_t zero = 0;
  TagParameter tag;
};
static_assert(kIsRecordOf<RealTimePen, 14>);

/// The real-time trend's part after its frame: its kind of values and its message colour; then
/// its span of time across the plot, a constant (`Le32`, seconds) or the tag that gives it
/// (`TagParameter`); then `RealTimeTrendAxis`, its X labels and its pens, as
/// `FindRealTimeTrendParts` reads them.
struct RealTimeTrendHead {
  /// The longest span that the window plots, a second short of a day.
  static constexpr std::uint32_t kLongestSpan = 86399;

  std::uint8_t dataType = 0;     ///< 0 16-bit, 1 32-bit integers, 2 reals.
  std::uint8_t spanFromTag = 0;  ///< 0: the span is a constant; else a tag's value.
  std::uint8_t messageColour = 0;
};
static_assert(kIsRecordOf<RealTimeTrendHead, 3>);

/// After the span: the grid and the X axis.
struct RealTimeTrendAxis {
  std::uint8_t grid = 1;
  std::uint8_t xLabels = 0;  ///< 1: labels of the time under the plot.
  std::uint8_t majors = 4;   ///< Divisions of the X axis; one label more.
};
static_assert(kIsRecordOf<RealTimeTrendAxis, 3>);

/// When `xLabels` is 1: how the labels are written; `majors` + 1 positions follow.
struct RealTimeLabels {
  std::uint8_t timeFormat = 0;  ///< 0: hour, minute and second; other: hour and minute.
  std::uint8_t zero = 0;
  std::uint8_t font = 0;
  std::uint8_t colour = 0;
};
static_assert(kIsRecordOf<RealTimeLabels, 4>);

/// The pen count; the pens follow.
struct RealTimePens {
  static constexpr std::size_t kMost = 4;

  std::uint8_t count = 0;
  std::uint8_t zero = 0;
};
static_assert(kIsRecordOf<RealTimePens, 2>);

/// After the pens of either window: the count of its languages (16 bits), then the address of its
/// picture in each, which holds what the panel does not draw itself: the object's background and
/// its caption. The window draws the picture first, over its whole rectangle.
inline std::span<const PictureAddress> TrendPicturesAt(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return {};
  const std::size_t count = static_cast<std::size_t>(bytes[0] | bytes[1] << 8);
  if ((bytes.size() - 2) / sizeof(PictureAddress) < count) return {};
  return ArrayAt<PictureAddress>(bytes.data() + 2, count);
}

/// The parts of a real-time trend, found in the bytes after its frame; every pointer is null or
/// lies whole within them.
struct RealTimeTrendParts {
  const RealTimeTrendHead* head = nullptr;
  const Le32* span = nullptr;             ///< The constant span, when it has one.
  const TagParameter* spanTag = nullptr;  ///< Else the tag that gives it.
  const RealTimeTrendAxis* axis = nullptr;
  const RealTimeLabels* labels = nullptr;  ///< Null when none are drawn.
  std::span<const TrendLabelAt> labelsAt;  ///< `majors` + 1 of them, with the labels.
  std::span<const RealTimePen> pens;
  std::span<const PictureAddress> pictures;  ///< By language; none in a record without them.

  bool Valid() const { return head != nullptr; }
};

inline RealTimeTrendParts FindRealTimeTrendParts(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  const auto fits = [&](std::size_t size) { return bytes.size() - at >= size; };
  if (!fits(sizeof(RealTimeTrendHead))) return {};
  const auto& head = RecordAt<RealTimeTrendHead>(bytes.data());
  at += sizeof(RealTimeTrendHead);
  RealTimeTrendParts parts;
  if (head.spanFromTag == 0) {
    if (!fits(sizeof(Le32))) return {};
    parts.span = &RecordAt<Le32>(bytes.data() + at);
    at += sizeof(Le32);
  } else {
    if (!fits(sizeof(TagParameter))) return {};
    parts.spanTag = &RecordAt<TagParameter>(bytes.data() + at);
    at += sizeof(TagParameter);
  }
  if (!fits(sizeof(RealTimeTrendAxis))) return {};
  parts.axis = &RecordAt<RealTimeTrendAxis>(bytes.data() + at);
  at += sizeof(RealTimeTrendAxis);
  if (parts.axis->xLabels == 1) {
    const std::size_t count = parts.axis->majors + 1u;
    if (!fits(sizeof(RealTimeLabels) + count * sizeof(TrendLabelAt))) return {};
    parts.labels = &RecordAt<RealTimeLabels>(bytes.data() + at);
    at += sizeof(RealTimeLabels);
    parts.labelsAt = ArrayAt<TrendLabelAt>(bytes.data() + at, count);
    at += count * sizeof(TrendLabelAt);
  }
  if (!fits(sizeof(RealTimePens))) return {};
  const auto& pens = RecordAt<RealTimePens>(bytes.data() + at);
  at += sizeof(RealTimePens);
  const std::size_t count = pens.count < RealTimePens::kMost ? pens.count : RealTimePens::kMost;
  if (!fits(count * sizeof(RealTimePen))) return {};
  parts.pens = ArrayAt<RealTimePen>(bytes.data() + at, count);
  const std::size_t written = pens.count * sizeof(RealTimePen);
  if (fits(written)) parts.pictures = TrendPicturesAt(bytes.subspan(at + written));
  parts.head = &head;
  return parts;
}

/// The historical trend's part after its frame.
struct HistoryTrendHead {
  std::uint8_t nonDataColour = 0;
  std::uint8_t messageColour = 0;
  std::uint8_t grid = 1;
  std::uint8_t xLabels = 0;  ///< 1: `HistoryTrendLabels` follow.
  std::uint8_t zero = 0;
};
static_assert(kIsRecordOf<HistoryTrendHead, 5>);

/// The start and end of the span, as four labels under the plot.
struct HistoryTrendLabels {
  std::uint8_t zero[2] = {};
  std::uint8_t fontSize = 0;
  std::uint8_t colour = 0;
  TrendLabelAt startTime;
  TrendLabelAt startDate;
  TrendLabelAt endTime;
  TrendLabelAt endDate;
};
static_assert(kIsRecordOf<HistoryTrendLabels, 20>);

/// The twelve tags that give the span: day, month, year (two digits), hour, minute and second of
/// its start, then of its end.
struct HistoryTrendSpan {
  static constexpr std::size_t kTags = 12;

  TagParameter tags[kTags];
};
static_assert(kIsRecordOf<HistoryTrendSpan, 144>);

/// A pen of the historical trend: one logged tag of one logger group.
struct HistoryPen {
  std::uint8_t colour = 0;
  std::uint8_t group = 0;  ///< From 0.
  std::uint8_t tag = 0;    ///< Index of the tag within the group's tags.
  TagParameter logged;     ///< The tag itself, for the configuration program.
};
static_assert(kIsRecordOf<HistoryPen, 15>);

/// The parts of a historical trend, found in the bytes after its frame; every pointer is null
/// or lies whole within them.
struct HistoryTrendParts {
  static constexpr std::size_t kMostPens = 4;

  const HistoryTrendHead* head = nullptr;
  const HistoryTrendLabels* labels = nullptr;  ///< Null when none are drawn.
  const HistoryTrendSpan* span = nullptr;
  std::span<const HistoryPen> pens;
  std::span<const PictureAddress> pictures;  ///< By language; none in a record without them.

  /// False when the bytes end before the parts do.
  bool Valid() const { return head != nullptr && span != nullptr; }
};

inline HistoryTrendParts FindHistoryTrendParts(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  const auto fits = [&](std::size_t size) { return bytes.size() - at >= size; };
  if (!fits(sizeof(HistoryTrendHead))) return {};
  HistoryTrendParts parts;
  parts.head = &RecordAt<HistoryTrendHead>(bytes.data());
  at += sizeof(HistoryTrendHead);
  if (parts.head->xLabels == 1) {
    if (!fits(sizeof(HistoryTrendLabels))) return {};
    parts.labels = &RecordAt<HistoryTrendLabels>(bytes.data() + at);
    at += sizeof(HistoryTrendLabels);
  }
  if (!fits(sizeof(HistoryTrendSpan) + 1)) return {};
  parts.span = &RecordAt<HistoryTrendSpan>(bytes.data() + at);
  at += sizeof(HistoryTrendSpan);
  const std::uint8_t count = bytes[at++];
  const std::size_t pens =
      count < HistoryTrendParts::kMostPens ? count : HistoryTrendParts::kMostPens;
  if (!fits(pens * sizeof(HistoryPen))) return {};
  parts.pens = ArrayAt<HistoryPen>(bytes.data() + at, pens);
  // The pictures follow every pen that the count gives, even beyond the four that are drawn.
  const std::size_t written = static_cast<std::size_t>(count) * sizeof(HistoryPen);
  if (fits(written)) parts.pictures = TrendPicturesAt(bytes.subspan(at + written));
  return parts;
}

}  // namespace orvek::formats
