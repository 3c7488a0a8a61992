/*
 * Checks how the key task dialog turns choices in its menu into task lists stored per key,
 * globally or for one screen. A key is picked, one of its three lists is picked, and a menu choice
 * then adds a task to that list at once, without a final OK. The selection object is shared with
 * the dialog, and its code tells which key or pair of keys is being edited. Further tests cover a
 * model without a keypad and the password and legend of a key.
 */
#include "studio/tags/key_tasks_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::tags {
namespace {

using model::Task;
using model::TaskCode;
using test::Child;
using test::Choose;
using test::Click;

class KeyTasks : public testing::Test {
 protected:
  // A new application may bring default tasks for its keys, as the model 10 test shows. Clearing
  // them means that whatever a test finds was put there by that test.
  KeyTasks() { app.globalKeys.clear(); }

  model::Application app = model::NewApplication(524, formats::Orientation::Horizontal, {}, "");
  test::ScriptedPrompts prompts;
  editing::KeySelection selection;
};

TEST_F(KeyTasks, AKeyGetsPressPressedAndReleaseLists) {
  KeyTasksDialog dialog(nullptr, app, prompts, nullptr, selection);
  test::Open(dialog);
  EXPECT_EQ(dialog.objectName(), "keys_task_lists_760");
  EXPECT_EQ(selection.Code(), 1) << "the 760's picker starts at key 1";
  Click(dialog, "key5");
  // No list was clicked yet, so the task goes to the first one, list 0.
  Choose(dialog, "taskMenu", "Goto Next Screen");
  Click(dialog, "list1");
  {
    // The pressed list takes what may repeat while the key is held.
    test::WhenModal fill([&](QDialog& shown) {
      auto& tag = Child<QComboBox>(shown, "tagA");
      ASSERT_GT(tag.count(), 0);
      Choose(shown, "tagA", tag.itemText(0));
      test::Type(shown, "number", "3");
      Click(shown, "ok");
    });
    Choose(dialog, "taskMenu", "Add a constant value to Tag");
  }
  Click(dialog, "list2");
  Choose(dialog, "taskMenu", "Goto Previous Screen");
  test::SavePicture(dialog, "orvek32_global_keys");
  EXPECT_TRUE(Child<QRadioButton>(dialog, "singleKey").isChecked()) << "apart from the lists";

  const model::KeyTaskLists* key = model::FindKeyTaskListsByKey(app.globalKeys, 5);
  ASSERT_NE(key, nullptr);
  // The next and previous screen are one task code with different arguments, 1 and 2.
  EXPECT_EQ(key->lists[0], model::TaskList{Task::Of(TaskCode::GoToScreen, 1)});
  ASSERT_EQ(key->lists[1].size(), 1u);
  EXPECT_EQ(key->lists[1][0].code, TaskCode::Add);
  EXPECT_EQ(key->lists[2], model::TaskList{Task::Of(TaskCode::GoToScreen, 2)});
  EXPECT_EQ(model::FindKeyTaskListsByKey(app.globalKeys, 1), nullptr)
      << "key 1 got no tasks and is not kept";

  // Two keys together have lists of their own.
  Click(dialog, "twoKeys");
  Click(dialog, "key7");
  // A pair is coded as first key plus 256 times the second, in the order of picking: 5 + 256 * 7 =
  // 1797.
  EXPECT_EQ(selection.Code(), 5 + 256 * 7);
  Choose(dialog, "taskMenu", "Goto Next Screen");
  Click(dialog, "close");
  // The lookup uses the reversed pair, 7 + 256 * 5 = 1287, and still finds the lists, so the order
  // in which the keys were picked does not matter.
  EXPECT_NE(model::FindKeyTaskListsByKey(app.globalKeys, 7 + 256 * 5), nullptr);
}

TEST_F(KeyTasks, OnAScreenAKeyWithoutTasksActsAsItsGlobalKey) {
  // The global task is placed before the dialog opens, so that the screen's key 3 has something to
  // fall back on.
  editing::KeyRecordOf(app.globalKeys, 3).lists[0].push_back(Task::Of(TaskCode::GoToScreen, 1));
  model::Screen made;
  made.number = 1;
  made.name = "Main";
  model::Screen& screen = app.screens.InsertScreenSorted(std::move(made));
  KeyTasksDialog dialog(nullptr, app, prompts, &screen, selection);
  test::Open(dialog);
  Click(dialog, "key3");
  auto& press = Child<QListWidget>(dialog, "tasks0");
  EXPECT_EQ(press.count(), 1) << "the global task, shown";
  // The borrowed task is shown disabled, because changing it here would change the key for the
  // other screens too.
  EXPECT_FALSE(press.isEnabled());
  Choose(dialog, "taskMenu", "Goto Previous Screen");
  EXPECT_TRUE(press.isEnabled()) << "the key has lists of its own now";
  // Still one task: the screen's first own task replaces the global one in the display and is not
  // added to it.
  ASSERT_EQ(press.count(), 1);
  const model::KeyTaskLists* own = model::FindKeyTaskListsByKey(screen.keys, 3);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->lists[0], model::TaskList{Task::Of(TaskCode::GoToScreen, 2)});
  // The global record must be untouched by the edit made for the screen.
  EXPECT_EQ(model::FindKeyTaskListsByKey(app.globalKeys, 3)->lists[0].size(), 1u);
}

}  // namespace
}  // namespace orvek::tags

namespace orvek::tags {
namespace {

TEST(KeyTasksWithoutKeypad, SayWrongDisplayTypeAndTakeNoTasks) {
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  test::ScriptedPrompts prompts;
  editing::KeySelection selection;
  KeyTasksDialog dialog(nullptr, app, prompts, nullptr, selection);
  // The message is there before the dialog is opened, so it comes from the constructor.
  EXPECT_EQ(prompts.Last(), "Wrong display type.");
  EXPECT_FALSE(test::Child<QComboBox>(dialog, "taskMenu").isEnabled());
  EXPECT_TRUE(test::Child<QWidget>(dialog, "close").isEnabled());
}

}  // namespace
}  // namespace orvek::tags

#include <QPlainTextEdit>

namespace orvek::tags {
namespace {

TEST(KeyLegendDialog, GivesAnOlderModelsKeyItsPasswordAndLegend) {
  model::Application app = model::NewApplication(10, formats::Orientation::Horizontal, {}, "");
  test::ScriptedPrompts prompts;
  editing::KeySelection selection;
  KeyTasksDialog dialog(nullptr, app, prompts, nullptr, selection);
  test::Open(dialog);
  EXPECT_EQ(selection.Code(), 4) << "a model 10 starts at key 4";
  // This pointer is read again after the legend dialog, which relies on the key's record staying
  // where it is in the global keys.
  const model::KeyTaskLists* key = model::FindKeyTaskListsByKey(app.globalKeys, 4);
  ASSERT_NE(key, nullptr);
  ASSERT_FALSE(key->IsEmpty()) << "its default tasks";
  test::WhenModal legend([&](QDialog& shown) {
    EXPECT_EQ(shown.objectName(), "pw_legend");
    test::Type(shown, "password", "42");
    Click(shown, "changeLegend");
    auto& text = Child<QPlainTextEdit>(shown, "legendText");
    text.setFocus();
    QTest::keyClicks(&text, "AB");
    // Return splits the text: what is typed before it becomes the first line of the legend and
    // what follows the second.
    QTest::keyClick(&text, Qt::Key_Return);
    QTest::keyClicks(&text, "CD");
    test::SavePicture(shown, "orvek32_key_legend");
    Click(shown, "ok");
  });
  Click(dialog, "legend");
  // Had the legend dialog never appeared, the checks inside the handler would not have run, so its
  // coming is checked on its own.
  EXPECT_TRUE(legend.Came());
  ASSERT_TRUE(editing::HasLegend(*key));
  EXPECT_EQ(key->option, 42);
  EXPECT_EQ(key->legend.firstLine, "AB");
  EXPECT_EQ(key->legend.secondLine, "CD");
  test::SavePicture(dialog, "orvek32_global_keys_older");
}

}  // namespace
}  // namespace orvek::tags
