/*
 * Carries bytes both ways between the firmware's registers and a peer, each taking the time its
 * frame needs at the current baud setting. Received bytes queue in line_ and reach the buffer one
 * at a time through Arrive; written bytes go through transmitter_ and reach the peer in
 * TransmitDone. Both set a ready bit in status_, from which UpdateInterrupt derives the interrupt
 * source.
 */
#include "emulator/boards/oki/serial_block.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace serial = formats::oki::serial;

namespace {
constexpr std::uint32_t kStatusBits = serial::kFramingError | serial::kOverrun |
                                      serial::kParityError | serial::kReceiveReady |
                                      serial::kTransmitReady;
}

SerialBlock::SerialBlock(EventQueue& queue, Interrupts& interrupts, std::uint32_t source)
    : queue_(queue),
      interrupts_(interrupts),
      source_(source),
      arrival_([this] { Arrive(); }),
      transmitDone_([this] { TransmitDone(); }) {}

void SerialBlock::Reset() {
  status_ = control_ = baudControl_ = reload_ = 0;
  transmitter_.Reset();
  line_.clear();
  queue_.Cancel(arrival_);
  queue_.Cancel(transmitDone_);
  UpdateInterrupt();
}

bool SerialBlock::Running() const { return baudControl_ & serial::kBaudRunning; }

SerialFrame SerialBlock::Frame() const {
  SerialFrame frame;
  // The reload counts up to 256, so 0xFF gives one count and the fastest rate, while 0 gives 256
  // counts and the slowest.
  const std::uint32_t counts = 256 - (reload_ & 0xFF);
  frame.baud = serial::kClockHz / (16 * counts);
  frame.dataBits = control_ & serial::kSevenBits ? 7 : 8;
  frame.parity = control_ & serial::kParity;
  frame.evenParity = control_ & serial::kEvenParity;
  frame.stopBits = control_ & serial::kOneStopBit ? 1 : 2;
  return frame;
}

PanelTime SerialBlock::ByteTime() const {
  const std::uint32_t counts = 256 - (reload_ & 0xFF);
  // A bit lasts 16 times the counts in clocks: a reload of 0xF0 leaves 16 counts, hence 256 clocks
  // a bit.
  return ClockCycles(std::uint64_t{Frame().Bits()} * 16 * counts, serial::kClockHz);
}

void SerialBlock::Receive(std::uint8_t byte, std::uint32_t errors) {
  if (!Running()) return;
  line_.push_back({byte, errors});
  // One event serves the whole queue. While it is pending, a new byte only joins the line and
  // Arrive schedules it in turn.
  if (!arrival_.Pending()) queue_.ScheduleIn(arrival_, ByteTime());
}

void SerialBlock::Arrive() {
  if (line_.empty()) return;
  const Arriving arriving = line_.front();
  line_.pop_front();
  const std::uint8_t byte = arriving.byte;
  if (Running()) {
    // Reading the buffer doesn't clear the ready bit, only a write to the status does. A byte that
    // finds it still set marks an overrun and replaces the one before.
    if (status_ & serial::kReceiveReady) status_ |= serial::kOverrun;
    status_ |= arriving.errors;
    received_ = byte;
    status_ |= serial::kReceiveReady;
    UpdateInterrupt();
    if (onReceived_) onReceived_();
  }
  // The queue goes on emptying when the baud generator has stopped, but its bytes are then
  // dropped.
  if (!line_.empty()) queue_.ScheduleIn(arrival_, ByteTime());
}

void SerialBlock::TransmitDone() {
  const std::uint8_t byte = transmitter_.Finish();
  if (peer_) peer_->Transmitted(byte, Frame());
  // A waiting byte starts at once, timed with the settings of this moment, before the firmware
  // hears that there is room again.
  if (transmitter_.Next()) queue_.ScheduleIn(transmitDone_, ByteTime());
  status_ |= serial::kTransmitReady;
  UpdateInterrupt();
}

void SerialBlock::UpdateInterrupt() {
  // Error bits alone don't raise the source; it stays up until both ready bits are cleared.
  interrupts_.SetSource(source_, status_ & (serial::kReceiveReady | serial::kTransmitReady));
}

bool SerialBlock::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case serial::kBuffer:
      value = received_;
      return true;
    case serial::kStatus:
      value = status_;
      return true;
    case serial::kControl:
      value = control_;
      return true;
    case serial::kBaudControl:
      value = baudControl_;
      return true;
    case serial::kBaudReload:
      value = reload_;
      return true;
    default:
      return false;
  }
}

// A byte written while the transmitter sends waits for it; a third replaces the waiting one.
bool SerialBlock::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  switch (offset) {
    case serial::kBuffer:
      // With the baud generator stopped the byte is dropped, though the access itself succeeds.
      if (!Running()) return true;
      if (transmitter_.Write(std::uint8_t(value))) queue_.ScheduleIn(transmitDone_, ByteTime());
      return true;
    case serial::kStatus:
      // Writing 1 to a status bit clears it, and the mask limits this to the five known bits.
      status_ &= ~(value & kStatusBits);
      UpdateInterrupt();
      return true;
    case serial::kControl:
      control_ = value & 0xFF;
      break;
    case serial::kBaudControl:
      baudControl_ = value & 0xFF;
      break;
    case serial::kBaudReload:
      reload_ = value & 0xFF;
      break;
    default:
      return false;
  }
  // The peer hears of the frame after each of the three setting registers, so it may see a
  // half-changed setup between two writes.
  if (peer_) peer_->Configured(Frame());
  return true;
}

}  // namespace orvek::emulator::oki
