#include "firmware/common/key_matrix.h"

namespace orvek::firmware {
namespace {

constexpr unsigned kFirstCoded = 32;
constexpr unsigned kSecondCoded = 4;
constexpr unsigned kBothCoded = 0;

std::uint32_t previousKey = kNoKey;
bool touchedBefore = false;

void Append(KeypadBuffer& buffer, std::uint32_t code) {
  if (buffer.writePtr >= kKeyBufferLength) return;
  buffer.writePtrAccess = 1;
  buffer.entries[buffer.writePtr] = code;
  if (buffer.writePtr < kKeyBufferLength - 1) {
    buffer.writePtr = static_cast<std::uint8_t>(buffer.writePtr + 1);
  }
}

}  // namespace

unsigned PressedColumns(const KeyMap& map, unsigned returns) {
  if (!map.codedColumns) return returns;
  switch (returns) {
    case kFirstCoded:
      return 1;
    case kSecondCoded:
      return 2;
    case kBothCoded:
      return 3;
    default:
      return returns;
  }
}

std::uint16_t FormKeyCode(const KeyMap& map, unsigned line, unsigned columns) {
  std::uint16_t code = 0;
  unsigned found = 0;
  for (unsigned column = 0; column < map.columns && found < 2; ++column) {
    if ((columns >> column & 1) == 0) continue;
    const unsigned key = line * map.columns + map.firstKey + column;
    code = static_cast<std::uint16_t>(code | (key & 0xFF) << (8 * found++));
  }
  return code;
}

std::uint32_t KeyDebounce::Debounced(std::uint32_t raw) {
  const bool steady = raw == earlier_[0] && raw == earlier_[1] && raw == earlier_[2];
  earlier_[2] = earlier_[1];
  earlier_[1] = earlier_[0];
  earlier_[0] = raw;
  return steady ? raw : kNoKey;
}

void PostMatrixKey(std::uint32_t code) {
  KeypadBuffer& buffer = KeyBuffer;
  if (code == kNoKey) {
    if (buffer.writePtr == 1 && buffer.pressDun != 0) buffer.entries[0] = kNoKey;
  } else if (code != previousKey) {
    Append(buffer, code);
  }
  previousKey = code;
}

void PostTouchKey(std::uint32_t code, bool pressed) {
  KeypadBuffer& buffer = KeyBuffer;
  constexpr std::uint8_t kTaken = 0xFF;
  if (code == kNoKey) {
    if (buffer.writePtr == 1 && buffer.pressDun == kTaken) buffer.entries[0] = kNoKey;
  } else if (code != previousKey && !touchedBefore) {
    Append(buffer, code);
  }
  previousKey = code;
  touchedBefore = pressed;
}

}  // namespace orvek::firmware
