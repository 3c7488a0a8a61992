// The far end of a serial line: a PC program, a test, or another device.
#pragma once

#include <cstdint>

namespace orvek::emulator {

struct SerialFrame {
  std::uint32_t baud = 0;
  unsigned dataBits = 8;
  bool parity = false;
  bool evenParity = false;
  unsigned stopBits = 1;

  unsigned Bits() const { return 1 + dataBits + (parity ? 1 : 0) + stopBits; }
};

/// What a UART sends goes to its peer.
class SerialPeer {
 public:
  virtual ~SerialPeer() = default;
  /// A byte has left the UART, with the settings it was sent with.
  virtual void Transmitted(std::uint8_t byte, const SerialFrame& frame) = 0;
  /// The UART's line settings changed.
  virtual void Configured(const SerialFrame&) {}
};

/// A board's serial port as its peer sees it, whichever device stands behind it.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  /// What the port sends goes to `peer`, or nowhere when it is null.
  virtual void Connect(SerialPeer* peer) = 0;
  /// A byte from the peer, sent with the port's own settings. It takes one frame time on the
  /// line, after the bytes before it.
  virtual void Receive(std::uint8_t byte) = 0;
  /// Bytes that have left the port since it was made.
  virtual std::uint64_t Sent() const = 0;
  /// Nothing is being sent or waits to be sent.
  virtual bool TransmitterIdle() const = 0;
};

}  // namespace orvek::emulator
