#include "emulator/devices/uart.h"

#include "formats/board_760.h"

namespace orvek::emulator {

namespace uart = formats::board760::uart;

Uart::Uart(EventQueue& queue, InterruptController& interrupts, std::uint32_t source)
    : queue_(queue),
      interrupts_(interrupts),
      source_(source),
      arrival_([this] { Arrive(); }),
      transmitDone_([this] { TransmitDone(); }) {}

void Uart::Reset() {
  frameControl_ = divisor_ = control_ = interruptEnable_ = 0;
  receiveFull_ = false;
  shiftedUnheard_ = false;
  transmitter_.Reset();
  line_.clear();
  queue_.Cancel(arrival_);
  queue_.Cancel(transmitDone_);
  UpdateInterrupt();
}

bool Uart::Enabled() const { return control_ & uart::kUartEnable; }

SerialFrame Uart::Frame() const {
  SerialFrame frame;
  frame.baud = uart::kClockHz / (16 * (divisor_ + 1));
  frame.dataBits = 5 + ((frameControl_ >> uart::kWordLengthShift) & 3);
  frame.parity = frameControl_ & uart::kParityEnable;
  frame.evenParity = frameControl_ & uart::kEvenParity;
  frame.stopBits = frameControl_ & uart::kTwoStopBits ? 2 : 1;
  return frame;
}

PanelTime Uart::ByteTime() const {
  return ClockCycles(std::uint64_t{Frame().Bits()} * 16 * (divisor_ + 1), uart::kClockHz);
}

void Uart::Receive(std::uint8_t byte) { Put({.byte = byte}); }
void Uart::Receive(std::uint8_t byte, const SerialFrame& sent) {
  Put({.byte = byte, .sent = sent});
}
void Uart::ReceiveBreak() { Put({.isBreak = true}); }

void Uart::Put(Symbol symbol) {
  line_.push_back(symbol);
  if (!arrival_.Pending()) queue_.ScheduleIn(arrival_, ByteTime());
}

namespace {

bool Odd(unsigned bits) { return __builtin_parity(bits) != 0; }

/// The line's level during the sender's bit `index`, counted from the start bit: the start bit,
/// the data least significant bit first, the parity bit (which makes the ones even, or odd), then
/// the stop bits and the idle line.
bool SentBit(std::uint8_t byte, const SerialFrame& sent, std::uint64_t index) {
  if (index == 0) return false;
  const unsigned data = sent.dataBits;
  if (index <= data) return (byte >> (index - 1)) & 1;
  if (sent.parity && index == data + 1) {
    return Odd(byte & ((1u << data) - 1)) == sent.evenParity;
  }
  return true;
}

}  // namespace

// The receiver finds the start bit's falling edge and samples the middle of each of its own bit
// times; where the sender's bits are longer or shorter, it reads whichever bit is on the line.
std::uint32_t Uart::Sample(const Symbol& symbol) const {
  if (symbol.isBreak) return uart::kBreakError | uart::kFramingError;
  const SerialFrame own = Frame();
  if (!symbol.sent) return symbol.byte & ((1u << own.dataBits) - 1);
  const SerialFrame& sent = *symbol.sent;
  const auto level = [&](unsigned bit) {
    const std::uint64_t index =
        (2 * std::uint64_t{bit} + 1) * sent.baud / (2 * std::uint64_t{own.baud});
    return SentBit(symbol.byte, sent, index);
  };
  std::uint32_t value = 0;
  for (unsigned bit = 0; bit < own.dataBits; ++bit) value |= std::uint32_t{level(1 + bit)} << bit;
  unsigned next = 1 + own.dataBits;
  if (own.parity && (Odd(value) == own.evenParity) != level(next++)) value |= uart::kParityError;
  if (!level(next)) value |= uart::kFramingError;
  return value;
}

// A byte that finds the register still full takes its place and is marked as overrun. A
// disabled UART, or one whose line is turned to sending, loses what arrives.
void Uart::Arrive() {
  if (line_.empty()) return;
  const Symbol symbol = line_.front();
  line_.pop_front();
  if (Enabled() && !receiverOff_) {
    received_ = Sample(symbol) | (receiveFull_ ? uart::kOverrunError : 0);
    receiveFull_ = true;
    UpdateInterrupt();
    if (onReceived_) onReceived_();
  }
  if (!line_.empty()) queue_.ScheduleIn(arrival_, ByteTime());
}

void Uart::SetDriverOff(bool off) {
  driverOff_ = off;
  if (off && transmitter_.Shifting()) shiftedUnheard_ = true;
}

void Uart::Transmit(std::uint8_t byte) {
  if (transmitter_.Write(byte)) {
    shiftedUnheard_ = driverOff_;
    queue_.ScheduleIn(transmitDone_, ByteTime());
  }
  UpdateInterrupt();
}

void Uart::TransmitDone() {
  const std::uint8_t byte = transmitter_.Finish();
  if (peer_ && !shiftedUnheard_) peer_->Transmitted(byte, Frame());
  if (transmitter_.Next()) {
    shiftedUnheard_ = driverOff_;
    queue_.ScheduleIn(transmitDone_, ByteTime());
  }
  UpdateInterrupt();
  if (onSent_) onSent_();
}

std::uint32_t Uart::PendingInterrupts() const {
  const bool receive = receiveFull_ && (interruptEnable_ & uart::kReceiveInterrupt);
  const bool transmit =
      !transmitter_.HoldingFull() && (interruptEnable_ & uart::kTransmitInterrupt);
  return (receive ? uart::kReceiveInterrupt : 0) | (transmit ? uart::kTransmitInterrupt : 0);
}

void Uart::UpdateInterrupt() { interrupts_.SetSource(source_, PendingInterrupts() != 0); }

bool Uart::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case uart::kData:
      value = received_;
      receiveFull_ = false;
      received_ &= 0xFF;
      UpdateInterrupt();
      return true;
    case uart::kFrameControl:
      value = frameControl_;
      return true;
    case uart::kBaudDivisor:
      value = divisor_;
      return true;
    case uart::kControl:
      value = control_;
      return true;
    case uart::kStatus:
      value = (transmitter_.Shifting() ? uart::kBusy : 0) |
              (receiveFull_ ? uart::kReceiveFull : uart::kReceiveEmpty) |
              (transmitter_.HoldingFull() ? 0 : uart::kTransmitEmpty);
      return true;
    case uart::kInterruptEnable:
      value = interruptEnable_;
      return true;
    case uart::kInterruptStatus:
      value = PendingInterrupts();
      return true;
    default:
      return false;
  }
}

bool Uart::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case uart::kData:
      Transmit(std::uint8_t(value));
      return true;
    case uart::kFrameControl:
      frameControl_ = value & 0x7F;
      break;
    case uart::kBaudDivisor:
      divisor_ = value & 0xFFFF;
      break;
    case uart::kControl:
      control_ = value & 0xFF;
      break;
    case uart::kInterruptClear:
      return true;  // both interrupts are levels, served by reading or writing the data
    case uart::kInterruptEnable:
      interruptEnable_ = value & (uart::kReceiveInterrupt | uart::kTransmitInterrupt);
      UpdateInterrupt();
      return true;
    default:
      return false;
  }
  if (peer_) peer_->Configured(Frame());
  return true;
}

}  // namespace orvek::emulator
