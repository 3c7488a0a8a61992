// The entries of a task list. See docs/formats/application.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/ladder_memory_map.h"
#include "formats/little_endian.h"
#include "formats/record_run.h"
#include "formats/tag_reference.h"
#include "formats/task_codes.h"

namespace orvek::formats {

/// The head of a task. The parameters of its code follow; a code not named below has none.
struct TaskEntry {
  /// `length` counts from `code` on.
  static constexpr std::size_t kUncounted = 2;

  std::uint8_t length = 2;
  std::uint8_t zero = 0;
  TaskCode code = TaskCode::None;
  std::uint8_t subCode = 0;

  static constexpr TaskEntry For(TaskCode code, std::uint8_t subCode, std::size_t parameterSize) {
    return {.length = static_cast<std::uint8_t>(sizeof(TaskEntry) - kUncounted + parameterSize),
            .code = code,
            .subCode = subCode};
  }

  std::size_t Size() const { return kUncounted + length; }

  template <Record Parameters>
  const Parameters& As() const {
    return RecordAfter<Parameters>(*this);
  }
};
static_assert(kIsRecordOf<TaskEntry, 4>);

using TaskRun = RecordRun<TaskEntry>;

struct TaskConstant {
  ConstantType type = ConstantType::Unsigned;
  std::uint8_t one = 1;
  Le32 bits;  ///< An integer, or for `Float` the bits of a float.
};
static_assert(kIsRecordOf<TaskConstant, 6>);

/// `GoToScreen` by number: the screen. `StepClock`: 0. The key functions that start or stop a
/// logger group: the group, from 1. Those that scroll a trend: 0 hour, 1 minute, 2 second.
struct NumberTask {
  Le16 number;
};

struct WriteTask {
  StoredTagReference tag;
  TaskConstant value;
};
static_assert(kIsRecordOf<WriteTask, 12>);

/// `Add` and `Subtract` with a constant.
struct ConstantTask {
  TagParameter tag;
  TaskConstant value;
};
static_assert(kIsRecordOf<ConstantTask, 18>);

/// `Bit` and `CopyToDevice`.
struct OneTagTask {
  TagParameter tag;
};

/// `Add` and `Subtract` with a tag, `Copy` and `Swap`. The result goes to A.
struct TwoTagTask {
  TagParameter a;
  TagParameter b;
};

struct DelayTask {
  DelayUnit unit = DelayUnit::Seconds;  ///< The panel takes every delay as seconds.
  std::uint8_t zero = 0;
  Le16 time;
};
static_assert(kIsRecordOf<DelayTask, 4>);

/// The second operand follows: a `TagParameter`, or four bytes like `TaskConstant::bits`.
struct WaitTask {
  TagParameter tag;
  std::uint8_t condition = 0;  ///< A `Comparison`; for a bit, the state in which the task holds.
  std::uint8_t one = 1;
  SecondOperand operand = SecondOperand::Constant;
  NumberType type = NumberType::Unsigned;
};
static_assert(kIsRecordOf<WaitTask, 16>);

/// The key functions that start and stop printing a logger group.
struct PrintGroupTask {
  std::uint8_t group = 0;
  std::uint8_t port = 0;
};

struct LadderBlockTask {
  Le32 values[4];  ///< Kept for the PC; the panel does not read them.
  char name[kLadderBlockNameLength] = {};
  std::uint8_t zero[2] = {};
};
static_assert(kIsRecordOf<LadderBlockTask, 38>);

/// `CopyPlcBlockToPanel`.
struct PlcBlockTask {
  StoredTagReference destination;
  StoredTagReference source;
  Le16 count;
};
static_assert(kIsRecordOf<PlcBlockTask, 14>);

/// `CopyPanelBlock`.
struct PanelBlockTask {
  StoredTagReference destination;
  TagReference source;
  Le16 count;
};
static_assert(kIsRecordOf<PanelBlockTask, 14>);

/// `CopyClockToPlc`.
struct ClockCopyTask {
  StoredTagReference destination;
  Le16 periodSeconds;
};
static_assert(kIsRecordOf<ClockCopyTask, 8>);

/// `GoToPopup`. The popup appears where its own screen record puts it. Run by the touch key of a
/// data entry, the task starts that entry, and opens the popup only if the entry uses one.
struct PopupTask {
  Le16 screen;
  std::uint8_t zero[4] = {};
};
static_assert(kIsRecordOf<PopupTask, 6>);

}  // namespace orvek::formats
