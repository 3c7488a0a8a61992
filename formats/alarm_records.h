// The alarm section: a head, an entry for each group that has alarms, then a record for each alarm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/little_endian.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

/// Alarm n is bit n % 16 of the tag of group n / 16.
inline constexpr unsigned kAlarmGroups = 16;
inline constexpr unsigned kAlarmsPerGroup = 16;

struct AlarmGroupRecord {
  std::uint8_t group = 0;
  std::uint8_t alarmCount = 0;  ///< The low byte of the header's count.
  TagParameter tag;             ///< All zeros when the group has none.
};
static_assert(kIsRecordOf<AlarmGroupRecord, 14>);

struct AlarmSectionHead {
  std::uint8_t mode = 0;
  std::uint8_t groupCount = 0;

  std::span<const AlarmGroupRecord> Groups() const {
    return ArrayAt<AlarmGroupRecord>(EndOf(*this), groupCount);
  }
  const std::uint8_t* FirstAlarm() const { return EndOf(*this) + Groups().size_bytes(); }
};
static_assert(kIsRecordOf<AlarmSectionHead, 2>);

/// The text follows, with a zero after it when its length is odd.
struct AlarmRecord {
  /// Bits of `flags`. On older models the low bit prints the alarm instead.
  static constexpr std::uint8_t kEveryActivation = 0x01;  ///< Record it anew while still listed.
  static constexpr std::uint8_t kHistory = 0x02;

  std::uint8_t length = 0;  ///< Bytes after this field.
  std::uint8_t number = 0;
  std::uint8_t flags = 0;
  std::uint8_t textLength = 0;

  std::size_t Size() const { return sizeof(length) + length; }
  /// Cut at the record's end.
  std::string_view Text() const {
    const std::size_t room = Size() > sizeof(AlarmRecord) ? Size() - sizeof(AlarmRecord) : 0;
    return TextAt(EndOf(*this), textLength < room ? textLength : room);
  }
};
static_assert(kIsRecordOf<AlarmRecord, 4>);

}  // namespace orvek::formats
