/*
 * Checks which tasks a task list may take and how menu positions turn into choice numbers. The
 * menu test compares two models whose menus differ in length, and the other tests pass a choice or
 * a finished task together with the kind of list it is meant for and compare the text of the
 * refusal. A refusal can also carry an empty text, so the text alone does not always tell
 * acceptance from refusal.
 */
#include "studio/editing/task_menu.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

TEST(TaskMenu, PositionsBecomeChoiceNumbers) {
  const std::vector<std::string> entries = TaskMenuEntries(523, true);
  ASSERT_EQ(entries.size(), 25u);
  EXPECT_EQ(entries[19], "Copy Orvek block to Orvek/PLC block ");
  EXPECT_EQ(entries[24], "KEYs' specific Tasks");
  EXPECT_EQ(TaskMenuEntries(909, false).size(), 23u);
  EXPECT_EQ(TaskMenuEntries(909, false)[22], "Goto Popup Screen");
  // Choice numbers have gaps where the menu has none. On this model position 10 is already choice
  // 12, position 17 is choice 21 and position 19 is choice 24, so the last entry, position 24, is
  // choice 29.
  const std::pair<int, int> positions[] = {{0, 0},   {9, 9},   {10, 12}, {16, 18},
                                           {17, 21}, {18, 22}, {19, 24}, {24, 29}};
  for (const auto& [position, choice] : positions) {
    EXPECT_EQ(ChoiceOfMenuPosition(position, 523), choice) << position;
  }
  // This model has one entry fewer before the end, so choice 29 is reached at position 23 here and
  // at position 24 on the 523.
  EXPECT_EQ(ChoiceOfMenuPosition(22, 909), 28);
  EXPECT_EQ(ChoiceOfMenuPosition(23, 909), 29);
}

TEST(TaskMenu, ListsTakeOnlyTheTasksThatSuitThem) {
  const model::Application app = model::sample::Bare(523);
  const TaskListKind powerOn{TaskOwner::Application, 0};
  const TaskListKind global{TaskOwner::Application, 1};
  const TaskListKind interrupt{TaskOwner::Application, 2};
  const TaskListKind whileShowing{TaskOwner::Screen, 1};
  const TaskListKind keyPress{TaskOwner::GlobalKey, 0};
  struct Case {
    int choice;
    TaskListKind kind;
    std::string_view refusal;  ///< Empty for accepted.
  };
  const Case cases[] = {
      {choice::kGotoScreen, global, "This task can not be used as 'global' task."},
      {choice::kGotoScreen, interrupt, ""},
      {choice::kGotoNext, whileShowing,
       "This task can not be used as 'screen while showing' task."},
      {choice::kPrintData, powerOn, "This task can not be used as 'power on' task."},
      {choice::kPrintData, interrupt, ""},
      {choice::kSetRtc, powerOn,
       "Set RTC task can be used as 'key task' or 'touch key task' only."},
      {choice::kSetRtc, keyPress, ""},
      {choice::kDelay, powerOn, "Delay task can be used as screen 'while showing' task only."},
      {choice::kDelay, whileShowing, ""},
      {choice::kCopyRtcToPlc, powerOn, "Copy RTC to PLC task can be used  as global task only."},
      {choice::kExecuteLogicBlock, keyPress,
       "Execute logic block task can be used as screen task, power on task or global task only."},
      {choice::kGotoPopup, keyPress, "This task can be used as touch key task only."},
      {choice::kHoldBitOn, keyPress, "Not implemented yet."},
  };
  for (const Case& c : cases) {
    const Status status = CheckTaskChoice(app, c.choice, c.kind, {});
    EXPECT_EQ(status ? "" : status.Why().text, c.refusal) << c.choice;
  }
  // Interrupt lists take no delay, wait or logic block, and say nothing.
  for (int quiet : {choice::kDelay, choice::kWait, choice::kExecuteLogicBlock}) {
    const Status status = CheckTaskChoice(app, quiet, interrupt, {});
    // The refusal itself must be asserted here, because an accepted choice would show the same
    // empty text in the table above.
    ASSERT_FALSE(status);
    EXPECT_EQ(status.Why().text, "");
  }
  const model::TaskList withDelay = {model::Task::Of(model::TaskCode::Delay)};
  EXPECT_EQ(CheckTaskChoice(app, choice::kDelay, whileShowing, withDelay).Why().text,
            "More than one delay task is not supported.");
  // The same list and the same choice pass once the last argument is true, which lifts the limit
  // of one delay.
  EXPECT_TRUE(CheckTaskChoice(app, choice::kDelay, whileShowing, withDelay, true));
}

TEST(TaskMenu, PressedListsTakeOnlyTasksThatMayRunWhileHeld) {
  const model::Application app = model::sample::Bare(523);
  ASSERT_TRUE(app.IsEv3());
  const TaskListKind pressed{TaskOwner::ScreenKey, 1};
  EXPECT_TRUE(CheckPressedTask(app, pressed, model::Task::Of(model::TaskCode::Write)));
  EXPECT_EQ(CheckPressedTask(app, pressed, model::Task::GoToScreen(2)).Why().text,
            "Selected task can not be used as Pressed task.");
  // List 0 of the same owner takes the task that list 1 refuses, so the list number decides and
  // not the owner.
  EXPECT_TRUE(CheckPressedTask(app, {TaskOwner::ScreenKey, 0}, model::Task::GoToScreen(2)));
}

}  // namespace
}  // namespace orvek::editing
