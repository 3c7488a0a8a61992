/*
 * Turns the pages of an uploaded logger area into timed samples, and those into comma-separated
 * text. PagesInOrder sorts the pages, RunsOf splits one group's part of a page at its heads, and
 * RowsOf gives each record its time and values. LoggedRunsOf joins these for one group, and
 * LoggedDataText does so for each group in turn. Every step needs the same group count and value
 * width, as they fix where parts and values lie.
 */
#include "studio/transfer/logged_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <tuple>
#include <vector>

#include "formats/logged_data.h"
#include "platform/os/text.h"

namespace orvek::transfer {
namespace {

using formats::LoggedPageHead;
using model::LoggedValueKind;
using model::LoggingMode;

/// A moment as the page heads give it, with the two-digit year.
struct Stamp {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

  // Year first and second last, so that comparing the tuples compares the moments.
  auto Key() const { return std::tie(year, month, day, hour, minute, second); }
  bool operator<(const Stamp& other) const { return Key() < other.Key(); }
};

Stamp StampOf(const LoggedPageHead& head) {
  return {head.year, head.month, head.day, head.hour, head.minute, head.second};
}

int DaysIn(int month, int year) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Year 0 counts as a leap year too. A month outside 1 to 12 gets 31 days and does not reach the
  // table.
  if (month == 2 && year % 4 == 0) return 29;
  return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

Stamp Later(Stamp stamp, std::uint64_t seconds) {
  // Works in seconds since midnight and carries whole days through the calendar. 31/12/99 23:59:50
  // plus 15 seconds is 86405: the time becomes 00:00:05 and one day is carried, which gives
  // 01/01/00.
  std::uint64_t time = std::uint64_t(stamp.hour) * 3600 + stamp.minute * 60 + stamp.second;
  time += seconds;
  stamp.second = static_cast<int>(time % 60);
  stamp.minute = static_cast<int>(time / 60 % 60);
  stamp.hour = static_cast<int>(time / 3600 % 24);
  for (std::uint64_t days = time / 86400; days > 0; --days) {
    if (++stamp.day > DaysIn(stamp.month, stamp.year)) {
      stamp.day = 1;
      if (++stamp.month > 12) {
        stamp.month = 1;
        stamp.year = (stamp.year + 1) % 100;
      }
    }
  }
  return stamp;
}

bool TimeIsDamaged(const LoggedPageHead& head) {
  // Hour 24, minute 60 and second 60 still pass, and Later carries them over: hour 24 becomes hour
  // 0 of the next day. The date is not looked at.
  return head.hour > 24 || head.minute > 60 || head.second > 60;
}

constexpr const char* kDamagedTime =
    "Invalid start time found for page header, hence can not display next records.";

/// The heads of a part, and where each one's values begin, up to the part's end.
struct Run {
  // Both members refer to the uploaded bytes, which must outlive the run.
  const LoggedPageHead* head;
  ByteView values;
};

std::vector<Run> RunsOf(ByteView part, std::size_t width) {
  std::vector<Run> runs;
  for (formats::LoggedPartWalk walk(part, static_cast<std::uint32_t>(width)); walk.Head();
       walk.Next()) {
    runs.push_back({walk.Head(), walk.Values()});
    // The damaged head is kept as the last run, because LoggedRunsOf must meet it to report it.
    // Nothing after it in the part is walked.
    if (TimeIsDamaged(*walk.Head())) break;
  }
  return runs;
}

/// The pages that the upload sent: the flash pages in the order they were written, oldest first
/// (the area is a ring), then the RAM page.
std::vector<ByteView> PagesInOrder(ByteView logged, unsigned groups, std::size_t width) {
  const std::size_t size = formats::kLoggedPageSize;
  const std::uint32_t part = formats::LoggedPartSize(groups);
  // Two parallel lists, a page's stamp and its offset in the upload; they must grow together,
  // since the sort takes both.
  std::vector<std::uint32_t> stamps;
  std::vector<std::size_t> order;
  // The RAM page lies first in the upload, so the flash pages start one page in. A tail shorter
  // than a page is left out.
  for (std::size_t at = size; at + size <= logged.size(); at += size) {
    const ByteView page = logged.subspan(at, size);
    std::optional<std::uint32_t> first;
    for (unsigned g = 0; g < groups; ++g) {
      const std::vector<Run> runs = RunsOf(page.subspan(g * part, part), width);
      if (!runs.empty()) {
        const std::uint32_t stamp = formats::StampSeconds(*runs.front().head);
        // A page is dated by the earliest first head among its groups. A page in which no group
        // has a head gets no date and is dropped.
        if (!first || stamp < *first) first = stamp;
      }
    }
    if (first) {
      stamps.push_back(*first);
      order.push_back(at);
    }
  }
  formats::OrderOldestFirst(stamps.data(), order.data(), order.size());
  std::vector<ByteView> pages;
  for (const std::size_t at : order) pages.push_back(logged.subspan(at, size));
  // The RAM page goes last whatever its stamps say. It may be shorter than a page when the upload
  // is.
  pages.push_back(logged.first(std::min(size, logged.size())));
  return pages;
}

std::uint32_t IntervalOf(const model::LoggerGroup& group) {
  // 1 hour, 2 minutes and 3 seconds give 3723.
  return static_cast<std::uint32_t>(group.interval.hours * 3600 + group.interval.minutes * 60 +
                                    group.interval.seconds);
}

std::size_t WidthOf(LoggedValueKind kind) { return kind == LoggedValueKind::Word ? 2 : 4; }

std::string ValueText(std::uint32_t value, LoggedValueKind kind) {
  if (kind == LoggedValueKind::Real32) {
    // The 32 bits are reinterpreted as a float, not converted. Other kinds print as unsigned with
    // at least five digits, so 42 becomes ",00042".
    return "," + os::FormatFloatTrimZeros(std::bit_cast<float>(value));
  }
  return os::Format(",%05u", static_cast<unsigned>(value));
}

/// The rows of one run of a group's records.
LoggedRun RowsOf(const model::Application& app, const model::LoggerGroup& group, const Run& run) {
  LoggedRun rows;
  const LoggedValueKind kind = app.logger.valueKind;
  const std::size_t width = WidthOf(kind);
  // An event's record starts with the milliseconds of its second.
  const bool events = group.mode == LoggingMode::OnEventBit;
  // Counted in values, not bytes: an event record of three word channels has 4 values and takes 8
  // bytes.
  const std::size_t perRecord = static_cast<std::size_t>(group.channelCount) + (events ? 1 : 0);
  // Must come before the division below: a group without channels would make perRecord zero, and a
  // negative count would become a huge size.
  if (group.channelCount <= 0) return rows;
  const std::size_t available = run.values.size() / (perRecord * width);
  // The head counts values, so 10 values at 3 a record make 3 records and the odd one is ignored.
  // The bytes really present set a second limit, which keeps the reads below inside the run.
  const std::size_t records = std::min<std::size_t>(run.head->Count() / perRecord, available);
  const std::uint32_t interval = events ? 0 : IntervalOf(group);
  for (std::size_t k = 0; k < records; ++k) {
    const Stamp at = Later(StampOf(*run.head), k * interval);
    LoggedRow row{at.year, at.month, at.day, at.hour, at.minute, at.second, {}};
    const std::uint8_t* record = run.values.data() + k * perRecord * width;
    // An event's leading milliseconds are stepped over and do not reach the row.
    for (std::size_t c = events ? 1 : 0; c < perRecord; ++c) {
      const std::uint8_t* bytes = record + c * width;
      // Values are stored low byte first: 0x34, 0x12 reads as 0x1234. Building them by bytes needs
      // no alignment.
      std::uint32_t value = bytes[0] | bytes[1] << 8;
      if (width == 4) value |= std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
      row.values.push_back(value);
    }
    rows.rows.push_back(std::move(row));
  }
  return rows;
}

Stamp StampOf(const LoggedRow& row) {
  return {row.year, row.month, row.day, row.hour, row.minute, row.second};
}

}  // namespace

std::vector<LoggedRun> LoggedRunsOf(const model::Application& app, ByteView logged, int group,
                                    std::optional<os::Notice>& stopped) {
  const model::LoggerConfiguration& logger = app.logger;
  const auto groups = static_cast<unsigned>(std::clamp(logger.groupCount, 0, model::kLoggerGroups));
  std::vector<LoggedRun> runs;
  if (group < 0 || unsigned(group) >= groups) return runs;
  const std::uint32_t part = formats::LoggedPartSize(groups);
  const std::size_t width = WidthOf(logger.valueKind);
  const model::LoggerGroup& settings = logger.groups[group];
  const bool events = settings.mode == LoggingMode::OnEventBit;
  const std::uint32_t interval = events ? 0 : IntervalOf(settings);
  std::optional<Stamp> next;  // The sample that would follow the last one.
  for (const ByteView page : PagesInOrder(logged, groups, width)) {
    // A short RAM page may end before this group's part; subspan must not be asked for it.
    if (page.size() < std::size_t{unsigned(group) + 1} * part) continue;
    for (const Run& run : RunsOf(page.subspan(group * part, part), width)) {
      if (TimeIsDamaged(*run.head)) {
        stopped = os::Notice{kDamagedTime};
        // The runs gathered so far are still returned, together with the notice.
        return runs;
      }
      LoggedRun rows = RowsOf(app, settings, run);
      if (rows.rows.empty()) continue;
      // With a 10-second interval and a last sample at 12:00:50, a run from 12:01:00 follows on,
      // while one from 12:01:05 comes after a pause. Events and a zero interval are not marked.
      rows.afterPause = interval > 0 && next && *next < StampOf(rows.rows.front());
      next = Later(StampOf(rows.rows.back()), interval);
      runs.push_back(std::move(rows));
    }
  }
  return runs;
}

std::string LoggedDataText(const model::Application& app, ByteView logged,
                           std::optional<os::Notice>& stopped) {
  const model::LoggerConfiguration& logger = app.logger;
  const auto groups = static_cast<unsigned>(std::clamp(logger.groupCount, 0, model::kLoggerGroups));
  std::string text;
  for (unsigned g = 0; g < groups; ++g) {
    const model::LoggerGroup& group = logger.groups[g];
    text += os::Format("Logged data fro Group:%u,\n", g + 1);
    text += os::Format("%s,%s", "Date", "Time");
    for (int c = 0; c < std::min(group.channelCount, model::kLoggerChannels); ++c) {
      const model::Tag* tag = app.FindTag(group.channels[c]);
      // A channel whose tag is not found still gets its comma, so the later names stay over their
      // values.
      text += os::Format(",%s", tag ? tag->name.c_str() : "");
    }
    text += "\n";
    for (const LoggedRun& run : LoggedRunsOf(app, logged, int(g), stopped)) {
      for (const LoggedRow& row : run.rows) {
        text += os::Format("%02d/%02d/%02d,%02d:%02d:%02d", row.day, row.month, row.year, row.hour,
                           row.minute, row.second);
        for (const std::uint32_t value : row.values) text += ValueText(value, logger.valueKind);
        text += "\n";
      }
    }
    // Tested after the group's rows are added, so the samples before the damaged head are kept.
    // The caller must pass `stopped` empty, or the text would end after the first group.
    if (stopped) return text;
  }
  return text;
}

Status ConvertLoggedData(const model::Application& app, const Path& folder, os::Prompts& prompts) {
  const Result<Bytes> logged = os::ReadFile(folder / kLoggedDataFile);
  if (!logged) return Refusal{"Failed to open 'logger.bin' file."};
  std::optional<os::Notice> stopped;
  const std::string text = LoggedDataText(app, *logged, stopped);
  if (Status written = os::ReplaceFile(folder / kLoggedDataText, text); !written) return written;
  // The user is told after the text is in place. A damaged head still counts as success, since the
  // rows before it were written.
  if (stopped) prompts.Notify(*stopped);
  return {};
}

}  // namespace orvek::transfer
