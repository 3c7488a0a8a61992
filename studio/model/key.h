// Keys of the panel's keypad, each with its three task lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "studio/model/task.h"

namespace orvek::model {

/// What a global key of the older models shows on its button: two short lines of text, or a
/// picture from a file.
struct KeyLegend {
  enum class Kind : std::uint8_t { Text = 1, Picture = 2 };
  static constexpr std::size_t kMaxLineLength = 9;
  static constexpr std::size_t kMaxPictureLength = 80;

  Kind kind = Kind::Text;
  std::string firstLine;
  std::string secondLine;
  std::string picture;  ///< The picture file's path.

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
  std::optional<KeyLegend> legend;  ///< Global keys of the older models only.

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
