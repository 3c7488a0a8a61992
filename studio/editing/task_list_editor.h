// The one editor of a task list that every task-list dialog uses: add within the list's limits,
// change in place, move and delete, and the lines the list box shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/status.h"
#include "studio/editing/task_rules.h"
#include "studio/model/application.h"

namespace orvek::editing {

class TaskListEditor {
 public:
  TaskListEditor(model::Application& app, model::TaskList& list, TaskListLimit limit)
      : app_(app), list_(list), limit_(limit) {}

  /// Appends the task, unless the list has reached its limit. Gives its position.
  Result<std::size_t> Add(model::Task task);
  /// Puts edited parameters into the task at a position; the list's length field must still
  /// hold the list.
  Status Replace(std::size_t index, model::Task task);
  /// Changes places with the neighbour above or below; none when the task is at that end or
  /// there is no such task. Gives the task's new position.
  std::optional<std::size_t> Move(std::size_t index, bool up);
  /// Removes the task at a position; none past the end.
  std::optional<model::Task> Delete(std::size_t index);

  /// The lines of the list box, in list order.
  std::vector<std::string> Lines() const;
  const model::TaskList& List() const { return list_; }

 private:
  model::Application& app_;
  model::TaskList& list_;
  TaskListLimit limit_;
};

}  // namespace orvek::editing
