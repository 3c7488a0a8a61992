/*
 * Keeps a single print job in `job` and advances it by at most one line per `PrintNextLine` call,
 * as a state machine over margins, texts, headings and rows. `Start` checks the request, reads the
 * group's layout from the application's logger section and fixes the order of the pages; later
 * calls resume from the cursor kept in the job. `FindRecord` moves that cursor through pages, runs
 * and records, and `Row` formats the record it stops at. Each line is built in a `Line` buffer
 * before `Send` passes it to the port. Ending a job clears `job`, and `Start` relies on that to
 * begin with a zero cursor.
 */
#include "firmware/common/logged_printout.h"

#include <bit>
#include <cstddef>
#include <span>

#include "firmware/common/application_area.h"
#include "firmware/common/board.h"
#include "firmware/common/data_logger.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/printing.h"
#include "firmware/common/variant.h"
#include "formats/application_header.h"
#include "formats/logged_data.h"
#include "formats/logger_records.h"

namespace orvek::firmware::printout {
namespace {

using formats::LoggedPageHead;

constexpr std::size_t kMostFlashPages = 80;
// Stands in the page order for the page in RAM. Flash page indexes stay below `kMostFlashPages`,
// so the two cannot collide.
constexpr std::uint8_t kRamPage = 0xFF;
constexpr std::size_t kLineRoom = 160;
constexpr int kHeaderTexts = 4;
constexpr int kDateWidth = 10;
constexpr int kTimeWidth = 8;
/// The value size of a group that logs 32-bit reals.
constexpr std::uint8_t kRealValues = 2;

// In the order they print. A step with nothing to print falls through to the next within the same
// call.
enum class Step : std::uint8_t { TopMargin, Headers, Headings, Rows, Footers, BottomMargin, Done };

/// The print settings of a group, as the logger section gives them.
struct Layout {
  std::uint16_t leftMargin = 0;
  std::uint16_t topMargin = 0;
  std::uint16_t bottomMargin = 0;
  std::uint8_t gap = 0;
  std::uint32_t texts = 0;  ///< Section offset of the first counted text.
  std::uint8_t printTags = 0;
  std::uint32_t firstPrintTag = 0;
};

struct Job {
  std::uint8_t group = 0;  ///< From 1; 0 while no job runs.
  std::uint8_t port = 0;
  Step step = Step::Done;
  std::uint16_t line = 0;  ///< Within the step.
  Layout layout;
  // One entry more than the flash pages, for the RAM page that `OrderPages` puts last.
  std::uint8_t order[kMostFlashPages + 1] = {};
  std::uint8_t pages = 0;
  std::uint8_t page = 0;  ///< Into `order`.
  // Together with `page` and `record` this is the place where `FindRecord` resumes on the next
  // call.
  std::uint32_t run = 0;  ///< Byte offset of the current page head in the group's part.
  std::uint32_t record = 0;
};
Job job;

std::span<const std::uint8_t> Section() {
  return ApplicationHeader().SectionBytes(formats::Section::Logger);
}

// Reads past the section give 0, so a counted text there is empty and a walk over damaged lengths
// reads nothing outside.
std::uint8_t At(std::uint32_t offset) {
  const std::span<const std::uint8_t> section = Section();
  return offset < section.size() ? section[offset] : 0;
}

std::uint16_t At16(std::uint32_t offset) {
  return static_cast<std::uint16_t>(At(offset) | At(offset + 1) << 8);
}

/// The print settings of group g (from 0), or false when the section has none for it.
bool ReadLayout(int g, Layout& layout) {
  std::uint32_t at = logger::PrintPartsOffset();
  if (at == 0 || At(at) != logger::Loggroups) return false;
  at += sizeof(formats::LoggerCount);
  // Each group's part starts with a 16-bit length that does not count itself: a length of 40 puts
  // the next part 42 bytes on.
  for (int each = 0; each < g; ++each) at += 2 + At16(at);
  const std::uint32_t end = at + 2 + At16(at);
  if (end > Section().size()) return false;
  layout.leftMargin = At16(at + offsetof(formats::LoggerPrintHead, p2));
  layout.topMargin = At16(at + offsetof(formats::LoggerPrintHead, p4));
  layout.bottomMargin = At16(at + offsetof(formats::LoggerPrintHead, p5));
  layout.gap = At(at + offsetof(formats::LoggerPrintHead, p6));
  at += sizeof(formats::LoggerPrintHead);
  layout.texts = at;
  // Eleven counted texts lie before the count of print tags. Their lengths vary, so the count is
  // found only by stepping over them; the printout uses the first eight, four as header and four
  // as footer.
  for (int t = 0; t < 11 && at < end; ++t) at += 1 + At(at);
  layout.printTags = At(at);
  layout.firstPrintTag = at + sizeof(formats::LoggerCount);
  return true;
}

/// The section offset of a counted text.
std::uint32_t TextAt(int index) {
  std::uint32_t at = job.layout.texts;
  // A text is a length byte and its characters. With lengths 5, 0 and 3, text 2 starts 6 + 1 = 7
  // bytes after the first.
  for (int t = 0; t < index; ++t) at += 1 + At(at);
  return at;
}

/// A line as it is put together, then sent whole.
struct Line {
  char characters[kLineRoom];
  std::size_t length = 0;

  void Put(char c) {
    // Characters past the room are dropped, so an overlong line is cut instead of overrunning the
    // buffer.
    if (length < kLineRoom) characters[length++] = c;
  }
  // Adds nothing when the line is already at or past the column: a text wider than its column is
  // kept whole and moves the following columns to the right.
  void PadTo(std::size_t column) {
    while (length < column && length < kLineRoom) Put(' ');
  }
  void Counted(std::uint32_t offset) {
    for (std::uint8_t i = 0, n = At(offset); i < n; ++i) Put(static_cast<char>(At(offset + 1 + i)));
  }
  void Text(const char* text) {
    while (*text != 0) Put(*text++);
  }
  // Writes at least `digits` digits, with leading zeros, and more when the value needs them: 7 in
  // two digits gives 07. Ten places hold the largest 32-bit value.
  void Digits(std::uint32_t value, int digits) {
    char reversed[10];
    int count = 0;
    do {
      reversed[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && count < 10);
    for (int i = count; i < digits; ++i) Put('0');
    while (count > 0) Put(reversed[--count]);
  }
  /// A real as the PC's text shows it: up to four decimals, trailing zeros dropped but one.
  void Real(float value) {
    constexpr float kLargest = 1e9f;
    // Written as a negated range so that a NaN, which fails both comparisons, also prints as the
    // marks. The limit keeps the whole part within 32 bits.
    if (!(value > -kLargest && value < kLargest)) {
      Text("#####");
      return;
    }
    if (value < 0) {
      Put('-');
      value = -value;
    }
    // Rounds to four decimals in 64 bits, as the scaled value can exceed 32. 1.05 becomes 10500:
    // whole part 1, decimals 0500, which lose two zeros and leave 5 in two places, so 1.05 is
    // printed.
    const auto scaled = static_cast<std::uint64_t>(value * 10000.0f + 0.5f);
    Digits(static_cast<std::uint32_t>(scaled / 10000), 1);
    Put('.');
    std::uint32_t decimals = static_cast<std::uint32_t>(scaled % 10000);
    int places = 4;
    while (places > 1 && decimals % 10 == 0) {
      decimals /= 10;
      --places;
    }
    Digits(decimals, places);
  }
};

void Send(const Line& line) {
  for (std::size_t i = 0; i < line.length; ++i) {
    PrintCharacter(job.port, static_cast<std::uint8_t>(line.characters[i]));
  }
  PrintLineEnd(job.port);
}

std::span<const std::uint8_t> PageBytes(std::uint8_t page) {
  if (page == kRamPage) return {board::LoggerRam(), formats::kLoggedPageSize};
  const std::uint32_t start = DetectFlashLogDataStart();
  return {board::Flash(start + page * formats::kLoggedPageSize), formats::kLoggedPageSize};
}

std::span<const std::uint8_t> PartOf(std::uint8_t page) {
  // Each page is divided into equal parts, one per logger group, and the job's group counts from
  // 1. `job.group` must be set before this is called.
  const std::uint32_t part = formats::LoggedPartSize(logger::Loggroups);
  return PageBytes(page).subspan((job.group - 1u) * part, part);
}

/// The flash pages that hold a page head of the group, oldest first (the area is a ring), then the
/// RAM page.
void OrderPages() {
  std::uint32_t stamps[kMostFlashPages];
  job.pages = 0;
  const std::uint32_t start = DetectFlashLogDataStart();
  // Without a flash area the count is 0 and only the RAM page is printed.
  const std::uint32_t count =
      start == 0 ? 0 : (ThisBuild().flash->loggerEnd - start) / formats::kLoggedPageSize;
  for (std::uint32_t p = 0; p < count && p < kMostFlashPages; ++p) {
    // The job's group has its own part of each page, and its own first head there.
    const auto& head =
        formats::RecordAt<LoggedPageHead>(PartOf(static_cast<std::uint8_t>(p)).data());
    if (head.EndsPart()) continue;
    // `stamps` and `order` are filled side by side, so that entry i of both describes the same
    // page when they are sorted.
    stamps[job.pages] = formats::StampSeconds(head);
    job.order[job.pages++] = static_cast<std::uint8_t>(p);
  }
  formats::OrderOldestFirst(stamps, job.order, job.pages);
  // Added after the sort because it holds the newest records, whatever its stamp.
  job.order[job.pages++] = kRamPage;
}

std::uint32_t ValueBytes() { return logger::LogInfo[job.group - 1].valueSize == 0 ? 2 : 4; }

/// Moves to the next record that a page head of the group holds; false after the last one.
bool FindRecord(const LoggedPageHead*& head) {
  const logger::LogGroupInfo& group = logger::LogInfo[job.group - 1];
  // Records of an Events group carry one extra value ahead of the channels. A group with no values
  // per record prints no rows, which also keeps the division below from a zero divisor.
  const std::uint32_t perRecord =
      group.tagCount + (group.type == logger::GroupType::Events ? 1u : 0u);
  while (job.page < job.pages && perRecord != 0) {
    formats::LoggedPartWalk walk(PartOf(job.order[job.page]), ValueBytes(), job.run);
    // The record number goes back to 0 only when the walk moves to another head; on resuming, the
    // first head keeps the number reached so far.
    for (; walk.Head() != nullptr; job.record = 0) {
      head = walk.Head();
      const std::uint32_t values = logger::ValuesOf(job.group - 1, *head);
      if (!walk.Holds(values)) break;
      job.run = walk.At();
      // With 12 values at 3 a record, records 0 to 3 are returned; at 4 the walk goes on to the
      // next head.
      if (job.record < values / perRecord) return true;
      walk.Next(values);
    }
    ++job.page;
    // The offset belongs to the page just left, so the next page has to start from its first head.
    job.run = 0;
    job.record = 0;
  }
  return false;
}

/// The channel of the group whose tag a print tag names, or -1.
int ChannelOf(std::uint32_t printTag) {
  const logger::LogGroupInfo& group = logger::LogInfo[job.group - 1];
  const std::uint32_t operand = printTag + offsetof(formats::LoggerPrintTag, tag.operand);
  for (int c = 0; c < group.tagCount; ++c) {
    const std::uint32_t channel = group.tagList + c * sizeof(formats::TagParameter) +
                                  offsetof(formats::TagParameter, operand);
    // Tags are matched by comparing their references byte by byte in the section; the first equal
    // channel wins.
    bool same = true;
    for (std::uint32_t i = 0; i < sizeof(formats::TagReference); ++i) {
      same = same && At(operand + i) == At(channel + i);
    }
    if (same) return c;
  }
  return -1;
}

/// Steps over the print tags: their labels and widths, and their records' places.
template <typename Each>
void ForEachPrintTag(Each each) {
  // Labels have varying lengths, so the tags can only be reached in turn from the first.
  // `Headings` and `Row` both go through here, which keeps their columns in step.
  std::uint32_t at = job.layout.firstPrintTag;
  for (std::uint8_t t = 0; t < job.layout.printTags; ++t) {
    const std::uint32_t label = at;
    at += 1 + At(at);
    const std::uint16_t width = At16(at + offsetof(formats::LoggerPrintTag, width));
    each(label, width, ChannelOf(at));
    at += sizeof(formats::LoggerPrintTag);
  }
}

void StartColumns(Line& line) { line.PadTo(job.layout.leftMargin); }

void Headings() {
  Line line;
  StartColumns(line);
  const std::size_t date = line.length;
  line.Text("Date");
  line.PadTo(date + kDateWidth);
  line.Text("Time");
  // Must match the padding in `Row`. With a left margin of 5 and a gap of 2, the first tag's
  // column starts at 5 + 10 + 8 + 2 = 25.
  line.PadTo(date + kDateWidth + kTimeWidth + job.layout.gap);
  ForEachPrintTag([&](std::uint32_t label, std::uint16_t width, int) {
    const std::size_t column = line.length;
    line.Counted(label);
    line.PadTo(column + width);
  });
  Send(line);
}

void Row(const LoggedPageHead& head) {
  const logger::LogGroupInfo& group = logger::LogInfo[job.group - 1];
  const bool events = group.type == logger::GroupType::Events;
  // Rows of a run follow its head by the group's interval.
  const std::uint32_t seconds = head.hour * 3600u + head.minute * 60u + head.second +
                                (events ? 0 : job.record * group.interval);
  Line line;
  StartColumns(line);
  const std::size_t date = line.length;
  for (const std::uint8_t part : {head.day, head.month, head.year}) {
    if (line.length != date) line.Put('/');
    line.Digits(part, 2);
  }
  line.PadTo(date + kDateWidth);
  // A run that starts at 10:59:50 with an interval of 5 gives its record 3 the time 39590 + 15 =
  // 39605 seconds, printed as 11:00:05. An Events row takes the head's time unchanged.
  line.Digits(seconds / 3600 % 24, 2);
  line.Put(':');
  line.Digits(seconds / 60 % 60, 2);
  line.Put(':');
  line.Digits(seconds % 60, 2);
  line.PadTo(date + kDateWidth + kTimeWidth + job.layout.gap);
  const std::uint32_t perRecord = group.tagCount + (events ? 1u : 0u);
  const std::uint8_t* values = reinterpret_cast<const std::uint8_t*>(&head) +
                               sizeof(LoggedPageHead) + job.record * perRecord * ValueBytes();
  ForEachPrintTag([&](std::uint32_t, std::uint16_t width, int channel) {
    const std::size_t column = line.length;
    // A print tag that matches no channel leaves its column blank, and the columns after it keep
    // their places.
    if (channel >= 0) {
      // Skips the extra leading value of an Events record.
      const std::uint8_t* value = values + (channel + (events ? 1 : 0)) * ValueBytes();
      // Values are stored low byte first: 0x39 0x05 is 1337, printed as 01337.
      std::uint32_t number = value[0] | value[1] << 8;
      if (ValueBytes() == 4)
        number |= std::uint32_t{value[2]} << 16 | std::uint32_t{value[3]} << 24;
      if (group.valueSize == kRealValues) {
        line.Real(std::bit_cast<float>(number));
      } else {
        line.Digits(number, 5);
      }
    }
    line.PadTo(column + width);
  });
  Send(line);
}

/// Sends the next of the four texts from `first` that is not empty; false after the last.
bool SendNextText(int first) {
  while (job.line < kHeaderTexts) {
    // The line counter moves on even for an empty text, so the next call does not look at it
    // again.
    const std::uint32_t text = TextAt(first + job.line++);
    if (At(text) == 0) continue;
    Line line;
    StartColumns(line);
    line.Counted(text);
    Send(line);
    return true;
  }
  return false;
}

void End() {
  // The port is read from the job, so clearing the job has to come last.
  board::OpenForPcLink(job.port);
  (job.port == 2 ? LogPrint2 : LogPrint1) = 0;
  PrintStatus[kPrintJobPending] = 0;
  job = {};
}

}  // namespace

bool Start(std::uint8_t group, std::uint8_t port) {
  if (group == 0 || group > logger::Loggroups || (port != 1 && port != 2)) return false;
  if (!IsPrinterPort(port)) return false;
  Layout layout;
  if (!ReadLayout(group - 1, layout)) return false;
  // A running job is ended only now, after every check has passed; a refused request leaves it
  // printing.
  if (job.group != 0) End();
  job.group = group;
  job.port = port;
  job.layout = layout;
  job.step = Step::TopMargin;
  // Needs the group set above, since it looks at that group's part of each page.
  OrderPages();
  OpenPrinterPort(port);
  (port == 2 ? LogPrint2 : LogPrint1) = 1;
  PrintStatus[0] = group;
  PrintStatus[1] = port;
  PrintStatus[kPrintJobPending] = 1;
  return true;
}

bool PrintNextLine() {
  // With no job running, calls do nothing and leave the ports alone.
  if (job.group == 0) return false;
  board::ToggleWdi();
  switch (job.step) {
    case Step::TopMargin:
      if (job.line < job.layout.topMargin) {
        Send(Line{});
        ++job.line;
        return true;
      }
      job.step = Step::Headers;
      job.line = 0;
      [[fallthrough]];
    case Step::Headers:
      if (SendNextText(0)) return true;
      job.step = Step::Headings;
      [[fallthrough]];
    case Step::Headings:
      Headings();
      // The headings are printed even when no record follows them.
      job.step = Step::Rows;
      job.line = 0;
      return true;
    case Step::Rows: {
      const LoggedPageHead* head = nullptr;
      if (FindRecord(head)) {
        Row(*head);
        // Advanced only after the row is sent; `FindRecord` itself does not count the record as
        // printed.
        ++job.record;
        return true;
      }
      job.step = Step::Footers;
      // `SendNextText` counts its texts from this, so the footers need it back at 0.
      job.line = 0;
      [[fallthrough]];
    }
    case Step::Footers:
      if (SendNextText(kHeaderTexts)) return true;
      job.step = Step::BottomMargin;
      job.line = 0;
      [[fallthrough]];
    case Step::BottomMargin:
      if (job.line < job.layout.bottomMargin) {
        Send(Line{});
        ++job.line;
        return true;
      }
      [[fallthrough]];
    case Step::Done:
      break;
  }
  // Reached when no step had a line left: this call prints nothing, and the port is released here.
  End();
  return false;
}

void Stop(std::uint8_t group) {
  if (job.group != 0 && (group == 0 || group == job.group)) End();
}

std::uint8_t JobGroup() { return job.group; }
std::uint8_t JobPort() { return job.port; }

}  // namespace orvek::firmware::printout
