/*
 * Models two converters as register blocks that share the analog inputs and the event queue. A
 * write that starts a conversion takes the sample at once and schedules an event; the event moves
 * the sample to the result and ends the busy state. Firmware that polls therefore sees the old
 * result until the conversion time has passed. The outputs are plain latches that read back what
 * was written.
 */
#include "emulator/boards/oki/analog_board.h"

namespace orvek::emulator::oki {

namespace converter = formats::oki::converter;
namespace analog = formats::oki::analog;

namespace {
// The bus hands a device offsets from its base, so the register addresses are reduced to offsets
// here.
constexpr std::uint32_t kOwnControl = converter::kControl - converter::kBase;
constexpr std::uint32_t kOwnMode = converter::kMode - converter::kBase;
constexpr std::uint32_t kOwnResults = converter::kResults - converter::kBase;
constexpr std::uint32_t kSelect = analog::kSelect - analog::kBase;
constexpr std::uint32_t kStatus = analog::kStatus - analog::kBase;
constexpr std::uint32_t kResult = analog::kResult - analog::kBase;
constexpr std::uint32_t kOutputs = analog::kOutputs - analog::kBase;
constexpr PanelTime kOwnConversion = Microseconds(converter::kConversionMicroseconds);
constexpr PanelTime kBoardConversion = Microseconds(analog::kConversionMicroseconds);
}  // namespace

AnalogBoard::AnalogBoard(EventQueue& queue) : queue_(queue) {}

void AnalogBoard::Reset() {
  own_.Reset();
  board_.Reset();
  outputs_.fill(0);
}

void AnalogBoard::SetInput(unsigned channel, std::int32_t microvolts) {
  if (channel < inputs_.size()) inputs_[channel] = microvolts;
}

// Kept as a count rather than in microvolts, so the conversion below takes it as it is.
void AnalogBoard::SetColdJunction(double celsius) {
  coldJunction_ = analog::ColdJunctionCount(celsius);
}

AnalogBoard::OwnRegisters::OwnRegisters(AnalogBoard& analog)
    : analog_(analog), done_([this] {
        results_[channel_] = sample_;
        control_ &= ~converter::kBusy;
      }) {}

// The event is cancelled first, or a conversion under way would later put its old sample into the
// cleared results. `channel_` and `sample_` may stay, as the next start sets both.
void AnalogBoard::OwnRegisters::Reset() {
  analog_.queue_.Cancel(done_);
  control_ = mode_ = 0;
  results_.fill(0);
}

bool AnalogBoard::OwnRegisters::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset == kOwnControl) {
    value = control_;
  } else if (offset == kOwnMode) {
    value = mode_;
  } else if (offset >= kOwnResults && offset < kOwnResults + 4 * results_.size()) {
    // Results lie four bytes apart: an offset 8 past the first reads channel 2.
    value = results_[(offset - kOwnResults) / 4];
  } else {
    return false;
  }
  return true;
}

// A start while a conversion runs begins it again with the new channel.
bool AnalogBoard::OwnRegisters::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == kOwnMode) {
    // The mode is stored and read back; no conversion here depends on it.
    mode_ = value;
  } else if (offset == kOwnControl) {
    control_ = value & 0xFF;
    if (control_ & converter::kStart) {
      // The remainder keeps the channel within `results_`, whatever the other control bits hold.
      channel_ = control_ % converter::kChannels;
      // Sampled at the start, so an input changed during the conversion counts from the next one.
      sample_ = converter::Count(analog_.inputs_[channel_]);
      analog_.queue_.ScheduleIn(done_, kOwnConversion);
    }
  } else {
    return false;
  }
  return true;
}

AnalogBoard::BoardRegisters::BoardRegisters(AnalogBoard& analog)
    : analog_(analog), done_([this] {
        result_ = sample_;
        busy_ = false;
      }) {}

// As with the processor's converter, the pending event must go, or it would bring back a result
// after the reset.
void AnalogBoard::BoardRegisters::Reset() {
  analog_.queue_.Cancel(done_);
  busy_ = false;
  sample_ = result_ = 0;
}

bool AnalogBoard::BoardRegisters::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  if (offset == kStatus) {
    value = busy_ ? analog::kBusy : 0;
  } else if (offset == kResult) {
    value = result_;
  } else if (offset >= kOutputs && offset < kOutputs + 4 * analog::kOutputCount) {
    value = analog_.outputs_[(offset - kOutputs) / 4];
  } else {
    return false;
  }
  return true;
}

bool AnalogBoard::BoardRegisters::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == kSelect) {
    // Refused before anything changes, so a conversion already running goes on undisturbed.
    if (value >= analog::kChannels) return false;
    // The last channel takes the sensor's stored count; the others convert their input's
    // microvolts.
    sample_ = value == analog::kColdJunction ? analog_.coldJunction_
                                             : analog::Count(analog_.inputs_[value]);
    busy_ = true;
    analog_.queue_.ScheduleIn(done_, kBoardConversion);
  } else if (offset >= kOutputs && offset < kOutputs + 4 * analog::kOutputCount) {
    // Only the low 16 bits are latched: 0x12345 reads back as 0x2345.
    analog_.outputs_[(offset - kOutputs) / 4] = static_cast<std::uint16_t>(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace orvek::emulator::oki
