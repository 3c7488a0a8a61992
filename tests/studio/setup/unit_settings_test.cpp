/*
 * Tests the unit settings dialog and the touch option behind it. The option is tried as a plain
 * function with a callback for the question, while the dialog is run modal and worked through its
 * widgets by callbacks set up beforehand. The tests then read the application, since the dialog
 * changes it in place, in one case even when it is cancelled.
 */
#include <gtest/gtest.h>

#include "studio/setup/unit_settings_dialog.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"

namespace orvek::setup {
namespace {

// The function returns the option as it ends up, not whether the call went well. Off without touch
// objects gives false and asks nothing. Off with them gives true after No, and false after Yes,
// which also removes the objects. On gives true.
TEST(TouchOption, GoesOffOnlyWithTheTouchObjectsOrWhenThereAreNone) {
  model::Application app = model::sample::Bare(513);
  EXPECT_FALSE(ApplyTouchOption(app, false, [](int) -> bool {
    ADD_FAILURE() << "nothing to ask without touch objects";
    return false;
  }));
  model::Screen& screen = model::sample::AddScreen(app, 1);
  model::sample::Place(screen, model::ObjectTypeCode::TouchArea);
  int asked = 0;
  EXPECT_TRUE(ApplyTouchOption(app, false, [&](int screens) {
    // The question is given the number of screens with touch objects, here one.
    asked = screens;
    return false;
  })) << "No keeps the option and the objects";
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(screen.HasTouchObject());
  EXPECT_FALSE(ApplyTouchOption(app, false, [](int) { return true; }));
  EXPECT_FALSE(screen.HasTouchObject());
  EXPECT_TRUE(ApplyTouchOption(app, true, [](int) { return true; }));
}

}  // namespace
}  // namespace orvek::setup

#include <QCheckBox>
#include <QDialog>
#include <QSpinBox>

#include "platform/ui/message_box_prompts.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

TEST(UnitSettings, NewLanguagesReachTheObjectsEvenWhenTheSettingsAreCancelled) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  // Makes the keypad screens whose objects the end of the test looks through.
  test::Must(objects::CreateNewApplicationScreens(app, library, {}));
  ui::MessageBoxPrompts prompts;
  test::WhenModal settings([&](QDialog& shown) {
    // The languages dialog opens on top of the settings, so its answer is set up inside theirs,
    // before the click that opens it.
    test::WhenModal languages([&](QDialog& form) {
      test::Child<QSpinBox>(form, "count").setValue(2);
      test::Type(form, "name0", "English");
      test::Type(form, "name1", "Deutsch");
      test::Click(form, "ok");
    });
    test::Click(shown, "languages");
    EXPECT_TRUE(languages.Came());
    // Cancel drops the settings, but the languages were already taken over by the OK of their own
    // dialog.
    test::Click(shown, "cancel");
  });
  RunUnitSettingsDialog(nullptr, prompts, home, app);
  ASSERT_TRUE(settings.Came());
  EXPECT_EQ(app.unit.languageCount, 2);
  const model::Screen* keypad = app.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
  ASSERT_NE(keypad, nullptr);
  for (const auto& object : keypad->objects) {
    if (const auto* found = dynamic_cast<const objects::KeypadObject*>(object.get())) {
      EXPECT_EQ(found->settings.languageCount, 2);
    }
  }
}

TEST(UnitSettings, ARefusedScreenSaverPasswordKeepsTheOldOne) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  app.screenSaverUser = "admin";
  ui::MessageBoxPrompts prompts;
  test::WhenModal settings([&](QDialog& shown) {
    // A click turns the box over, so it is made only where the screen saver is still off.
    if (!test::Child<QCheckBox>(shown, "saver").isChecked()) test::Click(shown, "saver");
    // The Greek capital omega is a character that the panel lacks, which is what the refusal is
    // about.
    test::Type(shown, "user", QString::fromUtf8("\u03a9mega"));
    test::WhenModal refusal(test::ClickOn("OK"));
    test::Click(shown, "ok");
    EXPECT_EQ(refusal.Text(), "The user name or password holds a character that the panel lacks.");
    // A refused OK leaves the dialog open, so Cancel has to end it, or the call that runs it would
    // not return.
    EXPECT_TRUE(shown.isVisible());
    test::Click(shown, "cancel");
  });
  RunUnitSettingsDialog(nullptr, prompts, home, app);
  EXPECT_TRUE(settings.Came());
  EXPECT_EQ(app.screenSaverUser, "admin");
}

}  // namespace
}  // namespace orvek::setup

namespace orvek::setup {
namespace {

TEST(UnitSettings, ATouchModelShowsItsTouchScreenAndKeepsItsTouchAreas) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  model::sample::Place(model::sample::AddScreen(app, 1), model::ObjectTypeCode::TouchArea);
  ui::MessageBoxPrompts prompts;
  test::WhenModal settings([&](QDialog& shown) {
    const auto& touch = test::Child<QCheckBox>(shown, "touch");
    EXPECT_TRUE(touch.isChecked());
    // On this model the box is ticked and can't be changed, so OK must not take the touch objects
    // away.
    EXPECT_FALSE(touch.isEnabled());
    test::SavePicture(shown, "unit_settings_760");
    // A question here would be a modal box that nothing answers.
    test::Click(shown, "ok");
  });
  RunUnitSettingsDialog(nullptr, prompts, home, app);
  ASSERT_TRUE(settings.Came());
  EXPECT_EQ(app.screens.CountTouchObjectScreens(), 1);
}

}  // namespace
}  // namespace orvek::setup
