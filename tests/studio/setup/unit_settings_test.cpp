#include <gtest/gtest.h>

#include "studio/setup/unit_settings_dialog.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"

namespace orvek::setup {
namespace {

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
