// The battery-backed clock chip: checked reads, the copy into the system registers, the
// once-a-second change pulses, and the clock tasks that step one field.
#pragma once

#include <cstdint>

#include "firmware/common/board.h"

namespace orvek::firmware::clock {

/// 0 while `ReadRTC` reads the chip; the EEPROM, which shares its lines, sets `RTCLoop` when it
/// takes them meanwhile, and the read is repeated.
extern volatile std::uint8_t StartRTC;
extern volatile std::uint8_t RTCLoop;

/// Whether a change pulse reported a new date since the logger last looked.
extern std::uint8_t Datechange;
/// Bytes 1 to 5: minute, hour, date, month and year, raw, as each last changed.
extern std::uint8_t PrevRTC[10];

constexpr std::uint8_t FromBcd(std::uint8_t bcd) {
  return static_cast<std::uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F));
}
constexpr std::uint8_t ToBcd(std::uint8_t value) {
  return static_cast<std::uint8_t>(value / 10 << 4 | value % 10);
}

/// A register as read, raw; an implausible value is read again, up to four more times, and then
/// marks the clock as in error.
std::uint8_t ReadChecked(ClockRegister reg);

/// The registers that the time and date objects, alarms, trends and the logger read.
inline std::uint8_t Read_Sec() { return ReadChecked(ClockRegister::Seconds); }
inline std::uint8_t Read_Min() { return ReadChecked(ClockRegister::Minutes); }
inline std::uint8_t Read_Hr() { return ReadChecked(ClockRegister::Hours); }
inline std::uint8_t Read_Day() { return ReadChecked(ClockRegister::Date); }
inline std::uint8_t Read_Month() { return ReadChecked(ClockRegister::Month); }
inline std::uint8_t Read_Year() { return ReadChecked(ClockRegister::Year); }
/// Read once, without the re-reads.
std::uint8_t Read_Day_Week();

/// Starts the oscillator if it was halted, keeping the seconds.
void InitRtc();

/// Copies date and time into the system registers, and the clock error into bit 2 of byte 6.
void ReadRTC();

/// Once a second: raises the system coils of a changed minute, hour, date, month or year.
void ChangeRTC();

/// The clock tasks: one field one step up (+1) or down (-1), with the date corrections.
enum class Field : std::uint8_t { Second, Minute, Hour, DayOfWeek, Date, Month, Year };
void Step(Field field, int direction);

/// Corrects a stepped value against the month's length; `kind` 0 date down, 1 date up, 2 and 3
/// a new month, 4 and 5 a new year. Returns what to write, packed BCD.
std::uint8_t CheckValidDate(std::uint8_t bcd, int kind);

/// Writes the day of week of the chip's date: 1 Sunday to 7 Saturday.
void UpdateDayOfWeek();
/// The day of week of a date of the years 2000 to 2099, from two-digit year, month and day.
std::uint8_t DayOfWeek(int year, int month, int day);

}  // namespace orvek::firmware::clock
