/*
 * Builds a new application with its built-in screens, raises the unit's language count from 1 to
 * 3, and checks that the upgrade gives the numeric keypad a library picture for each of the three.
 */
#include "studio/appfile/object_upgrade.h"

#include <gtest/gtest.h>

#include "studio/objects/builtin_screens.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::appfile {
namespace {

TEST(ObjectUpgrade, GivesEveryKeypadAPictureForEachLanguage) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  test::Must(objects::CreateNewApplicationScreens(app, library, {}));
  // Searches afresh on each call, so no object pointer is held across the upgrade; null when no
  // such screen holds a keypad.
  const auto keypad = [&]() -> objects::KeypadObject* {
    for (model::Screen& screen : app.screens) {
      if (screen.number != objects::kNumericKeypadScreen) continue;
      for (const auto& object : screen.objects) {
        if (auto* found = dynamic_cast<objects::KeypadObject*>(object.get())) return found;
      }
    }
    return nullptr;
  };
  ASSERT_NE(keypad(), nullptr);
  ASSERT_EQ(keypad()->settings.languageCount, 1);
  // No picture yet for the languages to come.
  keypad()->settings.languagePicture[1] = keypad()->settings.languagePicture[2] = -1;

  // Only the unit's count changes here; the keypad still says 1 until the upgrade runs.
  app.unit.languageCount = 3;
  ASSERT_TRUE(UpgradeObjectsForLanguages(app, library));
  EXPECT_EQ(keypad()->settings.languageCount, 3);
  for (std::size_t language = 0; language < 3; ++language) {
    const int index = keypad()->settings.languagePicture[language];
    // An index left at -1 fails the lower bound.
    EXPECT_TRUE(index >= 0 && index < library.CountLibraryPictures()) << language;
  }
}

}  // namespace
}  // namespace orvek::appfile
