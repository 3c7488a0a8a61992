/*
 * Queues the bytes written to the data register and exchanges them with the device one at a time.
 * A single event serves the whole queue: a data write arms it when idle, and Shifted arms it again
 * until the queue is empty.
 */
#include "emulator/devices/spi_port.h"

#include "formats/board_285.h"

namespace orvek::emulator {

namespace board = formats::board285;
namespace spi = board::spi;

SpiPort::SpiPort(EventQueue& queue, Exchange exchange)
    : queue_(queue), exchange_(std::move(exchange)), shifted_([this] { Shifted(); }) {}

void SpiPort::Reset() {
  control0_ = control1_ = prescale_ = 0;
  transmit_.clear();
  receive_.clear();
  queue_.Cancel(shifted_);
}

PanelTime SpiPort::ByteTime() const {
  // A prescale of 0 counts as 1, so a byte always takes time; a prescale of 4 gives 64 bus clock
  // cycles.
  const std::uint64_t prescale = prescale_ ? prescale_ : 1;
  return ClockCycles(8 * 2 * prescale, board::timer::kBusClockHz);
}

void SpiPort::Shifted() {
  // The byte stays at the front until its time is over, which is what keeps the busy status set.
  // The event is pending only while the queue holds a byte, so front() is valid.
  const std::uint8_t in = exchange_(transmit_.front());
  transmit_.pop_front();
  // When the receive FIFO is full the incoming byte is dropped, though the device has taken the
  // outgoing one.
  if (receive_.size() < kFifoDepth) receive_.push_back(in);
  if (!transmit_.empty()) queue_.ScheduleIn(shifted_, ByteTime());
}

bool SpiPort::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case spi::kControl0:
      value = control0_;
      return true;
    case spi::kControl1:
      value = control1_;
      return true;
    case spi::kData:
      value = 0;
      if (!receive_.empty()) {
        value = receive_.front();
        receive_.pop_front();
      }
      return true;
    case spi::kStatus:
      value = (receive_.empty() ? 0 : spi::kReceiveNotEmpty) | (transmit_.empty() ? 0 : spi::kBusy);
      return true;
    case spi::kPrescale:
      value = prescale_;
      return true;
    default:
      return false;
  }
}

bool SpiPort::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case spi::kControl0:
      control0_ = value & 0xFFFF;
      return true;
    case spi::kControl1:
      control1_ = value & 0xFF;
      return true;
    case spi::kData:
      if (transmit_.size() < kFifoDepth) transmit_.push_back(std::uint8_t(value));
      // An event already pending is left alone, so that a later byte does not delay the one on the
      // line.
      if (!shifted_.Pending()) queue_.ScheduleIn(shifted_, ByteTime());
      return true;
    case spi::kPrescale:
      prescale_ = value & 0xFF;
      return true;
    default:
      return false;
  }
}

}  // namespace orvek::emulator
