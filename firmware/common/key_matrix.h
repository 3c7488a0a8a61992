// The key matrix of the keypad builds of the 230 line and the I/O units: the code of one scan
// line's keys, the debounce over four scans and the handing of a code to the key buffer.
#pragma once

#include <cstdint>

#include "firmware/common/key_tasks.h"
#include "firmware/common/variant.h"

namespace orvek::firmware {

/// The columns of a line's keys, bit c for column c, from the return lines as read (bit c set
/// while column c's key is pressed, or the coded value).
unsigned PressedColumns(const KeyMap& map, unsigned returns);

/// The code of one scan line's keys: the first key in the low byte, a second one in the high
/// byte, 0 for none.
std::uint16_t FormKeyCode(const KeyMap& map, unsigned line, unsigned columns);

/// One scan of the whole matrix: the code of the first line with keys, and that of a second one
/// eight bits up, which ends the scan; `kNoKey` for none. `read` drives a scan line and gives
/// its pressed columns.
template <typename Read>
std::uint32_t ScanMatrix(const KeyMap& map, unsigned lines, Read read) {
  std::uint32_t code = kNoKey;
  for (unsigned line = 0; line < lines; ++line) {
    const std::uint16_t keys = FormKeyCode(map, line, read(line));
    if (keys == 0) continue;
    if (code != kNoKey) return code | std::uint32_t{keys} << 8;
    code = keys;
  }
  return code;
}

/// The scan's code once the three before it read the same, else `kNoKey`.
class KeyDebounce {
 public:
  std::uint32_t Debounced(std::uint32_t raw);

 private:
  std::uint32_t earlier_[3] = {kNoKey, kNoKey, kNoKey};
};

/// Hands a debounced code to the key buffer: a release ends the key being served when it is the
/// only one; any other code that differs from the last one is appended while there is room.
void PostMatrixKey(std::uint32_t code);

/// Hands a touch scan's code to the key buffer: the release (`kNoKey`) ends the key being served
/// when it is the only one and has been taken; a position is appended only on the first scan
/// that sees it pressed after one that did not, so that a held touch is posted once.
void PostTouchKey(std::uint32_t code, bool pressed);

}  // namespace orvek::firmware
