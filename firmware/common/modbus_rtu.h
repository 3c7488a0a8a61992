// The frames of Modbus RTU that both the master and the slave driver speak: the checksum, the
// requests the master sends and the judgement of what comes back.
#pragma once

#include <cstdint>
#include <span>

namespace orvek::firmware::modbus {

enum Function : std::uint8_t {
  kReadCoils = 1,
  kReadInputs = 2,
  kReadHoldingRegisters = 3,
  kReadInputRegisters = 4,
  kWriteCoil = 5,
  kWriteRegister = 6,
  kWriteCoils = 15,
  kWriteRegisters = 16,
};

inline constexpr std::uint8_t kExceptionBit = 0x80;
inline constexpr std::uint8_t kIllegalFunction = 1;
inline constexpr std::uint8_t kIllegalAddress = 2;
inline constexpr std::uint8_t kIllegalValue = 3;
/// Node 0 addresses every slave, and none answers.
inline constexpr std::uint8_t kBroadcast = 0;
/// What a read may ask for in one request.
inline constexpr std::uint16_t kMostRegisters = 125;
inline constexpr std::uint16_t kMostCoils = 2000;
/// The longest frame of the protocol.
inline constexpr std::size_t kMostFrame = 256;

/// The checksum of the bytes, as the protocol defines it; sent low byte first.
std::uint16_t Crc(std::span<const std::uint8_t> bytes);
/// Appends the checksum of `frame[0, length)` at `length`; returns the new length.
std::size_t AppendCrc(std::span<std::uint8_t> frame, std::size_t length);
/// Whether the last two bytes of a frame of at least four are the checksum of the others.
bool CrcMatches(std::span<const std::uint8_t> frame);

/// The 3.5 characters of silence that end a frame, in 100-us ticks, by the port's baud code (0:
/// 4800 baud up to 5: 115200); 0 for a code that names no baud rate.
std::uint8_t ThreeAndHalfCharacters(std::uint8_t baudCode);

/// What a master asked for: enough to build the request and to judge its answer.
struct Request {
  std::uint8_t node = 0;
  std::uint8_t function = kReadHoldingRegisters;
  std::uint16_t address = 0;   ///< Counted from 0, as on the wire.
  std::uint16_t quantity = 1;  ///< Coils or registers.
};

/// The function that reads an address of a reference type: '0' coils, '1' inputs, '3' input
/// registers, any other holding registers.
std::uint8_t ReadFunctionOf(char referenceType);

/// Builds the read request into `frame`; returns its length, 0 when the request cannot be read in
/// one frame.
std::size_t BuildRead(const Request& request, std::span<std::uint8_t> frame);
/// Function 5 (`on` sends FF 00) or function 15 for one coil.
std::size_t BuildCoilWrite(const Request& request, bool on, std::span<std::uint8_t> frame);
/// Function 6 with one value, or function 16 with `values` (one register each); 0 when they do not
/// fit a frame.
std::size_t BuildRegisterWrite(const Request& request, std::span<const std::uint16_t> values,
                               std::span<std::uint8_t> frame);

/// The length of the answer to a request: 0 for a broadcast, which is never answered.
std::size_t AnswerLength(const Request& request);
/// The length of an exception answer.
inline constexpr std::size_t kExceptionLength = 5;

enum class Answer : std::uint8_t {
  Good,       ///< The node carried the request out; a read's values follow from byte 3.
  Exception,  ///< The node refused it; nothing of the frame is a value.
  Unusable,   ///< Bad checksum, wrong length, another node or another function: a stray frame.
};

/// Judges an answer against the request it should answer.
Answer CheckAnswer(const Request& request, std::span<const std::uint8_t> answer);

/// Register `index` of a good answer to a register read, as the node sent it.
inline std::uint16_t AnswerRegister(std::span<const std::uint8_t> answer, std::size_t index) {
  return static_cast<std::uint16_t>(answer[3 + 2 * index] << 8 | answer[4 + 2 * index]);
}
/// Bit `index` of a good answer to a coil or input read.
inline bool AnswerBit(std::span<const std::uint8_t> answer, std::size_t index) {
  return (answer[3 + index / 8] >> (index % 8) & 1) != 0;
}

}  // namespace orvek::firmware::modbus
