/*
 * Turns the application's logger settings into bytes and back. Sizing, writing and reading walk
 * one layout: reserved zeros, a head, the groups with their channels, a second group count, the
 * print parts, the further tags and a closing byte. When no group has channels, the zeros stand
 * alone. A change to the layout has to be made in the size arithmetic, the writer and the reader
 * together. The writer produces one form, while the reader also takes earlier ones, chosen by the
 * file revision and then by the version in the head.
 */
#include "studio/model/logger_section.h"

#include <algorithm>

#include "formats/application_header.h"
#include "formats/feature_records.h"
#include "formats/logger_records.h"
#include "studio/model/tag_references.h"

namespace orvek::model {

namespace {

using formats::LoggerCount;
using formats::TagParameter;

// Twelve bytes are one TagParameter, a six-byte stored reference and a six-byte operand. An unset
// further tag fills the same room with zeros, so this part has a fixed length.
constexpr std::size_t kFurtherTagsAndClosingByte = formats::kLoggerFurtherTags * 12 + 1;

Refusal InvalidLoggerTag() { return Failure("Invalid logger tag"); }
Refusal Damaged() {
  return Failure("The application file is damaged or incomplete, hence can not load application.");
}

// The limit counts bytes, not characters. The result is a view into the caller's string, which
// must outlive it; a temporary would leave it dangling.
std::string_view Cut(const std::string& text) {
  return std::string_view(text).substr(0, kMaxLoggerTextLength);
}

// Sizing and writing share this clamp, so both visit the same groups and neither indexes past the
// array.
int GroupsInUse(const LoggerConfiguration& logger) {
  return std::clamp(logger.groupCount, 0, kLoggerGroups);
}

formats::LoggerTime TimeOf(const TimeOfDay& time) {
  return {static_cast<std::uint8_t>(time.hours), static_cast<std::uint8_t>(time.minutes),
          static_cast<std::uint8_t>(time.seconds)};
}

// The two types list their fields in opposite orders, and both overloads fill them by position:
// 08:30:15 is {8, 30, 15} in the record and {15, 30, 8} in the model.
TimeOfDay TimeOf(const formats::LoggerTime& time) {
  return {time.seconds, time.minutes, time.hours};
}

// The count is a single byte, so callers cut the text first: 256 bytes would be counted as 0 and
// still be written in full.
void WriteCounted(ByteWriter& out, std::string_view text) {
  out.U8(static_cast<std::uint8_t>(text.size()));
  out.Text(text);
}

/// A tag's stored reference and operand; none for a tag that is not there.
std::optional<TagParameter> Parameter(const Application& app, const TagNumbering& numbering,
                                      TagOperands& operands, TagId tag) {
  if (app.FindTag(tag) == nullptr) return std::nullopt;
  const std::optional<formats::StoredTagReference> stored = numbering.MakeTagReference(tag);
  const std::optional<formats::TagReference> operand = operands.EncodeTagOperand(tag, nullptr);
  if (!stored || !operand) return std::nullopt;
  return TagParameter{*stored, *operand};
}

}  // namespace

std::size_t LoggerHeadSize(ProductId id) {
  return id > 500 ? formats::kLoggerHeadSize : formats::kLoggerHeadSize - 1;
}

void WriteLoggerHead(ByteWriter& out, ProductId id) { out.Fill(LoggerHeadSize(id)); }

bool ReadLoggerHead(ByteReader& in, ProductId id) {
  in.Skip(LoggerHeadSize(id));
  return in.Ok();
}

// Counts the bytes behind the length field with the same cut that the writer applies to texts and
// labels. A group index out of range gives 0 instead of reading past the array.
std::size_t PrintPartLength(const LoggerConfiguration& logger, int group) {
  if (group < 0 || group >= kLoggerGroups) return 0;
  const LoggerGroup& g = logger.groups[group];
  std::size_t length = 27;
  for (const std::string& text : g.printTexts) length += Cut(text).size();
  // Beside its label a print tag takes 19 bytes: 1 for the label's count, 2 for the width, 2 for
  // the format, 2 for group and channel, and 12 for the tag. A label of 4 bytes thus adds 23.
  for (const LoggerPrintTag& tag : g.printTags) length += Cut(tag.label).size() + 19;
  return length;
}

std::size_t ComputeLoggerSectionSize(const Application& app) {
  const std::size_t head = LoggerHeadSize(app.productId);
  const LoggerConfiguration& logger = app.logger;
  // The writer makes the same test, and the two must stay alike. Once one group has channels,
  // every group in use is stored, even one with none.
  if (!logger.AnyGroupHasChannels()) return head;
  std::size_t length = sizeof(formats::LoggerHead) + sizeof(LoggerCount);
  for (int g = 0; g < GroupsInUse(logger); ++g) {
    const LoggerGroup& group = logger.groups[g];
    // The 14 bytes are the group's record and its channel count. A timed group with 3 channels
    // takes 14 + 36 = 50 bytes before its print part.
    length +=
        14 + 12 * static_cast<std::size_t>(std::clamp(group.channelCount, 0, kLoggerChannels));
    // An event group holds its tag's reference and operand, 12 bytes, where an interval group
    // holds the 6-byte operand alone; hence 6 more.
    if (group.mode == LoggingMode::OnEventBit) length += 6;
    length += 2 + PrintPartLength(logger, g);
  }
  return head + length + kFurtherTagsAndClosingByte;
}

// Works in passes: all groups with their channels, then all print parts, then the further tags. A
// refusal returns from the middle and leaves the bytes written so far in `out`, so the output
// counts only when the status is good.
Status WriteLoggerSection(const Application& app, const TagNumbering& numbering,
                          TagOperands& operands, ByteWriter& out) {
  WriteLoggerHead(out, app.productId);
  const LoggerConfiguration& logger = app.logger;
  if (!logger.AnyGroupHasChannels()) return {};
  const int groups = GroupsInUse(logger);
  // The model keeps one value kind for the whole logger, but each group's record has a place for
  // it, so the same value is repeated.
  const auto valueKind = static_cast<std::uint8_t>(logger.valueKind);
  out.Record(formats::LoggerHead{.groupCount = static_cast<std::uint8_t>(groups),
                                 .memoryIndex = logger.memoryIndex,
                                 .whenFull = static_cast<std::uint8_t>(logger.whenFull)});
  for (int g = 0; g < groups; ++g) {
    const LoggerGroup& group = logger.groups[g];
    if (group.mode == LoggingMode::IntervalFromTag) {
      const std::optional<TagParameter> tag =
          Parameter(app, numbering, operands, group.intervalTag);
      if (!tag) return InvalidLoggerTag();
      // Only the operand is stored here, without the reference. That is why the reader must decode
      // this tag among the global blocks rather than find it by position.
      out.Record(
          formats::LoggerIntervalGroup{.intervalTag = tag->operand,
                                       .tagOption = static_cast<std::uint8_t>(group.tagOption),
                                       .valueKind = valueKind});
    } else if (group.mode == LoggingMode::OnEventBit) {
      const std::optional<TagParameter> tag = Parameter(app, numbering, operands, group.eventTag);
      if (!tag) return Failure("Invalid Event Bit Tag");
      out.Record(formats::LoggerEventGroup{.eventTag = *tag,
                                           .edge = static_cast<std::uint8_t>(group.tagOption),
                                           .valueKind = valueKind});
    } else {
      out.Record(formats::LoggerTimedGroup{.mode = group.mode,
                                           .interval = TimeOf(group.interval),
                                           .settingB = static_cast<std::uint8_t>(group.settingB),
                                           .start = TimeOf(group.start),
                                           .stop = TimeOf(group.stop),
                                           .valueKind = valueKind});
    }
    const int channels = std::clamp(group.channelCount, 0, kLoggerChannels);
    out.Record(LoggerCount{.count = static_cast<std::uint8_t>(channels)});
    for (int c = 0; c < channels; ++c) {
      const std::optional<TagParameter> tag =
          Parameter(app, numbering, operands, group.channels[c]);
      if (!tag) return InvalidLoggerTag();
      out.Record(*tag);
    }
  }
  // The group count appears a second time, ahead of the print parts; the reader steps over it and
  // relies on the one in the head.
  out.Record(LoggerCount{.count = static_cast<std::uint8_t>(groups)});
  for (int g = 0; g < groups; ++g) {
    const LoggerGroup& group = logger.groups[g];
    out.Record(
        formats::LoggerPrintHead{.length = static_cast<std::uint16_t>(PrintPartLength(logger, g)),
                                 .p1 = static_cast<std::uint8_t>(group.printP1),
                                 .p2 = group.printP2to5[0],
                                 .p3 = group.printP2to5[1],
                                 .p4 = group.printP2to5[2],
                                 .p5 = group.printP2to5[3],
                                 .f1 = group.printF1,
                                 .f2 = group.printF2,
                                 .p6 = static_cast<std::uint8_t>(group.printP6),
                                 .f3 = group.printF3});
    for (const std::string& text : group.printTexts) WriteCounted(out, Cut(text));
    const auto printTags = std::min<std::size_t>(group.printTags.size(), kLoggerPrintTags);
    out.Record(LoggerCount{.count = static_cast<std::uint8_t>(printTags)});
    for (std::size_t t = 0; t < printTags; ++t) {
      const LoggerPrintTag& print = group.printTags[t];
      const std::optional<TagParameter> tag = Parameter(app, numbering, operands, print.tag);
      if (!tag) return InvalidLoggerTag();
      // A print tag that no group logs is still written, with the default group and channel. The
      // reader ignores both bytes.
      const LoggerChannel channel =
          FindLoggerChannelOfTag(app, print.tag).value_or(LoggerChannel{});
      WriteCounted(out, Cut(print.label));
      out.Record(formats::LoggerPrintTag{.width = print.width,
                                         .format = {static_cast<std::uint8_t>(print.format[0]),
                                                    static_cast<std::uint8_t>(print.format[1])},
                                         .group = static_cast<std::uint8_t>(channel.group),
                                         .channel = static_cast<std::uint8_t>(channel.channel),
                                         .tag = *tag});
    }
  }
  for (const TagId further : logger.furtherTags) {
    // An unset tag must still fill its slot, or the following tags and the closing byte would
    // shift. A tag that is set but no longer exists is refused instead.
    if (!further) {
      out.Fill(sizeof(TagParameter));
      continue;
    }
    const std::optional<TagParameter> tag = Parameter(app, numbering, operands, further);
    if (!tag) return InvalidLoggerTag();
    out.Record(*tag);
  }
  out.U8(logger.closingByte);
  return {};
}

namespace {

// Holds one cursor over the section, and each method goes on where the last one stopped, so the
// order of the calls is the file's layout. It keeps references to the caller's objects and is
// meant to live for a single read.
class LoggerReader {
 public:
  LoggerReader(Application& app, const TagNumbering& numbering, TagOperands& operands,
               std::span<const BlockId> globalBlocks, ByteView section)
      : app_(app),
        numbering_(numbering),
        operands_(operands),
        globalBlocks_(globalBlocks),
        in_(section) {}

  Status Read(std::uint8_t fileRevision) {
    if (!ReadLoggerHead(in_, app_.productId)) return Damaged();
    // The old logger is dropped before anything is parsed, so what a section does not mention has
    // its default value. After a failure the logger is left partly filled.
    app_.logger = LoggerConfiguration{};
    // A section that ends after its zeros is valid: it is what the writer produces when no group
    // has channels.
    if (in_.AtEnd()) return {};
    return fileRevision < formats::kFirstRevisionWithCurrentRecords ? ReadOlder() : ReadNewer();
  }

 private:
  /// A tag by its position; none when the position names no tag.
  std::optional<TagId> ByPosition(const formats::StoredTagReference& stored) {
    return numbering_.FindTagByReference(
        stored.port, static_cast<std::uint8_t>(stored.nodeAddress.Get()), stored.block, stored.tag);
  }

  // The operand is read along with the reference but not used; the reference alone identifies the
  // tag. `into` keeps its value on failure.
  Status Entry(TagId& into) {
    const auto entry = in_.Record<TagParameter>();
    if (!in_.Ok()) return Damaged();
    const std::optional<TagId> tag = ByPosition(entry.stored);
    if (!tag) return InvalidLoggerTag();
    into = *tag;
    return {};
  }

  /// A further tag: twelve zeros stand for none; six zero bytes are the panel's first tag.
  Status OptionalEntry(TagId& into) {
    const auto entry = in_.Record<TagParameter>();
    if (!in_.Ok()) return Damaged();
    const auto bytes = BytesOf(entry);
    // The test must span the operand too. A zero reference with a nonzero operand goes on to the
    // lookup.
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
      into = {};
      return {};
    }
    const std::optional<TagId> tag = ByPosition(entry.stored);
    if (!tag) return InvalidLoggerTag();
    into = *tag;
    return {};
  }

  Status Head(std::uint8_t& version) {
    const auto head = in_.Record<formats::LoggerHead>();
    // The count is checked before it is stored because the later loops index the groups with it.
    // The memory index is taken as it stands; LoggerMemory gives no share for one above 3.
    if (!in_.Ok() || head.groupCount > kLoggerGroups) return Damaged();
    app_.logger.groupCount = head.groupCount;
    app_.logger.memoryIndex = head.memoryIndex;
    app_.logger.whenFull = head.whenFull;
    version = head.formatVersion;
    return {};
  }

  void TakeTimed(LoggerGroup& group, const formats::LoggerTimedGroup& timed) {
    group.mode = timed.mode;
    group.interval = TimeOf(timed.interval);
    group.settingB = timed.settingB;
    group.start = TimeOf(timed.start);
    group.stop = TimeOf(timed.stop);
    TakeValueKind(timed.valueKind);
  }

  // Values above 2 are lowered to 2, so a stored 7 is read as 2. All groups set the same field, so
  // the last group read decides.
  void TakeValueKind(std::uint8_t kind) {
    app_.logger.valueKind = static_cast<LoggedValueKind>(std::min<std::uint8_t>(kind, 2));
  }

  // Fills the group's channels from either form: older records name a tag by node, block and tag,
  // newer ones hold a TagParameter. The count is checked first, since it bounds the array index.
  Status Channels(LoggerGroup& group, bool older) {
    const auto count = in_.Record<LoggerCount>();
    if (!in_.Ok() || count.count > kLoggerChannels) return Damaged();
    group.channelCount = count.count;
    for (int c = 0; c < count.count; ++c) {
      if (!older) {
        ORVEK_TRY(Entry(group.channels[c]));
        continue;
      }
      const auto channel = in_.Record<formats::OlderLoggerChannel>();
      if (!in_.Ok()) return Damaged();
      const std::optional<TagId> tag =
          numbering_.FindTagByFileReference(channel.node, channel.block, channel.tag);
      if (!tag) return InvalidLoggerTag();
      group.channels[c] = *tag;
    }
    return {};
  }

  // In these files each group has the timed layout, and nothing is read after the groups, so print
  // settings and further tags keep their defaults. The version is read only to get past the head.
  Status ReadOlder() {
    std::uint8_t version = 0;
    ORVEK_TRY(Head(version));
    for (int g = 0; g < app_.logger.groupCount; ++g) {
      LoggerGroup& group = app_.logger.groups[g];
      const auto timed = in_.Record<formats::LoggerTimedGroup>();
      if (!in_.Ok()) return Damaged();
      TakeTimed(group, timed);
      ORVEK_TRY(Channels(group, true));
    }
    return {};
  }

  // The first byte is the mode, and it selects the layout of the rest. The two tag layouts exist
  // from version 5 on; in earlier versions, and for every other mode value, the bytes are read as
  // a timed group.
  Status Group(LoggerGroup& group, std::uint8_t version) {
    const auto mode = static_cast<LoggingMode>(in_.U8());
    if (version >= 5 && mode == LoggingMode::IntervalFromTag) {
      const auto operand = in_.Record<formats::TagReference>();
      group.tagOption = in_.U8();
      in_.Skip(3);
      TakeValueKind(in_.U8());
      // Checked before the tag lookup, so that a section cut short is reported as damaged and not
      // as an invalid tag.
      if (!in_.Ok()) return Damaged();
      group.mode = mode;
      const std::optional<TagId> tag = operands_.DecodeTagOperand(
          operand, nullptr, globalBlocks_, globalBlocks_, formats::kFileRevision);
      if (!tag) return InvalidLoggerTag();
      group.intervalTag = *tag;
    } else if (version >= 5 && mode == LoggingMode::OnEventBit) {
      const auto event = in_.Record<TagParameter>();
      group.tagOption = in_.U8();
      in_.Skip(3);
      TakeValueKind(in_.U8());
      if (!in_.Ok()) return Damaged();
      group.mode = mode;
      const std::optional<TagId> tag = ByPosition(event.stored);
      if (!tag) return Failure("Invalid Event Tag");
      group.eventTag = *tag;
    } else {
      // The fields are read one by one because the mode byte is already consumed; reading the
      // whole record here would start one byte late.
      formats::LoggerTimedGroup timed;
      timed.mode = mode;
      timed.interval = in_.Record<formats::LoggerTime>();
      timed.settingB = in_.U8();
      timed.start = in_.Record<formats::LoggerTime>();
      timed.stop = in_.Record<formats::LoggerTime>();
      timed.valueKind = in_.U8();
      if (!in_.Ok()) return Damaged();
      TakeTimed(group, timed);
      // Files from before the interval tag was stored take the first tag.
      if (group.mode == LoggingMode::IntervalFromTag && !app_.tags.empty()) {
        // Only versions below 5 arrive here with this mode. Without any tags the interval tag
        // stays unset.
        group.intervalTag = app_.tags.front().id;
      }
    }
    return Channels(group, false);
  }

  // The stored length is not used; the end of the part follows from its own counts. Before version
  // 4 there is one text fewer, and the last one keeps its default.
  Status PrintPart(LoggerGroup& group, std::uint8_t version) {
    const auto head = in_.Record<formats::LoggerPrintHead>();
    if (!in_.Ok()) return Damaged();
    group.printP1 = head.p1;
    group.printP2to5 = {head.p2, head.p3, head.p4, head.p5};
    group.printF1 = head.f1;
    group.printF2 = head.f2;
    group.printP6 = head.p6;
    group.printF3 = head.f3;
    const int texts = version >= 4 ? kLoggerPrintTexts : kLoggerPrintTexts - 1;
    for (int t = 0; t < texts; ++t) group.printTexts[t] = Counted();
    const auto count = in_.Record<LoggerCount>();
    if (!in_.Ok() || count.count > kLoggerPrintTags) return Damaged();
    group.printTags.clear();
    for (int t = 0; t < count.count; ++t) {
      LoggerPrintTag print;
      print.label = Counted();
      print.width = in_.U16();
      if (version >= 3) {
        // Braces evaluate their elements from left to right, so the two bytes arrive in file
        // order. Arguments of a plain function call would not guarantee that.
        print.format = {static_cast<char>(in_.U8()), static_cast<char>(in_.U8())};
      }
      in_.Skip(2);  // The group and channel follow from the channels.
      ORVEK_TRY(Entry(print.tag));
      group.printTags.push_back(std::move(print));
    }
    return in_.Ok() ? Status() : Damaged();
  }

  std::string Counted() {
    const std::uint8_t length = in_.U8();
    return in_.Text(length);
  }

  // The version decides how far the layout goes: 0 ends after the groups, 1 adds print parts and
  // further tags, 2 the closing byte, 3 the print formats, 4 the last print text, and 5 the tag
  // layouts in Group.
  Status ReadNewer() {
    std::uint8_t version = 0;
    ORVEK_TRY(Head(version));
    for (int g = 0; g < app_.logger.groupCount; ++g) {
      ORVEK_TRY(Group(app_.logger.groups[g], version));
    }
    if (version == 0) return {};
    in_.Skip(sizeof(LoggerCount));
    for (int g = 0; g < app_.logger.groupCount; ++g) {
      ORVEK_TRY(PrintPart(app_.logger.groups[g], version));
    }
    for (TagId& further : app_.logger.furtherTags) ORVEK_TRY(OptionalEntry(further));
    if (version >= 2) app_.logger.closingByte = in_.U8();
    return in_.Ok() ? Status() : Damaged();
  }

  Application& app_;
  const TagNumbering& numbering_;
  TagOperands& operands_;
  std::span<const BlockId> globalBlocks_;
  ByteReader in_;
};

}  // namespace

Status ReadLoggerSection(Application& app, const TagNumbering& numbering, TagOperands& operands,
                         std::span<const BlockId> globalBlocks, std::uint8_t fileRevision,
                         ByteView section) {
  return LoggerReader(app, numbering, operands, globalBlocks, section).Read(fileRevision);
}

}  // namespace orvek::model
