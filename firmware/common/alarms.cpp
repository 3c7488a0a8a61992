/*
 * Tests alarm bits in their groups' tags and keeps the operator's list in AlarmNo, which holds
 * indexes into Alarmtxt. FillAlarmTables must run first, because it builds the entries and group
 * tags that FillContainer reads. A scan acts on changes: a bit that rises lists its alarm, and one
 * that falls stamps the alarm off or marks it for removal. Acknowledging only sets flags, so an
 * entry leaves the list in RemoveMarked at the end of a scan. The scrolling functions move
 * alrmdispptr and set alarmchange so that windows draw again.
 */
#include "firmware/common/alarms.h"

#include "firmware/common/alarm_history.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/clock.h"
#include "firmware/common/ladder.h"
#include "firmware/common/tag_values.h"
#include "formats/system_tags.h"

namespace orvek::firmware {

AlarmState alarmState;

namespace {

std::uint8_t HistoryMode(const AlarmEntry& entry) { return entry.flags & kAlarmHistoryModes; }

/// A record when the alarm enters the list; a new activation while listed renews its on time.
constexpr std::uint8_t kHistoryOnListing = 2;
/// A record on every activation.
constexpr std::uint8_t kHistoryEveryTime = 3;

void Unstamp(Stamp& stamp) {
  for (std::uint8_t& field : stamp) field = kUnstamped;
}

void StampTime(Stamp& stamp) {
  stamp[0] = clock::Read_Sec();
  stamp[1] = clock::Read_Min();
  stamp[2] = clock::Read_Hr();
}

void StampDate(Stamp& stamp) {
  stamp[0] = clock::Read_Day();
  stamp[1] = clock::Read_Month();
  stamp[2] = clock::Read_Year();
}

// Only the first alarmpos places count; those after them may still hold indexes of removed alarms.
bool IsListed(std::uint8_t index) {
  for (unsigned p = 0; p < alarmState.alarmpos; ++p) {
    if (alarmState.AlarmNo[p] == index) return true;
  }
  return false;
}

// Handles a bit that rose. An alarm that went off unacknowledged is still listed, so it keeps its
// place and gets new on stamps and cleared off stamps instead of a second row.
void AlarmCameOn(std::uint8_t index) {
  AlarmEntry& entry = alarmState.Alarmtxt[index];
  alarmState.next_prev_flag = true;
  entry.flags |= kAlarmActive;
  StampTime(entry.onTime);
  StampDate(entry.onDate);
  Unstamp(entry.offTime);
  Unstamp(entry.offDate);
  const std::uint8_t mode = HistoryMode(entry);
  if (!IsListed(index)) {
    if (mode == kHistoryOnListing) AddtoHistory(index);
    if (alarmState.alarmpos < kMaxAlarms) alarmState.AlarmNo[alarmState.alarmpos++] = index;
  } else if (mode == kHistoryOnListing) {
    ChangeONtime(index);
  }
  if (mode == kHistoryEveryTime) AddtoHistory(index);
  entry.flags |= kAlarmListed;
  alarmState.alarmchange = true;
}

void AlarmWentOff(std::uint8_t index) {
  AlarmEntry& entry = alarmState.Alarmtxt[index];
  alarmState.next_prev_flag = true;
  // An acknowledged alarm is only marked here; kAlarmActive stays set until RemoveMarked resets
  // the flags at the end of the same scan. An unacknowledged one stays listed with its off time.
  if ((entry.flags & kAlarmAcknowledged) != 0) {
    entry.flags |= kAlarmToRemove;
  } else {
    StampTime(entry.offTime);
    StampDate(entry.offDate);
    entry.flags &= static_cast<std::uint8_t>(~kAlarmActive);
  }
  if ((entry.flags & formats::AlarmRecord::kHistory) != 0) ChangeOFFtime(index);
  alarmState.alarmchange = true;
}

/// Takes the alarms marked for removal out of the list, keeping the order of the others.
/// Returns whether an unacknowledged alarm was listed.
bool RemoveMarked() {
  bool unacknowledged = false;
  unsigned kept = 0;
  for (unsigned p = 0; p < alarmState.alarmpos; ++p) {
    const std::uint8_t index = alarmState.AlarmNo[p];
    AlarmEntry& entry = alarmState.Alarmtxt[index];
    const bool remove = (entry.flags & kAlarmToRemove) != 0;
    if (remove) {
      // Keeping just the history mode clears the active, acknowledged and listed bits, so the next
      // rise of the bit counts as a new alarm.
      entry.flags = HistoryMode(entry);
      Unstamp(entry.onTime);
      Unstamp(entry.offTime);
      Unstamp(entry.offDate);
    }
    if ((entry.flags & kAlarmAcknowledged) == 0) unacknowledged = true;
    // Compacts in place: kept never passes p, so no unread index is overwritten. With entries 4,
    // 7, 9 listed and 7 marked, the list becomes 4, 9.
    if (!remove) alarmState.AlarmNo[kept++] = index;
  }
  alarmState.alarmpos = static_cast<std::uint16_t>(kept);
  return unacknowledged;
}

// An active alarm stays listed until its bit falls. One that has gone off but still has a bit
// outside the history modes, such as kAlarmListed, is marked for the next scan to remove; an entry
// without such bits is left alone.
void Acknowledge(AlarmEntry& entry) {
  if ((entry.flags & kAlarmActive) != 0) {
    entry.flags |= kAlarmAcknowledged;
  } else if ((entry.flags & 0xFC) != 0) {
    entry.flags |= kAlarmToRemove;
  }
}

}  // namespace

void FillAlarmTables() {
  // Field by field: the state is too large for a temporary on the stack.
  AlarmState& state = alarmState;
  state.alarms = 0;
  state.alarmpos = 0;
  for (const formats::TagReference*& tag : state.groupTags) tag = nullptr;
  state.alarmchange = false;
  state.next_prev_flag = false;
  state.alrmdispptr = 0;
  state.firstalno = 0;
  const std::span<const std::uint8_t> section =
      ApplicationHeader().SectionBytes(formats::Section::Alarms);
  // The counts are already zero here, so without a usable section a scan finds no alarms.
  if (section.size() < sizeof(formats::AlarmSectionHead)) return;
  const auto& head = formats::RecordAt<formats::AlarmSectionHead>(section.data());
  const std::uint8_t* end = section.data() + section.size();
  if (head.FirstAlarm() > end) return;
  for (const formats::AlarmGroupRecord& group : head.Groups()) {
    // A group listed twice keeps its first record.
    if (group.group < formats::kAlarmGroups && !group.tag.operand.IsNone() &&
        alarmState.groupTags[group.group] == nullptr) {
      alarmState.groupTags[group.group] = &group.tag.operand;
    }
  }
  formats::RecordRun<formats::AlarmRecord> records(head.FirstAlarm(), end);
  for (const formats::AlarmRecord& record : records) {
    // Records past the table's 256 entries are ignored, which also keeps every entry index within
    // a byte.
    if (alarmState.alarms >= kMaxAlarms) break;
    AlarmEntry& entry = alarmState.Alarmtxt[alarmState.alarms++];
    entry.record = &record;
    entry.number = record.number;
    entry.flags = record.flags & kAlarmHistoryModes;
    for (Stamp* stamp : {&entry.onTime, &entry.offTime, &entry.onDate, &entry.offDate}) {
      Unstamp(*stamp);
    }
  }
  UpdateHistCounter();
}

void FillContainer() {
  AlarmState& state = alarmState;
  for (unsigned e = 0; e < state.alarms; ++e) {
    AlarmEntry& entry = state.Alarmtxt[e];
    // An alarm whose group is bound to no tag cannot be scanned.
    const formats::TagReference* tag = state.groupTags[entry.number >> 4];
    if (tag == nullptr) continue;
    const TagValue word = ReadDataFromTagTable(*tag);
    // Lifts the scroll lock that an acknowledgement sets, provided something is listed.
    state.next_prev_flag = state.alarmpos != 0;
    // A tag that could not be read leaves its alarms as the PLC last gave them.
    if (!word.present) continue;
    const bool bit = (word.value >> (entry.number & 15) & 1) != 0;
    const bool active = (entry.flags & kAlarmActive) != 0;
    if (bit && !active) AlarmCameOn(static_cast<std::uint8_t>(e));
    if (!bit && active) AlarmWentOff(static_cast<std::uint8_t>(e));
  }
  // Runs after the loop, so alarms marked by this scan and by earlier acknowledgements leave the
  // list together.
  const bool unacknowledged = RemoveMarked();
  SetSystemCoil(static_cast<unsigned>(formats::SystemBit::UnacknowledgedAlarm),
                unacknowledged && state.alarmpos != 0);
}

// Acts on the entry in the window's top row, then locks scrolling until a scan finds the list not
// empty.
void AcknowledgeAlarm() {
  alarmState.next_prev_flag = false;
  if (alarmState.firstalno < alarmState.alarms)
    Acknowledge(alarmState.Alarmtxt[alarmState.firstalno]);
  alarmState.alarmchange = true;
}

void AcknowledgeAllAlarms() {
  alarmState.next_prev_flag = false;
  for (unsigned e = 0; e < alarmState.alarms; ++e) Acknowledge(alarmState.Alarmtxt[e]);
  alarmState.alarmchange = true;
}

void PreviousAlarm() {
  if (!alarmState.next_prev_flag) return;
  if (alarmState.alrmdispptr > 0) --alarmState.alrmdispptr;
  alarmState.alarmchange = true;
}

void NextAlarm() {
  if (!alarmState.next_prev_flag) return;
  // Adding to the position, rather than subtracting from alarmpos, keeps the test right for an
  // empty list.
  if (alarmState.alrmdispptr + 1 < alarmState.alarmpos) ++alarmState.alrmdispptr;
  alarmState.alarmchange = true;
}

void MoveToOldestAlm() {
  if (!alarmState.next_prev_flag) return;
  alarmState.alrmdispptr = 0;
  alarmState.alarmchange = true;
}

void MoveToLatestAlm() {
  if (!alarmState.next_prev_flag) return;
  // Puts the latest alarm in the bottom row: with 12 listed and 5 rows the top position is 7,
  // showing 7 to 11.
  if (alarmState.alarmpos > alarmState.TotalNoAlmInWindow) {
    alarmState.alrmdispptr =
        static_cast<std::uint16_t>(alarmState.alarmpos - alarmState.TotalNoAlmInWindow);
  }
  alarmState.alarmchange = true;
}

}  // namespace orvek::firmware
