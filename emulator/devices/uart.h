// A UART without FIFOs: one byte each way, moving at the programmed baud rate, with a holding
// register in front of the transmitter. Both interrupts are levels: "a byte is waiting", and "the
// holding register is empty", so that the transmit interrupt fires when it is enabled with the
// transmitter empty, and after each byte; a driver switches it off when it has no more to send.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/interrupt_controller.h"
#include "emulator/devices/serial_link.h"
#include "emulator/devices/transmitter.h"

namespace orvek::emulator {

class Uart : public BusDevice, public SerialPort {
 public:
  Uart(EventQueue& queue, InterruptController& interrupts, std::uint32_t source);

  void Reset();
  void Connect(SerialPeer* peer) override { peer_ = peer; }

  /// A byte from the peer, sent with this UART's own settings. It takes one frame time on the
  /// line, after the bytes before it.
  void Receive(std::uint8_t byte) override;
  /// A byte sent with the peer's settings, which this UART samples with its own: another word
  /// length, parity or baud rate arrives as another byte, with a parity or framing error where
  /// the bits that it finds there say so.
  void Receive(std::uint8_t byte, const SerialFrame& sent);
  /// The peer holds the line low for longer than a frame: a zero byte with a break and a framing
  /// error.
  void ReceiveBreak();
  /// An RS-485 line turned to sending: what arrives meanwhile is lost.
  void SetReceiverOff(bool off) { receiverOff_ = off; }
  /// An RS-485 line left listening: a byte that is shifted out while the line driver is off, for
  /// any part of its time on the line, never reaches the peer.
  void SetDriverOff(bool off);
  /// Called when a byte has left the transmitter; for host code that serves the port.
  void OnSent(std::function<void()> observer) { onSent_ = std::move(observer); }
  /// Called when a byte enters the receive register; for host code that serves the port.
  void OnReceived(std::function<void()> observer) { onReceived_ = std::move(observer); }

  SerialFrame Frame() const;
  /// The time one byte takes on the line.
  PanelTime ByteTime() const;
  bool Enabled() const;
  /// Bytes that have left the UART since it was made.
  std::uint64_t Sent() const override { return transmitter_.Sent(); }
  /// Nothing is being sent or waits to be sent.
  bool TransmitterIdle() const override { return transmitter_.Idle(); }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  void Transmit(std::uint8_t byte);
  void TransmitDone();
  void Arrive();
  std::uint32_t PendingInterrupts() const;
  void UpdateInterrupt();

  EventQueue& queue_;
  InterruptController& interrupts_;
  std::uint32_t source_;
  SerialPeer* peer_ = nullptr;
  std::function<void()> onReceived_;
  std::function<void()> onSent_;

  std::uint32_t frameControl_ = 0;
  std::uint32_t divisor_ = 0;
  std::uint32_t control_ = 0;
  std::uint32_t interruptEnable_ = 0;

  /// What the peer puts on the line: a byte with the settings it was sent with, or a break.
  struct Symbol {
    std::uint8_t byte = 0;
    std::optional<SerialFrame> sent;  ///< Nothing: this UART's own settings.
    bool isBreak = false;
  };
  /// The byte and error bits that this UART reads from the symbol.
  std::uint32_t Sample(const Symbol& symbol) const;
  void Put(Symbol symbol);

  bool receiverOff_ = false;
  bool driverOff_ = false;
  bool shiftedUnheard_ = false;  ///< The byte on its way lost some of its time on the line.
  bool receiveFull_ = false;
  std::uint32_t received_ = 0;  ///< With its error bits.
  std::deque<Symbol> line_;

  Transmitter transmitter_;

  Event arrival_;
  Event transmitDone_;
};

}  // namespace orvek::emulator
