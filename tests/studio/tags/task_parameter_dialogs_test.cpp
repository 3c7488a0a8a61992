/*
 * Checks the dialogs that ask for a task's parameters, as reached from the menu of the task list
 * dialog. The first test fills each one, then opens the new task again by double click and
 * compares what is shown with what was typed. The second tries each menu entry on eight lists and
 * compares the dialog's behaviour with the editing rules called directly. Both share a fixture
 * that owns the application, a screen, a key's lists and the prompts, and the dialogs edit those
 * lists through pointers. A WhenModal is set up before each action that opens a parameter dialog,
 * because that action blocks until the dialog closes.
 */
#include "studio/tags/task_parameter_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "studio/editing/task_menu.h"
#include "studio/tags/task_list_dialog.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::tags {
namespace {

using editing::TaskListLimit;
using editing::TaskOwner;
using model::TaskCode;
using test::Child;
using test::Click;
using test::Type;
namespace sample = model::sample;

/// One task of the menu with parameters: how its dialog is filled, and what it shows again.
struct ParameterCase {
  const char* menuEntry;
  // Used three times by the test: in the names of the list button and list box, and as index into
  // its array of model lists. The order has to be the same in all of them.
  std::size_t list;  ///< 0 before showing, 1 while showing, 2 a key's press list, 3 global.
  TaskCode code;
  // Has to end by clicking OK, since the menu choice that opened the dialog returns only when it
  // closes.
  std::function<void(QDialog&)> fill;
  // Only looks at the fields; the test itself closes the dialog afterwards.
  std::function<void(QDialog&)> shownAgain;
};

// Supplies one tag on the application's own node and one on a PLC node, so that copies between the
// two have a tag to choose at either end.
class TaskParameters : public testing::Test {
 protected:
  TaskParameters() {
    // Relies on the bare application already having a node, its first.
    model::NetworkNode& own = *app.nodes.begin();
    model::NetworkNode& plc = sample::AddPlcNode(app, model::Port::Com1, 1, 9);
    const model::PlcBlock& data = sample::AddBlock(own, "D0000", 16, "D");
    const model::PlcBlock& registers = sample::AddBlock(plc, "400001", 16, "4");
    sample::AddTag(app, own, data, "D0000", "Recipe");
    sample::AddTag(app, plc, registers, "400001", "Source");
  }

  model::Application app = sample::Bare(523);
  // Has to stay below app, because members are initialised in the order they are declared and this
  // one adds its screen to app.
  model::Screen& screen = sample::AddScreen(app, 1);
  model::KeyTaskLists key;
  test::ScriptedPrompts prompts;
};

// Picks whatever tag the box offers first, so the cases need not know which tags a task allows. A
// failed ASSERT leaves only this helper; the calling lambda goes on.
void ChooseFirst(QDialog& dialog, const char* list) {
  auto& box = Child<QComboBox>(dialog, list);
  ASSERT_GT(box.count(), 0) << list;
  test::Choose(dialog, list, box.itemText(0));
}

TEST_F(TaskParameters, EachOpensForEditingAsItWasEntered) {
  const std::vector<ParameterCase> cases = {
      {"Delay", 1, TaskCode::Delay,
       [](QDialog& d) {
         Type(d, "amount", "90");
         Click(d, "ok");
       },
       [](QDialog& d) { EXPECT_EQ(Child<QLineEdit>(d, "amount").text(), "90"); }},
      {"Wait", 1, TaskCode::Wait,
       [](QDialog& d) {
         ChooseFirst(d, "tagA");
         test::Choose(d, "operation", ">=");
         Type(d, "number", "12");
         test::SavePicture(d, "orvek32_wait");
         Click(d, "ok");
       },
       [](QDialog& d) {
         EXPECT_EQ(Child<QComboBox>(d, "operation").currentText(), ">=");
         EXPECT_EQ(Child<QLineEdit>(d, "number").text(), "12");
       }},
      {"Set RTC", 2, TaskCode::StepClock,
       [](QDialog& d) {
         Click(d, "field10");
         Click(d, "ok");
       },
       [](QDialog& d) { EXPECT_TRUE(Child<QRadioButton>(d, "field10").isChecked()); }},
      {"Copy Orvek/PLC block to Orvek block ", 0, TaskCode::CopyPlcBlockToPanel,
       [](QDialog& d) {
         // Checked before anything is typed, while the field still holds its starting value.
         EXPECT_EQ(Child<QLineEdit>(d, "size").text(), "1") << "a new copy starts at 1";
         ChooseFirst(d, "tagA");
         ChooseFirst(d, "tagB");
         Type(d, "size", "10");
         Click(d, "ok");
       },
       [](QDialog& d) { EXPECT_EQ(Child<QLineEdit>(d, "size").text(), "10"); }},
      {"Copy Orvek block to Orvek/PLC block ", 0, TaskCode::CopyPanelBlock,
       [](QDialog& d) {
         ChooseFirst(d, "tagA");
         ChooseFirst(d, "tagB");
         Type(d, "size", "4");
         Click(d, "ok");
       },
       [](QDialog& d) { EXPECT_EQ(Child<QLineEdit>(d, "size").text(), "4"); }},
      {"Copy RTC to PLC block ", 3, TaskCode::CopyClockToPlc,
       [](QDialog& d) {
         ChooseFirst(d, "tagA");
         Type(d, "time", "30");
         Click(d, "ok");
       },
       [](QDialog& d) { EXPECT_EQ(Child<QLineEdit>(d, "time").text(), "30"); }},
      {"KEYs' specific Tasks", 2, TaskCode::KeyFunction,
       [](QDialog& d) {
         Click(d, "function4");
         test::SavePicture(d, "orvek32_key_functions");
         Click(d, "ok");
       },
       [](QDialog& d) { EXPECT_TRUE(Child<QRadioButton>(d, "function4").isChecked()); }},
  };
  // The variable has the name of the namespace test. That works because a name before :: is looked
  // up among namespaces and types only, so test::Choose and test.fill mean different things.
  for (const ParameterCase& test : cases) {
    SCOPED_TRACE(test.menuEntry);
    // The fixture's lists outlive each round. Emptying them before the dialog is built makes the
    // count of 1 below mean this case's task alone.
    screen.List(model::ScreenPhase::BeforeShowing).clear();
    screen.List(model::ScreenPhase::WhileShowing).clear();
    key.lists[0].clear();
    app.List(model::ApplicationList::Global).clear();
    TaskListDialog dialog(nullptr, app, prompts, "parameters", "Tasks",
                          {{"Before Showing",
                            &screen.List(model::ScreenPhase::BeforeShowing),
                            {TaskOwner::Screen, 0},
                            TaskListLimit::BeforeShowing},
                           {"While Showing",
                            &screen.List(model::ScreenPhase::WhileShowing),
                            {TaskOwner::Screen, 1},
                            TaskListLimit::Screen},
                           {"Press", &key.lists[0], {TaskOwner::GlobalKey, 0}, TaskListLimit::Key},
                           {"Global",
                            &app.List(model::ApplicationList::Global),
                            {TaskOwner::Application, 1},
                            TaskListLimit::Application}},
                          true, ParameterDialogs(app, prompts));
    test::Open(dialog);
    const QString n = QString::number(test.list);
    // Selects the list that the menu adds to. For Set RTC, with list 2, this clicks list2, and the
    // task is then looked for in tasks2 and in key.lists[0].
    Click(dialog, "list" + n);
    {
      // The inner block ends this helper before the one for the second opening is created.
      test::WhenModal filled(test.fill);
      test::Choose(dialog, "taskMenu", test.menuEntry);
    }
    auto& box = Child<QListWidget>(dialog, "tasks" + n);
    ASSERT_EQ(box.count(), 1) << prompts.Last();
    const model::TaskList* lists[] = {&screen.List(model::ScreenPhase::BeforeShowing),
                                      &screen.List(model::ScreenPhase::WhileShowing), &key.lists[0],
                                      &app.List(model::ApplicationList::Global)};
    const model::TaskList& list = *lists[test.list];
    EXPECT_EQ(list.front().code, test.code);
    // Rejects after looking, so that the second opening closes without entering anything.
    test::WhenModal again([&](QDialog& shown) {
      test.shownAgain(shown);
      shown.reject();
    });
    // visualItemRect gives viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list widget.
    const QPoint row = box.visualItemRect(box.item(0)).center();
    // Selects the row first; the double click then opens the task for editing and blocks until the
    // handler above has closed the dialog.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(again.Came()) << prompts.Last();
  }
}

// Works out from the editing rules what each choice should do, then makes the choice in the dialog
// and compares: refused with the rule's message, added directly, asked of the callback, or opened
// as a parameter dialog.
TEST_F(TaskParameters, EveryTaskOfTheMenuGoesToTheListsThatTakeIt) {
  // Holds what one list needs both for building the dialog and for calling the rules directly, so
  // the two sides can't drift apart.
  struct Slot {
    const char* title;
    model::TaskList* list;
    editing::TaskListKind kind;
    TaskListLimit limit;
  };
  // The position in this array is also the number in the list button's name: After Hiding, at
  // index 4, is reached through list4.
  const Slot targets[] = {
      {"Power-on",
       &app.List(model::ApplicationList::PowerOn),
       {TaskOwner::Application, 0},
       TaskListLimit::Application},
      {"Global",
       &app.List(model::ApplicationList::Global),
       {TaskOwner::Application, 1},
       TaskListLimit::Application},
      {"Before Showing",
       &screen.List(model::ScreenPhase::BeforeShowing),
       {TaskOwner::Screen, 0},
       TaskListLimit::BeforeShowing},
      {"While Showing",
       &screen.List(model::ScreenPhase::WhileShowing),
       {TaskOwner::Screen, 1},
       TaskListLimit::Screen},
      {"After Hiding",
       &screen.List(model::ScreenPhase::AfterHiding),
       {TaskOwner::Screen, 2},
       TaskListLimit::Screen},
      {"Press", &key.lists[0], {TaskOwner::GlobalKey, 0}, TaskListLimit::Key},
      {"Pressed", &key.lists[1], {TaskOwner::GlobalKey, 1}, TaskListLimit::Key},
      {"Release", &key.lists[2], {TaskOwner::GlobalKey, 2}, TaskListLimit::Key},
  };
  std::vector<TaskListSlot> lists;
  for (const Slot& slot : targets) lists.push_back({slot.title, slot.list, slot.kind, slot.limit});
  // The dialogs of going to a screen or a popup and of running a ladder block belong to other
  // parts of the program; here they are only asked.
  int askedOutside = 0;
  TaskListDialog dialog(nullptr, app, prompts, "parameters", "Tasks", lists, true,
                        ParameterDialogs(app, prompts,
                                         [&](QWidget*, int, const model::Task&,
                                             editing::TaskListKind) -> std::optional<model::Task> {
                                           // Counts the question and returns no task, as if the
                                           // user had cancelled.
                                           ++askedOutside;
                                           return std::nullopt;
                                         }));
  test::Open(dialog);
  const std::vector<std::string> entries = editing::TaskMenuEntries(app.productId, true);
  // Guards against a short or empty menu, with which the loops below would check next to nothing.
  ASSERT_GT(entries.size(), 20u);
  int added = 0;
  int opened = 0;
  int refused = 0;
  for (std::size_t at = 0; at < std::size(targets); ++at) {
    const Slot& slot = targets[at];
    Click(dialog, "list" + QString::number(at));
    for (std::size_t position = 0; position < entries.size(); ++position) {
      // Positions and entries both have to come from the same product id, or the text chosen and
      // the choice checked would be different tasks.
      const int choice = editing::ChoiceOfMenuPosition(static_cast<int>(position), app.productId);
      const std::string what = std::string(slot.title) + ": " + entries[position];
      slot.list->clear();
      // Has to be asked before the menu is used, while the list is still empty, so that the rule
      // judges the same state as the dialog does.
      const Status allowed = editing::CheckTaskChoice(app, choice, slot.kind, *slot.list);
      const bool outside = choice == editing::choice::kGotoScreen ||
                           choice == editing::choice::kGotoPopup ||
                           choice == editing::choice::kExecuteLogicBlock;
      // A parameter dialog is expected only for a permitted choice that needs parameters and isn't
      // left to the callback. A WhenModal is set up for just these, and Came then confirms that
      // the dialog opened.
      const bool withDialog = allowed && !ParameterlessTask(choice) && !outside;
      prompts.TakeShown();
      // The counter runs on over all lists, so the check compares it with its value just before
      // this choice.
      const int askedBefore = askedOutside;
      if (withDialog) {
        test::WhenModal cancel([](QDialog& shown) { shown.reject(); });
        test::Choose(dialog, "taskMenu", QString::fromStdString(entries[position]));
        EXPECT_TRUE(cancel.Came()) << what;
        ++opened;
      } else {
        test::Choose(dialog, "taskMenu", QString::fromStdString(entries[position]));
      }
      if (!allowed) {
        ++refused;
        EXPECT_TRUE(slot.list->empty()) << what;
        EXPECT_EQ(prompts.Last(), allowed.Why().text) << what;
      } else if (const std::optional<model::Task> task = ParameterlessTask(choice)) {
        // A pressed list takes only the tasks that may run while the key is held.
        const Status held = editing::CheckPressedTask(app, slot.kind, *task);
        // Passing the first check is not enough for a task without parameters: if the check for
        // held keys fails, the list stays empty and that check's message is shown.
        EXPECT_EQ(slot.list->size(), held ? 1u : 0u) << what << ": " << prompts.Last();
        if (held) {
          ++added;
        } else {
          EXPECT_EQ(prompts.Last(), held.Why().text) << what;
        }
      } else if (outside) {
        EXPECT_EQ(askedOutside, askedBefore + 1) << what;
      }
    }
    // Leaves nothing behind in the model that could influence the checks for the next list.
    slot.list->clear();
  }
  // Shows that each of these three outcomes came up at least once, so none of their branches
  // passed merely by not being reached.
  EXPECT_GT(added, 0);
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
  prompts.TakeShown();
}

}  // namespace
}  // namespace orvek::tags
