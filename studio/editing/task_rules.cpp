/*
 * Decides whether a task may be stored: whether its list has room by count and by bytes, and
 * whether the registers it writes or copies stay in bounds. Nothing is changed here; a default
 * Status accepts and a refusal carries its message. The block-copy check ends in the calibration
 * check, which also stands alone for other writes.
 */
#include "studio/editing/task_rules.h"

#include "platform/os/text.h"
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
    // With exactly 5000 tasks this list still takes another, where the default case already
    // refuses.
    case TaskListLimit::TouchObject:
      if (list.size() > kMaxTasksPerList) return refused;
      break;
    default:
      if (list.size() >= kMaxTasksPerList) return refused;
      break;
  }
  const std::size_t added =
      model::TaskRecordOverhead(app.productId) + model::TaskRecordSize(task, app);
  // The new task counts with its own overhead, and a total of exactly 65535 still passes.
  if (TaskListBytes(app, list) + added > kMaxTaskListBytes) return refused;
  return {};
}

namespace {

/// R1500 to R1599 of an I/O unit are the EEPROM copy of its analog calibration: a block copied
/// there would overwrite it.
bool ReachesCalibrationCopy(const model::Application& app, const model::Tag& tag, int size) {
  if (!model::IsTukFamilyModel(app.productId) || model::IsLargeScreenModel(app.productId)) {
    return false;
  }
  const model::NetworkNode* node = app.GetTagNode(tag);
  if (node == nullptr || node->IsPlc() || tag.address.empty()) return false;
  const char prefix = tag.registerPrefix.empty() ? tag.address.front() : tag.registerPrefix.front();
  if (prefix != 'R') return false;
  const long first = os::LeadingInteger(std::string_view(tag.address).substr(1));
  // An overlap test: 10 registers from R1490 end at R1499 and pass, 11 reach R1500 and do not.
  return first < 1600 && first + size > 1500;
}

}  // namespace

Status CheckCalibrationCopyUntouched(const model::Application& app, model::TagId written,
                                     int registers) {
  const model::Tag* tag = app.FindTag(written);
  if (tag != nullptr && ReachesCalibrationCopy(app, *tag, registers)) {
    return Failure(std::string(kBlockPastRange));
  }
  return {};
}

Status CheckBlockCopyRange(const model::Application& app, model::TagId destination,
                           model::TagId source, int size) {
  const Refusal refused = Failure(std::string(kBlockPastRange));
  // Must precede the cast to unsigned below, which would turn a negative size into a huge one.
  if (size <= 0) return refused;
  for (model::TagId id : {source, destination}) {
    const model::Tag* tag = app.FindTag(id);
    if (tag != nullptr && !model::IsTagAddressInRange(app, *tag, static_cast<unsigned>(size))) {
      return refused;
    }
  }
  // Only the destination is written, so a source inside the calibration copy is allowed.
  return CheckCalibrationCopyUntouched(app, destination, size);
}

}  // namespace orvek::editing
