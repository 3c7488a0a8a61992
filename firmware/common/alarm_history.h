// The history of alarm occurrences, in battery-backed RAM so that it survives a power cycle: a
// ring of the last times that alarms came on (666 on the panels), each with its text, number and
// on time, and the off time once the alarm went off. The I/O units keep 30 records that name the
// text by its place in the application, in RAM that their power-down save keeps.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "firmware/common/line_limits.h"
#include "formats/little_endian.h"

namespace orvek::firmware {

inline constexpr unsigned kHistoryRecords = kLineLimits.historyRecords;

/// A field of a time or date that has not been stamped.
inline constexpr std::uint8_t kHistoryUnstamped = 0x3F;

/// A panel's record, which holds its text.
struct PanelHistoryRecord {
  static constexpr unsigned kTextLength = 40;

  char text[kTextLength];  ///< The alarm's text, zeros after it.
  std::uint8_t length;
  std::uint8_t number;
  std::uint8_t onTime[3];  ///< Hour, minute, second, BCD.
  std::uint8_t offTime[3];
  std::uint8_t onDate[3];  ///< Day, month, year, BCD.
  std::uint8_t offDate[3];
};
static_assert(formats::kIsRecordOf<PanelHistoryRecord, 54>);

/// An I/O unit's record, as its power-down save keeps it: the text stays in the application.
struct UnitHistoryRecord {
  formats::Le32 textOffset;  ///< Where the alarm's text lies in the application image.
  std::uint8_t length;       ///< The image's byte before the text: its length.
  std::uint8_t number;
  std::uint8_t onTime[3];
  std::uint8_t offTime[3];
  std::uint8_t onDate[3];
  std::uint8_t offDate[3];
};
static_assert(formats::kIsRecordOf<UnitHistoryRecord, 18>);

using HistoryRecord =
    std::conditional_t<kLineLimits.unitHistory, UnitHistoryRecord, PanelHistoryRecord>;

/// The alarm's text that a record names; empty for one that points past the application.
std::string_view HistoryText(const PanelHistoryRecord& record);
std::string_view HistoryText(const UnitHistoryRecord& record);
/// Writes the text of the alarm of `text` into a record.
void SetHistoryText(PanelHistoryRecord& record, std::string_view text);
void SetHistoryText(UnitHistoryRecord& record, std::string_view text);

/// As it lies in the battery RAM.
struct HistoryRing {
  formats::Le16 writeIndex;  ///< The slot of the next record.
  formats::Le16 count;       ///< Records held.
  HistoryRecord records[kHistoryRecords];
};

/// What a historical alarm window shows.
struct HistoryWindow {
  std::uint16_t histalrmdispptr = 0;  ///< The record in the top row, counted from the oldest.
  std::uint16_t TotalNoHisAlmInWindow = 0;
  bool histalarmchange = false;  ///< The window must be drawn again.
};
extern HistoryWindow historyWindow;

void PreviousHistAlarm();
void NextHistAlarm();
void MoveToOldestHisAlm();
void MoveToLatestHisAlm();

/// At start-up: takes the ring as the battery RAM kept it, or empties it when its counters show
/// that it holds no ring.
void InitAlarmHistory();

/// The ring, in the board's battery RAM; null when that memory is too small to hold it, so that
/// no one reads or writes past it.
HistoryRing* AlarmHistory();
/// The records that the ring holds: 0 without a ring.
unsigned HistoryCount();

/// A record for alarm `index` of the alarm table, on now, which becomes its latest record.
void AddtoHistory(unsigned index);
/// Stamps the alarm's latest record as on now, and not yet off.
void ChangeONtime(unsigned index);
/// Stamps the alarm's latest record as off now.
void ChangeOFFtime(unsigned index);
/// Writes the alarm's text and number into its latest record again, from its alarm table entry.
void Changename(unsigned index);
/// Empties the ring; the listed alarms are acknowledged, and those that went off leave the list.
void ClearHistAlrmRAM();
/// Publishes the number of records in system register 4.
void UpdateHistCounter();

}  // namespace orvek::firmware
