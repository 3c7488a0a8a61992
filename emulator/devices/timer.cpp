#include "emulator/devices/timer.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace timer = formats::board760::timer;

Timer::Timer(EventQueue& queue, InterruptController& interrupts, std::uint32_t source)
    : queue_(queue), interrupts_(interrupts), source_(source), expiry_([this] { Expire(); }) {}

void Timer::Reset() {
  load_ = 0;
  control_ = 0;
  queue_.Cancel(expiry_);
  interrupts_.SetSource(source_, false);
}

std::uint32_t Timer::ClockHz() const {
  return control_ & timer::kFastClock ? timer::kFastClockHz : timer::kSlowClockHz;
}

bool Timer::Running() const { return control_ & timer::kEnable; }

void Timer::Start(std::uint32_t count) {
  started_ = queue_.Now();
  startCount_ = count;
  queue_.Schedule(expiry_, started_ + ClockCycles(timer::PeriodCycles(count), ClockHz()));
}

void Timer::Expire() {
  interrupts_.SetSource(source_, true);
  if (Running()) Start(control_ & timer::kPeriodic ? load_ : timer::kLargestCount);
}

bool Timer::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case timer::kLoad:
      value = load_;
      return true;
    case timer::kValue: {
      if (!Running()) {
        value = load_;
        return true;
      }
      const PanelTime cycles = (queue_.Now() - started_) * ClockHz() / kInstructionsPerSecond;
      value = cycles >= startCount_ ? 0 : startCount_ - std::uint32_t(cycles);
      return true;
    }
    case timer::kControl:
      value = control_;
      return true;
    default:
      return false;
  }
}

bool Timer::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case timer::kLoad:
      load_ = value & timer::kLargestCount;
      if (Running()) Start(load_);
      return true;
    case timer::kControl: {
      const bool wasRunning = Running();
      control_ = value & 0xFF;
      if (!Running()) {
        queue_.Cancel(expiry_);
      } else if (!wasRunning) {
        Start(load_);
      }
      return true;
    }
    case timer::kEndOfInterrupt:
      interrupts_.SetSource(source_, false);
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
