/*
 * Builds the common kinds of task by setting code, sub-code and value over the defaults, and
 * compares two tasks for the screen reference checks.
 */
#include "studio/model/task.h"

namespace orvek::model {

Task Task::Of(TaskCode code, std::uint8_t subCode) {
  Task task;
  task.code = code;
  task.subCode = subCode;
  return task;
}

Task Task::GoToScreen(std::uint16_t screen) {
  Task task = Of(TaskCode::GoToScreen, static_cast<std::uint8_t>(formats::ScreenStep::Numbered));
  task.value = screen;
  return task;
}

Task Task::GoToPopup(std::uint16_t screen) {
  Task task = Of(TaskCode::GoToPopup);
  task.value = screen;
  return task;
}

Task Task::Key(KeyFunction function) {
  return Of(TaskCode::KeyFunction, static_cast<std::uint8_t>(function));
}

// The constant, the text and the further values are left out, so writes of 5 and 7 to one tag in
// the same format match here but differ under ==.
bool Task::SameStep(const Task& other) const {
  return code == other.code && subCode == other.subCode && option == other.option &&
         value == other.value && valueFormat == other.valueFormat && tagA == other.tagA &&
         tagB == other.tagB;
}

}  // namespace orvek::model
