/*
 * Models the UART as two independent byte paths driven by queue events. Received bytes wait in a
 * queue for the line and enter the receive register one frame time apart; sent bytes pass through
 * the transmitter and reach the peer when their frame ends. Both paths, and the register accesses
 * that change a cause, end by recomputing the one interrupt source from the current state.
 */
#include "emulator/boards/oki/uart_16550.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace uart = formats::oki::uart;

Uart16550::Uart16550(EventQueue& queue, Interrupts& interrupts, std::uint32_t source)
    : queue_(queue),
      interrupts_(interrupts),
      source_(source),
      arrival_([this] { Arrive(); }),
      transmitDone_([this] { TransmitDone(); }) {}

// Bytes still on the line in either direction are dropped along with their events. The peer and
// the observer stay connected.
void Uart16550::Reset() {
  divisor_ = lineControl_ = interruptEnable_ = lineStatus_ = 0;
  receiveFull_ = holdingEmptyPending_ = false;
  transmitter_.Reset();
  line_.clear();
  queue_.Cancel(arrival_);
  queue_.Cancel(transmitDone_);
  UpdateInterrupt();
}

bool Uart16550::DivisorLatch() const { return lineControl_ & uart::kDivisorLatch; }

SerialFrame Uart16550::Frame() const {
  SerialFrame frame;
  frame.baud = divisor_ ? uart::kClockHz / (16 * divisor_) : 0;
  // The low two bits select 5 to 8 data bits: a line control value of 3 gives 5 + 3 = 8.
  frame.dataBits = 5 + (lineControl_ & 3);
  frame.parity = lineControl_ & uart::kParity;
  frame.evenParity = lineControl_ & uart::kEvenParity;
  frame.stopBits = lineControl_ & uart::kTwoStopBits ? 2 : 1;
  return frame;
}

PanelTime Uart16550::ByteTime() const {
  // A divisor of 0 counts as 65536, so bytes still take time and the division in Frame() is not
  // repeated here; the frame itself reports a baud of 0.
  const std::uint32_t divisor = divisor_ ? divisor_ : 0x10000;
  return ClockCycles(std::uint64_t{Frame().Bits()} * 16 * divisor, uart::kClockHz);
}

void Uart16550::Receive(std::uint8_t byte, std::uint32_t errors) {
  line_.push_back({byte, errors});
  // Only the first waiting byte schedules an arrival; Arrive() schedules each later one, so bytes
  // follow one another rather than overlap.
  if (!arrival_.Pending()) queue_.ScheduleIn(arrival_, ByteTime());
}

// A byte that finds the register still full takes its place and reports the overrun.
void Uart16550::Arrive() {
  if (line_.empty()) return;
  if (receiveFull_) lineStatus_ |= uart::kOverrun;
  received_ = line_.front().byte;
  lineStatus_ |= line_.front().errors;
  line_.pop_front();
  receiveFull_ = true;
  UpdateInterrupt();
  // The observer runs once the register, the error bits and the interrupt are up to date, so it
  // may read the byte straight away.
  if (onReceived_) onReceived_();
  if (!line_.empty()) queue_.ScheduleIn(arrival_, ByteTime());
}

void Uart16550::Transmit(std::uint8_t byte) {
  // A byte that goes straight on to the shift register leaves the holding register empty.
  holdingEmptyPending_ = transmitter_.Write(byte);
  // A byte that has to wait in the holding register schedules nothing: the running frame's
  // TransmitDone() takes it up.
  if (holdingEmptyPending_) queue_.ScheduleIn(transmitDone_, ByteTime());
  UpdateInterrupt();
}

void Uart16550::TransmitDone() {
  const std::uint8_t byte = transmitter_.Finish();
  if (peer_) peer_->Transmitted(byte, Frame());
  // The waiting byte moves on to the shift register, which empties the holding register and makes
  // its interrupt pending again.
  if (transmitter_.Next()) {
    queue_.ScheduleIn(transmitDone_, ByteTime());
    holdingEmptyPending_ = true;
  }
  UpdateInterrupt();
}

// The order of the tests is the priority, and a cause counts only while its enable bit is set.
// Nothing is cleared here, so UpdateInterrupt() can ask at any time.
std::uint32_t Uart16550::Identification() const {
  if ((interruptEnable_ & 0x04) &&
      (lineStatus_ & (uart::kOverrun | uart::kParityError | uart::kFramingError))) {
    return uart::kLineStatusChange;
  }
  if ((interruptEnable_ & uart::kReceiveInterrupt) && receiveFull_) return uart::kDataReceived;
  if ((interruptEnable_ & uart::kTransmitInterrupt) && holdingEmptyPending_) {
    return uart::kTransmitterEmpty;
  }
  return uart::kNothingPending;
}

void Uart16550::UpdateInterrupt() {
  interrupts_.SetSource(source_, Identification() != uart::kNothingPending);
}

bool Uart16550::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case uart::kData:
      // While the latch bit is set, this offset and the next reach the two halves of the divisor,
      // and a read leaves the received byte unread.
      if (DivisorLatch()) {
        value = divisor_ & 0xFF;
        return true;
      }
      value = received_;
      receiveFull_ = false;
      break;
    case uart::kInterruptEnable:
      value = DivisorLatch() ? divisor_ >> 8 : interruptEnable_;
      return true;
    case uart::kIdentification:
      value = Identification();
      // Cleared only when it is the cause reported; behind a more urgent one it stays pending for
      // a later read.
      if (value == uart::kTransmitterEmpty) holdingEmptyPending_ = false;
      break;
    case uart::kLineControl:
      value = lineControl_;
      return true;
    case uart::kLineStatus:
      value = lineStatus_ | (receiveFull_ ? uart::kDataReady : 0) |
              (transmitter_.HoldingFull() ? 0 : uart::kHoldingEmpty) |
              (transmitter_.Idle() ? 0x40 : 0);
      // Only the stored error bits are cleared by reading; the ready and empty bits are derived
      // anew from the state each time.
      lineStatus_ = 0;
      break;
    case uart::kModemStatus:
      value = 0;
      return true;
    default:
      return false;
  }
  UpdateInterrupt();
  return true;
}

bool Uart16550::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case uart::kData:
      if (DivisorLatch()) {
        // Each half is replaced alone: with a divisor of 0x0100, writing 0x0C here gives 0x010C.
        divisor_ = (divisor_ & 0xFF00) | (value & 0xFF);
        break;
      }
      Transmit(std::uint8_t(value));
      return true;
    case uart::kInterruptEnable:
      if (DivisorLatch()) {
        divisor_ = (divisor_ & 0x00FF) | (value & 0xFF) << 8;
        break;
      }
      // Enabling the holding-empty interrupt while the register is empty raises it at once.
      if ((value & ~interruptEnable_ & uart::kTransmitInterrupt) && !transmitter_.HoldingFull()) {
        holdingEmptyPending_ = true;
      }
      // Stored after the test above, which needs the old value to see the bit go from 0 to 1.
      interruptEnable_ = value & 0x0F;
      UpdateInterrupt();
      return true;
    case uart::kLineControl:
      lineControl_ = value & 0xFF;
      break;
    case uart::kIdentification:
    case uart::kModemStatus:
      return true;  // the FIFO control and the modem lines are not modelled
    default:
      return false;
  }
  // Reached only by divisor and line control writes, the ones that change the frame.
  if (peer_) peer_->Configured(Frame());
  return true;
}

}  // namespace orvek::emulator::oki
