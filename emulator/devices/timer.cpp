/*
 * Runs a down counter without an event per tick: Start notes the time and the count and schedules
 * only the expiry, and a read of the value works out what is left from the time gone by. What
 * differs between the boards, the clock rate and the length of a period, comes in through
 * TimerClocking, while the register handling is shared.
 */
#include "emulator/devices/timer.h"

#include <algorithm>

#include "formats/board_285.h"
#include "formats/board_760.h"

namespace orvek::emulator {

namespace {

// The two boards keep their timers' registers at the same offsets, with the same bits.
namespace registers = formats::board760::timer;
// The register handling uses one board's constants for both, so a difference between them must
// stop the build.
static_assert(registers::kLoad == formats::board285::timer::kLoad &&
              registers::kValue == formats::board285::timer::kValue &&
              registers::kControl == formats::board285::timer::kControl &&
              registers::kEndOfInterrupt == formats::board285::timer::kClear &&
              registers::kEnable == formats::board285::timer::kEnable &&
              registers::kPeriodic == formats::board285::timer::kPeriodic);

std::uint32_t ClockOf760(std::uint32_t control) {
  namespace timer = formats::board760::timer;
  return control & timer::kFastClock ? timer::kFastClockHz : timer::kSlowClockHz;
}

std::uint32_t ClockOf285(std::uint32_t control) {
  namespace timer = formats::board285::timer;
  // The field has two bits; 2 and 3 both select the clock divided by 256.
  switch ((control >> timer::kPrescaleShift) & 3) {
    case 0:
      return timer::kBusClockHz;
    case 1:
      return timer::kBusClockHz / 16;
    default:
      return timer::kBusClockHz / 256;
  }
}

// A load of 0 counts as one cycle, so that a timer never interrupts without panel time passing.
std::uint32_t PeriodOf285(std::uint32_t load) { return std::max<std::uint32_t>(load, 1); }

}  // namespace

const TimerClocking k760TimerClocking = {.clockHz = ClockOf760,
                                         .periodCycles = formats::board760::timer::PeriodCycles};
const TimerClocking k285TimerClocking = {.clockHz = ClockOf285, .periodCycles = PeriodOf285};

Timer::Timer(EventQueue& queue, Line interrupt, const TimerClocking& clocking)
    : queue_(queue),
      interrupt_(std::move(interrupt)),
      clocking_(clocking),
      expiry_([this] { Expire(); }) {}

void Timer::Reset() {
  load_ = 0;
  control_ = 0;
  queue_.Cancel(expiry_);
  interrupt_(false);
}

bool Timer::Running() const { return control_ & registers::kEnable; }

void Timer::Start(std::uint32_t count) {
  started_ = queue_.Now();
  startCount_ = count;
  queue_.Schedule(expiry_, started_ + ClockCycles(clocking_.periodCycles(count), ClockHz()));
}

void Timer::Expire() {
  interrupt_(true);
  // A periodic timer takes up the load value as it is now. Any other keeps running from the
  // largest count, so it can interrupt again unless it is stopped.
  if (Running()) Start(control_ & registers::kPeriodic ? load_ : kLargestCount);
}

bool Timer::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case registers::kLoad:
      value = load_;
      return true;
    case registers::kValue: {
      if (!Running()) {
        value = load_;
        return true;
      }
      // Multiplied before dividing, to keep the fraction. At a clock of a quarter of
      // kInstructionsPerSecond, 100 units of panel time are 25 cycles, and a count of 40 reads as
      // 15.
      const PanelTime cycles = (queue_.Now() - started_) * ClockHz() / kInstructionsPerSecond;
      // The clamp keeps the subtraction from wrapping below zero when the count has run out but
      // the expiry has not yet been handled.
      value = cycles >= startCount_ ? 0 : startCount_ - std::uint32_t(cycles);
      return true;
    }
    case registers::kControl:
      value = control_;
      return true;
    case registers::kEndOfInterrupt:
      value = 0;
      return true;
    default:
      return false;
  }
}

bool Timer::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case registers::kLoad:
      load_ = value & kLargestCount;
      // A new load takes effect at once in a running timer, dropping the rest of the old count; a
      // stopped one only stores it.
      if (Running()) Start(load_);
      return true;
    case registers::kControl: {
      const bool wasRunning = Running();
      control_ = value & 0xFF;
      if (!Running()) {
        // Stopping cancels the expiry but leaves the interrupt line as it is; a write to the
        // end-of-interrupt register or a reset lowers it.
        queue_.Cancel(expiry_);
      } else if (!wasRunning) {
        // Only going from stopped to running starts a count. A control write to a running timer
        // leaves the scheduled expiry in place, and the periodic bit counts when that fires.
        Start(load_);
      }
      return true;
    }
    case registers::kEndOfInterrupt:
      interrupt_(false);
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
