// A UART of the 285/545 boards: receive and transmit FIFOs of 16 bytes, or of one byte while the
// FIFOs are off, in front of the shift registers, bytes moving at the programmed rate. The
// receive interrupt is a level, "a byte is waiting"; the transmit interrupt is raised each time
// the transmitter has room again and holds until the firmware clears it or writes a byte.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/serial_link.h"

namespace orvek::emulator {

class FifoUart : public BusDevice, public SerialPort {
 public:
  using Line = std::function<void(bool active)>;

  FifoUart(EventQueue& queue, Line interrupt);

  void Reset();
  void Connect(SerialPeer* peer) override { peer_ = peer; }
  void Receive(std::uint8_t byte) override;
  /// A byte sent with other settings than the port's arrives with a framing error.
  void Receive(std::uint8_t byte, const SerialFrame& sent);
  void ReceiveBreak();
  /// An RS-485 line turned to sending: what arrives meanwhile is lost.
  void SetReceiverOff(bool off) { receiverOff_ = off; }
  /// Called when a byte enters the receive FIFO; for host code that serves the port.
  void OnReceived(std::function<void()> observer) { onReceived_ = std::move(observer); }

  SerialFrame Frame() const;
  PanelTime ByteTime() const;
  std::uint64_t Sent() const override { return sent_; }
  bool TransmitterIdle() const override { return !shifting_ && transmit_.empty(); }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  struct Symbol {
    std::uint8_t byte = 0;
    std::uint32_t errors = 0;
  };

  std::size_t Depth() const;
  bool Hears() const;
  void Put(Symbol symbol);
  void Arrive();
  void Transmit(std::uint8_t byte);
  void Shift();
  void TransmitDone();
  std::uint32_t RawInterrupts() const;
  void UpdateInterrupt();

  EventQueue& queue_;
  Line interrupt_;
  SerialPeer* peer_ = nullptr;
  std::function<void()> onReceived_;

  std::uint32_t integerDivisor_ = 0;
  std::uint32_t fractionalDivisor_ = 0;
  std::uint32_t lineControl_ = 0;
  std::uint32_t control_ = 0;
  std::uint32_t mask_ = 0;
  std::uint32_t status_ = 0;  ///< The errors of the last byte read, until cleared.

  bool receiverOff_ = false;
  std::deque<Symbol> line_;  ///< On its way in.
  std::deque<Symbol> receive_;
  Symbol lastRead_;
  bool overrun_ = false;

  std::deque<std::uint8_t> transmit_;
  bool shifting_ = false;
  std::uint8_t shifted_ = 0;
  bool transmitRaised_ = false;
  std::uint64_t sent_ = 0;

  Event arrival_;
  Event transmitDone_;
};

}  // namespace orvek::emulator
