// The battery-backed clock chip on three GPIO lines: enable, serial clock and data. Commands and
// data go least significant bit first; the chip samples on rising clock edges and answers a read
// on the falling ones. Its registers are packed BCD; it counts panel seconds while its
// oscillator runs. Its battery keeps it running while no emulator runs the board: the board
// moves it on by the wall time that has passed since it was last saved.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class ClockChip {
 public:
  /// Seconds, minutes, hours, date, month, day of week, year, write protect.
  using Registers = std::array<std::uint8_t, 8>;

  explicit ClockChip(EventQueue& queue);

  const Registers& Values() const { return registers_; }
  void SetValues(const Registers& values) { registers_ = values; }

  void Lines(bool enable, bool clock, bool data);
  bool DrivesLow() const { return drivesLow_; }

  /// Shows `local` (a calendar time as `localtime_r` gives it), with the chip's two-digit year
  /// and its days of the week counted from Sunday as 1.
  void SetTime(const std::tm& local);

  /// Moves the time on by one second, with the calendar's carries.
  void Tick();
  /// Moves the time on as that many seconds of ticks would, unless the oscillator is halted.
  void Advance(std::chrono::seconds elapsed);

 private:
  void Transferred();
  bool Addressed() const;
  unsigned Index() const;

  EventQueue& queue_;
  Registers registers_;
  bool enable_ = false;
  bool clock_ = false;
  int bit_ = 0;
  std::uint8_t command_ = 0;
  std::uint8_t data_ = 0;
  bool drivesLow_ = false;
  Event second_;
};

}  // namespace orvek::emulator
