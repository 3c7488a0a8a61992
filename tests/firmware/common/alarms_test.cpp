/*
 * Plays the alarm code on a fake board: an image is loaded, bits of D0 switch alarms, and each
 * FillContainer call is one scan that brings the list, the time stamps, the system coil and the
 * history up to date. The image has to be loaded before the start-up functions run, because the
 * alarm tables are built from it. Results are read from the shared alarmState, from ladder memory
 * and from the ring in the fake battery RAM. That RAM outlives a reload, so tests that count
 * records clear the ring first.
 */
#include "firmware/common/alarms.h"

#include <gtest/gtest.h>

#include "firmware/common/alarm_history.h"
#include "firmware/common/ladder.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/task_interpreter.h"
#include "formats/system_tags.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::OperandLetter;

/// Alarms 0 to `count` - 1 of group 0 on D0, and alarm 16 of group 1, which has no tag; all with
/// the history mode `flags`.
test::Bytes AlarmSection(unsigned count, std::uint8_t flags = formats::AlarmRecord::kHistory,
                         formats::TagReference groupTag = {.letter = OperandLetter::DataWord}) {
  // The section is laid out as its head, then both group records, then the alarm records, each
  // followed directly by its text.
  test::Bytes bytes;
  test::Append(bytes, formats::AlarmSectionHead{.mode = 0, .groupCount = 2});
  test::Append(bytes, formats::AlarmGroupRecord{.group = 0,
                                                .alarmCount = static_cast<std::uint8_t>(count),
                                                .tag = {.operand = groupTag}});
  test::Append(bytes, formats::AlarmGroupRecord{.group = 1, .alarmCount = 1});
  // Runs to `count` inclusive: the extra round makes group 1's alarm. With a count of 10 that is
  // the eleventh record, number 16, though its text reads "Alarm 10".
  for (unsigned n = 0; n <= count; ++n) {
    const std::string text = "Alarm " + std::to_string(n);
    formats::AlarmRecord record;
    record.number = static_cast<std::uint8_t>(n == count ? 16 : n);
    record.flags = flags;
    record.textLength = static_cast<std::uint8_t>(text.size());
    // The length counts the text made even, not its real size, which textLength keeps.
    record.length = static_cast<std::uint8_t>(3 + formats::MadeEven(text.size()));
    test::Append(bytes, record);
    test::AppendText(bytes, text);
  }
  return bytes;
}

void SetBits(std::uint16_t bits) {
  // D0 lies low byte first, so 0x3FF is stored as 0xFF, 0x03. Bit n belongs to alarm n of group 0.
  LadderMemory().Data_Reg_Arry[0] = static_cast<std::uint8_t>(bits);
  LadderMemory().Data_Reg_Arry[1] = static_cast<std::uint8_t>(bits >> 8);
}

bool UnacknowledgedCoil() {
  return SystemCoil(static_cast<unsigned>(formats::SystemBit::UnacknowledgedAlarm));
}

// Each test starts at 12:34 on 28 December with no bit set. The clock registers hold BCD and the
// stamps repeat those bytes, which is why expected times are written as 0x12 or 0x34.
class Alarms : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    test::Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x12;
    test::Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x34;
    test::Board().clock[static_cast<int>(ClockRegister::Date)] = 0x28;
    test::Board().clock[static_cast<int>(ClockRegister::Month)] = 0x12;
    Load(formats::AlarmRecord::kHistory);
  }
  /// The image, and the start-up of the alarm code.
  static void Load(std::uint8_t flags) {
    // Does not reset the board, so a test can call this again as a restart with the battery RAM
    // intact.
    test::LoadImage({.alarms = AlarmSection(10, flags)});
    InitAlarmHistory();
    FillAlarmTables();
  }
  static void SetMinute(std::uint8_t bcd) {
    test::Board().clock[static_cast<int>(ClockRegister::Minutes)] = bcd;
  }
  // Indexed by the alarm's place in the image, neither by its number nor by its position in the
  // list: alarm 16 is entry 10.
  static const AlarmEntry& Entry(unsigned n) { return alarmState.Alarmtxt[n]; }
};

TEST_F(Alarms, AnAlarmAcknowledgedWhileOnLeavesTheListWhenItGoesOff) {
  ASSERT_EQ(alarmState.alarms, 11);
  SetBits(0b1);
  FillContainer();
  ASSERT_EQ(alarmState.alarmpos, 1);
  // A live entry has the hours in element 2 and the minutes in element 1. A history record has the
  // hours in element 0 instead.
  EXPECT_EQ(Entry(0).onTime[2], 0x12);
  EXPECT_EQ(Entry(0).offTime[2], kUnstamped);
  EXPECT_TRUE(UnacknowledgedCoil());

  // AcknowledgeAlarm takes no argument; the alarm is chosen through firstalno beforehand.
  alarmState.firstalno = 0;
  AcknowledgeAlarm();
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 1) << "still on";
  EXPECT_FALSE(UnacknowledgedCoil());

  SetBits(0);
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 0);
  EXPECT_EQ(Entry(0).onDate[0], 0x28) << "the on date stays";
  EXPECT_EQ(Entry(0).onTime[2], kUnstamped);
  EXPECT_EQ(Entry(0).offDate[0], kUnstamped);
  // The run-time bits, such as kAlarmActive, are gone, and what is left is the history mode from
  // the image.
  EXPECT_EQ(Entry(0).flags, formats::AlarmRecord::kHistory);
  EXPECT_FALSE(UnacknowledgedCoil());
}

TEST_F(Alarms, AnUnacknowledgedAlarmStaysListedWithItsOffTimeUntilAcknowledged) {
  SetBits(0b10);
  FillContainer();
  // The clock moves on before the bit falls, so that the off time, 0x40, can be told from the on
  // time, 0x34.
  test::Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x40;
  SetBits(0);
  FillContainer();
  ASSERT_EQ(alarmState.alarmpos, 1);
  EXPECT_EQ(Entry(1).offTime[1], 0x40);
  EXPECT_EQ(Entry(1).onTime[1], 0x34);
  EXPECT_TRUE(UnacknowledgedCoil());

  AcknowledgeAllAlarms();
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 0);
  EXPECT_FALSE(UnacknowledgedCoil());
}

TEST_F(Alarms, TheListKeepsTheOrderInWhichAlarmsCameAndScrolls) {
  // Alarm 2 comes alone, one scan ahead. The next scan puts the others behind it in index order,
  // so the list begins 2, 0, 1, 3.
  SetBits(0b100);
  FillContainer();
  SetBits(0x3FF);
  FillContainer();
  ASSERT_EQ(alarmState.alarmpos, 10);
  EXPECT_EQ(alarmState.AlarmNo[0], 2);
  EXPECT_EQ(alarmState.AlarmNo[1], 0);

  // With 10 alarms and a window of 4, the latest page starts at 10 - 4 = 6. Five steps from there
  // would reach 11, but the pointer stops at the last entry, 9.
  alarmState.TotalNoAlmInWindow = 4;
  MoveToLatestAlm();
  EXPECT_EQ(alarmState.alrmdispptr, 6);
  for (int i = 0; i < 5; ++i) NextAlarm();
  EXPECT_EQ(alarmState.alrmdispptr, 9);
  MoveToOldestAlm();
  PreviousAlarm();
  EXPECT_EQ(alarmState.alrmdispptr, 0);

  AcknowledgeAllAlarms();
  NextAlarm();
  EXPECT_EQ(alarmState.alrmdispptr, 0) << "an acknowledgement stops scrolling until the next scan";
}

TEST_F(Alarms, AnAlarmOfAGroupWithoutATagIsNeverListed) {
  SetBits(0xFFFF);
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 10);
  // AlarmNo holds indexes, so the alarm without a tag is looked for as 10, not as its number 16.
  for (unsigned p = 0; p < alarmState.alarmpos; ++p) EXPECT_NE(alarmState.AlarmNo[p], 10);
}

TEST_F(Alarms, ARepeatedGroupKeepsItsFirstRecord) {
  test::Bytes bytes;
  test::Append(bytes, formats::AlarmSectionHead{.mode = 0, .groupCount = 2});
  // Both records claim group 0, the first with D0 as its tag and the second with D1, and they
  // share the single alarm that follows.
  for (const unsigned number : {0u, 1u}) {
    test::Append(bytes, formats::AlarmGroupRecord{
                            .group = 0,
                            .alarmCount = 1,
                            .tag = {.operand = {.letter = OperandLetter::DataWord,
                                                .number = static_cast<std::uint16_t>(number)}}});
  }
  formats::AlarmRecord record;
  record.textLength = 2;
  record.length = 3 + 2;
  test::Append(bytes, record);
  test::AppendText(bytes, "On");
  test::LoadImage({.alarms = bytes});
  FillAlarmTables();
  LadderMemory().Data_Reg_Arry[2] = 1;  // D1: the repeated record's tag
  // If the second record had replaced the first, D1 would list the alarm in this scan.
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 0);
  SetBits(1);
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 1);
}

TEST_F(Alarms, ABatteryRamTooSmallForTheRingIsNeverWritten) {
  test::Board().alarmHistoryRoom = 16;
  // The pattern makes a stray write to the battery RAM visible in the final loop.
  std::fill(test::Board().alarmHistory.begin(), test::Board().alarmHistory.end(), 0xA5);
  // SetUp has already started the history with the board's usual room, so the start-up runs again
  // to see the smaller one.
  InitAlarmHistory();
  FillAlarmTables();
  SetBits(0b11);
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 2) << "alarms are listed without a history";
  // These calls work on the ring and must cope with there being none.
  ClearHistAlrmRAM();
  NextHistAlarm();
  MoveToLatestHisAlm();
  EXPECT_EQ(AlarmHistory(), nullptr);
  EXPECT_EQ(SystemRegister(4), 0);
  for (const std::uint8_t byte : test::Board().alarmHistory) ASSERT_EQ(byte, 0xA5);
}

TEST_F(Alarms, HistoryOnListingRecordsOnceAndRenewsTheOnTime) {
  // The alarm comes on, goes off and comes on again without being acknowledged, so it stays listed
  // throughout. Mode 2 therefore keeps one record and renews its on time, while mode 3 adds a
  // second record for the return.
  for (const auto& [flags, records] :
       {std::pair{std::uint8_t{2}, 1}, std::pair{std::uint8_t{3}, 2}}) {
    ClearHistAlrmRAM();
    Load(flags);
    SetBits(1);
    FillContainer();
    SetMinute(0x35);
    SetBits(0);
    FillContainer();
    SetMinute(0x36);
    SetBits(1);
    FillContainer();
    const HistoryRing& ring = *AlarmHistory();
    ASSERT_EQ(ring.count, records) << int{flags};
    EXPECT_EQ(ring.records[records - 1].onTime[1], 0x36) << int{flags};
    // The renewed record loses the off time of 0x35 again. The ring marks an empty time with its
    // own constant, not with the kUnstamped of the live entries.
    EXPECT_EQ(ring.records[records - 1].offTime[1], kHistoryUnstamped) << int{flags};
    EXPECT_EQ(SystemRegister(4), records);
  }
}

TEST_F(Alarms, TheHistoryKeepsAnAcknowledgedAlarmOverAPowerCycle) {
  ClearHistAlrmRAM();
  SetBits(1);
  FillContainer();
  alarmState.firstalno = 0;
  // Acknowledged first, so that the scan which sees the alarm go off also removes it from the
  // list. The off time of 0x50 must still reach the record.
  AcknowledgeAlarm();
  SetMinute(0x50);
  SetBits(0);
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 0);

  // The power goes: RAM is lost, the battery RAM stays.
  LadderMemory() = {};
  Load(formats::AlarmRecord::kHistory);
  const HistoryRing& ring = *AlarmHistory();
  ASSERT_EQ(ring.count, 1);
  EXPECT_EQ(std::string_view(ring.records[0].text, ring.records[0].length), "Alarm 0");
  EXPECT_EQ(ring.records[0].onTime[0], 0x12);
  EXPECT_EQ(ring.records[0].onTime[1], 0x34);
  EXPECT_EQ(ring.records[0].offTime[1], 0x50);
  EXPECT_EQ(ring.records[0].onDate[0], 0x28);
  // This register was zeroed with ladder memory, so the start-up must have set it again from the
  // ring.
  EXPECT_EQ(SystemRegister(4), 1);
}

TEST_F(Alarms, TheHistoryRingOverwritesItsOldestRecord) {
  ClearHistAlrmRAM();
  // The last two calls overwrite slots 0 and 1, which leaves the write index at 2. Slot 1 then
  // holds the call with i = kHistoryRecords + 1. The remainder keeps to alarms 0 to 9, whose
  // numbers equal their indexes.
  for (unsigned i = 0; i < kHistoryRecords + 2; ++i) AddtoHistory(i % 10);
  const HistoryRing& ring = *AlarmHistory();
  EXPECT_EQ(ring.count, kHistoryRecords);
  EXPECT_EQ(ring.writeIndex, 2);
  EXPECT_EQ(ring.records[1].number, (kHistoryRecords + 1) % 10);
}

// A latest record whose text and number were written over takes them again from its alarm;
// an alarm without a record has nothing rewritten.
TEST_F(Alarms, ARecordTakesItsAlarmsTextAndNumberAgain) {
  ClearHistAlrmRAM();
  AddtoHistory(3);
  HistoryRing& ring = *AlarmHistory();
  const std::uint8_t onHour = ring.records[0].onTime[0];
  SetHistoryText(ring.records[0], "");
  ring.records[0].number = 99;
  Changename(3);
  EXPECT_EQ(HistoryText(ring.records[0]), "Alarm 3");
  EXPECT_EQ(ring.records[0].number, alarmState.Alarmtxt[3].number);
  EXPECT_EQ(ring.records[0].onTime[0], onHour) << "its times stay";
  // Alarm 4 was never recorded, and renaming it must not add a record.
  Changename(4);
  EXPECT_EQ(ring.count, 1);
}

// The I/O units' record names its alarm's text where the application holds it; a record of
// another application, which points past this one, shows no text.
TEST_F(Alarms, AUnitsHistoryRecordNamesItsTextInTheApplication) {
  const std::string_view text = alarmState.Alarmtxt[3].record->Text();
  UnitHistoryRecord record{};
  SetHistoryText(record, text);
  EXPECT_EQ(HistoryText(record), "Alarm 3");
  EXPECT_EQ(HistoryText(record).data(), text.data()) << "read in place";
  // An offset far beyond the image must give an empty text instead of a read at that place.
  record.textOffset = 0x7FFFFFF0;
  EXPECT_EQ(HistoryText(record), "");
}

// The last of 256 alarms has its latest record as every other alarm has.
TEST_F(Alarms, TheLastOfTwoHundredFiftySixAlarmsGetsItsRecord) {
  // 255 tagged alarms and the one of group 1 make 256, one more than a byte can count. Index 255
  // is thus a real alarm and cannot double as a mark for "none".
  test::LoadImage({.alarms = AlarmSection(255)});
  InitAlarmHistory();
  FillAlarmTables();
  ASSERT_EQ(alarmState.alarms, 256);
  ClearHistAlrmRAM();
  AddtoHistory(255);
  SetMinute(0x40);
  ChangeOFFtime(255);
  const HistoryRing& ring = *AlarmHistory();
  ASSERT_EQ(ring.count, 1);
  EXPECT_EQ(ring.records[0].number, 16);
  EXPECT_EQ(ring.records[0].offTime[1], 0x40);
}

TEST_F(Alarms, KeyTasksAcknowledgeAndClearTheHistory) {
  const auto key = [](formats::KeyFunction function) {
    // Goes through the task interpreter, as a key's task does, instead of calling the alarm
    // functions directly. The bytes stay in a local because DoTask gets a reference into them.
    const test::Bytes entry =
        test::TaskOf(formats::TaskCode::KeyFunction, static_cast<std::uint8_t>(function));
    DoTask(formats::RecordAt<formats::TaskEntry>(entry.data()));
  };
  ClearHistAlrmRAM();
  SetBits(0b11);
  FillContainer();
  SetBits(0b01);
  FillContainer();
  key(formats::KeyFunction::AcknowledgeAllAlarms);
  FillContainer();
  EXPECT_EQ(alarmState.alarmpos, 1) << "the alarm that went off leaves the list";
  // Alarm 0 is still listed here, and the coil needs this further scan. Where the removal empties
  // the list, as in the earlier test, the coil is already off after the removing scan.
  FillContainer();
  EXPECT_FALSE(UnacknowledgedCoil()) << "from the scan after its removal";
  EXPECT_EQ(AlarmHistory()->count, 2);

  key(formats::KeyFunction::ClearHistoricalAlarms);
  EXPECT_EQ(AlarmHistory()->count, 0);
  EXPECT_EQ(SystemRegister(4), 0);
}

TEST_F(Alarms, ABatteryRamWithoutARingStartsEmpty) {
  // Bytes of 0xFF hold no ring, and taking them as a count and a write index would point far
  // outside it.
  std::fill(test::Board().alarmHistory.begin(), test::Board().alarmHistory.end(), 0xFF);
  InitAlarmHistory();
  EXPECT_EQ(AlarmHistory()->count, 0);
  EXPECT_EQ(AlarmHistory()->writeIndex, 0);
}

TEST_F(Alarms, AGroupWhoseTagCouldNotBeReadKeepsItsAlarmsAsThePlcLastGaveThem) {
  const formats::TagReference plc{.letter = OperandLetter::PlcWord,
                                  .location = formats::Port::Com1};
  test::LoadImage({.alarms = AlarmSection(10, 2, plc)});
  InitPortTables();
  InitAlarmHistory();
  FillAlarmTables();
  PortTables& port = TablesOf(1);
  port.memory.tagTable[0] = 0b1;
  port.memory.tagStatus[0] = 0;  // read
  FillContainer();
  ASSERT_EQ(alarmState.alarmpos, 1);
  // The table still holds the value 1; only the status tells that it is no longer fresh.
  port.memory.tagStatus[0] = 1;  // the node went silent
  FillContainer();
  EXPECT_NE(Entry(0).flags & kAlarmActive, 0) << "still on";
  EXPECT_EQ(Entry(0).offTime[2], kUnstamped);
  // The minute changes during the silence, so a false off and on would show as an on time of 0x35.
  // In mode 2 the history record would take that new time too.
  SetMinute(0x35);
  port.memory.tagStatus[0] = 0;
  FillContainer();
  EXPECT_EQ(Entry(0).onTime[1], 0x34) << "the alarm did not come on again";
  EXPECT_EQ(AlarmHistory()->records[0].onTime[1], 0x34);
}

}  // namespace
}  // namespace orvek::firmware
