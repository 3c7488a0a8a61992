/*
 * Turns register writes into expiry events on the panel-time queue instead of counting cycle by
 * cycle. A write that starts a channel schedules its expiry, which sets the status, updates the
 * interrupt source and schedules the next one. The count is worked out from the start time only
 * when it is read.
 */
#include "emulator/boards/oki/timers.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace timer = formats::oki::timer;
namespace irq = formats::oki::interrupts;

namespace {
/// The interrupt source of each timer; timer 1 has none.
constexpr std::uint32_t kSources[timer::kTimers] = {irq::Tick, irq::kSources, irq::Timer2,
                                                    irq::Timer3};
}  // namespace

Timers::Timers(EventQueue& queue, Interrupts& interrupts) : queue_(queue), interrupts_(interrupts) {
  for (unsigned n = 0; n < timer::kTimers; ++n) {
    // The callback captures this object's address and its own copy of the channel number, so the
    // block must not move while its events live.
    channels_[n] = std::make_unique<Channel>([this, n] { Expire(n); });
  }
}

void Timers::Reset() {
  for (unsigned n = 0; n < timer::kTimers; ++n) {
    Channel& channel = *channels_[n];
    channel.control = channel.reload = 0;
    channel.status = false;
    queue_.Cancel(channel.expiry);
    UpdateSource(n);
  }
}

bool Timers::Running(const Channel& channel) const {
  // A reload of 0 counts as stopped, so an expiry is never scheduled with a zero period.
  return (channel.control & timer::kRun) && channel.reload != 0;
}

PanelTime Timers::Period(unsigned n) const {
  const Channel& channel = *channels_[n];
  return Running(channel) ? ClockCycles(channel.reload, timer::kClockHz) : 0;
}

void Timers::Restart(unsigned n) {
  Channel& channel = *channels_[n];
  channel.started = queue_.Now();
  if (Running(channel)) {
    queue_.ScheduleIn(channel.expiry, Period(n));
  } else {
    queue_.Cancel(channel.expiry);
  }
}

void Timers::Expire(unsigned n) {
  channels_[n]->status = true;
  UpdateSource(n);
  Restart(n);
}

void Timers::UpdateSource(unsigned n) {
  // The value irq::kSources marks a timer without a source; its status still works for polling.
  if (kSources[n] == irq::kSources) return;
  const Channel& channel = *channels_[n];
  interrupts_.SetSource(kSources[n], channel.status && (channel.control & timer::kInterruptEnable));
}

bool Timers::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  const unsigned n = offset / timer::kStride;
  if (n >= timer::kTimers) return false;
  const Channel& channel = *channels_[n];
  switch (offset % timer::kStride) {
    case timer::kControl:
      value = channel.control;
      return true;
    case timer::kCount: {
      const PanelTime period = Period(n);
      // The remainder keeps the count below the reload value even if a whole period has passed
      // since the start. With a reload of 1000, a quarter of a period reads as about 250.
      const PanelTime elapsed = period ? (queue_.Now() - channel.started) % period : 0;
      value = std::uint32_t(elapsed * timer::kClockHz / kInstructionsPerSecond);
      return true;
    }
    case timer::kReload:
      value = channel.reload;
      return true;
    case timer::kStatus:
      value = channel.status ? 1 : 0;
      return true;
    default:
      return false;
  }
}

// Writing the control register again while the timer runs, as the tick does every period, keeps
// the period going.
bool Timers::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  const unsigned n = offset / timer::kStride;
  if (n >= timer::kTimers) return false;
  Channel& channel = *channels_[n];
  switch (offset % timer::kStride) {
    case timer::kControl: {
      const bool wasRunning = Running(channel);
      channel.control = value & 0xFFFF;
      // Restarts only when the channel starts or stops. Setting the run bit while the reload is 0
      // changes nothing yet; the later reload write starts the count.
      if (wasRunning != Running(channel)) Restart(n);
      break;
    }
    case timer::kReload:
      channel.reload = value & 0xFFFF;
      // Any reload write begins a new period, even with the same value, and 0 cancels the expiry.
      Restart(n);
      break;
    case timer::kStatus:
      if (value & 1) channel.status = false;
      break;
    default:
      return false;
  }
  // Needed after control writes too: enabling the interrupt while the status is already set raises
  // the source at once.
  UpdateSource(n);
  return true;
}

}  // namespace orvek::emulator::oki
