// The task choice list that every task-list dialog offers, and which choice may go into which
// list on which panel model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The owner of a task list and the list's index under it.
enum class TaskOwner : std::uint8_t {
  Application = 0,  ///< Power-on, global, interrupt 1 and 2, timer interrupt.
  GlobalKey = 1,    ///< Press, pressed, release.
  Screen = 2,       ///< Before showing, while showing, after hiding.
  ScreenKey = 3,    ///< Press, pressed, release.
  TouchObject = 4,  ///< Press, pressed, release.
};

struct TaskListKind {
  TaskOwner owner = TaskOwner::Application;
  std::uint8_t list = 0;

  bool IsKeyOrTouch() const {
    return owner == TaskOwner::GlobalKey || owner == TaskOwner::ScreenKey ||
           owner == TaskOwner::TouchObject;
  }
  bool IsInterrupt() const { return owner == TaskOwner::Application && list >= 2; }
};

/// The choice numbers that the rules and the task dialogs speak of.
namespace choice {
inline constexpr int kGotoScreen = 0;
inline constexpr int kGotoNext = 1;
inline constexpr int kGotoPrevious = 2;
inline constexpr int kHoldBitOn = 10;
inline constexpr int kHoldBitOff = 11;
inline constexpr int kPrintData = 15;
inline constexpr int kSetRtc = 16;
inline constexpr int kCopyTagToStr = 17;
inline constexpr int kCopyTagToLed = 18;
inline constexpr int kDelay = 21;
inline constexpr int kWait = 22;
inline constexpr int kCopyPanelToPlc = 24;
inline constexpr int kCopyPlcToPanel = 25;
inline constexpr int kCopyRtcToPlc = 26;
inline constexpr int kExecuteLogicBlock = 27;
inline constexpr int kGotoPopup = 28;
inline constexpr int kKeyTasks = 29;
}  // namespace choice

/// The entries of "&Select a Task to add", in order; the key tasks only for keys and touch objects.
std::vector<std::string> TaskMenuEntries(model::ProductId id, bool keyTasks);

/// The choice number of a position in the menu.
int ChoiceOfMenuPosition(int position, model::ProductId id);

/// Whether a choice may go into the list: the first rule that refuses gives its message, or a
/// refusal without text where the list quietly takes no such task. `editing` is set when a task
/// already in the list is opened again, which skips the rules about other tasks of the list.
Status CheckTaskChoice(const model::Application& app, int choice, TaskListKind kind,
                       const model::TaskList& target, bool editing = false);

/// On EV3 and later models a key's or touch object's pressed list takes only tasks that may run
/// while the key is held.
Status CheckPressedTask(const model::Application& app, TaskListKind kind, const model::Task& task);

}  // namespace orvek::editing
