/*
 * Drives the task list, tag operation and touch tasks dialogs through their widgets and checks
 * what they leave in the model or return. Each test builds a small application in memory and hands
 * it to the dialog together with scripted prompts. The task list dialog is opened without
 * blocking, so its test clicks step by step. The other dialogs run modally inside one call, so a
 * WhenModal holding the clicks has to exist before that call.
 */
#include "studio/tags/task_list_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QListWidget>

#include "studio/editing/tag_operations.h"
#include "studio/tags/tag_operation_dialog.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::tags {
namespace {

using model::ApplicationList;
using model::Task;
using model::TaskCode;
using test::Child;
using test::Choose;
using test::Click;

// The dialog gets pointers to the lists inside app, so each click can be checked in the model at
// once, with no OK step in between.
TEST(TaskListDialog, AddsMovesAndDeletesTasksOfTheListsThatTakeThem) {
  model::Application app = model::sample::Bare(523);
  test::ScriptedPrompts prompts;
  int asked = 0;
  TaskListDialog dialog(
      nullptr, app, prompts, "application_tasks", "Application Tasks",
      {{"Power-on Tasks",
        &app.List(ApplicationList::PowerOn),
        {editing::TaskOwner::Application, 0},
        editing::TaskListLimit::Application},
       {"Global Tasks",
        &app.List(ApplicationList::Global),
        {editing::TaskOwner::Application, 1},
        editing::TaskListLimit::Application}},
      false,
      [&](QWidget*, int choice, const Task& task, editing::TaskListKind) -> std::optional<Task> {
        // Counts how often the dialog turns to its callback. The final count of 1 shows that Goto
        // Next Screen, and choices the list refuses, are settled without it.
        ++asked;
        if (choice != editing::choice::kGotoScreen) return std::nullopt;
        // Adds 5 to the value of the task handed in, so the GoToScreen(5) expected below also
        // proves that a new task arrives with value 0.
        Task screen = Task::GoToScreen(static_cast<std::uint16_t>(task.value + 5));
        return screen;
      });
  test::Open(dialog);
  Choose(dialog, "taskMenu", "Goto Next Screen");
  Choose(dialog, "taskMenu", "Goto Screen");
  Choose(dialog, "taskMenu", "Print Data");
  EXPECT_EQ(prompts.Last(), "This task can not be used as 'power on' task.");
  // A reference, so the checks further down see the list as it is after each click.
  const model::TaskList& powerOn = app.List(ApplicationList::PowerOn);
  // Three entries were chosen but two tasks remain: Print Data was refused with the message above.
  ASSERT_EQ(powerOn.size(), 2u);
  EXPECT_EQ(powerOn[1], Task::GoToScreen(5));
  EXPECT_EQ(Child<QListWidget>(dialog, "tasks0").count(), 2);
  test::SavePicture(dialog, "application_tasks");

  // The list box's selection moves up with the task.
  Click(dialog, "up0");
  EXPECT_EQ(powerOn[0], Task::GoToScreen(5));
  EXPECT_EQ(Child<QListWidget>(dialog, "tasks0").currentRow(), 0);

  // Makes the second list the target of the menu. The same entry that the power-on list took is
  // refused here, so the rule depends on the list and not on the task alone.
  Click(dialog, "list1");
  Choose(dialog, "taskMenu", "Goto Next Screen");
  EXPECT_EQ(prompts.Last(), "This task can not be used as 'global' task.");
  EXPECT_TRUE(app.List(ApplicationList::Global).empty());

  // Deleting asks for confirmation, so the answer has to be queued before the click.
  prompts.WillAnswer(os::Answer::Yes);
  Click(dialog, "delete0");
  EXPECT_EQ(powerOn.size(), 1u);
  // The move left GoToScreen(5) selected in row 0, so that one is deleted and the Goto Next Screen
  // task remains.
  EXPECT_EQ(powerOn[0], Task::Of(TaskCode::GoToScreen, 1));
  EXPECT_EQ(asked, 1);
  prompts.TakeShown();
}

TEST(TagOperationDialog, RefusesANumberTooLargeForTheTagChosenLast) {
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  model::PlcBlock& block = model::sample::AddBlock(plc, "400001", 16, "4");
  model::sample::AddTag(app, plc, block, "400001", "Word");
  // Keeps the id, since the finished task names its tag by id.
  const model::TagId dword =
      model::sample::AddTag(app, plc, block, "400002", "Dword", model::DataKind::Register, 4).id;
  test::ScriptedPrompts prompts;
  std::optional<Task> task;
  {
    // Runs while RunTagOperationDialog below is blocking. The first OK has to leave the dialog
    // open, or the second half would have nothing to click.
    test::WhenModal fill([&](QDialog& dialog) {
      test::SavePicture(dialog, "tag_ops");
      Choose(dialog, "tagA", "400001 ( Word )");
      // 70000 is above 65535, the largest number 16 bits can hold. The Word tag refuses it and the
      // Dword tag takes it, so the range has to come from the tag selected when OK is clicked.
      test::Type(dialog, "number", "70000");
      Click(dialog, "ok");
      EXPECT_TRUE(dialog.isVisible()) << "a number past the tag's range keeps the dialog open";
      Choose(dialog, "tagA", "400002 ( Dword )");
      test::Type(dialog, "number", "70000");
      Click(dialog, "ok");
    });
    task = RunTagOperationDialog(nullptr, app, prompts, editing::TagOperation::Write, Task{});
  }
  ASSERT_TRUE(task);
  EXPECT_EQ(task->code, TaskCode::Write);
  EXPECT_EQ(task->tagA, dword);
  EXPECT_EQ(task->constant, 70000);
  prompts.TakeShown();
}

// Builds a valid task for each operation, opens the dialog on it and clicks OK at once. A field
// that the dialog loads or reads back differently makes the two tasks unequal.
TEST(TagOperationDialog, EachOperationOpensForEditingAsItWasEntered) {
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  model::PlcBlock& words = model::sample::AddBlock(plc, "400001", 16, "4");
  model::PlcBlock& coils = model::sample::AddBlock(plc, "000001", 16, "0");
  std::vector<model::TagId> tags;
  tags.push_back(model::sample::AddTag(app, plc, words, "400001", "Word").id);
  tags.push_back(model::sample::AddTag(app, plc, words, "400002", "Other").id);
  tags.push_back(
      model::sample::AddTag(app, plc, coils, "000001", "Coil", model::DataKind::Coil, 0).id);
  tags.push_back(
      model::sample::AddTag(app, plc, coils, "000002", "Lamp", model::DataKind::Coil, 0).id);
  test::ScriptedPrompts prompts;
  int operations = 0;
  for (int number = 1; number <= 14; ++number) {
    const auto op = static_cast<editing::TagOperation>(number);
    // Leaves out two of the 14 numbers, which gives the 12 operations counted at the end.
    if (op == editing::TagOperation::HoldOn || op == editing::TagOperation::HoldOff) continue;
    // The first pair of tags that the operation takes, and a number in signed form.
    const bool bits = op == editing::TagOperation::BitOn || op == editing::TagOperation::BitOff ||
                      op == editing::TagOperation::Toggle;
    std::vector<model::TagId> order = tags;
    // Turns Word, Other, Coil, Lamp into Coil, Lamp, Word, Other, so that bit operations try the
    // coils first.
    if (bits) std::rotate(order.begin(), order.begin() + 2, order.end());
    std::optional<Task> entered;
    for (const model::TagId a : order) {
      for (const model::TagId b : order) {
        // Once a pair has been accepted the remaining rounds do nothing, so entered keeps the
        // first one. A tag is not paired with itself.
        if (entered || a == b) continue;
        Result<Task> built = editing::BuildTagOperationTask(app, op, a, b, "-1234", 1);
        if (built) entered = *built;
      }
    }
    ASSERT_TRUE(entered) << "operation " << number;
    ++operations;
    std::optional<Task> again;
    {
      test::WhenModal accept([](QDialog& dialog) { Click(dialog, "ok"); });
      again = RunTagOperationDialog(nullptr, app, prompts, op, *entered);
    }
    ASSERT_TRUE(again) << "operation " << number << ": " << prompts.Last();
    EXPECT_EQ(*again, *entered) << "operation " << number;
  }
  EXPECT_EQ(operations, 12);
  prompts.TakeShown();
}

}  // namespace
}  // namespace orvek::tags

namespace orvek::tags {
namespace {

// Opens the dialog for state 2 of 3, so that a task written to the wrong state shows up in the
// checks.
TEST(TouchTasks, ATouchObjectGetsTheTasksOfItsState) {
  model::Application app = model::sample::Bare(523);
  model::Screen& screen = model::sample::AddScreen(app, 1);
  model::sample::TestObject& button =
      model::sample::Place(screen, model::ObjectTypeCode::WordButton);
  // Makes indexes 0 to 2 valid; state 2, which the dialog is opened for, is the last.
  button.states.resize(3);
  test::ScriptedPrompts prompts;
  test::WhenModal dialog([&](QDialog& shown) {
    EXPECT_EQ(shown.objectName(), "touchscreen");
    Choose(shown, "taskMenu", "Goto Next Screen");
    Click(shown, "close");
  });
  RunTouchTasksDialog(nullptr, app, prompts, button, 2);
  // Without this, a dialog that never opened would skip the expectations inside the lambda
  // unnoticed.
  EXPECT_TRUE(dialog.Came());
  EXPECT_TRUE(button.states[0][0].empty());
  ASSERT_EQ(button.states[2][0].size(), 1u) << "the state the plug-in shows";
  EXPECT_EQ(button.states[2][0][0], Task::Of(TaskCode::GoToScreen, 1));
}

}  // namespace
}  // namespace orvek::tags
