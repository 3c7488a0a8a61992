// The alarm scan: every alarm against its bit, the list of alarms shown to the operator (the
// active ones, and those that went off before they were acknowledged) with their on and off
// times, the acknowledgement, and the selection that alarm windows scroll.
#pragma once

#include <cstdint>

#include "formats/alarm_records.h"

namespace orvek::firmware {

inline constexpr unsigned kMaxAlarms = 256;

/// Bits of `AlarmEntry::flags`.
inline constexpr std::uint8_t kAlarmHistoryModes = 0x03;  ///< As the application sets them.
inline constexpr std::uint8_t kAlarmActive = 0x04;
inline constexpr std::uint8_t kAlarmAcknowledged = 0x08;
inline constexpr std::uint8_t kAlarmToRemove = 0x40;
inline constexpr std::uint8_t kAlarmListed = 0x80;

/// A time or date field that has not been stamped.
inline constexpr std::uint8_t kUnstamped = '?';

/// Seconds, minutes, hours; or day, month, year; each as the clock gives it, packed BCD.
using Stamp = std::uint8_t[3];

/// Zero until `FillAlarmTables` fills it, so that the tables take no initialised data.
struct AlarmEntry {
  const formats::AlarmRecord* record = nullptr;
  std::uint8_t number = 0;  ///< The group in the high four bits, the bit in the low four.
  std::uint8_t flags = 0;
  Stamp onTime = {};
  Stamp offTime = {};
  Stamp onDate = {};
  Stamp offDate = {};
};

struct AlarmState {
  AlarmEntry Alarmtxt[kMaxAlarms];
  std::uint16_t alarms = 0;
  const formats::TagReference* groupTags[formats::kAlarmGroups] = {};  ///< Null: no tag.
  std::uint8_t AlarmNo[kMaxAlarms] = {};  ///< Entry indexes, in the order the alarms were listed.
  std::uint16_t alarmpos = 0;
  bool alarmchange = false;       ///< The list or an entry changed: alarm windows draw again.
  bool next_prev_flag = false;    ///< The list may be scrolled.
  std::uint16_t alrmdispptr = 0;  ///< The list position of a window's top row.
  std::uint8_t firstalno = 0;     ///< The entry in that row, which one acknowledgement acts on.
  std::uint16_t TotalNoAlmInWindow = 0;
};
extern AlarmState alarmState;

/// At start-up, from the alarm section. An alarm whose group has no tag is never scanned.
void FillAlarmTables();

/// One scan over all alarms; sets the unacknowledged-alarm coil while such an alarm is listed.
void FillContainer();

void AcknowledgeAlarm();
void AcknowledgeAllAlarms();
void PreviousAlarm();
void NextAlarm();
void MoveToOldestAlm();
void MoveToLatestAlm();

}  // namespace orvek::firmware
