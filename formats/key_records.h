// Keys and touch areas with their task lists. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"
#include "formats/record_run.h"
#include "formats/stored_rect.h"
#include "formats/tag_reference.h"
#include "formats/task_records.h"

namespace orvek::formats {

/// Describes the three task lists that follow it directly. Both arrays go by `KeyPhase`. The
/// records that hold lists give them out only when the lists lie within the record.
struct KeyLists {
  Le16 counts[kKeyPhases];
  Le16 lengths[kKeyPhases];

  std::size_t TasksLength() const {
    std::size_t total = 0;
    for (const Le16 length : lengths) total += length;
    return total;
  }

  TaskRun Tasks(KeyPhase phase) const {
    const auto index = static_cast<std::size_t>(phase);
    const std::uint8_t* start = EndOf(*this);
    for (std::size_t before = 0; before < index; ++before) start += lengths[before];
    return {start, lengths[index].Get()};
  }
};
static_assert(kIsRecordOf<KeyLists, 12>);

/// A key of the keypad, or two keys held together.
struct KeyRecord {
  Le32 length;   ///< Bytes after this field.
  Le16 keyCode;  ///< A second key is in the high byte. The order of the two does not matter.
  std::uint8_t kind = 0;
  Le16 option;
  KeyLists lists;

  std::size_t Size() const { return sizeof(length) + length; }
  /// Null when the lists reach past the record.
  const KeyLists* Lists() const {
    return sizeof(KeyRecord) + lists.TasksLength() <= Size() ? &lists : nullptr;
  }
};
static_assert(kIsRecordOf<KeyRecord, 21>);

/// The tasks of one value range of a multi-state key.
struct KeyRange {
  /// `length` counts from `lists` on.
  static constexpr std::size_t kUncounted = 8;

  Le16 unused;
  Le16 low;
  Le16 high;
  Le16 length;
  KeyLists lists;

  std::size_t Size() const { return kUncounted + length; }
  /// Null when the lists reach past the range.
  const KeyLists* Lists() const {
    return sizeof(KeyRange) + lists.TasksLength() <= Size() ? &lists : nullptr;
  }
};
static_assert(kIsRecordOf<KeyRange, 20>);

/// Takes the place of a touch key's lists when a tag's value chooses them. Its ranges follow.
struct MultiStateKey {
  Le16 unused;
  LittleEndian<TaskCode, 2> mark = TaskCode::MultiStateKey;  ///< Where a first task has its code.
  Le16 rangeCount;
  TagReference tag;
  /// 1 + the range whose state the object shows until its tag is first read, so that a press
  /// then runs the lists of the state shown; 0 where the image names none.
  std::uint8_t placedRange = 0;
  std::uint8_t unused2[3] = {};
};
static_assert(kIsRecordOf<MultiStateKey, 16>);

/// A touch area. A data entry's has exactly the entry's rectangle.
struct ObjectKeyRecord {
  Le32 length;  ///< Unlike every other length, this one counts itself.
  StoredRect area;
  KeyLists lists;

  std::size_t Size() const { return length; }
  /// An ordinary key's lists; null when they reach past the record.
  const KeyLists* Lists() const {
    return sizeof(ObjectKeyRecord) + lists.TasksLength() <= Size() ? &lists : nullptr;
  }

  /// Null for an ordinary key.
  const MultiStateKey* MultiState() const {
    if (Size() < sizeof(ObjectKeyRecord) + sizeof(MultiStateKey)) return nullptr;
    const auto& key = RecordAfter<MultiStateKey>(*this);
    return key.mark == TaskCode::MultiStateKey ? &key : nullptr;
  }

  /// Only for a multi-state key.
  RecordRun<KeyRange> Ranges() const {
    if (MultiState() == nullptr) return {};
    return {EndOf(*this) + sizeof(MultiStateKey), StartOf(*this) + Size()};
  }
};
static_assert(kIsRecordOf<ObjectKeyRecord, 24>);

}  // namespace orvek::formats
