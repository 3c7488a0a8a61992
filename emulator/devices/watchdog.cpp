/*
 * Holds the count as one queue event, which control writes and the restart value schedule anew and
 * which Reset or a cleared enable bit cancels.
 */
#include "emulator/devices/watchdog.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace watchdog = formats::board760::watchdog;

namespace {
constexpr std::uint32_t kControl = 0;
// Bus offsets count from the control register, so the difference of the addresses is the offset.
constexpr std::uint32_t kCounterReset = watchdog::kCounterReset - watchdog::kControl;
}  // namespace

Watchdog::Watchdog(EventQueue& queue, std::function<void()> bite)
    : queue_(queue), bite_(std::move(bite)) {}

void Watchdog::Reset() {
  control_ = 0;
  queue_.Cancel(bite_);
}

PanelTime Watchdog::Timeout() const {
  // The four selection bits are a power of two in milliseconds: 0 gives 1 ms, 10 gives 1024 ms, 15
  // gives 32768 ms.
  return Milliseconds(std::uint64_t{1} << ((control_ >> watchdog::kSelectionShift) & 0xF));
}

void Watchdog::Restart() {
  if (control_ & watchdog::kEnable) {
    queue_.ScheduleIn(bite_, Timeout());
  } else {
    queue_.Cancel(bite_);
  }
}

bool Watchdog::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset != kControl) return false;
  value = control_;
  return true;
}

// Only the restart value restarts the count.
bool Watchdog::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == kControl) {
    control_ = value & 0xFF;
    Restart();
  } else if (offset == kCounterReset) {
    if (value == watchdog::kRestart) Restart();
  } else {
    return false;
  }
  return true;
}

}  // namespace orvek::emulator
