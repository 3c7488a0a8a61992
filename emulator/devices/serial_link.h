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

}  // namespace orvek::emulator
