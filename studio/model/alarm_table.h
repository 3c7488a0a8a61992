// The alarms: 16 groups of 16, each group raised by the bits of one tag.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/alarm_records.h"
#include "studio/model/product.h"
#include "studio/model/tag.h"

namespace orvek::model {

inline constexpr int kAlarms = formats::kAlarmGroups * formats::kAlarmsPerGroup;
inline constexpr int kMaxAlarmTextLength = 54;

enum class AlarmDisplayMode : std::uint8_t { Sequence = 0, Number = 1 };

/// "Alarm Sequence" or "Alarm Number".
std::string_view AlarmDisplayModeText(AlarmDisplayMode mode);

struct AlarmTable {
  AlarmDisplayMode mode = AlarmDisplayMode::Sequence;
  std::array<std::uint8_t, kAlarms> options = {};
  /// Alarm n belongs to group n / 16.
  std::array<std::string, kAlarms> texts = {};
  /// The tag whose bits raise each group's alarms. A tag serves one group only.
  std::array<TagId, formats::kAlarmGroups> groupTags = {};

  /// The older models list alarms by number, the newer by sequence.
  static AlarmTable For(ProductId id);

  int CountAlarms() const;
  /// Groups with at least one text.
  int CountGroupsInUse() const;
  bool operator==(const AlarmTable&) const = default;
};

/// The models above 500 keep their alarm texts at even lengths, as their alarm records need.
constexpr bool KeepsEvenAlarmTexts(ProductId id) { return id > 500; }

/// The text as those models keep it: a space makes an odd length even.
std::string EvenAlarmText(std::string_view text);

/// Gives each text of the table an even length.
void MakeAlarmTextsEven(AlarmTable& table);

}  // namespace orvek::model
