// How the panel's data logger logs tag values in up to four groups, and how it prints them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/logger_records.h"
#include "studio/model/tag.h"

namespace orvek::model {

inline constexpr int kLoggerGroups = 4;
inline constexpr int kLoggerChannels = 32;
inline constexpr int kLoggerPrintTags = 30;
inline constexpr int kLoggerPrintTexts = 11;
inline constexpr int kMaxLoggerTextLength = 99;

using formats::LoggingMode;

/// Seconds, minutes, hours.
struct TimeOfDay {
  std::int32_t seconds = 0;
  std::int32_t minutes = 0;
  std::int32_t hours = 0;

  bool operator==(const TimeOfDay&) const = default;
};

/// One column of a group's printout.
struct LoggerPrintTag {
  TagId tag;
  std::string label;
  std::uint16_t width = 15;                 ///< V1: the column's width in characters.
  std::array<char, 2> format = {'4', '0'};  ///< V2.

  bool operator==(const LoggerPrintTag&) const = default;
};

struct LoggerGroup {
  LoggingMode mode = LoggingMode::Continuous;
  TimeOfDay interval = {10, 0, 0};
  std::int32_t settingB = 0;
  TimeOfDay start;
  TimeOfDay stop;
  std::array<TagId, kLoggerChannels> channels = {};
  int channelCount = 0;
  TagId intervalTag;  ///< Mode 3.
  TagId eventTag;     ///< Mode 5: a bit.
  /// Mode 5: the edge of the event bit. Mode 3: kept but not used by the panel.
  std::int32_t tagOption = 0;

  // The printout. What the settings mean is the panel's business; they are kept and sent.
  std::int32_t printP1 = 0;
  std::array<std::uint16_t, 4> printP2to5 = {10, 4, 4, 4};  ///< Left, top and bottom margins...
  std::uint8_t printF1 = 1;
  std::uint8_t printF2 = 1;
  std::uint8_t printF3 = 0;
  std::int32_t printP6 = 10;
  std::array<std::string, kLoggerPrintTexts> printTexts = {};  ///< Headers 1 to 4, footers 5 to 8.
  std::vector<LoggerPrintTag> printTags;                       ///< At most 30.

  bool operator==(const LoggerGroup&) const = default;
};

enum class LoggedValueKind : std::uint8_t { Word = 0, Integer32 = 1, Real32 = 2 };

struct LoggerConfiguration {
  int groupCount = 0;            ///< 0 to 4.
  std::uint8_t memoryIndex = 0;  ///< How much of the panel's memory the logger takes.
  /// 0: no group logs while the memory is full; other values: logging goes on.
  std::int32_t whenFull = 0;
  LoggedValueKind valueKind = LoggedValueKind::Word;
  std::array<LoggerGroup, kLoggerGroups> groups = {};
  std::array<TagId, formats::kLoggerFurtherTags> furtherTags = {};
  std::uint8_t closingByte = 0;

  bool AnyGroupHasChannels() const;
  bool AnyGroupInKeyTaskMode() const;
  bool IsGroupInKeyTaskMode(int group) const;
  bool AnyGroupHasPrintTags() const;
  bool GroupHasPrintTags(int group) const;

  bool operator==(const LoggerConfiguration&) const = default;
};

}  // namespace orvek::model
