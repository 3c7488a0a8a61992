/*
 * Draws the built-in numeric keypad screen as a preview and then opens the task list dialog for
 * that same screen. The screens have to be created first, since both steps work on the keypad
 * found among them.
 */
#include "studio/tags/screen_preview.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>

#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/tags/task_list_dialog.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::tags {
namespace {

TEST(ScreenPreview, ShowsTheScreensObjectsAtTheDisplaysSize) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  test::Must(objects::CreateNewApplicationScreens(app, library, {}));
  model::Screen* keypad = app.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
  ASSERT_NE(keypad, nullptr);
  const QImage preview = DrawScreenPreview(app, *keypad).toImage();
  EXPECT_EQ(preview.size(), QSize(800, 600));
  // The corner pixel is taken as the background, and one pixel of another colour is enough to show
  // that something was drawn. Every second pixel in both directions is looked at, and both loops
  // end at the first difference.
  const QRgb background = preview.pixel(0, 0);
  bool drawn = false;
  for (int y = 0; y < preview.height() && !drawn; y += 2) {
    for (int x = 0; x < preview.width() && !drawn; x += 2)
      drawn = preview.pixel(x, y) != background;
  }
  EXPECT_TRUE(drawn) << "the keypad is drawn";

  test::ScriptedPrompts prompts;
  // The task dialog does not return until it is closed, so this handler is set up beforehand and
  // has to reject it.
  test::WhenModal dialog([&](QDialog& shown) {
    EXPECT_EQ(shown.windowTitle().toStdString(), "Orvek : Task-lists of Screen [ " +
                                                     std::to_string(keypad->number) + " : " +
                                                     keypad->name + " ]");
    test::SavePicture(shown, "orvek32_screen_tasks");
    shown.reject();
  });
  RunScreenTasksDialog(nullptr, app, prompts, *keypad);
  // Without this the test would pass even if no dialog had come up, as the title is checked only
  // inside the handler.
  EXPECT_TRUE(dialog.Came());
}

}  // namespace
}  // namespace orvek::tags
