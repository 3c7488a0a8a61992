/*
 * Checks the clock code against a fake clock chip whose registers hold BCD, both by stepping
 * single fields and by reading the whole time into ladder memory. Tests write the chip's
 * registers, call the clock code, and then look at the chip again or at the system registers and
 * coils. ChangeRTC also remembers the fields of its previous call, and that memory lasts from one
 * test to the next.
 */
#include "firmware/common/clock.h"

#include <gtest/gtest.h>

#include "firmware/common/ladder.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using clock::Field;
using clock::FromBcd;
using clock::ToBcd;
using firmware::ClockRegister;
using test::Board;

// Takes plain numbers with a two-digit year and stores them as BCD, so 28 becomes 0x28. The day of
// the week is left as it was.
void SetDate(int year, int month, int day) {
  Board().clock[static_cast<int>(ClockRegister::Year)] = ToBcd(static_cast<std::uint8_t>(year));
  Board().clock[static_cast<int>(ClockRegister::Month)] = ToBcd(static_cast<std::uint8_t>(month));
  Board().clock[static_cast<int>(ClockRegister::Date)] = ToBcd(static_cast<std::uint8_t>(day));
}

int Chip(ClockRegister reg) { return FromBcd(Board().clock[static_cast<int>(reg)]); }

class Clock : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
  }
};

TEST_F(Clock, SteppingTheDateDownOnTheFirstWrapsWithinTheMonth) {
  struct Case {
    int year, month, last;
  };
  // February appears twice because 2024 is a leap year: stepping down from the 1st gives 28 in
  // 2023 and 29 in 2024.
  for (const Case c : {Case{23, 3, 31}, Case{23, 4, 30}, Case{23, 2, 28}, Case{24, 2, 29}}) {
    SetDate(c.year, c.month, 1);
    clock::Step(Field::Date, -1);
    EXPECT_EQ(Chip(ClockRegister::Date), c.last) << c.month << "/" << c.year;
  }
}

TEST_F(Clock, SteppingMonthOrYearCutsADateTheNewMonthLacks) {
  // 31 January plus one month would be 31 February, so the date is cut to the month's last day.
  SetDate(23, 1, 31);
  clock::Step(Field::Month, +1);
  EXPECT_EQ(Chip(ClockRegister::Month), 2);
  EXPECT_EQ(Chip(ClockRegister::Date), 28);

  SetDate(24, 1, 31);
  clock::Step(Field::Month, +1);
  EXPECT_EQ(Chip(ClockRegister::Date), 29);

  SetDate(24, 2, 29);
  clock::Step(Field::Year, +1);
  EXPECT_EQ(Chip(ClockRegister::Year), 25);
  EXPECT_EQ(Chip(ClockRegister::Date), 28);
}

TEST_F(Clock, FieldsWrapAtTheirLimitsBothWays) {
  Board().clock[static_cast<int>(ClockRegister::Seconds)] = 0x59;
  clock::Step(Field::Second, +1);
  EXPECT_EQ(Chip(ClockRegister::Seconds), 0);
  clock::Step(Field::Second, -1);
  EXPECT_EQ(Chip(ClockRegister::Seconds), 59);
  // Nine to ten carries from one BCD digit into the other.
  Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x09;
  clock::Step(Field::Hour, +1);
  EXPECT_EQ(Chip(ClockRegister::Hours), 10);
  // Days run from 1 to 7 with no 0, so one below 1 is 7.
  Board().clock[static_cast<int>(ClockRegister::DayOfWeek)] = 1;
  clock::Step(Field::DayOfWeek, -1);
  EXPECT_EQ(Chip(ClockRegister::DayOfWeek), 7);
}

TEST_F(Clock, GivesTheCalendarsDayOfWeek) {
  // Saturday is 7, which makes Sunday 1; 28 December 2026, a Monday, gives 2.
  EXPECT_EQ(clock::DayOfWeek(0, 1, 1), 7);  // A Saturday.
  EXPECT_EQ(clock::DayOfWeek(24, 2, 29), 5);
  EXPECT_EQ(clock::DayOfWeek(26, 12, 28), 2);
  // SetDate writes no day of the week, so the 3 for Tuesday the 29th has to come from the step
  // itself.
  SetDate(26, 12, 28);
  clock::Step(Field::Date, +1);
  EXPECT_EQ(Chip(ClockRegister::DayOfWeek), 3);
}

TEST_F(Clock, CopiesDateAndTimeIntoTheSystemRegisters) {
  SetDate(26, 12, 28);
  Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x17;
  Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x35;
  Board().clock[static_cast<int>(ClockRegister::Seconds)] = 0x09;
  clock::ReadRTC();
  // The array is in bytes and each value sits in every second one. The values are binary, not BCD:
  // minutes of 0x35 arrive as 35.
  const std::uint8_t* registers = LadderMemory().Sys_Reg_Arry;
  EXPECT_EQ(registers[20], 28);
  EXPECT_EQ(registers[22], 12);
  EXPECT_EQ(registers[24], 26);
  EXPECT_EQ(registers[26], 17);
  EXPECT_EQ(registers[28], 35);
  EXPECT_EQ(registers[30], 9);
  // Bit 2 of this byte is the clock error, clear after a good read.
  EXPECT_EQ(registers[6] & 0x04, 0);
}

TEST_F(Clock, AHaltedOscillatorIsAClockError) {
  SetDate(26, 12, 28);
  // The top bit of the seconds register says that the oscillator is halted. InitRtc clears it,
  // which leaves 0x00.
  Board().clock[static_cast<int>(ClockRegister::Seconds)] = 0x80;
  clock::ReadRTC();
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[6] & 0x04, 0x04);

  clock::InitRtc();
  EXPECT_EQ(Board().clock[static_cast<int>(ClockRegister::Seconds)], 0x00);
}

TEST_F(Clock, AnImplausibleReadIsReadAgain) {
  SetDate(26, 12, 28);
  // These values are handed out before the register's own: 0x7F is not BCD and 0x61 is past 59, so
  // only the third read, 0x42, is accepted.
  Board().clockReads[static_cast<int>(ClockRegister::Minutes)] = {0x7F, 0x61};
  Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x42;
  clock::ReadRTC();
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[28], 42);
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[6] & 0x04, 0);
}

TEST_F(Clock, PulsesTheFieldsThatChanged) {
  // The clock keeps the fields it saw last: let it see a time that differs from the test's in
  // every field, so that the first call below reports them all whatever ran before.
  SetDate(20, 1, 1);
  Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x00;
  Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x00;
  clock::ChangeRTC();
  SetDate(33, 11, 27);
  Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x05;
  Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x10;
  clock::ChangeRTC();
  EXPECT_EQ(LadderMemory().SystemCoil[0] & 0xF8, 0xF8) << "the first call reports every field";
  // Only the minute differs now, so of the five field bits in the mask 0xF8 just 0x08 is set.
  Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x11;
  clock::ChangeRTC();
  EXPECT_EQ(LadderMemory().SystemCoil[0] & 0xF8, 0x08);
  // Nothing has changed since the last call, so the pulse ends: it lasts for one call.
  clock::ChangeRTC();
  EXPECT_EQ(LadderMemory().SystemCoil[0] & 0xF8, 0x00);
}

}  // namespace
}  // namespace orvek::firmware
