/*
 * Checks that a screen cannot be deleted or renumbered while something still refers to its number.
 * Each test plants a reference in a task list, a key, an object or another screen, then asks for
 * the change and compares the refusal text, which names the place of the reference. References are
 * held by screen number, while DeleteScreen and RenumberScreen take the screen's id. The remaining
 * tests cover references that do not count and changes that succeed.
 */
#include "studio/model/screen_references.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using ::orvek::test::RefusalText;
using sample::AddScreen;
using sample::Place;

/// The notice that refuses a new number for what refuses the deletion.
std::string RenumberNotice(std::string notice) {
  const std::string deleting = ",\nhence this screen can not be deleted.";
  // Only the ending is swapped; the part that names the place of use is the same in both notices.
  // A notice with a different ending would keep it and get the new one appended.
  if (notice.ends_with(deleting)) notice.resize(notice.size() - deleting.size());
  return notice + ",\nhence the number of this screen can not be changed.";
}

// Gives each test a fresh application with screen 7, the target of the changes, and screen 12,
// which holds references to it. The two references point into app, so app has to be declared
// before them, as members are initialised in order of declaration.
class ScreenReferences : public testing::Test {
 protected:
  Application app = sample::Bare(523);
  Screen& seven = AddScreen(app, 7);
  Screen& twelve = AddScreen(app, 12);
};

TEST_F(ScreenReferences, ATaskThatGoesToAScreenKeepsItAndItsNumber) {
  // Pairs the expected deletion notice with a function that plants exactly one reference to screen
  // 7, so the notice can only come from that place.
  struct Case {
    std::string notice;
    std::function<void(Application&)> use;
  };
  const Case cases[] = {
      {"This screen is used in 'power on' tasklist,\nhence this screen can not be deleted.",
       [](Application& a) { a.List(ApplicationList::PowerOn).push_back(Task::GoToScreen(7)); }},
      {"This screen is used in 'interrupt' tasklist,\nhence this screen can not be deleted.",
       [](Application& a) {
         a.List(ApplicationList::TimerInterrupt).push_back(Task::GoToScreen(7));
       }},
      {"This screen is used in 'Release' tasklist of global keys,\nhence this screen can not be "
       "deleted.",
       [](Application& a) {
         KeyTaskLists key{.keyCode = 1};
         key.List(KeyPhase::Release).push_back(Task::GoToScreen(7));
         a.globalKeys.push_back(key);
       }},
      {"This screen is used in 'while showing' tasklist of screen number : 00012,\nhence this "
       "screen can not be deleted.",
       [](Application& a) {
         a.screens.FindScreenByNumber(12)
             ->List(ScreenPhase::WhileShowing)
             .push_back(Task::GoToScreen(7));
       }},
      {"This screen is used in 'pressed' tasklist of screen number : 00012,\nhence this screen "
       "can not be deleted.",
       [](Application& a) {
         KeyTaskLists key{.keyCode = 2};
         key.List(KeyPhase::Pressed).push_back(Task::GoToScreen(7));
         a.screens.FindScreenByNumber(12)->keys.push_back(key);
       }},
      {"This screen is used in 'press' tasklist of push button object of screen number : "
       "00012,\nhence this screen can not be deleted.",
       [](Application& a) {
         sample::TestObject& button =
             Place(*a.screens.FindScreenByNumber(12), ObjectTypeCode::BitButton);
         // A push button has its press tasks in list 0 of its first state.
         button.states.resize(1);
         button.states[0][0].push_back(Task::GoToScreen(7));
       }},
      {"This screen is used in 'press' tasklist of multi-state button object of screen number : "
       "00012,\nhence this screen can not be deleted.",
       [](Application& a) {
         sample::TestObject& button =
             Place(*a.screens.FindScreenByNumber(12), ObjectTypeCode::WordButton);
         // The task is put in the middle one of three states, so a search that stopped at the
         // first state would miss it.
         button.states.resize(3);
         button.states[1][0].push_back(Task::GoToScreen(7));
       }},
      {"This screen is associated with screen screen number : 00012,\nhence this screen can not "
       "be deleted.",
       [](Application& a) { a.screens.FindScreenByNumber(12)->associatedScreen = 7; }},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy, so references do not pile up from one case to the next. The
    // fixture's references still point into the original, hence the screens are looked up by
    // number in the copy.
    Application used = app;
    c.use(used);
    const ScreenId id = used.screens.FindScreenByNumber(7)->id;
    EXPECT_EQ(RefusalText(DeleteScreen(used, id)), c.notice);
    // A refused change must leave the screen in place under its old number. This also lets the
    // renumbering below start from the same state.
    EXPECT_NE(used.screens.FindScreenByNumber(7), nullptr);
    EXPECT_EQ(RefusalText(RenumberScreen(used, id, 8)), RenumberNotice(c.notice));
    EXPECT_NE(used.screens.FindScreenByNumber(7), nullptr);
  }
}

TEST_F(ScreenReferences, RenumberingNamesWhatKeepsTheNumber) {
  app.List(ApplicationList::Global).push_back(Task::GoToScreen(7));
  // The check takes the screen's number, unlike RenumberScreen, which takes its id.
  EXPECT_EQ(RefusalText(CheckScreenRenumberable(app, 7)),
            "This screen is used in 'global' tasklist,\nhence the number of this screen can not be "
            "changed.");
}

TEST_F(ScreenReferences, OtherScreensAndOtherStepsDoNotCount) {
  // One task goes to screen 8, and the other has the GoToScreen code but is not given 7. Neither
  // may hold screen 7.
  app.List(ApplicationList::Global).push_back(Task::GoToScreen(8));
  app.List(ApplicationList::Global).push_back(Task::Of(TaskCode::GoToScreen, 1));
  EXPECT_OK(CheckScreenDeletable(app, 7));
  EXPECT_FALSE(IsScreenUsedInTaskLists(app, Task::GoToScreen(7)));
  ASSERT_OK(RenumberScreen(app, seven.id, 20));
  // The list stays in order of number: once 7 has become 20, it stands behind 12.
  EXPECT_EQ(app.screens.back().number, 20);
  // The id still finds the screen after its number has changed. Screen 12 has the wanted number,
  // so the change is refused.
  EXPECT_EQ(RefusalText(RenumberScreen(app, seven.id, 12)),
            "Screen with this number already exists.");
  ASSERT_OK(DeleteScreen(app, seven.id));
  EXPECT_EQ(app.screens.size(), 1u);
}

TEST_F(ScreenReferences, APopupThatATaskOrADataEntryOpensStays) {
  Screen& popup = AddScreen(app, 65001, ScreenType::Popup);
  // A popup is held by a task that opens it, just as an ordinary screen is held by a task that
  // goes to it.
  app.List(ApplicationList::Global).push_back(Task::GoToPopup(65001));
  EXPECT_EQ(RefusalText(CheckScreenDeletable(app, 65001)),
            "This screen is used in 'global' tasklist,\nhence this screen can not be deleted.");
  // The task has to go first, or its notice could be reported instead of the one for the data
  // entry.
  app.List(ApplicationList::Global).clear();
  Place(twelve, ObjectTypeCode::RegisterEntry).popup = 65001;
  // This deletion notice has no comma before the line break and its own ending, so RenumberNotice
  // cannot turn it into the one below. Both texts are therefore written out.
  EXPECT_EQ(RefusalText(DeleteScreen(app, popup.id)),
            "This screen is used in data entry object of screen number : 00012\nhence can not be "
            "deleted.");
  EXPECT_EQ(RefusalText(CheckScreenRenumberable(app, 65001)),
            "This screen is used in data entry object of screen number : 00012,\nhence the number "
            "of this screen can not be changed.");
}

}  // namespace
}  // namespace orvek::model
