#include "firmware/common/history_trend.h"

#include <span>

#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/logger_pages.h"
#include "firmware/common/trend_frame.h"
#include "formats/logged_data.h"

namespace orvek::firmware::trend {
namespace {

constexpr std::uint32_t kDaySeconds = 86400;
constexpr std::uint8_t kFirstYear = 4;
constexpr std::uint8_t kLastYear = 99;

std::uint32_t SecondsOfDay(std::uint32_t hour, std::uint32_t minute, std::uint32_t second) {
  return hour * 3600u + minute * 60u + second;
}

/// Days of the month of a moment whose month and year are in their ranges.
std::uint8_t DaysOfItsMonth(const Moment& moment) {
  return Daysofmonth(static_cast<std::uint8_t>(moment.month),
                     static_cast<std::uint8_t>(moment.year));
}

/// Days from the first of January of year 00 of the century, of a valid moment.
std::uint32_t DayNumber(const Moment& moment) {
  std::uint32_t days = 0;
  for (unsigned year = 0; year < moment.year; ++year) days += year % 4 == 0 ? 366 : 365;
  const auto year = static_cast<std::uint8_t>(moment.year);
  for (std::uint8_t month = 1; month < moment.month; ++month) days += Daysofmonth(month, year);
  return days + moment.day - 1u;
}

bool Valid(const Moment& moment) {
  return moment.day != 0 && moment.month != 0 && moment.month <= 12 && moment.year >= kFirstYear &&
         moment.year <= kLastYear && moment.hour <= 23 && moment.minute <= 59 &&
         moment.second <= 59 && moment.day <= DaysOfItsMonth(moment);
}

bool SameDate(const formats::LoggedPageHead& head, const Moment& day) {
  return head.day == day.day && head.month == day.month && head.year == day.year;
}

/// One pen's walk through one day of the span.
class DaySearch {
 public:
  DaySearch(const PenPlot& pen, PenCanvas& canvas) : pen_(pen), canvas_(canvas) {
    const logger::LogGroupInfo& group = logger::LogInfo[pen.group];
    events_ = group.type == logger::GroupType::Events;
    valueSize_ = group.valueSize;
    valueBytes_ = group.valueSize == 0 ? 2 : 4;
    perRecord_ = group.tagCount + (events_ ? 1u : 0u);
    interval_ = events_ ? 0 : group.interval;
    prevX_ = pen.left;
    prevY_ = pen.bottom;
  }

  /// Starts a day whose window is `from` to `to` seconds and whose `from` lies at `dayX`.
  void StartDay(const Moment& day, std::uint32_t from, std::uint32_t to, float dayX) {
    day_ = day;
    from_ = from;
    dayFrom_ = from;
    to_ = to;
    dayX_ = dayX;
    firstPlot_ = false;
  }

  /// The pages of one group's part, up to `bytes`; in RAM the open page counts what it holds.
  void InnerFLASHloop(std::span<const std::uint8_t> part, bool inRam) {
    board::ToggleWdi();
    for (formats::LoggedPartWalk walk(part, valueBytes_); walk.Head() != nullptr;) {
      const formats::LoggedPageHead& head = *walk.Head();
      const std::uint32_t values = inRam ? logger::ValuesOf(pen_.group, head) : head.Count();
      if (!walk.Holds(values)) break;
      // A page of another day, or one that starts after the window, is stepped over whole and
      // leaves the window as it was.
      if (values != 0 && SameDate(head, day_) &&
          SecondsOfDay(head.hour, head.minute, head.second) <= to_) {
        PlotPage(head, walk.Values(), values);
      }
      walk.Next(values);
    }
  }

 private:
  /// A pen's value as a number whose order is that of the plotted values: raw 16-bit values,
  /// signed 32-bit ones with their sign bit turned over, reals by sign and magnitude with a NaN
  /// lowest (it plots at the low limit).
  static std::uint32_t OrderKey(std::uint32_t raw, std::uint8_t kind) {
    if (kind == 0) return raw & 0xFFFF;
    if (kind != kRealValues) return raw ^ kSignBit;
    if ((raw & ~kSignBit) > kInfinity) return 0;
    return (raw & kSignBit) != 0 ? ~raw : raw | kSignBit;
  }
  static std::uint32_t RawOfKey(std::uint32_t key, std::uint8_t kind) {
    if (kind == 0) return key;
    if (kind != kRealValues) return key ^ kSignBit;
    return (key & kSignBit) != 0 ? key & ~kSignBit : ~key;
  }

  template <std::uint32_t kValueBytes>
  static std::uint32_t RawOf(const std::uint8_t* bytes) {
    std::uint32_t raw = bytes[0] | bytes[1] << 8;
    if constexpr (kValueBytes == 4) {
      raw |= std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    }
    return raw;
  }
  std::uint32_t RawAt(const std::uint8_t* bytes) const {
    return valueBytes_ == 2 ? RawOf<2>(bytes) : RawOf<4>(bytes);
  }

  /// The lowest and highest keys of `count` values from `at`, a record apart.
  template <std::uint32_t kValueBytes>
  void KeyRange(const std::uint8_t* at, std::uint32_t count, std::uint32_t& low,
                std::uint32_t& high) const {
    const std::uint32_t stride = perRecord_ * kValueBytes;
    for (const std::uint8_t* end = at + count * stride; at != end; at += stride) {
      const std::uint32_t raw = RawOf<kValueBytes>(at);
      const std::uint32_t key = kValueBytes == 2 ? raw : OrderKey(raw, valueSize_);
      if (key < low) low = key;
      if (key > high) high = key;
    }
  }

  void PlotPage(const formats::LoggedPageHead& head, std::span<const std::uint8_t> values,
                std::uint32_t count) {
    if (perRecord_ == 0) return;
    const std::uint32_t records = count / perRecord_;
    const std::uint32_t start = SecondsOfDay(head.hour, head.minute, head.second);
    // The records before the window lead the page and those after it end it.
    const std::uint32_t first = RecordsBefore(start, from_, records);
    const std::uint32_t end = RecordsUpTo(start, to_, records);
    if (first != 0) firstPlot_ = true;
    const std::uint32_t offset = (pen_.tag + (events_ ? 1u : 0u)) * valueBytes_;
    if (first < end) PlotRecords(values.data() + offset, start, first, end);
    const std::uint32_t after = start + records * interval_;
    if (after > from_) from_ = after;
  }

  std::uint32_t RecordsBefore(std::uint32_t start, std::uint32_t time,
                              std::uint32_t records) const {
    if (start >= time) return 0;
    if (interval_ == 0) return records;
    const std::uint32_t before = (time - start + interval_ - 1) / interval_;
    return before < records ? before : records;
  }
  std::uint32_t RecordsUpTo(std::uint32_t start, std::uint32_t time, std::uint32_t records) const {
    if (start > time) return 0;
    if (interval_ == 0) return records;
    const std::uint32_t upTo = (time - start) / interval_ + 1;
    return upTo < records ? upTo : records;
  }

  /// Plots records `first` to `end` of a page whose first record is at `pen` and `start`. The
  /// records of one pixel column join in one upright line from the lowest to the highest of them,
  /// which covers the pixels that their lines one by one would.
  void PlotRecords(const std::uint8_t* pen, std::uint32_t start, std::uint32_t first,
                   std::uint32_t end) {
    const std::uint32_t stride = perRecord_ * valueBytes_;
    float x = XOf(start, first);
    for (std::uint32_t k = first; k < end;) {
      const int column = ClampX(x);
      float nextX = 0;
      const std::uint32_t next = NextColumn(start, k, end, column, nextX);
      const std::uint8_t* at = pen + k * stride;
      const int y = YOf(RawAt(at));
      if (!firstPlot_) {
        PlotGrayline(x, y);
      } else {
        canvas_.Line(prevX_, prevY_, column, y);
      }
      prevX_ = column;
      prevY_ = y;
      if (next - k > 1) {
        std::uint32_t low = ~0u, high = 0;
        if (valueBytes_ == 2) {
          KeyRange<2>(at, next - k, low, high);
        } else {
          KeyRange<4>(at, next - k, low, high);
        }
        const int lowY = YOf(RawOfKey(low, valueSize_));
        const int highY = YOf(RawOfKey(high, valueSize_));
        canvas_.Line(column, lowY, column, highY);
        prevY_ = YOf(RawAt(pen + (next - 1) * stride));
      }
      k = next;
      x = nextX;
    }
  }

  /// The first record after `k` up to `end` whose column is not `column`, and its x. The columns
  /// only grow along a page, so a search that strides out and then halves finds it.
  std::uint32_t NextColumn(std::uint32_t start, std::uint32_t k, std::uint32_t end, int column,
                           float& x) const {
    std::uint32_t in = k, out = end;
    for (std::uint32_t stride = 1; stride < out - in; stride *= 2) {
      const float probe = XOf(start, in + stride);
      if (ClampX(probe) != column) {
        out = in + stride;
        x = probe;
        break;
      }
      in += stride;
    }
    while (out - in > 1) {
      const std::uint32_t middle = in + (out - in) / 2;
      const float probe = XOf(start, middle);
      if (ClampX(probe) != column) {
        out = middle;
        x = probe;
      } else {
        in = middle;
      }
    }
    return out;
  }

  /// Where record `k` of a page from `start` plots: one interval right of its time.
  float XOf(std::uint32_t start, std::uint32_t k) const {
    const std::uint32_t time = start + k * interval_;
    return dayX_ + static_cast<float>(time + interval_ - dayFrom_) * pen_.pixelsPerSecond;
  }

  /// The row of a value, clamped to the limits; a NaN takes the low one.
  int YOf(std::uint32_t raw) const {
    float value = ValueOfKind(raw, valueSize_);
    if (!(value >= pen_.min)) value = pen_.min;
    if (value > pen_.max) value = pen_.max;
    const float range = pen_.max - pen_.min;
    return range > 0 ? static_cast<int>(static_cast<float>(pen_.bottom) -
                                        (value - pen_.min) / range *
                                            static_cast<float>(pen_.bottom - pen_.top))
                     : pen_.bottom;
  }

  int ClampX(float x) const {
    const int truncated = static_cast<int>(x);
    return truncated < pen_.left ? pen_.left : truncated > pen_.right ? pen_.right : truncated;
  }

  /// Starts a run: a level stroke of one second's width up to the first point.
  void PlotGrayline(float x, int y) {
    firstPlot_ = true;
    canvas_.Line(ClampX(x - pen_.pixelsPerSecond), y, ClampX(x), y);
  }

  static constexpr std::uint32_t kSignBit = 0x80000000;
  static constexpr std::uint32_t kInfinity = 0x7F800000;

  const PenPlot& pen_;
  PenCanvas& canvas_;
  bool events_ = false;
  std::uint8_t valueSize_ = 0;
  std::uint32_t valueBytes_ = 2;
  std::uint32_t perRecord_ = 0;
  std::uint32_t interval_ = 0;
  Moment day_;
  std::uint32_t from_ = 0, dayFrom_ = 0, to_ = 0;
  float dayX_ = 0;
  bool firstPlot_ = false;
  int prevX_ = 0, prevY_ = 0;
};

/// The group's part of flash page `page` of the area, as far as its directory row says it wrote.
std::span<const std::uint8_t> FlashPart(const logger::pages::Area& area, std::uint32_t page,
                                        std::uint8_t group, std::uint32_t partBytes) {
  const logger::LoggerState& state = *logger::State();
  const std::uint32_t row = page * 4;
  std::uint32_t written = row + group + 1 < logger::LoggerState::kDirectoryPositions + 4
                              ? state.Groupoffsettemp[row + group + 1]
                              : 0;
  if (written > partBytes) written = partBytes;
  const std::uint32_t at = area.start + page * formats::kLoggedPageSize + group * partBytes;
  return {board::Flash(at), written};
}

}  // namespace

std::uint8_t Daysofmonth(std::uint8_t month, std::uint8_t year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return year % 4 == 0 ? 29 : 28;
    default:
      return 31;
  }
}

std::uint32_t CalcHistSpan(const Moment& start, const Moment& end) {
  if (!Valid(start) || !Valid(end)) return 0;
  if (end.year < start.year || end.year > start.year + 1) return 0;
  const std::uint32_t from =
      DayNumber(start) * kDaySeconds + SecondsOfDay(start.hour, start.minute, start.second);
  const std::uint32_t to =
      DayNumber(end) * kDaySeconds + SecondsOfDay(end.hour, end.minute, end.second);
  return to < from ? 0 : to - from + 1;
}

void SearchinMemory(const Moment& start, const Moment& end, const PenPlot& pen, PenCanvas& canvas) {
  if (pen.group >= logger::Loggroups || pen.tag >= logger::LogInfo[pen.group].tagCount) return;
  if (logger::State() == nullptr || CalcHistSpan(start, end) == 0) return;
  const logger::LoggerState& state = *logger::State();
  const std::uint32_t partBytes = formats::LoggedPartSize(logger::Loggroups);
  const logger::pages::Area area = logger::pages::FlashArea();
  const bool flash = logger::pages::FlashKnown() && state.FlashlogPtr >= area.start &&
                     state.FlashlogPtr <= area.end;
  const std::uint32_t flashPages = flash ? (area.end - area.start) / formats::kLoggedPageSize : 0;
  const std::uint32_t writePage =
      flash ? (state.FlashlogPtr - area.start) / formats::kLoggedPageSize : 0;
  const std::span<const std::uint8_t> ramPart{board::LoggerRam() + pen.group * partBytes,
                                              partBytes};

  DaySearch search(pen, canvas);
  Moment day{.day = start.day, .month = start.month, .year = start.year};
  float dayX = static_cast<float>(pen.left);
  for (;;) {
    const bool first = day.day == start.day && day.month == start.month && day.year == start.year;
    const bool last = day.day == end.day && day.month == end.month && day.year == end.year;
    const std::uint32_t from = first ? SecondsOfDay(start.hour, start.minute, start.second) : 0;
    const std::uint32_t to = last ? SecondsOfDay(end.hour, end.minute, end.second) : kDaySeconds;
    search.StartDay(day, from, to, dayX);
    // The pages written before the ring last wrapped, then the newer ones, then the RAM page.
    for (std::uint32_t page = writePage; page < flashPages; ++page) {
      search.InnerFLASHloop(FlashPart(area, page, pen.group, partBytes), false);
    }
    for (std::uint32_t page = 0; page < writePage; ++page) {
      search.InnerFLASHloop(FlashPart(area, page, pen.group, partBytes), false);
    }
    search.InnerFLASHloop(ramPart, true);
    if (last) break;
    dayX += static_cast<float>(kDaySeconds - from) * pen.pixelsPerSecond;
    if (++day.day > DaysOfItsMonth(day)) {
      day.day = 1;
      if (++day.month > 12) {
        day.month = 1;
        ++day.year;
      }
    }
  }
}

}  // namespace orvek::firmware::trend
