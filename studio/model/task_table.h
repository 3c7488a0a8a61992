// One table of every task: its record size on each generation, its line in the task lists, and
// the rules of the task dialogs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/model/task.h"

namespace orvek::model {

/// The bytes of a task's entry after its length head: code, sub-code and parameters.
std::size_t TaskRecordSize(const Task& task, const Application& app);
/// The bytes of a task's length head: 2 on EV3 and later models, 1 on the older ones.
std::size_t TaskRecordOverhead(ProductId id);

/// The task's line in a task list, such as "Write FFH to Tag D0010". Empty for a task that the
/// table does not know.
std::string DescribeTask(const Application& app, const Task& task);

/// The tag's text in a task's line: its address, "_" and the bit of a bit of a register, and
/// " ( COMn )" for a tag of a PLC port.
std::string TaskTagText(const Application& app, TagId tag);

/// A constant as the task lists show it: in its format with its letter, such as "FFH" or "12D".
std::string FormatTaskValue(double value, std::uint8_t format);

/// Tasks that may run while a key is held: writes, arithmetic, copies and the stepping keys.
bool IsTaskAllowedAsPressedTask(const Task& task);

/// Refuses a task that would read a write-only tag.
Status CheckWriteOnlyTagInTask(const Application& app, const Task& task);

/// The task's position in the task dialog's list of kinds; -1 for none.
int GetTaskTypeListIndex(const Task& task);

/// A task that runs a ladder block by name.
bool IsLadderBlockTask(const Task& task);

/// What the task-list dialogs ask before they delete a task.
inline constexpr std::string_view kDeleteTaskQuestion = "Are you sure you want delete this task?";

/// Appends a task to one of the project's lists.
void AppendTask(TaskList& list, Task task);
/// Removes the task at a position of a list and gives it back; none past the end.
std::optional<Task> RemoveTask(TaskList& list, std::size_t index);

}  // namespace orvek::model
