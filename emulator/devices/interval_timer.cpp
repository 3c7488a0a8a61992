/*
 * Counts down without ticking: Start notes the time and the count and schedules an event for the
 * moment the count runs out, and a read of the value works out what is left from the time gone by.
 * Expire raises the interrupt and starts the next count, which keeps the timer going until the
 * enable bit is cleared.
 */
#include "emulator/devices/interval_timer.h"

#include <algorithm>

#include "formats/board_285.h"

namespace orvek::emulator {

namespace timer = formats::board285::timer;

// The event captures this, so the timer must stay at one address while the event can fire.
IntervalTimer::IntervalTimer(EventQueue& queue, Line interrupt)
    : queue_(queue), interrupt_(std::move(interrupt)), expiry_([this] { Expire(); }) {}

void IntervalTimer::Reset() {
  load_ = 0;
  control_ = 0;
  queue_.Cancel(expiry_);
  interrupt_(false);
}

std::uint32_t IntervalTimer::ClockHz() const {
  switch ((control_ >> timer::kPrescaleShift) & 3) {
    case 0:
      return timer::kBusClockHz;
    case 1:
      return timer::kBusClockHz / 16;
    default:
      return timer::kBusClockHz / 256;
  }
}

bool IntervalTimer::Running() const { return control_ & timer::kEnable; }

// A load of 0 counts as one cycle, so that a timer never interrupts without panel time passing.
void IntervalTimer::Start(std::uint32_t count) {
  started_ = queue_.Now();
  startCount_ = count;
  queue_.Schedule(expiry_, started_ + ClockCycles(std::max<std::uint32_t>(count, 1), ClockHz()));
}

void IntervalTimer::Expire() {
  interrupt_(true);
  // A timer that is not periodic keeps running: it interrupts again 0xFFFF cycles later unless it
  // is stopped.
  if (Running()) Start(control_ & timer::kPeriodic ? load_ : kLargestCount);
}

bool IntervalTimer::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case timer::kLoad:
      value = load_;
      return true;
    case timer::kValue: {
      if (!Running()) {
        value = load_;
        return true;
      }
      // Multiplying before dividing keeps short spans from rounding to 0. With a start count of
      // 100 and 30 cycles gone the value is 70, and it stays at 0 once the count is used up.
      const PanelTime cycles = (queue_.Now() - started_) * ClockHz() / kInstructionsPerSecond;
      value = cycles >= startCount_ ? 0 : startCount_ - std::uint32_t(cycles);
      return true;
    }
    case timer::kControl:
      value = control_;
      return true;
    case timer::kClear:
      value = 0;
      return true;
    default:
      return false;
  }
}

bool IntervalTimer::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case timer::kLoad:
      load_ = value & kLargestCount;
      if (Running()) Start(load_);
      return true;
    case timer::kControl: {
      const bool wasRunning = Running();
      control_ = value & 0xFF;
      if (!Running()) {
        queue_.Cancel(expiry_);
      } else if (!wasRunning) {
        // Only the change from off to on starts a count, and it starts from the load value, not
        // from where the timer was stopped.
        Start(load_);
      }
      return true;
    }
    case timer::kClear:
      interrupt_(false);
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
