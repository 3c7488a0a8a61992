/*
 * Keeps a single event that stands for the bite: running means it is scheduled, and a restart puts
 * it off by a full period. Control writes pass through a one-shot latch, so each needs its own
 * unlock first.
 */
#include "emulator/boards/oki/watchdog.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace watchdog = formats::oki::watchdog;

namespace {
constexpr std::uint32_t kCounter = 0;
constexpr std::uint32_t kControl = watchdog::kControl - watchdog::kCounter;
// Keeps the period in the header equal to the one in the board's format description.
static_assert(Watchdog::kPeriod == Milliseconds(watchdog::kPeriodMilliseconds));
}  // namespace

Watchdog::Watchdog(EventQueue& queue, std::function<void()> bite)
    : queue_(queue), bite_(std::move(bite)) {}

void Watchdog::Reset() {
  running_ = unlocked_ = false;
  control_ = 0;
  queue_.Cancel(bite_);
}

bool Watchdog::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset == kCounter) {
    value = 0;
  } else if (offset == kControl) {
    value = control_;
  } else {
    return false;
  }
  return true;
}

bool Watchdog::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == kCounter) {
    // Either restart value is enough by itself; other values, or a stopped watchdog, leave the
    // event alone.
    if (running_ && (value == watchdog::kRestartA || value == watchdog::kRestartB)) {
      queue_.ScheduleIn(bite_, kPeriod);
    }
  } else if (offset == kControl) {
    if (value == watchdog::kUnlock) {
      unlocked_ = true;
      return true;
    }
    if (!unlocked_) return true;  // a control write without the unlock value is ignored
    unlocked_ = false;
    control_ = value & 0xFF;
    // Any unlocked value other than kRun stops the watchdog.
    running_ = control_ == watchdog::kRun;
    if (running_) {
      queue_.ScheduleIn(bite_, kPeriod);
    } else {
      queue_.Cancel(bite_);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace orvek::emulator::oki
