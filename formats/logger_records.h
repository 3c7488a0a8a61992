// The data logger's configuration in the logger section. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

/// The format version that is written. Older versions lack the later parts (see the readers).
inline constexpr std::uint8_t kLoggerFormatVersion = 5;

/// The head of the configuration, after the section's zeros. The groups follow.
struct LoggerHead {
  std::uint8_t groupCount = 0;
  std::uint8_t memoryIndex = 0;
  std::uint8_t whenFull = 0;  ///< 0: no group logs while the memory is full.
  std::uint8_t formatVersion = kLoggerFormatVersion;
};
static_assert(kIsRecordOf<LoggerHead, 4>);

enum class LoggingMode : std::uint8_t {
  Continuous = 0,
  BetweenTimes = 1,
  ByTasks = 2,          ///< Started and stopped by the key functions.
  IntervalFromTag = 3,  ///< The interval tag holds minutes; 0 counts as 1.
  WhileSystemBit = 4,   ///< While the group's system coil is set.
  OnEventBit = 5,
};

struct LoggerTime {
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
};
static_assert(kIsRecordOf<LoggerTime, 3>);

/// A group's settings in every mode but `IntervalFromTag` and `OnEventBit`.
struct LoggerTimedGroup {
  LoggingMode mode = LoggingMode::Continuous;
  LoggerTime interval;
  std::uint8_t settingB = 0;
  LoggerTime start;  ///< `BetweenTimes` only.
  LoggerTime stop;
  std::uint8_t valueKind = 0;  ///< 0 words, 1 32-bit integers, 2 reals; the same in every group.
};
static_assert(kIsRecordOf<LoggerTimedGroup, 12>);

struct LoggerIntervalGroup {
  LoggingMode mode = LoggingMode::IntervalFromTag;
  TagReference intervalTag;
  std::uint8_t tagOption = 0;  ///< Kept; the panel does not use it.
  std::uint8_t zero[3] = {};
  std::uint8_t valueKind = 0;
};
static_assert(kIsRecordOf<LoggerIntervalGroup, 12>);

struct LoggerEventGroup {
  LoggingMode mode = LoggingMode::OnEventBit;
  TagParameter eventTag;
  std::uint8_t edge = 0;
  std::uint8_t zero[3] = {};
  std::uint8_t valueKind = 0;
};
static_assert(kIsRecordOf<LoggerEventGroup, 18>);

/// Follows a group's settings, or the groups: a count and a zero. As many `TagParameter`s follow
/// as it counts channels.
struct LoggerCount {
  std::uint8_t count = 0;
  std::uint8_t zero = 0;
};
static_assert(kIsRecordOf<LoggerCount, 2>);

/// The head of a group's print part, after which come its eleven texts, each a `CountedText`
/// (ten in versions before 4), a `LoggerCount` of print tags, and the print tags.
struct LoggerPrintHead {
  Le16 length;  ///< Bytes after this field.
  std::uint8_t p1 = 0;
  std::uint8_t zero = 0;
  Le16 p2;  ///< The left margin in characters.
  Le16 p3;
  Le16 p4;  ///< The top and bottom margins in lines.
  Le16 p5;
  std::uint8_t f1 = 0;
  std::uint8_t f2 = 0;
  std::uint8_t p6 = 0;  ///< The gap from the time column to the first value, in characters.
  std::uint8_t f3 = 0;
};
static_assert(kIsRecordOf<LoggerPrintHead, 16>);

/// A column of the printout, after its label as a `CountedText`.
struct LoggerPrintTag {
  Le16 width;                   ///< In characters.
  std::uint8_t format[2] = {};  ///< Not in versions before 3.
  std::uint8_t group = 0;       ///< Where the tag is logged; 0 and 0 when it is not.
  std::uint8_t channel = 0;
  TagParameter tag;
};
static_assert(kIsRecordOf<LoggerPrintTag, 18>);

/// Twelve further tags, all zeros for none, and a closing byte end the configuration (the
/// closing byte from version 2).
inline constexpr std::size_t kLoggerFurtherTags = 12;

/// A channel in the files of revision 7 and below.
struct OlderLoggerChannel {
  std::uint8_t unused[4] = {};
  std::uint8_t node = 0;  ///< The node address, with the port in bits 6 and 7.
  Le16 block;
  std::uint8_t tag = 0;
};
static_assert(kIsRecordOf<OlderLoggerChannel, 8>);

}  // namespace orvek::formats
