/*
 * Runs two channels on the event queue, with one event at the end of each period instead of a step
 * for every clock. Writing the run bit schedules the first end, and EndOfPeriod then counts the
 * period, sets the status bit if the channel runs counted, and schedules the next. Update copies
 * the status bits to the two interrupt sources, so it follows every change of status_.
 */
#include "emulator/boards/oki/pulse_outputs.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace pulse = formats::oki::pulse;
namespace irq = formats::oki::interrupts;

namespace {
constexpr std::uint32_t kStatus = pulse::kInterruptStatus - pulse::kBase;
constexpr std::uint32_t kSources[2] = {irq::PulseOutput1, irq::PulseOutput2};
}  // namespace

PulseOutputs::PulseOutputs(EventQueue& queue, Interrupts& interrupts)
    : queue_(queue), interrupts_(interrupts) {
  for (unsigned n = 0; n < 2; ++n) {
    // The callback carries the index from 0, while the public accessors number the channels from
    // 1.
    channels_[n] = std::make_unique<Channel>([this, n] { EndOfPeriod(n); });
  }
}

void PulseOutputs::Reset() {
  for (auto& channel : channels_) {
    channel->counter = channel->compare = 0;
    channel->control = 0;
    channel->periods = channel->sent = channel->starts = 0;
    queue_.Cancel(channel->periodEnd);
  }
  status_ = 0;
  Update();
}

bool PulseOutputs::Running(unsigned channel) const {
  return channels_[channel - 1]->control & pulse::kRun;
}

PanelTime PulseOutputs::Period(const Channel& channel) const {
  // The counter register holds the start value and is not counted up here: 0xFF00 gives a period
  // of 256 clocks, 0 the longest, 65536.
  return ClockCycles(0x10000 - channel.counter, pulse::kClockHz);
}

void PulseOutputs::EndOfPeriod(unsigned index) {
  Channel& channel = *channels_[index];
  ++channel.periods;
  ++channel.sent;
  // The whole control value must match; a channel running with any other value counts its periods
  // but raises no interrupt.
  if (channel.control == pulse::kRunCounted) status_ |= 1u << index;
  Update();
  // The period is worked out afresh each time, so a counter written while the channel runs takes
  // effect from the next period.
  queue_.ScheduleIn(channel.periodEnd, Period(channel));
}

void PulseOutputs::Update() {
  for (unsigned n = 0; n < 2; ++n) interrupts_.SetSource(kSources[n], (status_ >> n) & 1);
}

bool PulseOutputs::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset == kStatus) {
    value = status_;
    return true;
  }
  const unsigned index = offset / pulse::kStride;
  if (index >= 2) return false;
  const Channel& channel = *channels_[index];
  switch (offset % pulse::kStride) {
    case pulse::kCompare:
      value = channel.compare;
      return true;
    case pulse::kCounter:
      value = channel.counter;
      return true;
    case pulse::kControl:
      value = channel.control;
      return true;
    default:
      return false;
  }
}

bool PulseOutputs::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == kStatus) {
    // Writing 1 while the status is 3 leaves 2, which drops the first channel's source and keeps
    // the second's.
    status_ &= ~value;
    Update();
    return true;
  }
  const unsigned index = offset / pulse::kStride;
  if (index >= 2) return false;
  Channel& channel = *channels_[index];
  switch (offset % pulse::kStride) {
    case pulse::kCompare:
      channel.compare = std::uint16_t(value);
      return true;
    case pulse::kCounter:
      channel.counter = std::uint16_t(value);
      return true;
    case pulse::kControl: {
      const bool was = channel.control & pulse::kRun;
      channel.control = value & 0xFF;
      const bool runs = channel.control & pulse::kRun;
      // Only the change from stopped to running starts a period. Writing control again with the
      // run bit still set leaves the scheduled end where it is.
      if (runs && !was) {
        channel.periods = 0;
        ++channel.starts;
        queue_.ScheduleIn(channel.periodEnd, Period(channel));
      } else if (!runs) {
        queue_.Cancel(channel.periodEnd);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace orvek::emulator::oki
