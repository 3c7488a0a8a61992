#include "studio/editing/task_rules.h"

#include "studio/model/tag_lookup.h"
#include "studio/model/task_table.h"

namespace orvek::editing {

std::size_t TaskListBytes(const model::Application& app, const model::TaskList& list) {
  std::size_t bytes = 0;
  for (const model::Task& task : list) {
    bytes += model::TaskRecordOverhead(app.productId) + model::TaskRecordSize(task, app);
  }
  return bytes;
}

Status CheckTaskLimit(const model::Application& app, const model::TaskList& list,
                      TaskListLimit limit, const model::Task& task) {
  const Refusal refused{std::string(kMaxTasks), "Information"};
  switch (limit) {
    case TaskListLimit::BeforeShowing:
      if (list.size() >= kMaxBeforeShowingTasks) return refused;
      break;
    case TaskListLimit::TouchObject:
      if (list.size() > kMaxTasksPerList) return refused;
      break;
    default:
      if (list.size() >= kMaxTasksPerList) return refused;
      break;
  }
  const std::size_t added =
      model::TaskRecordOverhead(app.productId) + model::TaskRecordSize(task, app);
  if (TaskListBytes(app, list) + added > kMaxTaskListBytes) return refused;
  return {};
}

Status CheckBlockCopyRange(const model::Application& app, model::TagId destination,
                           model::TagId source, int size) {
  const Refusal refused = Failure(std::string(kBlockPastRange));
  if (size <= 0) return refused;
  for (model::TagId id : {source, destination}) {
    const model::Tag* tag = app.FindTag(id);
    if (tag != nullptr && !model::IsTagAddressInRange(app, *tag, static_cast<unsigned>(size))) {
      return refused;
    }
  }
  return {};
}

}  // namespace orvek::editing
