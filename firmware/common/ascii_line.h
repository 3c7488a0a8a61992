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

/// A checksum made byte by byte, as a frame goes out, for any of the selections.
struct RunningChecksum {
  std::uint16_t crc = 0xFFFF;
  std::uint8_t sum = 0;
  std::uint8_t exclusive = 0;

  void Add(std::uint8_t byte);
  /// The checksum of the bytes added by a selection, into `out`; its length, 1 or 2, and 0 for a
  /// selection that names no method.
  unsigned Finish(unsigned selection, std::uint8_t* out) const;
};

/// The checksum of `bytes` by a selection, into `out`; its length, 1 or 2, and 0 for a selection
/// that names no method.
unsigned ChecksumOf(unsigned selection, std::span<const std::uint8_t> bytes, std::uint8_t* out);

/// The most start or end bytes of a frame, and the most data bytes that it sends or that a count
/// asks for.
inline constexpr unsigned kMostFramed = 10;
inline constexpr unsigned kMostData = 256;

enum class Receiving : std::uint8_t { Start, Data };

/// What the driver keeps of a port between its events. Each driver object holds the line of its
/// own port, so that a build carries the lines of the ports that use the driver only. A frame is
/// sent as it is made, byte by byte, and a frame received lies in the port's receive buffer (as
/// the other drivers' frames do), so that the line fits beside the smallest units' firmware.
struct AsciiLine {
  // The members lie by their sizes, for the fewest bytes of the smallest units' RAM.
  /// Ticks of silence left before the frame, or before its end bytes.
  std::uint32_t pauseTicks = 0;
  /// Ticks that the line still rests after the last frame that it sent or received before it
  /// starts another: the inter-frame delay of the settings.
  std::uint32_t restTicks = 0;
  /// Ticks since the last byte received, for the frame that a break ends.
  std::uint32_t quietTicks = 0;
  // Sending.
  /// The place in the frame of the next byte to send.
  std::uint16_t sendIndex = 0;
  /// Where the frame's data come from and how many bytes they are, taken when the frame starts.
  std::uint16_t dataFrom = 0;
  std::uint16_t dataCount = 0;
  /// 10-ms steps left for the answer; 0 while none is awaited.
  std::uint16_t answerSteps = 0;
  RunningChecksum checksum;
  /// The second byte of the register whose first byte has just gone: a register goes out whole
  /// as it stood, even where the application writes it between its two bytes.
  std::uint8_t held = 0;
  bool sending = false;
  bool pausedBeforeEnd = false;
  // Receiving.
  Receiving receiving = Receiving::Start;
  /// The bytes of the frame so far, after its start bytes, in the port's receive buffer.
  std::uint16_t receivedLength = 0;
  /// Where the end bytes came with a checksum that did not hold, first and last; 0 while they
  /// have not. A checksum byte can look like an end byte, so such a frame may still go on.
  std::uint16_t firstBadEnd = 0;
  std::uint16_t lastBadEnd = 0;
  std::uint8_t startMatched = 0;
  /// A byte of the frame came damaged: the frame is dropped when it ends.
  bool damaged = false;
  std::uint8_t port = 0;
};

/// The driver's start on `port`: the port opened for its device with the application's line
/// settings.
void StartAsciiLine(AsciiLine& line, int port);
/// The transmitter is empty: the next byte of the frame, or the frame's start when the
/// application asked for one. The frame takes the settings as they stand then, and its data as
/// they stand when each register goes out.
void AsciiTransmitEmpty(AsciiLine& line);
/// A byte received; `damaged` when the line reports it with a parity, framing or overrun error.
void AsciiByteReceived(AsciiLine& line, std::uint8_t byte, bool damaged = false);
/// Every 100 us: the silences before a frame or its end bytes, the rest between frames, and the
/// break that ends one received.
void AsciiTick(AsciiLine& line);
/// Every 10 ms: the answer's time-out.
void AsciiTenMilliseconds(AsciiLine& line);

}  // namespace orvek::firmware::ascii
