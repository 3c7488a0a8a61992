// The two serial ports' state, one record a port. The port drivers reach its members by the
// numbered C names they were given.
#pragma once

#include <cstdint>

namespace orvek::firmware {

enum class PortMode : std::uint8_t { PcLink = 0, Device = 1 };

struct SerialPort {
  static constexpr std::uint16_t kBufferSize = 1500;

  volatile PortMode mode = PortMode::PcLink;
  std::uint16_t bufferSize = kBufferSize;     ///< Port 2 keeps 256 bytes.
  volatile std::uint16_t counter = 0;         ///< Where the next received byte goes.
  volatile std::uint32_t lastRead = 0;        ///< The data register as last read, error bits too.
  volatile std::uint8_t receiveError = 0;     ///< A byte came with an error; the driver clears it.
  volatile std::uint16_t sendCount = 0;       ///< Pass-through: the next byte of the other buffer.
  volatile std::uint8_t passThroughIdle = 1;  ///< The other port's transmitter has nothing to do.
  volatile std::uint8_t breakComplete = 0;
  volatile std::uint8_t byteToSend = 0;          ///< The first byte of a driver's frame.
  volatile std::uint16_t responseCountdown = 0;  ///< In 10-ms steps, for the driver.
  volatile std::uint8_t responseTimedOut = 0;
  std::uint16_t responseTimeout = 0;
  std::uint8_t protocol = 0;  ///< `formats::PortFunction`.
  std::uint8_t plcId = 0;
  std::uint8_t buffer[kBufferSize] = {};
};

/// Ports 1 and 2.
extern SerialPort serialPorts[2];
/// 1 while a port prints the screen: a printer runs at its own, slower rates.
extern volatile std::uint8_t printingNow;
/// Pass-through joins the two ports byte for byte while it is on.
extern volatile std::uint8_t passThrough;

/// Stores a received byte, unless the buffer is full. Returns whether it was stored.
inline bool StoreReceived(SerialPort& port, std::uint8_t byte) {
  if (port.counter >= port.bufferSize) return false;
  port.buffer[port.counter] = byte;
  return true;
}

}  // namespace orvek::firmware
