/*
 * Keeps a ring of alarm records in the board's battery RAM and, in ordinary RAM, the slot of each
 * alarm's latest record. `AddtoHistory` fills the next slot and notes it in `HistPtr`; the
 * functions that later change times or names find that record again through `LatestOf`.
 * `InitAlarmHistory` has to run before them, because a zeroed `HistPtr` would name slot 0 instead
 * of no record. The scrolling functions move only the top row and set `histalarmchange`, which
 * makes the window draw again.
 */
#include "firmware/common/alarm_history.h"

#include "firmware/common/alarms.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"
#include "formats/system_tags.h"

namespace orvek::firmware {

HistoryWindow historyWindow;

namespace {

/// The slot of each alarm's latest record, or `kHistoryRecords` for none: a byte each where the
/// ring is that small (the units' RAM is scarce). In ordinary RAM, as it is only valid while
/// listed.
using HistorySlot = std::conditional_t<(kHistoryRecords < 0xFF), std::uint8_t, std::uint16_t>;
HistorySlot HistPtr[kMaxAlarms];

void Unstamp(std::uint8_t (&field)[3]) {
  for (std::uint8_t& byte : field) byte = kHistoryUnstamped;
}

void StampTime(std::uint8_t (&field)[3]) {
  field[0] = clock::Read_Hr();
  field[1] = clock::Read_Min();
  field[2] = clock::Read_Sec();
}

void StampDate(std::uint8_t (&field)[3]) {
  field[0] = clock::Read_Day();
  field[1] = clock::Read_Month();
  field[2] = clock::Read_Year();
}

HistoryRecord* LatestOf(unsigned index) {
  HistoryRing* ring = AlarmHistory();
  // The index is tested before `HistPtr` is read with it. The mark for no record is
  // `kHistoryRecords` itself, so the range test on the slot catches it too.
  if (ring == nullptr || index >= kMaxAlarms || HistPtr[index] >= kHistoryRecords) return nullptr;
  return &ring->records[HistPtr[index]];
}

// Zeroes the counters along with the records, so the ring then passes the counter checks and the
// next record goes into slot 0.
void Empty(HistoryRing& ring) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(&ring);
  for (std::size_t i = 0; i < sizeof(HistoryRing); ++i) bytes[i] = 0;
}

}  // namespace

std::string_view HistoryText(const PanelHistoryRecord& record) {
  // The length byte comes from battery RAM and may hold anything, so it is capped to keep the view
  // inside `text`.
  const unsigned length = record.length < PanelHistoryRecord::kTextLength
                              ? record.length
                              : PanelHistoryRecord::kTextLength;
  return {record.text, length};
}

std::string_view HistoryText(const UnitHistoryRecord& record) {
  const std::uint8_t* text = ImageAt(record.textOffset, record.length);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), record.length};
}

void SetHistoryText(PanelHistoryRecord& record, std::string_view text) {
  // Writes the full width, so nothing of the slot's previous text remains. A text of 45 characters
  // is cut to 40 and leaves no zero after it, so readers must go by `length`.
  for (unsigned i = 0; i < PanelHistoryRecord::kTextLength; ++i) {
    record.text[i] = i < text.size() ? text[i] : 0;
  }
  record.length = static_cast<std::uint8_t>(text.size() < PanelHistoryRecord::kTextLength
                                                ? text.size()
                                                : PanelHistoryRecord::kTextLength);
}

void SetHistoryText(UnitHistoryRecord& record, std::string_view text) {
  record.textOffset = text.empty() ? 0u : ImageOffset(text.data());
  record.length = static_cast<std::uint8_t>(text.size());
}

HistoryRing* AlarmHistory() {
  // The board hands over plain bytes at an address of its choosing, so the ring may not need any
  // alignment.
  static_assert(alignof(HistoryRing) == 1);
  const std::span<std::uint8_t> memory = board::AlarmHistoryMemory();
  if (memory.size() < sizeof(HistoryRing)) return nullptr;
  return reinterpret_cast<HistoryRing*>(memory.data());
}

unsigned HistoryCount() {
  const HistoryRing* ring = AlarmHistory();
  if (ring == nullptr) return 0;
  // Capped because callers use the result as the bound for indexing `records`.
  return ring->count < kHistoryRecords ? ring->count.Get() : kHistoryRecords;
}

void InitAlarmHistory() {
  // The slots are reset even without a ring. Records kept over a power cycle stay in the ring but
  // are no longer tied to an alarm, so they are not stamped again.
  for (HistorySlot& slot : HistPtr) slot = kHistoryRecords;
  HistoryRing* ring = AlarmHistory();
  if (ring == nullptr) return;
  if (ring->writeIndex >= kHistoryRecords || ring->count > kHistoryRecords) Empty(*ring);
  UpdateHistCounter();
}

void AddtoHistory(unsigned index) {
  if (index >= alarmState.alarms || AlarmHistory() == nullptr) return;
  HistoryRing& ring = *AlarmHistory();
  // Checked again at each write, since `writeIndex` is about to be used as an array index.
  if (ring.writeIndex >= kHistoryRecords || ring.count > kHistoryRecords) Empty(ring);
  const unsigned slot = ring.writeIndex;
  HistoryRecord& record = ring.records[slot];
  const AlarmEntry& alarm = alarmState.Alarmtxt[index];
  SetHistoryText(record, alarm.record != nullptr ? alarm.record->Text() : std::string_view());
  record.number = alarm.number;
  StampTime(record.onTime);
  StampDate(record.onDate);
  Unstamp(record.offTime);
  Unstamp(record.offDate);
  HistPtr[index] = static_cast<HistorySlot>(slot);
  // With 30 records, slot 29 is followed by slot 0. From then on `count` stays at 30 and each new
  // record replaces an earlier one.
  ring.writeIndex = static_cast<std::uint16_t>(slot + 1 < kHistoryRecords ? slot + 1 : 0);
  if (ring.count < kHistoryRecords) ring.count = static_cast<std::uint16_t>(ring.count + 1);
  UpdateHistCounter();
}

void ChangeONtime(unsigned index) {
  if (HistoryRecord* record = LatestOf(index)) {
    StampTime(record->onTime);
    StampDate(record->onDate);
    Unstamp(record->offTime);
    Unstamp(record->offDate);
  }
}

void ChangeOFFtime(unsigned index) {
  if (HistoryRecord* record = LatestOf(index)) {
    StampTime(record->offTime);
    StampDate(record->offDate);
  }
}

void ClearHistAlrmRAM() {
  if (HistoryRing* ring = AlarmHistory()) Empty(*ring);
  // The slots must be forgotten with the records, or a later off time would be stamped into an
  // emptied slot.
  for (HistorySlot& slot : HistPtr) slot = kHistoryRecords;
  UpdateHistCounter();
  historyWindow.histalrmdispptr = 0;
  historyWindow.histalarmchange = true;
  for (unsigned e = 0; e < alarmState.alarms; ++e) {
    AlarmEntry& entry = alarmState.Alarmtxt[e];
    if ((entry.flags & kAlarmActive) != 0) {
      entry.flags |= kAlarmAcknowledged;
    } else if ((entry.flags & 0xF8) != 0) {
      entry.flags |= kAlarmToRemove;
    }
  }
  alarmState.alarmchange = true;
}

void PreviousHistAlarm() {
  if (historyWindow.histalrmdispptr > 0) --historyWindow.histalrmdispptr;
  historyWindow.histalarmchange = true;
}

void NextHistAlarm() {
  // Stops with the last record in the top row: with 5 records the pointer goes no further than 4.
  // An empty ring fails the test as well, where `count - 1` would wrap round.
  if (historyWindow.histalrmdispptr + 1u < HistoryCount()) ++historyWindow.histalrmdispptr;
  historyWindow.histalarmchange = true;
}

void MoveToOldestHisAlm() {
  historyWindow.histalrmdispptr = 0;
  historyWindow.histalarmchange = true;
}

void MoveToLatestHisAlm() {
  const unsigned count = HistoryCount();
  if (count > historyWindow.TotalNoHisAlmInWindow) {
    // Puts the last record in the bottom row: 100 records in a window of 12 rows give 88, so rows
    // 88 to 99 show. The row count is the one left by the window's last draw.
    historyWindow.histalrmdispptr =
        static_cast<std::uint16_t>(count - historyWindow.TotalNoHisAlmInWindow);
  }
  historyWindow.histalarmchange = true;
}

void UpdateHistCounter() {
  SetSystemRegister(static_cast<unsigned>(formats::SystemRegister::HistoricalAlarmCount),
                    static_cast<std::uint16_t>(HistoryCount()));
}

void Changename(unsigned index) {
  if (HistoryRecord* record = LatestOf(index)) {
    const AlarmEntry& alarm = alarmState.Alarmtxt[index];
    SetHistoryText(*record, alarm.record != nullptr ? alarm.record->Text() : std::string_view());
    record->number = alarm.number;
  }
}

}  // namespace orvek::firmware
