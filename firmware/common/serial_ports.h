// The two serial ports' state, one record a port. The port drivers reach its members by the
// numbered C names they were given.
#pragma once

#include <cstdint>

#include "firmware/common/board.h"
#include "firmware/common/line_limits.h"

namespace orvek::firmware {

enum class PortMode : std::uint8_t { PcLink = 0, Device = 1 };

struct SerialPort {
  std::uint8_t* buffer;  ///< What the port receives for its driver or for pass-through.
  std::uint16_t bufferSize;
  volatile PortMode mode = PortMode::PcLink;
  /// Where the next received byte goes; in pass-through, its place in the ring.
  volatile std::uint16_t counter = 0;
  volatile std::uint32_t lastRead = 0;     ///< The data register as last read, error bits too.
  volatile std::uint8_t receiveError = 0;  ///< A byte came with an error; the driver clears it.
  /// Pass-through: the place of the next byte to send in the other port's ring.
  volatile std::uint16_t sendCount = 0;
  volatile std::uint8_t passThroughIdle = 1;  ///< The other port's transmitter has nothing to do.
  volatile std::uint8_t breakComplete = 0;
  board::LineSettings line;   ///< As the application set the port up for its device.
  std::uint8_t protocol = 0;  ///< `formats::PortFunction`.
  /// Pass-through: the PC is on this port, and the 10-ms steps of silence it has left.
  volatile std::uint8_t pcIsHere = 0;
  volatile std::uint32_t passThroughCountdown = 0;
  volatile std::uint8_t passThroughTimedOut = 0;
  std::uint8_t plcId = 0;
};

/// Ports 1 and 2.
extern SerialPort serialPorts[2];

/// The receive buffers of ports 1 and 2, by the names the drivers know.
extern "C" std::uint8_t Comm1Buff[kLineLimits.port1Buffer];
extern "C" std::uint8_t Comm2Buff[256];
/// Pass-through joins the two ports byte for byte while it is on.
extern volatile std::uint8_t passThrough;

/// The silence after which pass-through lets the PC link in on the PC's port, in 10-ms steps.
inline constexpr std::uint32_t kPassThroughSilence = 300;
/// How long that PC-link window stays open, in 10-ms steps.
inline constexpr std::uint32_t kPassThroughWindow = 500;

/// In every main-loop pass: joins the two ports when the application asks for it, by system
/// register byte 224 (the PC on port 1) or 226 (the PC on port 2), with the PLC port's settings.
void StartPassThrough();

enum class PassThroughEvent : std::uint8_t { None, Running, Ended };

/// On the main thread, every pass: ends pass-through when the application clears its request
/// byte, putting both ports back on their PLC settings with the PLC protocol; while it runs, opens
/// the PC link on the PC's port for `kPassThroughWindow` after `kPassThroughSilence` of silence, so
/// that a PC can start a download, and then joins the ports again. `Ended` on the call that ends
/// it.
PassThroughEvent SupervisePassThrough();

/// From the tick, every 10 ms while pass-through runs: counts the PC's port's silence down and
/// marks it timed out at 0.
void CountPassThroughSilence();

/// Pass-through, from a port's receive interrupt with the byte it read: the byte joins the port's
/// buffer, which pass-through uses as a ring, so that a burst of any length is relayed whole while
/// the other port keeps up; the silence starts again, the other port's transmitter starts if it is
/// idle, and what that port received and had not relayed yet is dropped.
void PassThroughReceived(int port, std::uint8_t byte);
/// Pass-through, from a port's transmit interrupt: the next byte that the other port received, or
/// the end of the relay.
void PassThroughTransmit(int port);

/// Stores a received byte, unless the buffer is full. Returns whether it was stored.
inline bool StoreReceived(SerialPort& port, std::uint8_t byte) {
  if (port.counter >= port.bufferSize) return false;
  port.buffer[port.counter] = byte;
  return true;
}

}  // namespace orvek::firmware
