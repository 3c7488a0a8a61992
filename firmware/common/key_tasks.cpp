#include "firmware/common/key_tasks.h"

#include "firmware/common/application_reader.h"
#include "firmware/common/beeps.h"
#include "firmware/common/board.h"
#include "firmware/common/popups.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/touch.h"
#include "firmware/common/variant.h"
#include "firmware/common/wait.h"

namespace orvek::firmware {

KeyState keyState;
KeypadBuffer KeyBuffer;

namespace {

using formats::KeyPhase;
using touch::KeyBufferIntrBased;
using touch::kLifted;

constexpr std::uint8_t kPressed = 255;

bool Holds(const formats::StoredRect& area, std::uint32_t point) {
  const auto x = static_cast<int>(point >> 16);
  const auto y = static_cast<int>(point & 0xFFFF);
  return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
}

}  // namespace

const formats::KeyLists* TouchKeyLists(const formats::ObjectKeyRecord& key) {
  const formats::MultiStateKey* multi = key.MultiState();
  if (multi == nullptr) return key.Lists();
  const TagValue read = ReadDataFromTagTable(multi->tag);
  // Until its tag is read the object shows its placed state, whose lists a press runs; where the
  // image names none, an unread tag counts as 0.
  const unsigned placed = read.present ? 0 : multi->placedRange;
  const std::uint32_t value = read.present ? read.value : 0;
  unsigned left = multi->rangeCount;
  unsigned number = 0;
  for (const formats::KeyRange& range : key.Ranges()) {
    if (left-- == 0) break;
    ++number;
    if (placed != 0 ? number == placed : range.low <= value && value <= range.high) {
      return range.Lists();
    }
  }
  return nullptr;
}

namespace {

const formats::ObjectKeyRecord* KeyOf(const formats::ScreenRecord& screen, std::uint32_t point) {
  if (screen.keyCount == 0) return nullptr;
  for (const formats::ObjectKeyRecord& key : screen.TouchKeys()) {
    if (Holds(key.area, point)) return &key;
  }
  return nullptr;
}

void RunList(const formats::KeyLists* lists, KeyPhase phase, bool whilePressed = false) {
  if (lists == nullptr) return;
  unsigned left = lists->counts[static_cast<unsigned>(phase)];
  for (const formats::TaskEntry& entry : lists->Tasks(phase)) {
    if (left-- == 0) break;
    if (whilePressed && !keyState.whilePressedTask) break;
    DoTask(entry);
  }
}

/// Drops the first `count` entries of the touch queue.
void Drop(unsigned count) {
  // A touch that the interrupt appends meanwhile would be lost.
  const board::InterruptsHeld interruptsHeld;
  for (int i = 0; i < touch::kQueueLength; ++i) {
    const int from = i + static_cast<int>(count);
    KeyBufferIntrBased.entries[i] =
        from < touch::kQueueLength ? KeyBufferIntrBased.entries[from] : kLifted;
  }
  const unsigned held = KeyBufferIntrBased.writePtr;
  KeyBufferIntrBased.writePtr = static_cast<std::uint8_t>(held > count ? held - count : 0);
}

void ForgetKey() {
  keyState.pressDun = 0;
  keyState.localKeyFound = false;
  keyState.lists = nullptr;
}

}  // namespace

const formats::ObjectKeyRecord* FindTouchKey(std::uint32_t point, const formats::KeyLists** lists) {
  const formats::ScreenRecord* screen = screenState.screen;
  if (screen == nullptr || !screenState.screenFound) return nullptr;
  if (Checkkeyinpopup(point)) return CheckPopupKey(point, lists);
  const formats::ObjectKeyRecord* key = nullptr;
  for (const formats::Le16 number : screen->AssociatedScreens()) {
    if (const formats::ScreenRecord* associated = FindScreen(number)) {
      key = KeyOf(*associated, point);
    }
  }
  if (key == nullptr) key = KeyOf(*screen, point);
  if (key != nullptr) *lists = TouchKeyLists(*key);
  return key;
}

namespace {

/// The found key's lists, remembered from its press while `KeyBuffer.pressDun` is set.
const formats::KeyLists* keypadLists = nullptr;

void ForgetKeypadKey() {
  KeyBuffer.pressDun = 0;
  keypadLists = nullptr;
}

bool Matches(const formats::KeyRecord& key, std::uint32_t value) {
  const std::uint16_t code = key.keyCode;
  if (value == code) return true;
  // Two keys held together match in either order.
  const auto swapped = static_cast<std::uint16_t>(code >> 8 | (code & 0xFF) << 8);
  return (code >> 8) != 0 && value == swapped;
}

const formats::KeyLists* KeypadKeyOf(formats::RecordRun<formats::KeyRecord> keys, unsigned count,
                                     std::uint32_t value) {
  for (const formats::KeyRecord& key : keys) {
    if (count-- == 0) break;
    if (Matches(key, value)) return &key.lists;
  }
  return nullptr;
}

const formats::KeyLists* CheckLocalKey(const formats::ScreenRecord& screen, std::uint32_t value) {
  const bool touch =
      ThisBuild().input == Input::Touch || ThisBuild().input == Input::TouchAndKeypad;
  const unsigned count = touch ? screen.keypadKeyCount : screen.keyCount;
  if (count == 0) return nullptr;
  return KeypadKeyOf(screen.KeypadKeys(touch), count, value);
}

const formats::KeyLists* FindKeypadKey(std::uint32_t value) {
  const formats::ScreenRecord* screen = screenState.screen;
  if (screen != nullptr && screenState.screenFound) {
    for (const formats::Le16 number : screen->AssociatedScreens()) {
      if (const formats::ScreenRecord* associated = FindScreen(number)) {
        if (const formats::KeyLists* lists = CheckLocalKey(*associated, value)) return lists;
      }
    }
    if (const formats::KeyLists* lists = CheckLocalKey(*screen, value)) return lists;
  }
  return KeypadKeyOf(GlobalKeys(), 0xFFFF, value);
}

/// Drops the head of the keypad buffer, unless the scan has just written. The scan appends from
/// its interrupt: one that came between the shift and the count would leave its key at the head
/// with the count saying none, where the let-go never reaches it and it swallows the next press.
void DropKey() {
  const board::InterruptsHeld interruptsHeld;
  if (KeyBuffer.writePtrAccess != 0) return;
  for (int i = 0; i + 1 < kKeyBufferLength; ++i) KeyBuffer.entries[i] = KeyBuffer.entries[i + 1];
  KeyBuffer.entries[kKeyBufferLength - 1] = kNoKey;
  const unsigned held = KeyBuffer.writePtr;
  KeyBuffer.writePtr =
      static_cast<std::uint8_t>(held == 0 || held > kKeyBufferLength ? 0 : held - 1);
}

/// The lists of the key that `value` names, where a key does; the lists may be none.
using KeyFinder = bool (*)(std::uint32_t value, const formats::KeyLists** lists);

bool FindCodedKey(std::uint32_t value, const formats::KeyLists** lists) {
  *lists = FindKeypadKey(value);
  return *lists != nullptr;
}

/// A touch finds its key by the touch areas alone. The global keys are keypad records, which a
/// point (x << 16 | y) would match only by chance, left of the glass's first column, and the
/// touch units' applications have none.
bool FindTouchedKey(std::uint32_t point, const formats::KeyLists** lists) {
  return FindTouchKey(point, lists) != nullptr;
}

/// Serves the key at the head of the keypad buffer, found by `find`.
void ServeKeyBuffer(KeyFinder find) {
  const std::uint32_t newKey = KeyBuffer.entries[0];
  const std::uint32_t nextKey = KeyBuffer.entries[1];
  keyState.whilePressedTask = true;
  const formats::KeyLists* found = nullptr;
  const bool known = newKey != kNoKey && KeyBuffer.pressDun == 0 && find(newKey, &found);
  const bool wakeUp = ScrSvrAck != 0;
  if (KeyBuffer.pressDun == 0) {
    if (!known) {
      if (newKey != kNoKey && newKey != 0xFF00FF) InValKey = 1;
      ScrSvrAck = 0;
      DropKey();
      return;
    }
    keypadLists = found;
    if (!wakeUp) {
      ValKey = 1;
      RunList(found, KeyPhase::Press);
    }
    KeyBuffer.pressDun = kPressed;
  }
  if (nextKey == kNoKey && newKey != kNoKey) {
    if (!wakeUp) RunList(keypadLists, KeyPhase::Pressed, true);
    keyState.whilePressedTask = false;
    return;
  }
  if (wakeUp) {
    ScrSvrAck = 0;
  } else {
    RunList(keypadLists, KeyPhase::Release);
  }
  DropKey();
  ForgetKeypadKey();
}

}  // namespace

void KeyTask() { ServeKeyBuffer(&FindCodedKey); }

void TouchKeyTask() {
  // The point is the one that a touched data entry and a held button ask for.
  keyState.newKey = KeyBuffer.entries[0];
  ServeKeyBuffer(&FindTouchedKey);
  keyState.pressDun = KeyBuffer.pressDun;
}

void ClearKeyBuffers() {
  {
    // Both buffers are filled from interrupts: a key appended between the entries and the count
    // would stay behind the count.
    const board::InterruptsHeld interruptsHeld;
    for (volatile std::uint32_t& entry : KeyBuffer.entries) entry = kNoKey;
    KeyBuffer.writePtr = 0;
    KeyBuffer.writePtrAccess = 0;
    for (volatile std::uint32_t& entry : KeyBufferIntrBased.entries) entry = kLifted;
    KeyBufferIntrBased.writePtr = 0;
  }
  ForgetKeypadKey();
  ForgetKey();
  keyState.newKey = 0;
  keyState.nextKey = 0;
}

void KeyTaskIntrBased() {
  const unsigned held = KeyBufferIntrBased.writePtr;
  if (held == 0) return;
  keyState.newKey = KeyBufferIntrBased.entries[0];
  keyState.nextKey = held > 1 ? KeyBufferIntrBased.entries[1] : 0;
  keyState.whilePressedTask = true;

  const formats::KeyLists* lists = nullptr;
  const bool found = keyState.newKey != kLifted && FindTouchKey(keyState.newKey, &lists);
  if (found) {
    keyState.localKeyFound = true;
    keyState.lists = lists;
  }
  if (!found && keyState.pressDun == 0) {
    if (keyState.newKey != 0 && keyState.newKey != kLifted) InValKey = 1;
    ScrSvrAck = 0;
    Drop(1);
    return;
  }
  // The touch that woke the darkened screen runs none of its tasks.
  const bool wakeUp = ScrSvrAck != 0;
  if (keyState.pressDun == 0) {
    if (!wakeUp) {
      ValKey = 1;
      RunList(keyState.lists, KeyPhase::Press);
    }
    keyState.pressDun = kPressed;
  }
  if (keyState.nextKey == kLifted && keyState.newKey != 0) {
    if (wakeUp) {
      ScrSvrAck = 0;
    } else {
      RunList(keyState.lists, KeyPhase::Release);
    }
    Drop(2);
    ForgetKey();
    return;
  }
  if (!wakeUp) RunList(keyState.lists, KeyPhase::Pressed, true);
  keyState.whilePressedTask = false;
}

}  // namespace orvek::firmware
