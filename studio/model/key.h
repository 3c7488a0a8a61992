// Keys of the panel's keypad, each with its three task lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "studio/model/task.h"

namespace orvek::model {

/// What a key of the panel's keypad shows beside it: two lines of text or a picture. Only the
/// project keeps it.
struct KeyLegend {
  enum class Kind : std::uint8_t { None = 0, Text = 1, Picture = 2 };
  static constexpr std::size_t kMaxLineLength = 9;
  static constexpr std::size_t kMaxPictureFileLength = 80;

  Kind kind = Kind::None;
  std::string firstLine;
  std::string secondLine;
  std::string pictureFile;

  bool operator==(const KeyLegend&) const = default;
};

/// A key, or two keys held together, that has tasks. The application has a list of them, and so
/// has each screen.
struct KeyTaskLists {
  /// A key number; for two keys, the first in the low byte and the second in the high byte.
  std::uint16_t keyCode = 0;
  std::uint8_t kind = 0;
  std::int32_t option = 0;
  KeyTaskListSet lists;
  KeyLegend legend;  ///< Of a global key.

  TaskList& List(KeyPhase phase) { return lists[static_cast<std::size_t>(phase)]; }
  const TaskList& List(KeyPhase phase) const { return lists[static_cast<std::size_t>(phase)]; }
  bool IsEmpty() const;
  bool IsCombination() const { return keyCode > 0xFF && (keyCode & 0xFF) != 0; }

  bool operator==(const KeyTaskLists&) const = default;
};

using KeyList = std::vector<KeyTaskLists>;

/// The key of that code; for two keys, also the one stored the other way round.
KeyTaskLists* FindKeyTaskListsByKey(KeyList& keys, std::uint16_t keyCode);
const KeyTaskLists* FindKeyTaskListsByKey(const KeyList& keys, std::uint16_t keyCode);
/// The first two-key combination of which `key` is one.
const KeyTaskLists* FindKeyComboWithKey(const KeyList& keys, std::uint8_t key);

}  // namespace orvek::model
