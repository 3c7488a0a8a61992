/*
 * Builds the task menu for a panel model, turns a menu position into a fixed choice number, and
 * decides whether that choice may go into a given list. Positions depend on the model and have
 * gaps against the choice numbers, so a position must be converted before the rules see it. The
 * rules look at the model, the list's owner and index, and sometimes at tasks already present;
 * they change nothing.
 */
#include "studio/editing/task_menu.h"

#include "studio/model/task_table.h"

namespace orvek::editing {

namespace {

// This model's menu has no logic block entry, which moves the later entries up one position; the
// menu and the position conversion must both allow for it.
constexpr model::ProductId kWithoutLogicBlocks = 909;

Refusal Note(std::string text) { return Refusal{std::move(text), "Information"}; }

bool IsGlobalList(TaskListKind kind) {
  return kind.owner == TaskOwner::Application && kind.list == 1;
}
bool IsWhileShowing(TaskListKind kind) { return kind.owner == TaskOwner::Screen && kind.list == 1; }

bool HasDelayTask(const model::TaskList& list) {
  for (const model::Task& task : list) {
    if (task.code == model::TaskCode::Delay) return true;
  }
  return false;
}

}  // namespace

// The order is tied to the arithmetic in ChoiceOfMenuPosition: an entry added, dropped or moved
// here shifts the choice numbers of those after it.
std::vector<std::string> TaskMenuEntries(model::ProductId id, bool keyTasks) {
  std::vector<std::string> entries = {
      "Goto Screen",
      "Goto Next Screen",
      "Goto Previous Screen",
      "Write value to Tag",
      "Add a constant value to Tag",
      "Subtract a constant value from Tag",
      "Add Tag B to Tag A",
      "Subtract Tag B from Tag A",
      "Turn Bit On",
      "Turn Bit Off",
      "Toggle Bit",
      "Copy TagB to TagA",
      "Swap TagA and TagB",
      "Print Data",
      "Set RTC",
      "Copy Tag to STR",
      "Copy Tag to LED",
      "Delay",
      "Wait",
      model::IsEV3OrLaterModel(id) ? "Copy Orvek block to Orvek/PLC block "
                                   : "Copy Orvek block to PLC block",
      "Copy Orvek/PLC block to Orvek block ",
      "Copy RTC to PLC block ",
  };
  if (id != kWithoutLogicBlocks) entries.emplace_back("Execute PLC Logic Block");
  entries.emplace_back("Goto Popup Screen");
  if (keyTasks) entries.emplace_back("KEYs' specific Tasks");
  return entries;
}

int ChoiceOfMenuPosition(int position, model::ProductId id) {
  int choice = position;
  // Choice numbers 10, 11, 19, 20 and 23 have no menu entry, so the offset grows from 2 to 4 to 5
  // as positions pass them. Print Data at position 13 becomes 15, Delay at 17 becomes 21, and the
  // clock copy at 21 becomes 26.
  if (position >= 10 && position <= 16) {
    choice = position + 2;
  } else if (position == 17 || position == 18) {
    choice = position + 4;
  } else if (position >= 19) {
    choice = position + 5;
  }
  // Without the logic block entry, Goto Popup Screen sits at position 22, which gives 27 above;
  // the extra step makes it 28.
  if (id == kWithoutLogicBlocks && choice > 26) ++choice;
  return choice;
}

Status CheckTaskChoice(const model::Application& app, int choice, TaskListKind kind,
                       const model::TaskList& target, bool editing) {
  const model::ProductId id = app.productId;
  const bool application = kind.owner == TaskOwner::Application;
  const bool screen = kind.owner == TaskOwner::Screen;
  // The case labels reach the choice namespace although a parameter has the same name, because
  // lookup before :: ignores variables. A number without a case, such as 3, is accepted for any
  // list.
  switch (choice) {
    case choice::kGotoScreen:
    case choice::kGotoNext:
    case choice::kGotoPrevious:
      if (!model::ModelHasScreens(id))
        return Note("This task is not supported for selected model.");
      if (IsGlobalList(kind)) return Note("This task can not be used as 'global' task.");
      if (IsWhileShowing(kind)) {
        return Note("This task can not be used as 'screen while showing' task.");
      }
      // Goto Previous is exempt from the Copy Tag to STR conflict. Reopening an existing Goto
      // Screen task passes too, but Goto Next is refused even when editing.
      if (choice != choice::kGotoPrevious && model::HasGlobalCopyTagToSTRTask(app) &&
          !(editing && choice == choice::kGotoScreen)) {
        return Note(choice == choice::kGotoScreen
                        ? "Goto Screen task can not be used, because 'Copy Tag to Str' is used as "
                          "'Global Task'."
                        : "Goto Next screen task can not be used, because 'Copy Tag to Str' is "
                          "used as 'Global Task'.");
      }
      return {};
    case choice::kHoldBitOn:
    case choice::kHoldBitOff:
      // The panel has no hold-bit task: an older list that holds one is refused in these words.
      return Note("Not implemented yet.");
    case choice::kPrintData:
      // Interrupt lists, index 2 and up, match neither this test nor the next and so may print, as
      // may key and touch lists.
      if (application && kind.list == 0) {
        return Note("This task can not be used as 'power on' task.");
      }
      if (IsGlobalList(kind)) return Note("This task can not be used as 'global' task.");
      if (screen) {
        constexpr const char* kScreenLists[] = {
            "This task can not be used as 'Before Showing' task.",
            "This task can not be used as 'screen while showing' task.",
            "This task can not be used as 'After Hiding' task."};
        return Note(kScreenLists[kind.list % 3]);
      }
      return {};
    case choice::kSetRtc:
      if (!kind.IsKeyOrTouch()) {
        return Note("Set RTC task can be used as 'key task' or 'touch key task' only.");
      }
      return {};
    case choice::kCopyTagToStr:
      if (!model::ModelHasScreens(id))
        return Note("This task is not supported for selected model.");
      if (IsWhileShowing(kind)) {
        return Note("This task can not be used as 'screen while showing' task.");
      }
      return {};
    case choice::kCopyTagToLed:
      if (model::IsTouchScreenModel(id) || id == 508) {
        return Note("This task is not supported for selected Orvek product");
      }
      return {};
    case choice::kDelay:
    case choice::kWait:
      // Tested first so that interrupt lists refuse without text; the next test would refuse them
      // too, but with a message.
      if (kind.IsInterrupt()) return Cancelled();
      if (!IsWhileShowing(kind)) {
        return Note(choice == choice::kDelay
                        ? "Delay task can be used as screen 'while showing' task only."
                        : "Wait till.. task can be used as screen 'while showing' task only.");
      }
      // The scan also sees the task being edited, so without the editing test a reopened delay
      // would count as its own duplicate.
      if (choice == choice::kDelay && !editing && HasDelayTask(target)) {
        return Note("More than one delay task is not supported.");
      }
      return {};
    case choice::kCopyRtcToPlc:
      if (!IsGlobalList(kind))
        return Note("Copy RTC to PLC task can be used  as global task only.");
      return {};
    case choice::kExecuteLogicBlock:
      if (!model::IsEV3OrLaterModel(id)) {
        return Note("This task is suppored for Orvek Ev3 products only.");
      }
      if (kind.IsInterrupt()) return Cancelled();
      if (kind.IsKeyOrTouch()) {
        return Note(
            "Execute logic block task can be used as screen task, power on task or global task "
            "only.");
      }
      return {};
    case choice::kGotoPopup:
      if (!model::IsTouchScreenModel(id)) {
        return Note("This task is not applicable for selected Orvek Model.");
      }
      if (kind.owner != TaskOwner::TouchObject) {
        return Note("This task can be used as touch key task only.");
      }
      return {};
    default:
      return {};
  }
}

Status CheckPressedTask(const model::Application& app, TaskListKind kind, const model::Task& task) {
  // Index 1 is the pressed list only under keys and touch objects; elsewhere it is the global or
  // while-showing list, so the owner is tested too.
  if (!app.IsEv3() || !kind.IsKeyOrTouch() || kind.list != 1) return {};
  if (model::IsTaskAllowedAsPressedTask(task)) return {};
  return Note("Selected task can not be used as Pressed task.");
}

}  // namespace orvek::editing
