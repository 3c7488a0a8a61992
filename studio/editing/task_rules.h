// The limits of the task lists and the range checks of the block-copy tasks, which the task-list
// and task dialogs apply before a task is stored.
#pragma once

#include <string_view>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

inline constexpr std::string_view kMaxTasks =
    "Max limit for number of tasks is reached, hence can not add new task.";
inline constexpr std::string_view kBlockPastRange =
    "With this block, size last tag in the block is exceeding max range.\nHence this block size "
    "can not be used.";

/// Which kind of list a task goes into, for its count limit.
enum class TaskListLimit {
  Application,    ///< Power-on, global and the interrupt lists.
  Key,            ///< Press, pressed and release lists of a key.
  BeforeShowing,  ///< A screen's list before it shows: 255 tasks at most.
  Screen,         ///< While showing and after hiding.
  TouchObject,    ///< Refused only when it holds more than the limit.
};

/// The tasks a list may hold before a new one is refused; its 16-bit length field bounds the
/// bytes of the list too.
inline constexpr std::size_t kMaxTasksPerList = 5000;
inline constexpr std::size_t kMaxBeforeShowingTasks = 255;
inline constexpr std::size_t kMaxTaskListBytes = 65535;

/// The bytes that a list's entries take in the image, length heads included.
std::size_t TaskListBytes(const model::Application& app, const model::TaskList& list);

/// Refuses a new task for a list that holds its count of tasks, or whose entries would then pass
/// what its 16-bit length field can hold.
Status CheckTaskLimit(const model::Application& app, const model::TaskList& list,
                      TaskListLimit limit, const model::Task& task);

/// Refuses, with `kBlockPastRange`, a task that writes `registers` registers from `written` into
/// R1500 to R1599 of an I/O unit, the EEPROM copy of its analog calibration.
Status CheckCalibrationCopyUntouched(const model::Application& app, model::TagId written,
                                     int registers);

/// The block copies between the panel and a PLC: `size` registers from each tag must lie in
/// its register type's range, the destination's as well as the source's.
Status CheckBlockCopyRange(const model::Application& app, model::TagId destination,
                           model::TagId source, int size);

}  // namespace orvek::editing
