/*
 * Searches a key list from the front by code or by one key of a pair; the first match wins, null
 * means none, and a pointer found leads into the vector, so adding or removing entries can
 * invalidate it.
 */
#include "studio/model/key.h"

#include <algorithm>

namespace orvek::model {

bool KeyTaskLists::IsEmpty() const {
  return std::all_of(lists.begin(), lists.end(), [](const TaskList& list) { return list.empty(); });
}

namespace {

bool Matches(const KeyTaskLists& key, std::uint16_t code) {
  if (key.keyCode == code) return true;
  // A pair matches in either order: 0x0201 also finds 0x0102. A single code is not swapped, or key
  // 5 would match 0x0500.
  const auto swapped = static_cast<std::uint16_t>((code & 0xFF) << 8 | code >> 8);
  return code > 0xFF && key.keyCode == swapped;
}

}  // namespace

KeyTaskLists* FindKeyTaskListsByKey(KeyList& keys, std::uint16_t keyCode) {
  const auto found = std::find_if(keys.begin(), keys.end(),
                                  [&](const auto& key) { return Matches(key, keyCode); });
  return found == keys.end() ? nullptr : &*found;
}

const KeyTaskLists* FindKeyTaskListsByKey(const KeyList& keys, std::uint16_t keyCode) {
  return FindKeyTaskListsByKey(const_cast<KeyList&>(keys), keyCode);
}

const KeyTaskLists* FindKeyComboWithKey(const KeyList& keys, std::uint8_t key) {
  for (const KeyTaskLists& combo : keys) {
    // Without this test a single key 5, stored as 0x0005, would pass for a combination with key 5
    // or key 0.
    if (!combo.IsCombination()) continue;
    if ((combo.keyCode & 0xFF) == key || combo.keyCode >> 8 == key) return &combo;
  }
  return nullptr;
}

}  // namespace orvek::model
