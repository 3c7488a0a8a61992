// The universal serial driver's frames on one port: free-format frames of the panel's own data
// registers, framed by start and end bytes and a checksum as the application sets the port up.
// The settings arrive in the port's numbered variables, which the generated ASCII source loads
// on every main-loop pass; the driver's entries hand the line's events here.
#pragma once

#include <cstdint>
#include <span>

namespace orvek::firmware::ascii {

/// The checksum selections of the port settings: one byte as the one-byte methods give it, or the
/// two bytes of the CRC-16, low byte first.
enum class Checksum : std::uint8_t {
  Crc16 = 0,
  OnesComplement = 1,
  Sum = 2,
  Xor = 3,
  TwosComplement = 4,
};

/// The checksum of `bytes` by a selection, into `out`; its length, 1 or 2, and 0 for a selection
/// that names no method.
unsigned ChecksumOf(unsigned selection, std::span<const std::uint8_t> bytes, std::uint8_t* out);

/// The longest frame that the port sends or receives: ten start bytes, ten end bytes, a
/// checksum and the data between them.
inline constexpr unsigned kMostFramed = 10;
inline constexpr unsigned kMostData = 256;
inline constexpr unsigned kMostFrame = kMostFramed + kMostData + 2 + kMostFramed;

enum class Receiving : std::uint8_t { Start, Data };

/// What the driver keeps of a port between its events.
struct AsciiLine {
  int port = 1;
  // Sending.
  std::uint8_t frame[kMostFrame] = {};
  std::uint16_t frameLength = 0;
  std::uint16_t sendIndex = 0;
  /// The end bytes' place in the frame, before which the end's silence is kept.
  std::uint16_t endAt = 0;
  bool sending = false;
  /// Ticks of silence left before the frame, or before its end bytes.
  std::uint32_t pauseTicks = 0;
  bool pausedBeforeEnd = false;
  /// 10-ms steps left for the answer; 0 while none is awaited.
  std::uint16_t answerSteps = 0;
  /// Ticks that the line still rests after the last frame that it sent or received before it
  /// starts another: the inter-frame delay of the settings.
  std::uint32_t restTicks = 0;
  // Receiving.
  Receiving receiving = Receiving::Start;
  std::uint8_t startMatched = 0;
  std::uint8_t received[kMostData + 2 + kMostFramed] = {};
  std::uint16_t receivedLength = 0;
  /// Where the end bytes came with a checksum that did not hold, first and last; 0 while they
  /// have not. A checksum byte can look like an end byte, so such a frame may still go on.
  std::uint16_t firstBadEnd = 0;
  std::uint16_t lastBadEnd = 0;
  /// A byte of the frame came damaged: the frame is dropped when it ends.
  bool damaged = false;
  /// Ticks since the last byte, for the frame that a break ends.
  std::uint32_t quietTicks = 0;
};

AsciiLine& LineOf(int port);

/// The driver's start: the port opened for its device with the application's line settings.
void StartAsciiLine(AsciiLine& line);
/// The transmitter is empty: the next byte of the frame, or the frame's start when the
/// application asked for one. The frame is made of the settings as they stand then.
void AsciiTransmitEmpty(AsciiLine& line);
/// A byte received; `damaged` when the line reports it with a parity, framing or overrun error.
void AsciiByteReceived(AsciiLine& line, std::uint8_t byte, bool damaged = false);
/// Every 100 us: the silences before a frame or its end bytes, the rest between frames, and the
/// break that ends one received.
void AsciiTick(AsciiLine& line);
/// Every 10 ms: the answer's time-out.
void AsciiTenMilliseconds(AsciiLine& line);

}  // namespace orvek::firmware::ascii
