#include "firmware/common/alarms.h"

#include <gtest/gtest.h>

#include "firmware/common/ladder.h"
#include "formats/system_tags.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::OperandLetter;

/// Alarms 0 to `count` - 1 of group 0 on D0, and alarm 16 of group 1, which has no tag.
test::Bytes AlarmSection(unsigned count) {
  test::Bytes bytes;
  test::Append(bytes, formats::AlarmSectionHead{.mode = 0, .groupCount = 2});
  test::Append(bytes, formats::AlarmGroupRecord{
                          .group = 0,
                          .alarmCount = static_cast<std::uint8_t>(count),
                          .tag = {.operand = {.letter = OperandLetter::DataWord, .number = 0}}});
  test::Append(bytes, formats::AlarmGroupRecord{.group = 1, .alarmCount = 1});
  for (unsigned n = 0; n <= count; ++n) {
    const std::string text = "Alarm " + std::to_string(n);
    formats::AlarmRecord record;
    record.number = static_cast<std::uint8_t>(n == count ? 16 : n);
    record.flags = formats::AlarmRecord::kHistory;
    record.textLength = static_cast<std::uint8_t>(text.size());
    record.length = static_cast<std::uint8_t>(3 + formats::MadeEven(text.size()));
    test::Append(bytes, record);
    test::AppendText(bytes, text);
  }
  return bytes;
}

void SetBits(std::uint16_t bits) {
  LadderMemory().Data_Reg_Arry[0] = static_cast<std::uint8_t>(bits);
  LadderMemory().Data_Reg_Arry[1] = static_cast<std::uint8_t>(bits >> 8);
}

bool UnacknowledgedCoil() {
  return SystemCoil(static_cast<unsigned>(formats::SystemBit::UnacknowledgedAlarm));
}

class Alarms : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    test::Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x12;
    test::Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x34;
    test::Board().clock[static_cast<int>(ClockRegister::Date)] = 0x28;
    test::Board().clock[static_cast<int>(ClockRegister::Month)] = 0x12;
    test::LoadImage({.alarms = AlarmSection(10)});
    FillAlarmTables();
  }
  static const AlarmEntry& Entry(unsigned n) { return alarmState.Alarmtxt[n]; }
};

TEST_F(Alarms, AnAlarmAcknowledgedWhileOnLeavesTheListWhenItGoesOff) {
  ASSERT_EQ(alarmState.alarms, 11);
  SetBits(0b1);
  FillContainer();
  ASSERT_EQ(alarmState.alarmpos, 1);
  EXPECT_EQ(Entry(0).onTime[2], 0x12);
  EXPECT_EQ(Entry(0).offTime[2], kUnstamped);
  EXPECT_TRUE(UnacknowledgedCoil());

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
  EXPECT_EQ(Entry(0).flags, formats::AlarmRecord::kHistory);
  EXPECT_FALSE(UnacknowledgedCoil());
}

TEST_F(Alarms, AnUnacknowledgedAlarmStaysListedWithItsOffTimeUntilAcknowledged) {
  SetBits(0b10);
  FillContainer();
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
  SetBits(0b100);
  FillContainer();
  SetBits(0x3FF);
  FillContainer();
  ASSERT_EQ(alarmState.alarmpos, 10);
  EXPECT_EQ(alarmState.AlarmNo[0], 2);
  EXPECT_EQ(alarmState.AlarmNo[1], 0);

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
  for (unsigned p = 0; p < alarmState.alarmpos; ++p) EXPECT_NE(alarmState.AlarmNo[p], 10);
}

}  // namespace
}  // namespace orvek::firmware
