/*
 * Keeps a calendar in eight BCD registers, moved on by an event that reschedules itself for the
 * next panel second, and serves them bit by bit over three lines. Lines() gathers a command byte,
 * then shifts out a copy of the addressed register or fills data_ for Transferred() to store.
 * Ticks, SetTime(), Advance() and serial writes all work on registers_.
 */
#include "emulator/devices/clock_chip.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace clock = formats::board760::clock;

namespace {

// Each nibble is a decimal digit: 0x59 gives 5 * 10 + 9 = 59, and ToBcd(59) gives 0x59 again.
// ToBcd() needs a value from 0 to 99.
constexpr int FromBcd(std::uint8_t value) { return (value >> 4) * 10 + (value & 0xF); }
constexpr std::uint8_t ToBcd(int value) { return std::uint8_t((value / 10) << 4 | value % 10); }

enum Index { kSeconds, kMinutes, kHours, kDate, kMonth, kDayOfWeek, kYear, kWriteProtect };

// `year` is the two-digit year, so 0 counts as a leap year, as 2000 was.
int DaysIn(int month, int year) {
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

/// The chip's calendar repeats every hundred years, of which every fourth is a leap year.
constexpr std::int64_t kDaysInACentury = 100 * 365 + 25;
constexpr std::int64_t kSecondsADay = 24 * 60 * 60;

}  // namespace

// A new chip shows 1 January 2000, a Saturday, and runs.
ClockChip::ClockChip(EventQueue& queue)
    : queue_(queue), registers_{0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x00, 0x00}, second_([this] {
        Tick();
        // The event goes on while the oscillator is halted, and Tick() then does nothing; counting
        // resumes once the halt bit is cleared.
        queue_.ScheduleIn(second_, Seconds(1));
      }) {
  queue_.ScheduleIn(second_, Seconds(1));
}

void ClockChip::Tick() {
  if (registers_[kSeconds] & clock::kHalt) return;
  int seconds = FromBcd(registers_[kSeconds]) + 1;
  int minutes = FromBcd(registers_[kMinutes]);
  int hours = FromBcd(registers_[kHours] & 0x3F);
  int date = FromBcd(registers_[kDate]);
  int month = FromBcd(registers_[kMonth]);
  int day = FromBcd(registers_[kDayOfWeek]);
  int year = FromBcd(registers_[kYear]);
  // Carries run from the smallest unit up, since a unit must have its carry before it is tested:
  // 23:59:59 on 31 December 99 becomes 00:00:00 on 1 January 00.
  if (seconds > 59) seconds = 0, ++minutes;
  if (minutes > 59) minutes = 0, ++hours;
  if (hours > 23) {
    hours = 0;
    ++date;
    day = day % 7 + 1;
  }
  if (date > DaysIn(month, year)) date = 1, ++month;
  if (month > 12) month = 1, year = (year + 1) % 100;
  registers_[kSeconds] = ToBcd(seconds);
  registers_[kMinutes] = ToBcd(minutes);
  registers_[kHours] = ToBcd(hours);
  registers_[kDate] = ToBcd(date);
  registers_[kMonth] = ToBcd(month);
  registers_[kDayOfWeek] = ToBcd(day);
  registers_[kYear] = ToBcd(year);
}

void ClockChip::SetTime(const std::tm& local) {
  // `tm_sec` may be 60 in a leap second, which becomes 0.
  registers_[kSeconds] = ToBcd(local.tm_sec % 60);
  registers_[kMinutes] = ToBcd(local.tm_min);
  registers_[kHours] = ToBcd(local.tm_hour);
  registers_[kDate] = ToBcd(local.tm_mday);
  registers_[kMonth] = ToBcd(local.tm_mon + 1);
  registers_[kDayOfWeek] = ToBcd(local.tm_wday + 1);
  registers_[kYear] = ToBcd(local.tm_year % 100);
}

// Whole days first, then the seconds that remain, one tick at a time.
void ClockChip::Advance(std::chrono::seconds elapsed) {
  if (registers_[kSeconds] & clock::kHalt || elapsed.count() <= 0) return;
  const std::int64_t since = FromBcd(registers_[kHours] & 0x3F) * 3600 +
                             FromBcd(registers_[kMinutes]) * 60 + FromBcd(registers_[kSeconds]);
  const std::int64_t total = since + elapsed.count();
  std::int64_t days = total / kSecondsADay;
  const std::int64_t time = total % kSecondsADay;
  int date = FromBcd(registers_[kDate]);
  int month = FromBcd(registers_[kMonth]);
  int year = FromBcd(registers_[kYear]);
  // Taken before the loop cuts `days` down to less than a century, because 36,525 days are not
  // whole weeks. Saturday (7) plus 3 days gives (6 + 3) % 7 + 1 = 3, Tuesday.
  const int day = int((FromBcd(registers_[kDayOfWeek]) - 1 + days % 7) % 7) + 1;
  for (days %= kDaysInACentury; days > 0;) {
    // Steps a month at a time: 30 January plus 5 days has 1 day left, so 2 days lead to 1 February
    // and the other 3 to 4 February.
    const int left = DaysIn(month, year) - date;
    if (days <= left) {
      date += int(days);
      break;
    }
    days -= left + 1;
    date = 1;
    if (++month > 12) month = 1, year = (year + 1) % 100;
  }
  registers_[kSeconds] = ToBcd(int(time % 60));
  registers_[kMinutes] = ToBcd(int(time / 60 % 60));
  registers_[kHours] = ToBcd(int(time / 3600));
  registers_[kDate] = ToBcd(date);
  registers_[kMonth] = ToBcd(month);
  registers_[kDayOfWeek] = ToBcd(day);
  registers_[kYear] = ToBcd(year);
}

void ClockChip::Lines(bool enable, bool clock, bool data) {
  const bool wasClock = clock_;
  clock_ = clock;
  if (!enable) {
    enable_ = false;
    drivesLow_ = false;
    return;
  }
  if (!enable_) {
    enable_ = true;
    bit_ = 0;
    command_ = data_ = 0;
  }
  const bool reading = bit_ >= 8 && (command_ & 1);
  if (!wasClock && clock) {
    if (bit_ < 8) {
      command_ |= std::uint8_t((data ? 1 : 0) << bit_);
      // The register is copied once, so a tick during the transfer cannot mix old and new digits.
      // A read command that names no clock register gives zeros.
      if (++bit_ == 8 && (command_ & 1) && Addressed()) data_ = registers_[Index()];
    } else if (!reading && bit_ < 16) {
      data_ |= std::uint8_t((data ? 1 : 0) << (bit_ - 8));
      if (++bit_ == 16) Transferred();
    }
  } else if (wasClock && !clock && reading && bit_ < 16) {
    drivesLow_ = !((data_ >> (bit_ - 8)) & 1);
    ++bit_;
  }
}

// A command names a clock register when bit 7 is set and bit 6 (the RAM) is clear.
bool ClockChip::Addressed() const { return (command_ & 0xC0) == 0x80 && Index() < 8; }
unsigned ClockChip::Index() const { return (command_ >> 1) & 0x1F; }

// Writes land in the register; the write-protect bit is kept but not enforced.
void ClockChip::Transferred() {
  if (Addressed()) registers_[Index()] = data_;
}

}  // namespace orvek::emulator
