// Serial port 2 of the Oki board, the processor's simple serial block. Its rate comes from an 8-bit
// timer that counts from its reload value to 256; it runs only while its baud generator does. It
// has no interrupt enables: its source is active while its status shows a received byte or the
// transmitter ready, until the firmware clears those bits by writing 1 to them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "emulator/boards/oki/interrupts.h"
#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/serial_link.h"
#include "emulator/devices/transmitter.h"

namespace orvek::emulator::oki {

class SerialBlock : public BusDevice, public SerialPort {
 public:
  SerialBlock(EventQueue& queue, Interrupts& interrupts, std::uint32_t source);

  void Reset();
  void Connect(SerialPeer* peer) override { peer_ = peer; }
  /// A byte from the peer; it takes one frame time on the line. A stopped port loses it.
  void Receive(std::uint8_t byte) override { Receive(byte, 0); }
  /// The same with status error bits (parity, framing) that it arrives with.
  void Receive(std::uint8_t byte, std::uint32_t errors);
  std::uint64_t Sent() const override { return transmitter_.Sent(); }
  bool TransmitterIdle() const override { return transmitter_.Idle(); }
  void OnReceived(std::function<void()> observer) { onReceived_ = std::move(observer); }

  SerialFrame Frame() const;
  PanelTime ByteTime() const;
  bool Running() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  void Arrive();
  void TransmitDone();
  void UpdateInterrupt();

  EventQueue& queue_;
  Interrupts& interrupts_;
  std::uint32_t source_;
  SerialPeer* peer_ = nullptr;
  std::function<void()> onReceived_;

  std::uint32_t status_ = 0;
  std::uint32_t control_ = 0;
  std::uint32_t baudControl_ = 0;
  std::uint32_t reload_ = 0;
  std::uint8_t received_ = 0;
  struct Arriving {
    std::uint8_t byte;
    std::uint32_t errors;
  };
  std::deque<Arriving> line_;
  Transmitter transmitter_;
  Event arrival_;
  Event transmitDone_;
};

}  // namespace orvek::emulator::oki
