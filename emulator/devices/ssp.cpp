/*
 * Exchanges queued bytes with the attached device, one per event, and raises an interrupt while
 * received bytes wait. A data write starts the event when none is pending, and Shifted repeats it
 * until the transmit queue is empty. Whatever changes the receive queue or the enable bit must
 * call UpdateInterrupt afterwards, because the source's level is not worked out anywhere else.
 */
#include "emulator/devices/ssp.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace board = formats::board760;
namespace ssp = board::ssp;

Ssp::Ssp(EventQueue& queue, InterruptController& interrupts, Exchange exchange)
    : queue_(queue),
      interrupts_(interrupts),
      exchange_(std::move(exchange)),
      shifted_([this] { Shifted(); }) {}

void Ssp::Reset() {
  control0_ = control1_ = prescale_ = 0;
  transmit_.clear();
  receive_.clear();
  queue_.Cancel(shifted_);
  UpdateInterrupt();
}

PanelTime Ssp::ByteTime() const {
  // A prescale of 0 counts as 1; a prescale of 3 gives 48 cycles of the port's clock.
  const std::uint64_t prescale = prescale_ ? prescale_ : 1;
  return ClockCycles(8 * 2 * prescale, ssp::kClockHz);
}

void Ssp::Shifted() {
  const std::uint8_t in = exchange_(transmit_.front());
  transmit_.pop_front();
  // A byte that finds the receive FIFO full is lost, and the bytes already waiting are kept.
  if (receive_.size() < kFifoDepth) receive_.push_back(in);
  if (!transmit_.empty()) queue_.ScheduleIn(shifted_, ByteTime());
  UpdateInterrupt();
}

void Ssp::UpdateInterrupt() {
  interrupts_.SetSource(board::source::kSsp,
                        !receive_.empty() && (control1_ & ssp::kReceiveInterruptEnable));
}

bool Ssp::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case ssp::kControl0:
      value = control0_;
      return true;
    case ssp::kControl1:
      value = control1_;
      return true;
    case ssp::kData:
      value = 0;
      if (!receive_.empty()) {
        value = receive_.front();
        receive_.pop_front();
        // The source stays raised while more bytes wait and drops with the last one.
        UpdateInterrupt();
      }
      return true;
    case ssp::kPrescale:
      value = prescale_;
      return true;
    case ssp::kStatus:
      value = receive_.empty() ? 0 : ssp::kReceiveDataPresent;
      return true;
    default:
      return false;
  }
}

bool Ssp::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case ssp::kControl0:
      control0_ = value;
      return true;
    case ssp::kControl1:
      control1_ = value;
      // Enabling the interrupt with bytes already waiting raises it at once.
      UpdateInterrupt();
      return true;
    case ssp::kData:
      if (transmit_.size() < kFifoDepth) transmit_.push_back(std::uint8_t(value));
      if (!shifted_.Pending()) queue_.ScheduleIn(shifted_, ByteTime());
      return true;
    case ssp::kPrescale:
      prescale_ = value & 0xFF;
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
