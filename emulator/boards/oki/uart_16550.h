// Serial port 1 of the Oki board, a 16550-type UART without its FIFOs: a receive register and a
// transmit holding register in front of the shift register, bytes moving at the programmed rate.
// Its identification register names the most urgent cause: a line-status error, a received byte,
// or the holding register empty, which reading the identification or writing a byte clears.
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

class Uart16550 : public BusDevice, public SerialPort {
 public:
  Uart16550(EventQueue& queue, Interrupts& interrupts, std::uint32_t source);

  void Reset();
  void Connect(SerialPeer* peer) override { peer_ = peer; }
  /// A byte from the peer; it takes one frame time on the line, after those before it.
  void Receive(std::uint8_t byte) override { Receive(byte, 0); }
  /// The same with line-status error bits (parity, framing) that it arrives with.
  void Receive(std::uint8_t byte, std::uint32_t errors);
  std::uint64_t Sent() const override { return transmitter_.Sent(); }
  bool TransmitterIdle() const override { return transmitter_.Idle(); }
  /// For host code that serves the port: called when a byte enters the receive register.
  void OnReceived(std::function<void()> observer) { onReceived_ = std::move(observer); }

  SerialFrame Frame() const;
  PanelTime ByteTime() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  bool DivisorLatch() const;
  void Transmit(std::uint8_t byte);
  void TransmitDone();
  void Arrive();
  std::uint32_t Identification() const;
  void UpdateInterrupt();

  EventQueue& queue_;
  Interrupts& interrupts_;
  std::uint32_t source_;
  SerialPeer* peer_ = nullptr;
  std::function<void()> onReceived_;

  std::uint32_t divisor_ = 0;
  std::uint32_t lineControl_ = 0;
  std::uint32_t interruptEnable_ = 0;
  std::uint32_t lineStatus_ = 0;  ///< The error bits, until read.
  bool receiveFull_ = false;
  std::uint8_t received_ = 0;
  bool holdingEmptyPending_ = false;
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
