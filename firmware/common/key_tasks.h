// The key tasks of touch screens: the head of the touch queue against the touch areas of the
// screen and its associated screen, which run their press tasks once, their pressed tasks on every
// pass while the point is held, and their release tasks once when the pen is lifted.
#pragma once

#include <cstdint>

#include "formats/key_records.h"

namespace orvek::firmware {

struct KeyState {
  std::uint8_t pressDun = 0;  ///< 255 once the press tasks of the head point have run.
  bool localKeyFound = false;
  const formats::KeyLists* lists = nullptr;  ///< The found key's lists; null for none to run.
  bool whilePressedTask = false;
  std::uint32_t newKey = 0;   ///< The head of the queue: 0 when it is empty.
  std::uint32_t nextKey = 0;  ///< The entry after it.
};
extern KeyState keyState;

/// The keys that the keypad scan has seen, oldest first: a code, or `kNoKey`. The scan appends at
/// `writePtr` and, when the only key is let go after its press tasks ran, ends it with `kNoKey`.
inline constexpr std::uint32_t kNoKey = 0xFFFFFFFF;
inline constexpr int kKeyBufferLength = 4;
struct KeypadBuffer {
  volatile std::uint32_t entries[kKeyBufferLength] = {kNoKey, kNoKey, kNoKey, kNoKey};
  volatile std::uint8_t writePtr = 0;
  volatile std::uint8_t writePtrAccess = 0;  ///< Set by the scan when it has just written.
  volatile std::uint8_t pressDun = 0;        ///< Set by the key task once the head key's press ran.
};
extern KeypadBuffer KeyBuffer;

/// Once a main-loop pass: the key at the head of the keypad buffer against the keypad keys of the
/// screen, its associated screen and the application. A key runs its press tasks once, its pressed
/// tasks on every pass while it is the only key held, and its release tasks once when it is let go
/// or another key follows. A screen's key wins over a global key of the same code.
void KeyTask();

/// The same for the boards whose touch scan posts its points into the keypad buffer: the point
/// at the head against the touch keys of the screen, its associated screens and an open popup.
/// The objects and tasks that ask for the touched point find it in `keyState`.
void TouchKeyTask();

/// Once a main-loop pass while the touch queue holds a point.
void KeyTaskIntrBased();

/// Empties the touch queue and forgets a held key, as a screen change does: a touch that changes
/// the screen does not fire again on the new one.
void ClearKeyBuffers();

/// The lists that a touch key runs now: a multi-state key's are those of the first range that
/// holds its tag's value, none when no range does; before its tag is read, those of the state
/// that the object shows as placed.
const formats::KeyLists* TouchKeyLists(const formats::ObjectKeyRecord& key);

/// The touch area of the open popup, or of the screen and its associated screen that holds a point,
/// with the lists that it runs now; null when none holds it.
const formats::ObjectKeyRecord* FindTouchKey(std::uint32_t point, const formats::KeyLists** lists);

}  // namespace orvek::firmware
