// Placing through the property dialogs: a kind's dialog decides what is made, a cancel leaves
// nothing behind, and editing finds the dialog by the object's kind.

#include "studio/placement/object_placement.h"

#include <gtest/gtest.h>

#include "plugins/numentry/keypad_drawing.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/screen_editing.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/text_kinds.h"
#include "studio/placement/keypad_placement.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::placement {
namespace {

namespace tool = editing::tool;

// Joins a screen editing session to the placement that runs property dialogs, on a project with
// one screen and without a window. Editing holds the screen and the chosen tool; the placement is
// given that state and is set as editing's placer, so placing or editing an object reaches the
// handlers registered with Dialogs(). The tests register small functions as those handlers and
// then look at the object, the tool and the prompts shown.
class Placing : public testing::Test {
 protected:
  Placing() : app_(model::NewApplication(686, formats::Orientation::Horizontal, {}, "")) {
    appfile::test::AddScreen(app_, 1, "Main");
    editing_ = std::make_unique<editing::ScreenEditing>(app_, prompts_, plain_);
    // Editing has to exist by now, since the placement is given its state, and the placement has
    // to exist before it can be set as the placer.
    placement_ =
        std::make_unique<ObjectPlacement>(app_, prompts_, home_, editing_->State(), nullptr);
    editing_->SetPlacer(*placement_);
    editing_->OpenScreen(app_.screens.FindScreenByNumber(1)->id);
  }

  // Chooses the tool and places in one step; a handler registered for the tool runs inside the
  // second call. The pointer returned refers to an object that the screen owns.
  Result<ScreenObject*> PlaceWith(int code, raster::Rect rect) {
    EXPECT_TRUE(editing_->ChooseTool(code));
    return editing_->PlaceObjectAtClick({.tool = code, .rect = rect});
  }

  // Members are destroyed in reverse order, so the placement and the editing go before the home,
  // the project and the prompts they were given.
  test::TemporaryHome home_;
  model::Application app_;
  test::ScriptedPrompts prompts_;
  editing::DefaultPlacer plain_;
  std::unique_ptr<editing::ScreenEditing> editing_;
  std::unique_ptr<ObjectPlacement> placement_;
};

TEST_F(Placing, ACancelledDialogLeavesNoObjectAndNoTool) {
  placement_->Dialogs().OnPlacing(tool::kTime,
                                  [](DialogContext&, const Screen&, const PlacementRequest&) {
                                    return Result<std::unique_ptr<ScreenObject>>(Cancelled());
                                  });
  EXPECT_FALSE(PlaceWith(tool::kTime, {10, 10, 57, 17}));
  EXPECT_TRUE(editing_->CurrentScreen().objects.empty());
  EXPECT_EQ(editing_->State().tool, tool::kNone);
  // A cancel comes back as a failed result like an error, but it must not show the user a message.
  EXPECT_TRUE(prompts_.TakeShown().empty());
}

TEST_F(Placing, ADialogMakesTheObjectFromTheBufferAndEditingFindsItByKind) {
  placement_->Dialogs().OnPlacing(
      tool::kTime, [](DialogContext& context, const Screen&, const PlacementRequest& request) {
        // The handler does what a dialog's OK would: it puts the choice in the buffer, and the
        // object is then made from the buffer.
        context.buffer.timeFormat = formats::TimeFormat::HoursMinutes;
        return MakeFromBuffer(context, ObjectTypeCode::Time, request);
      });
  // The rectangle asked for spans 48 pixels, 10 to 57 with both ends counted, which is eight cells
  // of six. The object made is five cells wide and so ends at 10 + 30 - 1 = 39.
  Result<ScreenObject*> placed = PlaceWith(tool::kTime, {10, 10, 57, 17});
  ASSERT_TRUE(placed);
  auto* time = dynamic_cast<objects::TimeObject*>(*placed);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->format, formats::TimeFormat::HoursMinutes);
  // The editor sizes a time by its format: hours and minutes take five cells of six pixels.
  EXPECT_EQ(time->rect, (raster::Rect{10, 10, 39, 17}));

  int edits = 0;
  placement_->Dialogs().OnEditing(
      ObjectTypeCode::Time, [&](DialogContext& context, Screen&, ScreenObject& object) {
        ++edits;
        // The buffer must hold the object's own format before the handler runs, so that a dialog
        // opens on the present settings.
        EXPECT_EQ(context.buffer.timeFormat, formats::TimeFormat::HoursMinutes) << "loaded first";
        static_cast<objects::TimeObject&>(object).format = formats::TimeFormat::HoursMinutesSeconds;
        return editing::Placer::Edited{.changed = true};
      });
  // Nothing is selected by hand here: the test relies on a newly placed object being the selected
  // one.
  EXPECT_TRUE(editing_->EditSelected());
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(time->format, formats::TimeFormat::HoursMinutesSeconds);
}

TEST_F(Placing, ToolsWithoutADialogArePlacedPlainly) {
  // No handler is registered for this tool, so the object comes from the plain way of placing.
  Result<ScreenObject*> placed = PlaceWith(tool::kText, {5, 5, 10, 12});
  ASSERT_TRUE(placed);
  EXPECT_EQ((*placed)->Kind(), ObjectTypeCode::Text);
  EXPECT_FALSE(editing_->EditSelected()) << "no dialog, nothing changes";
}

TEST_F(Placing, TheKeypadToolsPlaceKeypadsWithTheKeysOfANewOneAndTheirPanelPictures) {
  // What the tools make, without their sheets, which the keypad tests answer.
  RegisterKeypadPlacement(placement_->Dialogs());
  // The rectangle is a single point, as from a click, so the keypad's size has to come from its
  // settings.
  Result<ScreenObject*> placed = PlaceWith(tool::kKeypad, {40, 40, 40, 40});
  ASSERT_TRUE(placed) << placed.Why().text;
  const auto& numeric = dynamic_cast<const objects::KeypadObject&>(**placed);
  EXPECT_EQ(numeric.settings.keys[0].text[0], u"1");
  EXPECT_EQ(numeric.settings.labelText[0], u"Key Pad");
  const raster::Size least = numentry::KeypadMinimumSize(numeric.settings);
  EXPECT_EQ(numeric.rect.Width(), least.width + 1) << "as large as its keys";
  EXPECT_EQ(numeric.rect.Height(), least.height + 1);
  EXPECT_NE(numeric.settings.languagePicture[0], numentry::kNoPicture) << "what the panel shows";

  editing_->OpenScreen(appfile::test::AddScreen(app_, 2, "Second").id);
  // At 300 the keypad would run past the right edge, so it must be shifted left until its right
  // side is at most 319.
  placed = PlaceWith(tool::kTextKeypad, {300, 40, 300, 40});
  ASSERT_TRUE(placed) << placed.Why().text;
  const auto& ascii = dynamic_cast<const objects::TextKeypadObject&>(**placed);
  EXPECT_EQ(ascii.settings.keyCount, 56);
  EXPECT_EQ(ascii.settings.keys[16].lower[0], u"a");
  EXPECT_LE(ascii.rect.right, 319) << "moved onto the display";
  EXPECT_NE(ascii.settings.pictureIndex[0], charboard::kNoPicture);
}

TEST_F(Placing, AnEditThatLeavesNothingToShowRemovesTheObject) {
  ASSERT_TRUE(PlaceWith(tool::kRectangle, {5, 5, 40, 30}));
  placement_->Dialogs().OnEditing(ObjectTypeCode::Rectangle,
                                  [](DialogContext&, Screen&, ScreenObject&) {
                                    // The handler deletes nothing itself. It reports the removal
                                    // and editing carries it out, which is what lets Undo bring
                                    // the object back.
                                    return editing::Placer::Edited{.removed = true};
                                  });
  EXPECT_TRUE(editing_->EditSelected());
  EXPECT_TRUE(editing_->CurrentScreen().objects.empty());
  EXPECT_TRUE(editing_->Undo());
  EXPECT_EQ(editing_->CurrentScreen().objects.size(), 1u) << "the removal undoes";
}

}  // namespace
}  // namespace orvek::placement
