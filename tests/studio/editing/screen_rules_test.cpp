// The rules of the screen dialogs: numbers, names, popup areas and the touch grid.

#include "studio/editing/screen_rules.h"

#include <gtest/gtest.h>

#include "studio/objects/object_factory.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"

namespace orvek::editing {
namespace {

using orvek::test::RefusalText;

TEST(ScreenFields, APasswordIsOfferedWhereTheModelTakesOne) {
  struct Case {
    model::ProductId product;
    bool popup, offered;
  };
  for (const Case& c : {Case{686, false, true}, Case{686, true, false}, Case{500, true, true},
                        Case{507, false, true}, Case{524, false, true}, Case{821, false, true},
                        Case{514, false, false}, Case{701, false, false}}) {
    EXPECT_EQ(OffersScreenPassword(c.product, c.popup), c.offered) << c.product;
  }
}

TEST(ScreenFields, PrintingFollowsTheDisplaysCells) {
  const model::Application large =
      model::NewApplication(686, formats::Orientation::Horizontal, {}, "");
  EXPECT_EQ(PrintLimitsOf(large).columns, 53);
  EXPECT_EQ(PrintLimitsOf(large).characters, 53 * 30);
  const model::Screen made = MakeScreen(
      large, 2, {.number = "2", .name = "B", .printColumns = 40, .waitForPlcData = false});
  EXPECT_EQ(made.printColumns, 40);
  EXPECT_EQ(made.printCharacters, 53 * 30);
  EXPECT_FALSE(made.waitForPlcData);
}

TEST(ScreenFields, RefuseWhatTheDialogRefuses) {
  // 686 has a touch screen: popups take 65001 to 65534, base screens up to 65000.
  model::Application touch = model::NewApplication(686, formats::Orientation::Horizontal, {}, "");
  appfile::test::AddScreen(touch, 1, "Main");
  struct Case {
    ScreenFields fields;
    std::string refusal;
  };
  const Case cases[] = {
      {{.number = "", .name = "A"}, "Number and Name should be\nentered for each Screen."},
      {{.number = "2", .name = ""}, "Number and Name should be\nentered for each Screen."},
      {{.number = "65000", .name = "P", .popup = true},
       "Screen number is out of range.\nValid screen number range for popup screen is ( 65001 "
       "to 65534 )"},
      {{.number = "65001", .name = "B"}, "Screen Number is out of range."},
      {{.number = "1", .name = "Other"}, "Screen with this number already exists."},
      {{.number = "2", .name = "Main"}, "Screen with this name already exists."},
      {{.number = "65010", .name = "P", .popup = true, .associated = 1},
       "This screen has associated screen defined, hence can not be used as popup screen."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalText(CheckScreenFields(touch, c.fields)), c.refusal) << c.fields.number;
  }
  EXPECT_EQ(*CheckScreenFields(touch, {.number = "65010", .name = "P", .popup = true}), 65010);
  // The screen being changed keeps its own number and name.
  const model::ScreenId main = touch.screens.FindScreenByNumber(1)->id;
  EXPECT_TRUE(CheckScreenFields(touch, {.number = "1", .name = "Main"}, main));

  // Without a touch screen every number up to 65534 is a base screen.
  model::Application keys = model::NewApplication(509, formats::Orientation::Horizontal, {}, "");
  EXPECT_EQ(*CheckScreenFields(keys, {.number = "65534", .name = "Last"}), 65534);
  EXPECT_EQ(RefusalText(CheckScreenFields(keys, {.number = "65535", .name = "X"})),
            "Screen Number is out of range.");
}

TEST(PopupArea, MustBeThirtyPixelsAndStayOnTheDisplay) {
  model::Application app = model::NewApplication(686, formats::Orientation::Horizontal, {}, "");
  EXPECT_EQ(RefusalText(CheckPopupAreaSize(app, 0, 0, 29, 40)),
            "Width of popup screen area can not be less than 30 pixels.");
  EXPECT_EQ(RefusalText(CheckPopupAreaSize(app, 0, 0, 40, 29)),
            "Height of popup screen area can not be less than 30 pixels.");
  EXPECT_EQ(RefusalText(CheckPopupAreaSize(app, 300, 0, 30, 40)),
            "With this dimensions pop up screen width is exceeding max screen limits.");
  EXPECT_TRUE(CheckPopupAreaSize(app, 289, 0, 30, 40));
  EXPECT_EQ(RefusalText(CheckPopupAreaSize(app, 0, 210, 40, 30)),
            "With this dimensions pop up screen height is exceeding max screen limits.");
  // On the large screens a new popup starts at three quarters of the display.
  EXPECT_EQ(DefaultPopupArea(app), (Rect{0, 0, 240, 180}));
}

TEST(TouchGrid, CellsAreAtLeastTwentyPixels) {
  EXPECT_EQ(RefusalText(CheckTouchCell(15, 40)),
            "TouchScreen cell width should be greater than 20");
  EXPECT_EQ(RefusalText(CheckTouchCell(40, 19)),
            "TouchScreen cell height should be greater than 20");
  EXPECT_TRUE(CheckTouchCell(20, 20));
}

TEST(DuplicateScreen, CopiesObjectsWithNewGroupsAndTheSourcesSettings) {
  model::Application app = model::NewApplication(686, formats::Orientation::Horizontal, {}, "");
  model::Screen& source = appfile::test::AddScreen(app, 1, "Main");
  source.printMode = formats::PrintMode::PrintOnly;
  source.background = 0x123456;
  source.List(model::ScreenPhase::BeforeShowing).push_back(model::Task::GoToScreen(1));
  for (int i = 0; i < 2; ++i) {
    auto box = objects::MakeObject(formats::ObjectTypeCode::Rectangle);
    box->rect = {i * 20, 0, i * 20 + 10, 10};
    box->group = 4;
    source.InsertObjectIntoScreen(std::move(box));
  }
  model::Screen copy = MakeScreen(app, 2, {.number = "2", .name = "Copy"});
  CopyScreenContents(source, copy);
  ASSERT_EQ(copy.objects.size(), 2u);
  EXPECT_EQ(copy.objects[0]->group, copy.objects[1]->group);
  EXPECT_NE(copy.objects[0]->group, 0u);
  EXPECT_NE(copy.objects[0].get(), source.objects[0].get());
  EXPECT_EQ(copy.printMode, formats::PrintMode::PrintOnly);
  EXPECT_EQ(copy.background, 0x123456u);
  EXPECT_EQ(copy.List(model::ScreenPhase::BeforeShowing).size(), 1u);
}

}  // namespace
}  // namespace orvek::editing
