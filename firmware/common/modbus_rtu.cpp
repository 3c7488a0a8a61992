/*
 * Builds Modbus RTU requests in the caller's buffer and judges the answers to them, keeping no
 * state between calls. A builder checks its limits first, then lays down a six-byte header, any
 * data and last the checksum over all of it; a result of 0 means that nothing was written. The
 * same Request later goes to CheckAnswer, which derives from it what a good answer must look like.
 * For function 15 or 16 its quantity must therefore equal the count sent, which the builders do
 * not take from it.
 */
#include "firmware/common/modbus_rtu.h"

#include "formats/modbus_crc.h"

namespace orvek::firmware::modbus {

namespace {

constexpr std::uint8_t kThreeAndHalf[] = {72, 36, 18, 10, 6, 4};

// Writes without a bounds check, so callers make sure of the room first. Both words go high byte
// first, unlike the checksum: address 0x0102 travels as 01 02.
std::size_t PutHeader(const Request& request, std::uint8_t function, std::uint16_t value,
                      std::span<std::uint8_t> frame) {
  frame[0] = request.node;
  frame[1] = function;
  frame[2] = static_cast<std::uint8_t>(request.address >> 8);
  frame[3] = static_cast<std::uint8_t>(request.address);
  frame[4] = static_cast<std::uint8_t>(value >> 8);
  frame[5] = static_cast<std::uint8_t>(value);
  return 6;
}

bool IsBitRead(std::uint8_t function) { return function == kReadCoils || function == kReadInputs; }
bool IsRegisterRead(std::uint8_t function) {
  return function == kReadHoldingRegisters || function == kReadInputRegisters;
}

}  // namespace

std::uint16_t Crc(std::span<const std::uint8_t> bytes) { return formats::ModbusCrc(bytes); }

// The buffer needs two bytes of room past `length`; this is not checked here.
std::size_t AppendCrc(std::span<std::uint8_t> frame, std::size_t length) {
  const std::uint16_t crc = Crc(frame.first(length));
  frame[length] = static_cast<std::uint8_t>(crc);
  frame[length + 1] = static_cast<std::uint8_t>(crc >> 8);
  return length + 2;
}

bool CrcMatches(std::span<const std::uint8_t> frame) {
  // Also keeps the size() - 2 below from wrapping round on an empty or one-byte frame.
  if (frame.size() < 4) return false;
  const std::uint16_t crc = Crc(frame.first(frame.size() - 2));
  return frame[frame.size() - 2] == static_cast<std::uint8_t>(crc) &&
         frame[frame.size() - 1] == static_cast<std::uint8_t>(crc >> 8);
}

std::uint8_t ThreeAndHalfCharacters(std::uint8_t baudCode) {
  return baudCode < std::size(kThreeAndHalf) ? kThreeAndHalf[baudCode] : 0;
}

std::uint8_t ReadFunctionOf(char referenceType) {
  switch (referenceType) {
    case '0':
      return kReadCoils;
    case '1':
      return kReadInputs;
    case '3':
      return kReadInputRegisters;
    default:
      return kReadHoldingRegisters;
  }
}

std::size_t BuildRead(const Request& request, std::span<std::uint8_t> frame) {
  const std::uint16_t most = IsBitRead(request.function) ? kMostCoils : kMostRegisters;
  if (request.quantity == 0 || request.quantity > most || frame.size() < 8) return 0;
  if (!IsBitRead(request.function) && !IsRegisterRead(request.function)) return 0;
  return AppendCrc(frame, PutHeader(request, request.function, request.quantity, frame));
}

std::size_t BuildCoilWrite(const Request& request, bool on, std::span<std::uint8_t> frame) {
  // Ten bytes are what function 15 needs: header 6, byte count 1, coil byte 1, checksum 2.
  // Function 5 fills only eight but is held to the same room.
  if (frame.size() < 10) return 0;
  if (request.function != kWriteCoils) {
    return AppendCrc(frame, PutHeader(request, kWriteCoil, on ? 0xFF00 : 0x0000, frame));
  }
  std::size_t length = PutHeader(request, kWriteCoils, 1, frame);
  frame[length++] = 1;
  frame[length++] = on ? 1 : 0;
  return AppendCrc(frame, length);
}

std::size_t BuildRegisterWrite(const Request& request, std::span<const std::uint16_t> values,
                               std::span<std::uint8_t> frame) {
  if (values.empty()) return 0;
  if (request.function == kWriteRegister) {
    if (values.size() != 1 || frame.size() < 8) return 0;
    return AppendCrc(frame, PutHeader(request, kWriteRegister, values[0], frame));
  }
  // 123 registers make a frame of 9 + 246 = 255 bytes, within kMostFrame, and their byte count
  // still fits its single byte.
  if (values.size() > 123 || frame.size() < 9 + 2 * values.size()) return 0;
  std::size_t length =
      PutHeader(request, kWriteRegisters, static_cast<std::uint16_t>(values.size()), frame);
  frame[length++] = static_cast<std::uint8_t>(2 * values.size());
  for (const std::uint16_t value : values) {
    frame[length++] = static_cast<std::uint8_t>(value >> 8);
    frame[length++] = static_cast<std::uint8_t>(value);
  }
  return AppendCrc(frame, length);
}

std::size_t AnswerLength(const Request& request) {
  if (request.node == kBroadcast) return 0;
  // Node, function, byte count and checksum make 5; the coils are rounded up to whole bytes, so 10
  // coils give 5 + 2 = 7.
  if (IsBitRead(request.function)) return 5 + (request.quantity + 7u) / 8;
  if (IsRegisterRead(request.function)) return 5 + 2u * request.quantity;
  return 8;
}

Answer CheckAnswer(const Request& request, std::span<const std::uint8_t> answer) {
  // The length test comes first, so that the bytes read below exist.
  if (answer.size() < kExceptionLength || !CrcMatches(answer)) return Answer::Unusable;
  if (answer[0] != request.node) return Answer::Unusable;
  // A refusal carries the function with its top bit set: a request of function 3 is refused with
  // 0x83.
  if (answer[1] == (request.function | kExceptionBit)) {
    return answer.size() == kExceptionLength ? Answer::Exception : Answer::Unusable;
  }
  // A broadcast has an expected length of 0, so no answer to one gets past this test.
  if (answer[1] != request.function || answer.size() != AnswerLength(request)) {
    return Answer::Unusable;
  }
  if (IsBitRead(request.function) || IsRegisterRead(request.function)) {
    // The node's own byte count must agree with the bytes received, since the values are read from
    // byte 3 on.
    return answer[2] == answer.size() - 5 ? Answer::Good : Answer::Unusable;
  }
  // A write answer echoes the address, and for several values their quantity.
  const auto echoed = [&](std::size_t at) {
    return static_cast<std::uint16_t>(answer[at] << 8 | answer[at + 1]);
  };
  if (echoed(2) != request.address) return Answer::Unusable;
  if (request.function == kWriteCoils || request.function == kWriteRegisters) {
    if (echoed(4) != request.quantity) return Answer::Unusable;
  }
  return Answer::Good;
}

}  // namespace orvek::firmware::modbus
