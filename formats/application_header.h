// The header of the application image, and the sections whose lengths it holds. The saved project,
// the download and the upload are all this one layout. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/little_endian.h"

namespace orvek::formats {

/// The file format revision that is written, and the highest that can be read.
inline constexpr std::uint8_t kFileRevision = 10;

// The revisions of EV3 files from which each record form of today's stands in them; a file of a
// lower revision has the form before it. Files of the older models always have revision 0.

/// The port functions of the unit settings.
inline constexpr std::uint8_t kFirstRevisionWithPortFunctions = 3;
/// The screen head of today, and the touch keys of data entries.
inline constexpr std::uint8_t kFirstRevisionWithLongScreenHead = 5;
/// The records of today: nodes with a port byte beside their address, and the block groups, alarm
/// groups, task entries, object heads and logger section that name tags by port and address; the
/// language section, of its language ids alone.
inline constexpr std::uint8_t kFirstRevisionWithCurrentRecords = 8;
/// The pictures of the objects in the form of today.
inline constexpr std::uint8_t kFirstRevisionWithPictureFormats = 9;
/// The option bytes of the language section.
inline constexpr std::uint8_t kFirstRevisionWithLanguageOptions = 10;

enum class Orientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

/// What a port is used for. A port without a device serves the PC link.
enum class PortFunction : std::uint8_t {
  PcLink = 0,
  Printer = 1,
  Plc = 2,
  PassThrough = 4,  ///< Set by the running panel, never stored.
};

/// The start of every application image.
struct CommonHeader {
  Le32 panelPartLength;  ///< The header and all sections. The PC's trailer follows them.
  Le16 productId;
  Le16 nodeCount;
  Le16 tagCount;
  Le16 screenCount;
  Le16 globalKeyCount;
  Le16 alarmCount;
  Le16 powerOnTaskCount;
  Le16 globalTaskCount;
  Le32 nodesLength;
  Le32 tagRecordsLength;  ///< The share of `nodesLength` that the tag records take.
  Le32 screensLength;
  Le32 globalKeysLength;
  Le16 alarmsLength;
  Le16 powerOnTasksLength;
  Le16 globalTasksLength;
  Le16 loggerLength;
  Le16 blockListLength;
  Le32 picturesLength;
};
static_assert(kIsRecordOf<CommonHeader, 50>);
static_assert(offsetof(CommonHeader, nodesLength) == 20);
static_assert(offsetof(CommonHeader, alarmsLength) == 36);

/// Follows the common header on models of the EV3 generation and later.
struct HeaderExtension {
  Le16 highSpeedCountersLength;
  Le16 highSpeedTimerLength;
  Le16 pidBlocksLength;
  Le16 linearizationLength;
  Le16 languagesLength;
  Le16 timeProportionalPwmLength;
  Le16 asciiPortsLength;
  std::uint8_t displayLanguage = 0;
  Le16 pulseOutputsLength;
  Le32 tagNamesLength;
  Le16 analogModulesLength;
  Le16 loginLength;
  Le16 totalizersLength;
  /// The length of the Melsec section where there is a Melsec node. Otherwise the number of tags
  /// that come before the first tag of port 3 in the sorted tag list.
  Le16 melsecLengthOrPort3Tag;
  Orientation orientation = Orientation::Horizontal;
};
static_assert(kIsRecordOf<HeaderExtension, 30>);

struct PrinterSettings {
  std::uint8_t baudRate = 0;  ///< Index into `kPrinterBaudRates`.
  std::uint8_t dataBits = 0;  ///< 0 for seven, 1 for eight.
  std::uint8_t parity = 0;    ///< A `Parity`.
  std::uint8_t columns = 0;
  std::uint8_t lineEnd = 0;  ///< 0 none, 1 CR, 2 LF, 3 CR LF.
};
static_assert(kIsRecordOf<PrinterSettings, 5>);

/// The last part of the header. On older models the fields from `printer2` to `fileRevision`, and
/// `counterLayoutRevision`, `code170NodesLength` and `tagNamesLayout`, are 0.
struct UnitSettingsBlock {
  /// The value of `blockRevision`, `generation`, `systemTagRevision` and `tagNamesLayout` today.
  static constexpr std::uint8_t kCurrent = 2;

  /// Bits of `port3Formats`.
  static constexpr std::uint8_t kPort3ByteSwap = 0x01;
  static constexpr std::uint8_t kPort3IntegerWordOrder = 0x02;
  static constexpr std::uint8_t kPort3FloatWordOrder = 0x04;

  char uploadPassword[8] = {};
  std::uint8_t memorySizeIndex = 0;
  std::uint8_t touchScreen = 0;
  std::uint8_t port3Formats = 0;
  std::uint8_t keypadRows = 0;
  std::uint8_t keypadColumns = 0;
  std::uint8_t inputWords = 0;
  std::uint8_t outputWords = 0;
  PrinterSettings printer1;
  std::uint8_t keypadQueueSize = 0;
  std::uint8_t blockRevision = 0;
  std::uint8_t floatWordOrder1 = 0;  ///< In all word orders, 0 sends the low word first.
  std::uint8_t languageCount = 0;
  std::uint8_t floatWordOrder2 = 0;
  std::uint8_t screenSaverEnabled = 0;
  Le16 screenSaverSeconds;
  Le16 printer1Characters;
  Le16 broadcastLength;
  PrinterSettings printer2;
  Le16 printer2Characters;
  std::uint8_t printer1CharactersPerLine = 0;
  std::uint8_t printer2CharactersPerLine = 0;
  std::uint8_t byteSwap1 = 0;
  std::uint8_t byteSwap2 = 0;
  std::uint8_t copyLadderLibrary = 0;
  std::uint8_t integerWordOrder1 = 0;
  std::uint8_t integerWordOrder2 = 0;
  Le16 code158NodesLength;
  std::uint8_t generation = 0;
  std::uint8_t fileRevision = 0;
  PortFunction port1Function = PortFunction::PcLink;
  PortFunction port2Function = PortFunction::PcLink;
  std::uint8_t counterLayoutRevision = 0;
  PortFunction port3Function = PortFunction::PcLink;
  Le32 trailerOffset;
  std::uint8_t downloadTagNames = 0;
  std::uint8_t systemTagRevision = 0;
  std::uint8_t eraseLoggerMemory = 0;
  Le16 code170NodesLength;
  std::uint8_t tagNamesLayout = 0;
};
static_assert(kIsRecordOf<UnitSettingsBlock, 64>);
static_assert(offsetof(UnitSettingsBlock, printer1) == 15);
static_assert(offsetof(UnitSettingsBlock, printer2) == 32);
static_assert(offsetof(UnitSettingsBlock, trailerOffset) == 54);

/// The sections in the order in which they follow the header. Nothing marks them: each starts
/// where the one before it ends.
enum class Section : std::uint8_t {
  Nodes,
  BlockList,
  PowerOnTasks,
  GlobalTasks,
  GlobalKeys,
  Screens,
  Alarms,
  Logger,
  HighSpeedCounters,  ///< From here to `Melsec`: EV3 and later only.
  HighSpeedTimer,
  PidBlocks,
  Linearization,
  Languages,
  TimeProportionalPwm,
  Totalizers,
  AsciiPorts,
  PulseOutputs,
  TagNames,
  AnalogModules,
  Broadcast,
  Code158Nodes,
  Code170Nodes,
  Login,
  Melsec,  ///< Its length field has another meaning without a Melsec node.
  Pictures,
};

/// The header of EV3 and later models. An older model's file has `common` and `unit` only.
struct ApplicationHeader {
  CommonHeader common;
  HeaderExtension extension;
  UnitSettingsBlock unit;

  std::uint32_t SectionLength(Section section) const;

  /// Returns false, and changes nothing, when the length does not fit the section's field.
  [[nodiscard]] bool SetSectionLength(Section section, std::size_t length);

  /// Where a section starts in an image that has this whole header.
  std::uint32_t SectionOffset(Section section) const;

  /// A section of the image at whose start this header lies in place.
  std::span<const std::uint8_t> SectionBytes(Section section) const {
    return {StartOf(*this) + SectionOffset(section), SectionLength(section)};
  }
};
static_assert(kIsRecordOf<ApplicationHeader, 144>);
static_assert(offsetof(ApplicationHeader, extension.orientation) == 79);
static_assert(offsetof(ApplicationHeader, unit.languageCount) == 103);
static_assert(offsetof(ApplicationHeader, unit.port1Function) == 130);

inline constexpr std::size_t kOlderHeaderSize = sizeof(CommonHeader) + sizeof(UnitSettingsBlock);

/// The logger section starts with this many zeros; the configuration follows, if there is one.
inline constexpr std::size_t kLoggerHeadSize = 14;

namespace detail {

struct LengthField {
  std::uint8_t offset;
  std::uint8_t width;
};

#define ORVEK_LENGTH(field) \
  { offsetof(ApplicationHeader, field), sizeof(ApplicationHeader{}.field) }
/// In the order of `Section`.
inline constexpr LengthField kSectionLengths[] = {
    ORVEK_LENGTH(common.nodesLength),
    ORVEK_LENGTH(common.blockListLength),
    ORVEK_LENGTH(common.powerOnTasksLength),
    ORVEK_LENGTH(common.globalTasksLength),
    ORVEK_LENGTH(common.globalKeysLength),
    ORVEK_LENGTH(common.screensLength),
    ORVEK_LENGTH(common.alarmsLength),
    ORVEK_LENGTH(common.loggerLength),
    ORVEK_LENGTH(extension.highSpeedCountersLength),
    ORVEK_LENGTH(extension.highSpeedTimerLength),
    ORVEK_LENGTH(extension.pidBlocksLength),
    ORVEK_LENGTH(extension.linearizationLength),
    ORVEK_LENGTH(extension.languagesLength),
    ORVEK_LENGTH(extension.timeProportionalPwmLength),
    ORVEK_LENGTH(extension.totalizersLength),
    ORVEK_LENGTH(extension.asciiPortsLength),
    ORVEK_LENGTH(extension.pulseOutputsLength),
    ORVEK_LENGTH(extension.tagNamesLength),
    ORVEK_LENGTH(extension.analogModulesLength),
    ORVEK_LENGTH(unit.broadcastLength),
    ORVEK_LENGTH(unit.code158NodesLength),
    ORVEK_LENGTH(unit.code170NodesLength),
    ORVEK_LENGTH(extension.loginLength),
    ORVEK_LENGTH(extension.melsecLengthOrPort3Tag),
    ORVEK_LENGTH(common.picturesLength),
};
#undef ORVEK_LENGTH
static_assert(std::size(kSectionLengths) == static_cast<std::size_t>(Section::Pictures) + 1);

}  // namespace detail

inline std::uint32_t ApplicationHeader::SectionLength(Section section) const {
  const detail::LengthField field = detail::kSectionLengths[static_cast<std::size_t>(section)];
  const std::uint8_t* bytes = StartOf(*this) + field.offset;
  return field.width == sizeof(Le16) ? RecordAt<Le16>(bytes).Get() : RecordAt<Le32>(bytes).Get();
}

inline bool ApplicationHeader::SetSectionLength(Section section, std::size_t length) {
  const detail::LengthField field = detail::kSectionLengths[static_cast<std::size_t>(section)];
  if (std::uint64_t{length} >> (8 * field.width) != 0) return false;

  std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(this) + field.offset;
  for (unsigned i = 0; i < field.width; ++i) bytes[i] = static_cast<std::uint8_t>(length >> 8 * i);
  return true;
}

inline std::uint32_t ApplicationHeader::SectionOffset(Section section) const {
  // The header alone does not tell whether a Melsec section comes before the pictures.
  if (section == Section::Pictures) return common.panelPartLength - common.picturesLength;

  std::uint32_t offset = sizeof(ApplicationHeader);
  for (std::uint8_t before = 0; Section{before} != section; ++before) {
    offset += SectionLength(Section{before});
  }
  return offset;
}

}  // namespace orvek::formats
