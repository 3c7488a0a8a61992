/*
 * Turns a BCD clock chip into three results: `ReadRTC` copies the time in binary to the system
 * registers, `ChangeRTC` compares raw values with those last seen to raise pulses, and `Step`
 * edits one field. Nearly all reads go through `ReadChecked`, which reports failure in `RTCError`
 * for `ReadRTC` to pass on. `Step` writes the chip first, then has the date and weekday brought
 * back in line with it, and refreshes the system registers last.
 */
#include "firmware/common/clock.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/variant.h"
#include "formats/application_header.h"

namespace orvek::firmware::clock {

volatile std::uint8_t StartRTC = 1;
volatile std::uint8_t RTCLoop = 0;
std::uint8_t Datechange = 0;
std::uint8_t PrevRTC[10] = {};

namespace {

struct FieldRule {
  ClockRegister reg;
  std::uint8_t lowest;
  std::uint8_t highest;
};

// In the order of `Field`.
constexpr FieldRule kFields[] = {
    {ClockRegister::Seconds, 0, 59}, {ClockRegister::Minutes, 0, 59},
    {ClockRegister::Hours, 0, 23},   {ClockRegister::DayOfWeek, 1, 7},
    {ClockRegister::Date, 1, 31},    {ClockRegister::Month, 1, 12},
    {ClockRegister::Year, 0, 99},
};

// Indexed by the numeric value of `ClockRegister`, so the table must follow that enumeration's
// order, which differs from the order of `Field`. These are upper bounds only.
constexpr std::uint8_t Limit(ClockRegister reg) {
  constexpr std::uint8_t kLimits[] = {59, 59, 23, 31, 12, 7, 99};
  return kLimits[static_cast<int>(reg)];
}

// The system register byte and bit of a clock error.
constexpr unsigned kErrorByte = 6;
constexpr std::uint8_t kErrorBit = 0x04;
constexpr std::uint16_t kProductsWithoutClock[] = {516, 517};

std::uint8_t RTCError = 0;
std::uint8_t previous[5] = {};  // Minute, hour, date, month, year as last seen.

// Enough for the years 2000 to 2099, as 2000 itself is a leap year.
bool IsLeap(int year) { return year % 4 == 0; }

int MonthLength(int month, int year) {
  if (month == 2) return IsLeap(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

bool HasClock() {
  const auto& header =
      formats::RecordAt<formats::CommonHeader>(board::Flash(ThisBuild().flash->application.start));
  for (const std::uint16_t product : kProductsWithoutClock) {
    if (header.productId == product) return false;
  }
  return true;
}

}  // namespace

// A set bit 7 also counts as implausible, so the seconds fail for as long as the halt bit that
// `InitRtc` clears is set. When the re-reads run out, the last raw value is returned all the same.
std::uint8_t ReadChecked(ClockRegister reg) {
  std::uint8_t raw = board::ReadClock(reg);
  for (int again = 0; FromBcd(raw & 0x7F) > Limit(reg) || (raw & 0x80) != 0; ++again) {
    raw = board::ReadClock(reg);
    if (again == 3) {
      RTCError = 1;
      break;
    }
  }
  return raw;
}

std::uint8_t Read_Day_Week() { return board::ReadClock(ClockRegister::DayOfWeek); }

void InitRtc() {
  board::ReadClock(ClockRegister::Seconds);
  const std::uint8_t seconds = board::ReadClock(ClockRegister::Seconds);
  // Only bit 7 changes: 0xA5 is written back as 0x25, so the clock goes on from 25 seconds.
  board::WriteClock(ClockRegister::Seconds, seconds & 0x7F);
}

void ReadRTC() {
  constexpr ClockRegister kOrder[] = {ClockRegister::Date,    ClockRegister::Month,
                                      ClockRegister::Year,    ClockRegister::Hours,
                                      ClockRegister::Minutes, ClockRegister::Seconds};
  // Matched to `kOrder` by index, so minutes go to byte 28. The odd bytes in between are not
  // written.
  constexpr unsigned kBytes[] = {20, 22, 24, 26, 28, 30};
  std::uint8_t* registers = LadderMemory().Sys_Reg_Arry;
  do {
    // Cleared before the chip is read, so a 1 found at the end was set during this pass. Clearing
    // it later would lose the request to repeat.
    RTCLoop = 0;
    RTCError = 0;
    if (HasClock()) {
      StartRTC = 0;
      for (int i = 0; i < 6; ++i) registers[kBytes[i]] = FromBcd(ReadChecked(kOrder[i]));
      registers[32] = FromBcd(Read_Day_Week());
      StartRTC = 1;
    }
    if (RTCError) registers[kErrorByte] |= kErrorBit;
  } while (RTCLoop);
}

void ChangeRTC() {
  constexpr ClockRegister kOrder[] = {ClockRegister::Minutes, ClockRegister::Hours,
                                      ClockRegister::Date, ClockRegister::Month,
                                      ClockRegister::Year};
  std::uint8_t& pulses = LadderMemory().SystemCoil[0];
  // Ends the pulses of the previous call, so that each lasts from one call to the next; bits 0 and
  // 1 are kept.
  pulses &= 0x03;
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t raw = ReadChecked(kOrder[i]);
    // `previous` starts as zeros, so the first call reports each field whose raw value is not 0.
    if (raw == previous[i]) continue;
    previous[i] = raw;
    PrevRTC[i + 1] = raw;
    // Minute is 0x08, hour 0x10, date 0x20, month 0x40 and year 0x80.
    pulses |= static_cast<std::uint8_t>(0x08 << i);
    if (kOrder[i] == ClockRegister::Date) Datechange = 1;
  }
}

std::uint8_t CheckValidDate(std::uint8_t bcd, int kind) {
  const auto chip = [](ClockRegister reg) { return FromBcd(ReadChecked(reg)); };
  switch (kind) {
    case 0: {
      const int length = MonthLength(chip(ClockRegister::Month), chip(ClockRegister::Year));
      // Stepping down from a valid date overshoots the month only through the wrap from 1 to 31:
      // on 1 April, 31 comes in and 30 goes out.
      return FromBcd(bcd) == 31 && length < 31 ? ToBcd(static_cast<std::uint8_t>(length)) : bcd;
    }
    case 1: {
      const int length = MonthLength(chip(ClockRegister::Month), chip(ClockRegister::Year));
      // 30 April stepped up comes in as 31, is more than 30 and becomes 1.
      return FromBcd(bcd) > length ? ToBcd(1) : bcd;
    }
    case 2:
    case 3: {
      // The new month stands and the stored date gives way: 31 January stepped to February 2023
      // leaves 28 on the chip.
      const int length = MonthLength(FromBcd(bcd), chip(ClockRegister::Year));
      if (chip(ClockRegister::Date) > length) {
        board::WriteClock(ClockRegister::Date, ToBcd(static_cast<std::uint8_t>(length)));
      }
      return bcd;
    }
    case 4:
    case 5: {
      // Only February's length depends on the year: 29 February 2024 stepped to 2025 becomes 28.
      const int length = MonthLength(2, FromBcd(bcd));
      if (chip(ClockRegister::Month) == 2 && chip(ClockRegister::Date) > length) {
        board::WriteClock(ClockRegister::Date, ToBcd(static_cast<std::uint8_t>(length)));
      }
      return bcd;
    }
    default:
      return bcd;
  }
}

std::uint8_t DayOfWeek(int year, int m, int d) {
  // With the century counted, January and February of year 00 also get their calendar's day.
  int y = 2000 + year;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  // For 29 February 2024, y is 2023 and m is 14: 28 + 29 + 9 + 2023 + 505 - 20 + 5 + 1 = 2580,
  // which leaves 4, so 5, a Thursday, is returned.
  const int w = (2 * m + d + (6 * m + 6) / 10 + y + y / 4 - y / 100 + y / 400 + 1) % 7;
  return static_cast<std::uint8_t>(w + 1);
}

void UpdateDayOfWeek() {
  const int year = FromBcd(ReadChecked(ClockRegister::Year));
  const int month = FromBcd(ReadChecked(ClockRegister::Month));
  const int day = FromBcd(ReadChecked(ClockRegister::Date));
  board::WriteClock(ClockRegister::DayOfWeek, DayOfWeek(year, month, day));
}

void Step(Field field, int direction) {
  const FieldRule rule = kFields[static_cast<int>(field)];
  const std::uint8_t raw = ReadChecked(rule.reg);
  // Adding 1 to the raw byte works because `FromBcd` accepts a low digit of 10: 0x09 becomes 0x0A,
  // read as 10, and 0x59 becomes 0x5A, read as 60, which wraps. Going down, the signed `value` can
  // reach -1 and wrap to the highest.
  int value = direction > 0 ? FromBcd(static_cast<std::uint8_t>(raw + 1)) : FromBcd(raw) - 1;
  if (value > rule.highest) value = rule.lowest;
  if (value < rule.lowest) value = rule.highest;
  std::uint8_t bcd = ToBcd(static_cast<std::uint8_t>(value));
  if (field == Field::Date) bcd = CheckValidDate(bcd, direction > 0 ? 1 : 0);
  board::WriteClock(rule.reg, bcd);
  // The result is dropped because a new month or year is never altered itself; the call is made
  // for its correction of the date on the chip.
  if (field == Field::Month) CheckValidDate(bcd, direction > 0 ? 2 : 3);
  if (field == Field::Year) CheckValidDate(bcd, direction > 0 ? 4 : 5);
  // Has to follow the writes and corrections above, since it reads the date back from the chip.
  if (field == Field::Date || field == Field::Month || field == Field::Year) UpdateDayOfWeek();
  ReadRTC();
}

}  // namespace orvek::firmware::clock
