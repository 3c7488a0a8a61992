/*
 * Edits a task list in place through references, so the application and the list must outlive the
 * editor. The two operations that can lengthen the stored list check their limit before touching
 * it, so a refusal leaves the list as it was.
 */
#include "studio/editing/task_list_editor.h"

#include <utility>

#include "studio/model/task_table.h"

namespace orvek::editing {

Result<std::size_t> TaskListEditor::Add(model::Task task) {
  ORVEK_TRY(CheckTaskLimit(app_, list_, limit_, task));
  model::AppendTask(list_, std::move(task));
  return list_.size() - 1;
}

Status TaskListEditor::Replace(std::size_t index, model::Task task) {
  if (index >= list_.size()) return Cancelled();
  // The old record is taken out of the total before the new one goes in: a 100-byte list whose
  // 10-byte task becomes 14 bytes is tested as 104.
  const std::size_t overhead = model::TaskRecordOverhead(app_.productId);
  const std::size_t others =
      TaskListBytes(app_, list_) - overhead - model::TaskRecordSize(list_[index], app_);
  if (others + overhead + model::TaskRecordSize(task, app_) > kMaxTaskListBytes) {
    return Refusal{std::string(kMaxTasks), "Information"};
  }
  list_[index] = std::move(task);
  return {};
}

std::optional<std::size_t> TaskListEditor::Move(std::size_t index, bool up) {
  if (index >= list_.size()) return std::nullopt;
  if (up ? index == 0 : index + 1 == list_.size()) return std::nullopt;
  const std::size_t other = up ? index - 1 : index + 1;
  std::swap(list_[index], list_[other]);
  return other;
}

std::optional<model::Task> TaskListEditor::Delete(std::size_t index) {
  return model::RemoveTask(list_, index);
}

std::vector<std::string> TaskListEditor::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(list_.size());
  for (const model::Task& task : list_) lines.push_back(model::DescribeTask(app_, task));
  return lines;
}

}  // namespace orvek::editing
