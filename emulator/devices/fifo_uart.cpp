/*
 * Moves bytes between a serial peer and the processor's registers, one byte time apiece. Incoming
 * symbols wait in line_ until arrival_ fires, then enter receive_, from which reads of the data
 * register take them. Outgoing bytes pass through transmit_ and shifted_ until transmitDone_ hands
 * them to the peer. The interrupt line is worked out again when the receive FIFO, transmitRaised_
 * or mask_ changes.
 */
#include "emulator/devices/fifo_uart.h"

#include "formats/board_285.h"

namespace orvek::emulator {

namespace uart = formats::board285::uart;

FifoUart::FifoUart(EventQueue& queue, Line interrupt)
    : queue_(queue),
      interrupt_(std::move(interrupt)),
      arrival_([this] { Arrive(); }),
      transmitDone_([this] { TransmitDone(); }) {}

void FifoUart::Reset() {
  integerDivisor_ = fractionalDivisor_ = lineControl_ = control_ = mask_ = status_ = 0;
  line_.clear();
  receive_.clear();
  transmit_.clear();
  lastRead_ = {};
  overrun_ = shifting_ = transmitRaised_ = false;
  // Both events must go with the queues: a leftover transmitDone_ would report a byte that was
  // dropped.
  queue_.Cancel(arrival_);
  queue_.Cancel(transmitDone_);
  UpdateInterrupt();
}

SerialFrame FifoUart::Frame() const {
  SerialFrame frame;
  // The rate comes from the integer divisor alone, and an unset divisor gives rate 0 instead of a
  // division by zero.
  frame.baud = integerDivisor_ ? uart::kClockHz / (16 * integerDivisor_) : 0;
  frame.dataBits = 5 + ((lineControl_ >> uart::kWordLengthShift) & 3);
  frame.parity = lineControl_ & uart::kParityEnable;
  frame.evenParity = lineControl_ & uart::kEvenParity;
  frame.stopBits = lineControl_ & uart::kTwoStopBits ? 2 : 1;
  return frame;
}

PanelTime FifoUart::ByteTime() const {
  const std::uint64_t divisor = integerDivisor_ ? integerDivisor_ : 1;
  return ClockCycles(std::uint64_t{Frame().Bits()} * 16 * divisor, uart::kClockHz);
}

// The queues may hold more than this after the firmware turns the FIFOs off, so callers compare
// sizes with >= or <, not for equality.
std::size_t FifoUart::Depth() const {
  return lineControl_ & uart::kFifoEnable ? uart::kFifoDepth : 1;
}

bool FifoUart::Hears() const {
  return (control_ & uart::kUartEnable) && (control_ & uart::kReceiveEnable) && !receiverOff_;
}

void FifoUart::Receive(std::uint8_t byte) { Put({.byte = byte}); }

void FifoUart::Receive(std::uint8_t byte, const SerialFrame& sent) {
  const SerialFrame own = Frame();
  // The parity kind matters when parity is on, and extra stop bits do no harm, being just a longer
  // idle line.
  const bool same =
      sent.baud == own.baud && sent.dataBits == own.dataBits && sent.parity == own.parity &&
      (!sent.parity || sent.evenParity == own.evenParity) && sent.stopBits >= own.stopBits;
  // With 7 data bits the mask is 0x7F, so 0xC1 arrives as 0x41.
  Put({.byte = std::uint8_t(byte & ((1u << own.dataBits) - 1)),
       .errors = same ? 0 : uart::kFramingError});
}

void FifoUart::ReceiveBreak() { Put({.errors = uart::kBreakError | uart::kFramingError}); }

void FifoUart::Put(Symbol symbol) {
  line_.push_back(symbol);
  // A pending arrival_ must not be moved, or a steady stream would keep pushing back the first
  // byte.
  if (!arrival_.Pending()) queue_.ScheduleIn(arrival_, ByteTime());
}

// A byte that finds the FIFO full is lost and marks the one before it as overrun. A disabled
// receiver, or one whose line is turned to sending, loses what arrives.
void FifoUart::Arrive() {
  if (line_.empty()) return;
  const Symbol symbol = line_.front();
  line_.pop_front();
  if (Hears()) {
    if (receive_.size() < Depth()) {
      receive_.push_back(symbol);
    } else {
      // receive_ is not empty here, as the depth is at least one.
      receive_.back().errors |= uart::kOverrunError;
    }
    UpdateInterrupt();
    if (onReceived_) onReceived_();
  }
  if (!line_.empty()) queue_.ScheduleIn(arrival_, ByteTime());
}

void FifoUart::Transmit(std::uint8_t byte) {
  if (transmit_.size() >= Depth()) return;
  transmit_.push_back(byte);
  // Cleared before Shift(), which raises it again: a byte for an idle transmitter leaves room at
  // once, while one that must wait keeps it low until the next byte moves up.
  transmitRaised_ = false;
  if (!shifting_) Shift();
  UpdateInterrupt();
}

void FifoUart::Shift() {
  shifted_ = transmit_.front();
  transmit_.pop_front();
  shifting_ = true;
  queue_.ScheduleIn(transmitDone_, ByteTime());
  transmitRaised_ = true;
}

void FifoUart::TransmitDone() {
  shifting_ = false;
  ++sent_;
  // The peer is told before Shift() overwrites shifted_.
  if (peer_) peer_->Transmitted(shifted_, Frame());
  if (!transmit_.empty()) Shift();
  UpdateInterrupt();
}

std::uint32_t FifoUart::RawInterrupts() const {
  // The receive bit follows the FIFO, so it stays until the FIFO is emptied; a write to the clear
  // register does not lower it.
  return (receive_.empty() ? 0 : uart::kReceiveInterrupt) |
         (transmitRaised_ ? uart::kTransmitInterrupt : 0);
}

void FifoUart::UpdateInterrupt() { interrupt_((RawInterrupts() & mask_) != 0); }

// An empty FIFO reads as the byte read last, which its register still holds.
bool FifoUart::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case uart::kData:
      if (!receive_.empty()) {
        lastRead_ = receive_.front();
        receive_.pop_front();
        status_ = lastRead_.errors;
        UpdateInterrupt();
      }
      value = lastRead_.byte | lastRead_.errors << uart::kDataErrorShift;
      return true;
    case uart::kReceiveStatus:
      value = status_;
      return true;
    case uart::kFlags:
      // While the last byte shifts out, the FIFO is already empty, so busy and transmit-empty are
      // set together.
      value = (shifting_ ? uart::kBusy : 0) | (receive_.empty() ? uart::kReceiveEmpty : 0) |
              (transmit_.size() >= Depth() ? uart::kTransmitFull : 0) |
              (transmit_.empty() ? uart::kTransmitEmpty : 0);
      return true;
    case uart::kIntegerDivisor:
      value = integerDivisor_;
      return true;
    case uart::kFractionalDivisor:
      value = fractionalDivisor_;
      return true;
    case uart::kLineControl:
      value = lineControl_;
      return true;
    case uart::kControl:
      value = control_;
      return true;
    case uart::kInterruptMask:
      value = mask_;
      return true;
    case uart::kRawInterrupts:
      value = RawInterrupts();
      return true;
    case uart::kMaskedInterrupts:
      value = RawInterrupts() & mask_;
      return true;
    default:
      return false;
  }
}

bool FifoUart::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case uart::kData:
      if (control_ & uart::kUartEnable) Transmit(std::uint8_t(value));
      return true;
    case uart::kReceiveStatus:
      status_ = 0;
      return true;
    case uart::kIntegerDivisor:
      integerDivisor_ = value & 0xFFFF;
      break;
    case uart::kFractionalDivisor:
      fractionalDivisor_ = value & 0x3F;
      break;
    case uart::kLineControl:
      lineControl_ = value & 0xFF;
      break;
    case uart::kControl:
      control_ = value & 0xFFFF;
      return true;
    case uart::kInterruptMask:
      mask_ = value & (uart::kReceiveInterrupt | uart::kTransmitInterrupt);
      UpdateInterrupt();
      return true;
    case uart::kInterruptClear:
      if (value & uart::kTransmitInterrupt) transmitRaised_ = false;
      UpdateInterrupt();
      return true;
    default:
      return false;
  }
  // Reached after a write to a divisor or the line control; the other registers return above.
  if (peer_) peer_->Configured(Frame());
  return true;
}

}  // namespace orvek::emulator
