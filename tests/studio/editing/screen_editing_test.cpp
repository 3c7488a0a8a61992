// The editor's rules without a window: selection, placing, arranging, the clipboard and the
// undo steps, checked on the screens of real projects.

#include "studio/editing/screen_editing.h"

#include <gtest/gtest.h>

#include "raster/cell_surface.h"
#include "studio/editing/in_place_text.h"
#include "studio/editing/mouse_modes.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/placing_sizes.h"
#include "studio/model/tag_references.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/shape_kinds.h"
#include "tests/studio/appfile/projects.h"
#include "tests/studio/editing/popup_screens.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::editing {
namespace {

using formats::ObjectTypeCode;

/// A project of one model with an empty screen 1 being edited.
class Editing : public testing::Test {
 protected:
  // The screen is opened before onEdited is set, so what opening does is not counted in edits_.
  // Derived fixtures pass another product id; 686 is the panel of 320 by 240 on which most
  // positions below are worked out.
  explicit Editing(model::ProductId id = 686)
      : app_(model::NewApplication(id, formats::Orientation::Horizontal, {}, "")) {
    appfile::test::AddScreen(app_, 1, "Main");
    editing_ = std::make_unique<ScreenEditing>(app_, prompts_, placer_);
    editing_->OpenScreen(app_.screens.FindScreenByNumber(1)->id);
    editing_->onEdited = [this] { ++edits_; };
  }

  // Puts the object straight into the screen, past the placing rules and without an undo step. A
  // test can so build states that a gesture would refuse, such as five stacked levels. The
  // returned reference stays good until the object is destroyed, because the screen holds its
  // objects by pointer.
  ScreenObject& Add(ObjectTypeCode kind, Rect rect, std::uint8_t layer = 1) {
    std::unique_ptr<objects::PanelObject> object = objects::MakeObject(kind);
    object->rect = rect;
    object->layer = layer;
    return Screen().InsertObjectIntoScreen(std::move(object));
  }
  ScreenObject& AddLine(std::vector<Point> points) {
    auto line = std::make_unique<objects::PointsObject>(ObjectTypeCode::Line);
    line->points = points;
    // The bounds start inside out, with 9999 as the near corner and -1 as the far one, so the
    // first point replaces all four sides. The points (10, 40) and (30, 20) give {10, 20, 30, 40}.
    line->rect = objects::GetPointListBounds(points, {9999, 9999, -1, -1});
    return Screen().InsertObjectIntoScreen(std::move(line));
  }
  model::Screen& Screen() { return editing_->CurrentScreen(); }
  // In the order in which the screen holds the objects, which need not be their order from left to
  // right.
  std::vector<int> Lefts() {
    std::vector<int> lefts;
    for (const auto& object : Screen().objects) lefts.push_back(object->rect.left);
    return lefts;
  }
  void Choose(std::vector<ScreenObject*> objects) { editing_->Chosen().Set(std::move(objects)); }

  /// A drag on the canvas, in window pixels.
  void Drag(Point from, Point to, bool control = false) {
    // The mode decides what a drag does: with the selector on it selects, moves or sizes,
    // otherwise it places with the tool in hand. One move to the midpoint comes before the
    // release, so a gesture must take its end from the release point. The same point twice is a
    // click.
    std::unique_ptr<Gesture> gesture = editing_->State().selector
                                           ? StartSelectGesture(*editing_, {from, control})
                                           : std::make_unique<PlaceGesture>(*editing_, from);
    gesture->Move({{(from.x + to.x) / 2, (from.y + to.y) / 2}, control});
    gesture->Release({to, control});
  }

  // The order of these members matters: editing_ works with the three above it, and members are
  // built from the top and destroyed from the bottom.
  model::Application app_;
  test::ScriptedPrompts prompts_;
  DefaultPlacer placer_;
  std::unique_ptr<ScreenEditing> editing_;
  int edits_ = 0;
};

TEST(Zoom, ConvertsAndSnapsAsTheCanvasDraws) {
  // 25 tenths is a factor of 2.5. Panel pixel 3 starts at 7.5, cut to 7, and ends at 9, just
  // before pixel 4 starts at 10. Back again, 9 divided by 2.5 is 3.6, cut to 3, so window pixel 9
  // snaps to 7, the start of its panel pixel.
  const Zoom zoom{25};
  EXPECT_EQ(zoom.PanelToWindowPixels(3), 7);
  EXPECT_EQ(zoom.PanelToWindowPixels(3, true), 9);
  EXPECT_EQ(zoom.WindowToPanelPixels(9), 3);
  EXPECT_EQ(zoom.SnapToZoomStep(9), 7);
  struct Case {
    int font, zoom;
    bool text;
    int width, height;
  };
  // Sizes grow with the zoom: font 0 is 6 by 8 at 10 tenths and 12 by 16 at 20. On a text display
  // the same font already has 12 by 16 at 10.
  for (const Case c : {Case{0, 10, false, 6, 8},
                       {0, 20, false, 12, 16},
                       {1, 20, false, 24, 32},
                       {3, 10, false, 8, 16},
                       {3, 20, false, 16, 32},
                       {0, 10, true, 12, 16},
                       {2, 20, false, 48, 64}}) {
    const CellSize cell = ComputeTextCellSize(c.font, c.zoom, c.text);
    EXPECT_EQ(cell.width, c.width) << c.font << " at " << c.zoom;
    EXPECT_EQ(cell.height, c.height) << c.font << " at " << c.zoom;
  }
  // A character panel's cell at 1:1 is the one its firmware places a character in.
  const CellSize character = ComputeTextCellSize(0, 10, true);
  EXPECT_EQ(character.width, raster::kTextDisplayCell.width);
  EXPECT_EQ(character.height, raster::kTextDisplayCell.height);
}

TEST(Zoom, MarginsKeepTextOffTheLastColumns) {
  // The margin is what whole cells leave over, in window pixels. 128 columns hold ten cells of 12
  // and leave 8, doubled to 16; 64 lines hold four cells of 16 and leave nothing. With the cell of
  // 24 by 32, 320 by 240 leaves 8 and 16, doubled to 16 and 32.
  const CharacterMargins small = ComputeCharacterMargins(model::DisplayClass::Graphic128x64, 1, 20);
  EXPECT_EQ(small.right, 16);
  EXPECT_EQ(small.bottom, 0);
  const CharacterMargins large =
      ComputeCharacterMargins(model::DisplayClass::Graphic320x240, 2, 20);
  EXPECT_EQ(large.right, 16);
  EXPECT_EQ(large.bottom, 32);
}

TEST(Zoom, LargeDisplaysStartAndStay1To1OnANarrowDesktopOrUpright) {
  struct Case {
    model::ProductId product;
    int desktop;
    bool upright;
    int starting, highest;
  };
  // Zooms are in tenths. Model 686 starts at 2:1 on a wide desktop and is held to 1:1 when the
  // desktop is narrow or the panel upright. Model 523 starts at 1:1 even on a wide one but may go
  // to 2:1, and 507 keeps its range on a narrow desktop and upright.
  for (const Case& c : {Case{686, 1280, false, 20, 20}, Case{686, 800, false, 10, 10},
                        Case{686, 1280, true, 10, 10}, Case{523, 1920, false, 10, 20},
                        Case{523, 800, false, 10, 10}, Case{523, 1920, true, 10, 10},
                        Case{507, 800, true, 20, 30}}) {
    const EditorState state = MakeEditorState(c.product, {});
    EXPECT_EQ(StartingZoom(state, c.desktop, c.upright), c.starting)
        << c.product << " " << c.desktop;
    EXPECT_EQ(HighestZoom(state, c.desktop, c.upright), c.highest) << c.product << " " << c.desktop;
  }
}

TEST(TouchGrid, EachGraphicClassHasItsCells) {
  struct Case {
    model::ProductId product;
    int cell;
    TouchGrid grid;
  };
  // A cell that is cut by the edge still counts: 320 by 240 in cells of 30 gives 10.67, so 11
  // columns, and exactly 8 rows. Model 504 has no touch grid and gives zeros.
  for (const Case& c : {Case{507, 40, {21, 8, 40, 40}}, Case{514, 40, {5, 2, 40, 40}},
                        Case{686, 40, {8, 6, 40, 40}}, Case{686, 30, {11, 8, 30, 30}},
                        Case{523, 40, {20, 15, 40, 40}}, Case{504, 40, {}}}) {
    EditorState state =
        MakeEditorState(c.product, model::GeometryOf(c.product, formats::Orientation::Horizontal)
                                       .value_or(model::DisplayGeometry{}));
    state.grid.touchCellWidth = state.grid.touchCellHeight = c.cell;
    const TouchGrid grid = TouchGridOf(state);
    EXPECT_EQ(std::tuple(grid.columns, grid.rows, grid.cellWidth, grid.cellHeight),
              std::tuple(c.grid.columns, c.grid.rows, c.grid.cellWidth, c.grid.cellHeight))
        << c.product << " " << c.cell;
  }
}

// GoogleTest builds a fixture without arguments, so a panel is chosen by a class whose default
// constructor passes the product id on.
class Editing686 : public Editing {
 protected:
  Editing686() : Editing(686) {}
};

class EditingText : public Editing {
 protected:
  EditingText() : Editing(504) {}
};

TEST_F(EditingText, AToolPressOnAnObjectIsRefusedAndSelectModeReturns) {
  ASSERT_TRUE(editing_->State().TextDisplay());
  // Eight cells of 12 by 16 in the top row, from column 1 on. The press at (20, 5) falls into its
  // first cell.
  Add(ObjectTypeCode::Time, {12, 0, 107, 15});
  ASSERT_TRUE(editing_->ChooseTool(tool::kText));
  EXPECT_TRUE(editing_->PressWithTool({200, 40}));  // Free cells.
  EXPECT_FALSE(editing_->State().selector);
  EXPECT_EQ(test::RefusalText(editing_->PressWithTool({20, 5})),
            "Can not accept / edit the Object (Text).\nBecause there will be overlapping with "
            "objects.");
  EXPECT_TRUE(editing_->State().selector);
  EXPECT_EQ(editing_->State().tool, tool::kNone);
  // The refusal names the kind of object the tool makes.
  for (const auto& [code, name] :
       {std::pair{tool::kDisplayData, "Display PLC Data"}, std::pair{tool::kAlarm, "Alarm"}}) {
    // The tool has to be chosen again on each pass, because the refusal before has dropped it.
    ASSERT_TRUE(editing_->ChooseTool(code));
    EXPECT_EQ(test::RefusalText(editing_->PressWithTool({20, 5})),
              "Can not accept / edit the Object (" + std::string(name) +
                  ").\nBecause there will be overlapping with objects.");
  }
}

TEST_F(Editing, EscapeDeselectsAsAStepAndLeavesTheTool) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  Choose({&box});
  // The state is set directly and not through ChooseTool, so that a tool and a selection are
  // present together when Deselect is called.
  editing_->State().tool = tool::kRectangle;
  editing_->State().selector = false;
  editing_->Deselect();
  EXPECT_TRUE(editing_->Chosen().Empty());
  EXPECT_TRUE(editing_->State().selector);
  EXPECT_EQ(editing_->State().tool, tool::kNone);
  // Deselecting is a step of its own: undo brings the selection back although no object was
  // changed.
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(editing_->Chosen().Objects(), std::vector<ScreenObject*>{&box});
}

TEST_F(Editing686, ReadsTheCursorInPanelPixels) {
  // The position below rests on this zoom: window 40 is panel 20 at 2:1.
  ASSERT_EQ(editing_->State().zoom.tenths, 20);
  EXPECT_EQ(CursorPositionText(editing_->State(), {40, 40}), "X: 20  Y: 20");
}

TEST_F(Editing, ClickSelectsTheTopmostAndNamesItInTheStatus) {
  ScreenObject& low = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}, 2);
  Add(ObjectTypeCode::Rectangle, {30, 20, 80, 60}, 1);
  // Window (80, 50) is panel (40, 25), which lies in both rectangles.
  Drag({80, 50}, {80, 50});  // Inside both: the higher layer wins although it comes first.
  ASSERT_EQ(editing_->Chosen().Count(), 1);
  EXPECT_EQ(editing_->Chosen().First(), &low);
  EXPECT_EQ(SelectionStatusText(editing_->Chosen()),
            "Selected 'Rectangle' : Z-Level 2. Double-click to edit.");
  Drag({300, 300}, {300, 300});  // Empty space.
  EXPECT_EQ(SelectionStatusText(editing_->Chosen()), "No object is selected.");
}

TEST_F(Editing, SelectAllInToolModeReturnsToTheSelector) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 20, 20});
  ASSERT_TRUE(editing_->ChooseTool(tool::kEllipse));
  editing_->SelectAll();
  EXPECT_TRUE(editing_->State().selector);
  // The selection now gives the tool its kind: the chosen object is a rectangle, so the ellipse
  // tool is not what remains.
  EXPECT_EQ(editing_->State().tool, tool::kRectangle);
  Drag({30, 30}, {50, 30});  // The next drag moves what is chosen and places nothing.
  EXPECT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(box.rect.left, 20);
}

TEST_F(Editing, AnObjectPressedAndDraggedGivesItsToolAndStyle) {
  // The two texts differ in their border alone, so the style shown afterwards tells which of them
  // it was taken from.
  auto& bordered = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {10, 10, 21, 17}));
  bordered.text = "AB";
  bordered.border = formats::Border::Single;
  auto& plain = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {10, 100, 21, 107}));
  plain.text = "CD";
  ScreenObject& ellipse = Add(ObjectTypeCode::Ellipse, {100, 100, 140, 130});
  Drag({30, 30}, {30, 30});
  ASSERT_EQ(editing_->State().style.border, formats::Border::Single);
  // Window (30, 210) is panel (15, 105), inside the plain text. The 40 window pixels down are 20
  // on the panel, from 100 to 120. One gesture selects, takes over the style and moves.
  Drag({30, 210}, {30, 250});  // Not selected before the press.
  EXPECT_EQ(editing_->Chosen().First(), &plain);
  EXPECT_EQ(plain.rect.top, 120);
  EXPECT_EQ(editing_->State().style.border, formats::Border::None);
  Drag({240, 230}, {260, 230});
  EXPECT_EQ(editing_->Chosen().First(), &ellipse);
  EXPECT_EQ(editing_->State().tool, tool::kEllipse);
}

TEST_F(Editing, HandlesHaveAToleranceOfTwoPixels) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  Choose({&box});
  const Zoom& zoom = editing_->State().zoom;
  const Rect w = zoom.PanelToWindowPixels(box.rect);
  // The window rectangle starts at 20, so a press at 18 still takes the corner and one at 17
  // misses. Ten pixels in from both sides no handle is near and the press is inside the object.
  EXPECT_EQ(HitTestSelection(Screen(), editing_->Chosen(), zoom, {w.left - 2, w.top}).hit,
            Hit::TopLeft);
  EXPECT_EQ(HitTestSelection(Screen(), editing_->Chosen(), zoom, {w.left - 3, w.top}).hit,
            Hit::None);
  EXPECT_EQ(HitTestSelection(Screen(), editing_->Chosen(), zoom, {w.right, w.bottom + 1}).hit,
            Hit::BottomRight);
  EXPECT_EQ(HitTestSelection(Screen(), editing_->Chosen(), zoom, {w.left + 10, w.top + 10}).hit,
            Hit::Inside);
}

TEST_F(Editing, ASixthStackedObjectIsRefused) {
  ASSERT_TRUE(editing_->ChooseTool(tool::kRectangle));
  // Each pass draws the same rectangle on top of the others, so the layer rises from 1 to 5. The
  // tool is chosen again each time, since Drag would otherwise select and move what was just
  // placed.
  for (int n = 1; n <= 5; ++n) {
    Drag({20, 20}, {100, 80});
    ASSERT_EQ(static_cast<int>(Screen().objects.size()), n);
    EXPECT_EQ(editing_->Chosen().First()->layer, n);
    ASSERT_TRUE(editing_->ChooseTool(tool::kRectangle));
  }
  // The gesture is held here and not made by Drag, which would throw it away together with its
  // refusal.
  PlaceGesture sixth(*editing_, {20, 20});
  sixth.Release({{100, 80}});
  ASSERT_TRUE(sixth.Refused());
  EXPECT_EQ(sixth.Refused()->text, "Overlapping of more than five Objects not allowed.");
  EXPECT_EQ(Screen().objects.size(), 5u);
  EXPECT_EQ(editing_->State().tool, tool::kNone);
}

TEST_F(Editing, PlacingRefusesWhatTheScreenCannotHold) {
  ASSERT_TRUE(editing_->ChooseTool(tool::kRectangle));
  // Both points fall into panel pixel (10, 10) at 2:1, so the drag has no size and places nothing.
  PlaceGesture tiny(*editing_, {20, 20});
  tiny.Release({{21, 21}});  // Less than one zoomed pixel.
  EXPECT_TRUE(Screen().objects.empty());
  // Rectangles of one pixel side by side do not overlap, so the count of 255 is the reason for the
  // refusal. It comes when the tool is chosen, before any press.
  for (int n = 0; n < 255; ++n) Add(ObjectTypeCode::Rectangle, {n, 200, n, 200});
  EXPECT_EQ(test::RefusalText(editing_->ChooseTool(tool::kRectangle)),
            "Screen can have maximum 256 objects.\nSince max limit is reached can not add more "
            "objects.");
  EXPECT_TRUE(editing_->State().selector);
}

TEST_F(Editing, ALimitRefusalReturnsToTheSelectorAndAKindTheScreenLacksKeepsTheTool) {
  // A data entry on a popup: the tool stays.
  model::Screen popup = test::PopupScreen(65001, {0, 0, 200, 200});
  // Kept now, because the state names the popup once it has been opened.
  const model::ScreenId main = editing_->State().screen;
  editing_->OpenScreen(app_.screens.InsertScreenSorted(std::move(popup)).id);
  ASSERT_TRUE(editing_->ChooseTool(tool::kDataEntry));
  // What the screen's type does not allow leaves the tool in hand, so that the user can go on
  // elsewhere; reaching a limit, as below, puts the tool away.
  EXPECT_EQ(test::RefusalText(
                editing_->PlaceObjectAtClick({.tool = tool::kDataEntry, .rect = {50, 50, 60, 60}})),
            "Data entry objects not allowed on Popup screen.");
  EXPECT_EQ(editing_->State().tool, tool::kDataEntry);
  EXPECT_FALSE(editing_->State().selector);
  // A screen full of special wizard objects: back to the selector.
  editing_->OpenScreen(main);
  // A limit of 0 makes even the first bar one too many. Choosing the tool still works; placing is
  // what is refused.
  editing_->State().limits.specialWizardObjects = 0;
  ASSERT_TRUE(editing_->ChooseTool(tool::kBar));
  EXPECT_FALSE(editing_->PlaceObjectAtClick({.tool = tool::kBar, .rect = {150, 10, 200, 60}}));
  EXPECT_EQ(editing_->State().tool, tool::kNone);
  EXPECT_TRUE(editing_->State().selector);
}

TEST_F(Editing, CutAndCopyBothLayTheirObjectsALittleOffTheOriginal) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 20, 20});
  Choose({&box});
  ASSERT_TRUE(editing_->Cut());
  ASSERT_TRUE(editing_->PasteClipboardObjects());
  ASSERT_EQ(editing_->Chosen().Count(), 1);
  // The copy lies one pixel right and down, 10 becoming 11, even though the cut has already
  // removed the object it would have covered.
  EXPECT_EQ(editing_->Chosen().First()->rect, (Rect{11, 11, 21, 21}));
}

TEST(ToolLimits, TheKeypadOnly720RefusesWhatIsPressedButKeepsLamps) {
  const model::Screen screen;
  // The two models differ in the answer to the same tools, so the refusal belongs to 722 and not
  // to the tools. RefusalText writes "(not refused)" for an accepted one.
  for (const model::ProductId id : {722, 721}) {
    const EditorState state = MakeEditorState(id, {});
    for (const int code : {tool::kBitButton, tool::kWordButton, tool::kKeypad, tool::kTextKeypad}) {
      EXPECT_EQ(test::RefusalText(CheckToolSupported(state, code)),
                id == 722 ? "This Object is not supported." : "(not refused)")
          << id << " " << code;
    }
    EXPECT_TRUE(CheckToolSupported(state, tool::kBitLamp));
    EXPECT_TRUE(CheckToolSupported(state, tool::kWordLamp));
  }
}

TEST_F(Editing, ADataEntryRefusedOnAPopupKeepsItsToolAfterThePopupsAreaIsChecked) {
  model::Screen popup = test::PopupScreen(65003, {40, 40, 140, 140});
  editing_->OpenScreen(app_.screens.InsertScreenSorted(std::move(popup)).id);
  ASSERT_TRUE(editing_->ChooseTool(tool::kDataEntry));
  // The first point breaks two rules at once, outside the area of 40 to 140 and a data entry on a
  // popup. Its text shows that the area is checked first.
  for (const auto& [at, refusal] :
       {std::pair{Point{10, 10}, "Objects can not be placed outside pop up area"},
        std::pair{Point{50, 50}, "Data entry objects not allowed on Popup screen."}}) {
    const Result<ScreenObject*> placed = editing_->PlaceObjectAtClick(
        {.tool = tool::kDataEntry, .rect = {at.x, at.y, at.x + 20, at.y + 7}});
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.Why().text, refusal);
    EXPECT_EQ(editing_->State().tool, tool::kDataEntry) << "the tool stays chosen";
  }
}

TEST(ToolEffects, OnlyTextScrollsAndWhatMayNotFlashLosesTheEffect) {
  using formats::Effect;
  struct Case {
    int tool;
    bool ev3;
    Effect before;
    std::optional<bool> flash;  ///< None: the palette keeps what it shows.
    bool scroll;
    Effect after;
  } const cases[] = {
      {tool::kText, true, Effect::Scroll, true, true, Effect::Scroll},
      {tool::kTime, true, Effect::Scroll, true, false, Effect::None},
      {tool::kTime, true, Effect::Flash, true, false, Effect::Flash},
      {tool::kTime, false, Effect::Flash, false, false, Effect::None},
      {tool::kDataEntry, true, Effect::Flash, false, false, Effect::None},
      {tool::kRectangle, true, Effect::Flash, true, false, Effect::Flash},
      {tool::kTextWizard, true, Effect::Flash, true, false, Effect::Flash},
      {tool::kBitLamp, true, Effect::Flash, false, false, Effect::None},
      {tool::kHistoryTrend, true, Effect::Flash, std::nullopt, false, Effect::Flash},
      {tool::kNone, true, Effect::Flash, false, false, Effect::None},
  };
  // KeepEffectsForTool has two results: it changes the style it is given, and it returns which
  // effects the palette offers. The time tool shows both: scrolling becomes None while flashing
  // stays, and without ev3 flashing goes as well.
  for (const Case& c : cases) {
    EditSettings style;
    style.effect = c.before;
    const std::optional<EffectChoice> choice = KeepEffectsForTool(style, c.tool, false, c.ev3);
    // No choice at all differs from a choice of false: for the history trend the palette is left
    // as it is, and the style keeps its flashing.
    ASSERT_EQ(choice.has_value(), c.flash.has_value()) << c.tool;
    if (choice) {
      EXPECT_EQ(choice->flash, *c.flash) << c.tool;
      EXPECT_EQ(choice->scroll, c.scroll) << c.tool;
    }
    EXPECT_EQ(style.effect, c.after) << c.tool;
  }
}

TEST_F(Editing, ATimeAtTheRightEdgeMovesBackWhenTheUserAgrees) {
  // A time is 48 panel pixels wide, so one that starts near 310 would run well past the usable
  // edge at 317.
  const int right = editing_->State().zoom.PanelToWindowPixels(310);
  // Cancel comes first and must leave the screen empty. With the answers the other way round, the
  // object placed on OK would still be there and hide what Cancel does.
  for (const os::Answer answer : {os::Answer::Cancel, os::Answer::Ok}) {
    ASSERT_TRUE(editing_->ChooseTool(tool::kTime));
    prompts_.WillAnswer(answer);
    PlaceGesture click(*editing_, {right, 20});
    click.Release({{right, 20}});
  }
  ASSERT_EQ(Screen().objects.size(), 1u);  // Not after Cancel; after OK, ending on the edge.
  // The usable edge keeps the 5x7 font's two-pixel margin.
  EXPECT_EQ(Screen().objects[0]->rect.right, editing_->State().geometry.width - 1 - 2);
  // Eight characters, as in 12:34:56, of six pixels each: it was moved and not cut short.
  EXPECT_EQ(Screen().objects[0]->rect.Width(), 8 * 6);
}

TEST_F(Editing, ToolsThatAreNotDraggedTakeTheirOwnSizes) {
  // A press at window (20, 20) starts on the cell or touch cell that holds it.
  struct Case {
    int tool;
    Rect placed;
  } const cases[] = {
      {tool::kTime, {6, 8, 6 + 8 * 6 - 1, 15}},
      {tool::kDate, {6, 8, 6 + 8 * 6 - 1, 15}},
      {tool::kDataEntry, {6, 8, 6 + 5 * 6 - 1, 15}},  // Five digits of the default format.
      {tool::kAlarm, {6, 8, 6 + 10 * 6 - 1, 8 + 2 * 8 - 1}},
      {tool::kHistoryAlarm, {6, 8, 6 + 10 * 6 - 1, 239}},  // Down to the last row.
      {tool::kBar, {10, 10, 34, 74}},
      {tool::kTouchArea, {0, 0, 15, 23}},
  };
  // Window (20, 20) is panel (10, 10). In cells of 6 by 8 that is column 1, row 1, which starts at
  // (6, 8); the touch area goes back to (0, 0), and the bar stays at (10, 10).
  for (const Case& c : cases) {
    // Cleared on each pass, or the next tool would be pressed on the object before it.
    Screen().objects.clear();
    ASSERT_TRUE(editing_->ChooseTool(c.tool));
    PlaceGesture click(*editing_, {20, 20});
    click.Release({{20, 20}});
    ASSERT_EQ(Screen().objects.size(), 1u) << c.tool;
    EXPECT_EQ(Screen().objects[0]->rect, c.placed) << c.tool;
  }
}

TEST_F(Editing, AnAlarmWindowPastTheScreensEdgeEndsFivePixelsInside) {
  const Rect display = editing_->State().DisplayRect();
  const int z = editing_->State().zoom.tenths / 10;
  // One press too near the right edge and one too near the bottom. The window of 60 by 16 would
  // run from 300 to 359 and from 235 to 250, on a display that ends at 319 and 239.
  for (const Point panel : {Point{300, 20}, Point{20, 235}}) {
    const Point press{panel.x * z, panel.y * z};
    Screen().objects.clear();
    ASSERT_TRUE(editing_->ChooseTool(tool::kAlarm));
    PlaceGesture click(*editing_, press);
    click.Release({press});
    ASSERT_EQ(Screen().objects.size(), 1u);
    const Rect& placed = Screen().objects[0]->rect;
    // The whole size is kept: the window is moved back, not cut.
    EXPECT_EQ(placed.Width(), 10 * 6);
    EXPECT_EQ(placed.Height(), 2 * 8);
    // The edge that is checked is the one the press came close to, the right at 315 or the bottom
    // at 235.
    EXPECT_EQ(panel.x > 200 ? placed.right : placed.bottom,
              panel.x > 200 ? display.right + 1 - 5 : display.bottom + 1 - 5);
  }
}

/// Makes times without seconds in the large font, as a placement dialog may.
class ShortTimePlacer final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application& app, const Screen& screen,
                                              const PlacementRequest& request) override {
    Result<std::unique_ptr<ScreenObject>> made = plain_.Place(app, screen, request);
    // A refused placing has no object to look at, and the cast gives null for other kinds; both
    // are handed on as they came. For a time the format and font change but the rectangle does
    // not, so the wrong size is left for the editor to correct.
    if (auto* time = made ? dynamic_cast<objects::TimeObject*>(made->get()) : nullptr) {
      time->format = formats::TimeFormat::HoursMinutes;
      time->font = 1;
    }
    return made;
  }

 private:
  DefaultPlacer plain_;
};

TEST_F(Editing, APlacedObjectTakesTheSizeOfItsOwnSettingsWhicheverPlacerMadeIt) {
  ShortTimePlacer placer;
  editing_->SetPlacer(placer);
  ASSERT_TRUE(editing_->ChooseTool(tool::kTime));
  // The plain placer would give 8 cells of 6, which is 48 wide. The expected 60 by 16 can come
  // only from measuring the object again after the placer returned it.
  PlaceGesture click(*editing_, {20, 20});
  click.Release({{20, 20}});
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->rect.Width(), 5 * 12);  // Five cells of the 10 x 14 font.
  EXPECT_EQ(Screen().objects[0]->rect.Height(), 16);
  EXPECT_EQ(editing_->State().style.font, 1);  // What it was made with is what the palette shows.
}

/// Edits a time to show no seconds, as its dialog may.
class ShortTimeEditor final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application&, const Screen&,
                                              const PlacementRequest&) override {
    return Cancelled();
  }
  // Changes the format and leaves the rectangle alone; the changed flag is what tells the editor
  // that something happened. The cast is unchecked, so this may be used with times only.
  Edited Edit(model::Application&, Screen&, ScreenObject& object) override {
    static_cast<objects::TimeObject&>(object).format = formats::TimeFormat::HoursMinutes;
    return {.changed = true};
  }
};

TEST_F(Editing, AnEditedTimeTakesTheWidthOfItsNewFormatAndUndoGivesItsPlaceBack) {
  // 48 pixels that end on the last column. The new format needs 5 cells of 6, so the left side
  // stays at 252 and the right one comes in to 281.
  ScreenObject& time = Add(ObjectTypeCode::Time, {300 - 48, 0, 299, 7});
  ShortTimeEditor editor;
  editing_->SetPlacer(editor);
  Choose({&time});
  ASSERT_TRUE(editing_->EditSelected());
  EXPECT_EQ(time.rect, (Rect{252, 0, 252 + 5 * 6 - 1, 7}));
  // The object is read from the screen again after this, because undoing an edit brings back the
  // whole object and the earlier reference need not name it.
  ASSERT_TRUE(editing_->Undo());
  // The whole object as it was comes back: its format with its width.
  const auto& back = static_cast<const objects::TimeObject&>(*Screen().objects[0]);
  EXPECT_EQ(back.rect, (Rect{252, 0, 299, 7}));
  EXPECT_EQ(back.format, formats::TimeFormat::HoursMinutesSeconds);
}

TEST_F(Editing, TheStepsBeforeAndAfterAnEditFindTheObjectThatItsUndoBringsBack) {
  ShortTimeEditor editor;
  editing_->SetPlacer(editor);
  auto made = objects::MakeObject(ObjectTypeCode::Time);
  made->rect = {10, 10, 10 + 48 - 1, 17};
  // Adopt leaves the object chosen, which the move and the edit after it rely on, and makes the
  // placing the first of four steps: place, move, edit, move.
  editing_->Adopt(std::move(made), true);
  editing_->MoveSelection(5, 0, true);
  ASSERT_TRUE(editing_->EditSelected());
  editing_->MoveSelection(0, 5, true);
  // Looks the object up on every call. A reference taken once could point to an object that
  // undoing the edit has replaced, and the steps on either side of the edit must find the new one
  // in the same way.
  const auto time = [&]() -> const objects::TimeObject& {
    return static_cast<const objects::TimeObject&>(*Screen().objects.at(0));
  };
  const Rect edited = time().rect;
  ASSERT_TRUE(editing_->Undo());  // The second move,
  ASSERT_TRUE(editing_->Undo());  // the edit,
  EXPECT_EQ(time().format, formats::TimeFormat::HoursMinutesSeconds);
  // The first move still counts here: 10 and 5 make 15, while the width is back at 48 because the
  // edit is undone.
  EXPECT_EQ(time().rect, (Rect{15, 10, 15 + 48 - 1, 17}));
  ASSERT_TRUE(editing_->Undo());  // the first move,
  EXPECT_EQ(time().rect.left, 10);
  ASSERT_TRUE(editing_->Undo());  // and the placing.
  EXPECT_TRUE(Screen().objects.empty());
  // All four steps run forward again, and the later ones must find the object that redoing the
  // placing puts back.
  for (int step = 0; step < 4; ++step) ASSERT_TRUE(editing_->Redo()) << step;
  EXPECT_EQ(time().format, formats::TimeFormat::HoursMinutes);
  EXPECT_EQ(time().rect, edited);
  EXPECT_EQ(edited.Width(), 5 * 6);
  EXPECT_FALSE(editing_->Redo());
}

TEST_F(Editing, ValuesAreAsWideAsTheirFormatOrTheirTexts) {
  const EditorState& state = editing_->State();
  using formats::DataType;
  struct Width {
    DataType type;
    char digits, decimals;
    int characters;
  } const widths[] = {
      {DataType::Unsigned, '5', '0', 5}, {DataType::Unsigned, '5', '2', 6},
      {DataType::Signed, '5', '0', 6},   {DataType::Float, '5', '0', 6},
      {DataType::Binary, '8', '0', 9},   {DataType::Hexadecimal, 'A', '0', 10},
  };
  // The digits are given as characters, with 'A' for ten. Five unsigned digits take 5 cells, two
  // decimals add one for the point, and a signed value adds one for its sign. A float has the sign
  // as well, so 6, and 7 on the older panel.
  for (const Width& w : widths) {
    EXPECT_EQ(RegisterFieldWidth(state, w.type, {w.digits, w.decimals}), w.characters)
        << static_cast<char>(w.type) << w.digits << w.decimals;
  }
  EditorState older = state;
  older.ev3 = false;  // An older panel shows a float's point even without decimals.
  EXPECT_EQ(RegisterFieldWidth(older, DataType::Float, {'5', '0'}), 7);

  objects::ObjectEditBuffer buffer;
  buffer.onText = "RUNNING";
  buffer.offText = "OFF";
  // The rectangle starts as a single point, so the whole width comes from the longer text: RUNNING
  // has 7 characters, 7 * 6 is 42, and 12 + 42 - 1 is 53.
  Rect coil{12, 16, 12, 16};
  ASSERT_TRUE(FinishDraggedRectangle(state, prompts_, ObjectTypeCode::CoilDisplay, buffer, coil));
  EXPECT_EQ(coil, (Rect{12, 16, 12 + 7 * 6 - 1, 23}));
  // A text longer than the row spans to the usable edge and takes the rows it needs.
  buffer.registerTextList = {{0, 0, "short"}, {1, 1, std::string(60, 'x')}};
  // From column 0 the row holds 53 cells up to 317, the usable edge. The longest text has 60
  // characters and so needs a second row.
  Rect texts{0, 16, 0, 16};
  ASSERT_TRUE(FinishDraggedRectangle(state, prompts_, ObjectTypeCode::RegisterText, buffer, texts));
  EXPECT_EQ(texts, (Rect{0, 16, 52 * 6 + 5, 16 + 2 * 8 - 1}));
  // An ASCII register is one row as wide as its length, within the display.
  buffer.dataType = DataType::Ascii;
  buffer.ascii.length = 8;
  // What was dragged does not matter here: 100 by 20 shrinks to eight cells in one row.
  Rect ascii{0, 0, 100, 20};
  ASSERT_TRUE(
      FinishDraggedRectangle(state, prompts_, ObjectTypeCode::RegisterEntry, buffer, ascii));
  EXPECT_EQ(ascii, (Rect{0, 0, 8 * 6 - 1, 7}));
  // 255 cells of 6 would be 1530 pixels, so the width ends at the display's last column.
  buffer.ascii.length = 255;
  ASSERT_TRUE(
      FinishDraggedRectangle(state, prompts_, ObjectTypeCode::RegisterDisplay, buffer, ascii));
  EXPECT_EQ(ascii.right, state.DisplayRect().right);
}

TEST_F(Editing, ANewShapeOnTheDrawingGridStartsOnItAndGrowsToWholeSteps) {
  editing_->State().grid.snapToDrawingGrid = true;
  editing_->State().grid.stepX = editing_->State().grid.stepY = 10;
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {5, 5, 17, 11});
  // The near corner 5, 5 goes down to 0, 0 and the far one ends at 20, 10, so both sides are whole
  // steps of 10. The text with the same rectangle stays as it is, since the drawing grid does not
  // apply to it.
  EXPECT_EQ(SnapNewObjectToGrid(editing_->State(), box, box.rect), (Rect{0, 0, 20, 10}));
  ScreenObject& text = Add(ObjectTypeCode::Text, {5, 5, 17, 11});
  EXPECT_EQ(SnapNewObjectToGrid(editing_->State(), text, text.rect), text.rect);
}

TEST_F(Editing, AClickedTextGrowsWithoutABorderAndAScrollingOneTakesItsWholeArea) {
  editing_->State().style.border = formats::Border::Single;
  ASSERT_TRUE(editing_->ChooseTool(tool::kText));
  PlaceGesture click(*editing_, {24, 32});
  click.Release({{24, 32}});
  ASSERT_TRUE(click.Typing().has_value());
  // The border chosen for the palette is taken away when a text is started by a click. A scrolling
  // text, further down, keeps it.
  EXPECT_EQ(editing_->State().style.border, formats::Border::None);
  EXPECT_EQ(click.Placed()->rect.Width(), 6);  // One cell, until typing grows it.
  // Ends the typing of the first text before the second is started lower down.
  editing_->FinishText(click.Placed(), false);
  editing_->State().style.effect = formats::Effect::Scroll;
  editing_->State().style.border = formats::Border::Single;
  ASSERT_TRUE(editing_->ChooseTool(tool::kText));
  PlaceGesture scrolling(*editing_, {24, 100});
  scrolling.Release({{24, 100}});
  ASSERT_TRUE(scrolling.Typing().has_value());
  EXPECT_EQ(editing_->State().style.border, formats::Border::Single);
  // The width is there from the start: the object spans every column of its area before a
  // character is typed.
  EXPECT_EQ(scrolling.Placed()->rect.Width(), scrolling.Typing()->Area().columns * 6);
  EXPECT_GT(scrolling.Typing()->Area().columns, 1);
}

TEST_F(Editing, ATextDragEndsOnTheLastWholeCellItPassed) {
  ASSERT_TRUE(editing_->ChooseTool(tool::kText));
  // From cell (1, 1) to window (70, 50): four whole cells across and two down.
  PlaceGesture drag(*editing_, {14, 18});
  // Window (70, 50) is panel (35, 25). That is the last pixel of column 5 and the second line of
  // row 3, so neither is passed, and columns 1 to 4 and rows 1 to 2 remain.
  drag.Move({{70, 50}});
  drag.Release({{70, 50}});
  ASSERT_TRUE(drag.Typing().has_value());
  EXPECT_EQ(drag.Typing()->Area().columns, 4);
  EXPECT_EQ(drag.Typing()->Area().rows, 2);
}

TEST_F(Editing, DragMovesTheSelectionAndStopsAtTheScreenEdge) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  // The drag goes by 20 and 40 window pixels, which is 10 and 20 on the panel.
  Drag({40, 40}, {60, 80});
  EXPECT_EQ(box.rect, (Rect{20, 30, 60, 60}));
  // Far past the corner, yet the size of 40 by 30 is kept: the distance is cut and not the
  // rectangle. The undo below takes back this drag and leaves the first.
  Drag({60, 80}, {-500, -500});
  EXPECT_EQ(box.rect, (Rect{0, 0, 40, 30}));
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(box.rect, (Rect{20, 30, 60, 60}));
}

TEST_F(Editing, AMoveOntoFreeSpaceSetsWhatOverlapsNothingBackToLevelOne) {
  ScreenObject& under = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}, 1);
  ScreenObject& over = Add(ObjectTypeCode::Rectangle, {30, 20, 70, 60}, 2);
  ScreenObject& lone = Add(ObjectTypeCode::Rectangle, {200, 100, 220, 120}, 3);
  // The distance of 300 window pixels is 150 on the panel, so the top goes from 10 to 160.
  Drag({24, 24}, {24, 24 + 2 * 150});  // The lower one, away from everything.
  ASSERT_EQ(under.rect.top, 160);
  EXPECT_EQ(under.layer, 1);
  EXPECT_EQ(over.layer, 1);
  // This object was neither moved nor touched by the move. The levels of the whole screen are
  // settled, and so the undo must also know the levels of objects that were not chosen.
  EXPECT_EQ(lone.layer, 1);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(under.rect.top, 10);
  EXPECT_EQ(over.layer, 2);
  EXPECT_EQ(lone.layer, 3);
}

TEST_F(Editing, ATouchAreaMovesByWholeTouchCells) {
  ScreenObject& touch = Add(ObjectTypeCode::TouchArea, {40, 40, 79, 79});
  // Panel x 45 to 85 crosses one cell boundary (at 80); y 45 to 75 crosses none.
  Drag({90, 90}, {170, 150});
  // So the area goes one cell of 40 to the right and stays in its row, although the pointer went
  // 30 panel pixels down.
  EXPECT_EQ(touch.rect, (Rect{80, 40, 119, 79}));
}

TEST_F(Editing, AMoveNeverLeavesATopOnAPanelRowStart) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 45, 50, 60});
  Drag({40, 100}, {40, 120});                   // Down by 10 panel pixels: top 55.
  EXPECT_EQ(box.rect, (Rect{10, 56, 50, 70}));  // Only the top moves.
  // At the display's last row the bottom stays on it.
  ScreenObject& tall = Add(ObjectTypeCode::Rectangle, {100, 54, 120, 238});
  Choose({&tall});
  ASSERT_TRUE(editing_->MoveSelectionByKey(0, 1));
  // One step gives the top 55 and the bottom 239. The top goes on to 56 as in the drag above,
  // while the bottom has no room to follow.
  EXPECT_EQ(tall.rect, (Rect{100, 56, 120, 239}));
}

TEST_F(Editing, ABorderedObjectStaysFarEnoughFromTheEdgesForItsBorder) {
  // 320 x 240: a single border keeps 2 pixels clear at the left and top, and ends by 317, 237.
  ScreenObject& text = Add(ObjectTypeCode::Text, {20, 20, 50, 40});
  objects::AsPanelObject(text)->border = formats::Border::Single;
  // The text is given content because a chosen text that is empty may be removed by a click, as a
  // later test shows.
  dynamic_cast<objects::TextObject&>(text).text = "Pump";
  // Thirty panel pixels up and left would give -10; the move stops at 2.
  Drag({60, 60}, {0, 0});
  EXPECT_EQ(text.rect, (Rect{2, 2, 32, 22}));
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(text.rect, (Rect{20, 20, 50, 40}));
  // Dragged to the far corner, it ends by the last column and row that leave its border room.
  Drag({60, 60}, {700, 500});
  // The size of 30 by 20 is kept: 317 - 30 is 287 and 237 - 20 is 217.
  EXPECT_EQ(text.rect, (Rect{287, 217, 317, 237}));
}

TEST_F(Editing, AHandleSizesOnlyWhatMaySize) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  ScreenObject& time = Add(ObjectTypeCode::Time, {100, 10, 147, 17});
  Choose({&box, &time});
  const Rect w = editing_->State().zoom.PanelToWindowPixels(box.rect);
  // The press is on the corner handle of the box, with both objects chosen. 20 and 40 window
  // pixels make it 10 wider and 20 higher; the time takes its size from its format, so it stays as
  // it is.
  Drag({w.right, w.bottom}, {w.right + 20, w.bottom + 40});
  EXPECT_EQ(box.rect, (Rect{10, 10, 60, 60}));
  EXPECT_EQ(time.rect, (Rect{100, 10, 147, 17}));
}

/// A word button or lamp with a drawn body or a picture for its current state.
class StateLook final : public objects::KindOf<StateLook> {
 public:
  StateLook(ObjectTypeCode kind, bool picture) : KindOf(kind), picture_(picture) {}
  bool ShowsLibraryPicture() const override { return picture_; }
  // Drawing and records have empty bodies: the test asks for the kind and ShowsLibraryPicture and
  // nothing else, and the base class needs these to be defined.
  void Draw(const plugins::PluginCanvas&) const override {}
  void WritePart(ByteWriter&, objects::RecordContext&) const override {}
  bool ReadPart(ByteReader&, objects::RecordContext&) override { return true; }

 private:
  bool picture_;
};

TEST(ObjectKinds, ButtonsAndLampsShowingAPictureSizeOnlyAlone) {
  const auto button = [](ObjectTypeCode kind, objects::ButtonStyle style) {
    auto object = std::make_unique<objects::ButtonObject>(kind);
    object->style = static_cast<std::uint8_t>(style);
    return std::unique_ptr<ScreenObject>(std::move(object));
  };
  using objects::ButtonStyle;
  struct Case {
    std::unique_ptr<ScreenObject> object;
    bool alone;
    bool withOthers;
  };
  Case cases[] = {
      {button(ObjectTypeCode::BitButton, ButtonStyle::Flat), true, true},
      {button(ObjectTypeCode::BitButton, ButtonStyle::LibraryPicture), true, false},
      {button(ObjectTypeCode::BitLamp, ButtonStyle::Round), true, true},
      {button(ObjectTypeCode::BitLamp, ButtonStyle::LibraryPicture), true, false},
      {std::make_unique<StateLook>(ObjectTypeCode::WordButton, false), true, true},
      {std::make_unique<StateLook>(ObjectTypeCode::WordButton, true), true, false},
      {std::make_unique<StateLook>(ObjectTypeCode::WordLamp, false), true, true},
      {std::make_unique<StateLook>(ObjectTypeCode::WordLamp, true), true, false},
  };
  for (const Case& c : cases) {
    // The second argument is the number of chosen objects: 1 is the object alone, 2 is the object
    // together with another. A picture may be sized alone but not along with others; a drawn body
    // may in both cases.
    EXPECT_EQ(CanResizeObject(*c.object, 1), c.alone) << int(c.object->Kind());
    EXPECT_EQ(CanResizeObject(*c.object, 2), c.withOthers) << int(c.object->Kind());
  }
}

TEST_F(Editing, AHandleKeepsTheOverlapAndLevelRulesOfAMove) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  Add(ObjectTypeCode::RegisterEntry, {70, 10, 117, 17});
  for (int n = 1; n <= 5; ++n) Add(ObjectTypeCode::Rectangle, {10, 70, 50, 90}, n);
  Add(ObjectTypeCode::Rectangle, {130, 10, 150, 40});
  // Sizes the box by one side, with the distance in panel pixels. The press is at the middle of
  // the side, away from the corner handles.
  const auto sizeRight = [&](int byPanel, Hit handle) {
    Choose({&box});
    const Rect w = editing_->State().zoom.PanelToWindowPixels(box.rect);
    const Point from = handle == Hit::Right ? Point{w.right, (w.top + w.bottom) / 2}
                                            : Point{(w.left + w.right) / 2, w.bottom};
    const Point to = handle == Hit::Right ? Point{from.x + 2 * byPanel, from.y}
                                          : Point{from.x, from.y + 2 * byPanel};
    // A press that missed the handle would move the box, and the refusals below could pass for the
    // wrong reason. In a lambda, ASSERT leaves the lambda and not the test.
    ASSERT_EQ(HitTestSelection(Screen(), editing_->Chosen(), editing_->State().zoom, from).hit,
              handle);
    Drag(from, to);
  };
  // The right side would go from 50 to 80, into the data entry that starts at 70.
  sizeRight(30, Hit::Right);  // Onto the data entry: refused.
  EXPECT_EQ(box.rect, (Rect{10, 10, 50, 40}));
  // The bottom would go from 40 to 80, into the stack that starts at 70 and already uses five
  // levels.
  sizeRight(40, Hit::Bottom);  // Onto five stacked levels: refused.
  EXPECT_EQ(box.rect, (Rect{10, 10, 50, 40}));
  // A refused sizing must not leave an empty step behind.
  EXPECT_FALSE(editing_->Undo());
  // Without the data entry, the box may grow over the lone rectangle and rises above it.
  std::erase_if(Screen().objects,
                [](const auto& o) { return o->Kind() == ObjectTypeCode::RegisterEntry; });
  // 50 + 90 is 140, inside the rectangle from 130 to 150 on level 1, so the box takes level 2.
  sizeRight(90, Hit::Right);
  EXPECT_EQ(box.rect.right, 140);
  EXPECT_EQ(box.layer, 2);
}

TEST_F(Editing, BandsTakeTheObjectsShapeAndSomeKindsShowNone) {
  ScreenObject& round = Add(ObjectTypeCode::RoundRectangle, {10, 10, 50, 40});
  ScreenObject& keypad = Add(ObjectTypeCode::PasswordKeypad, {100, 10, 150, 60});
  // The gesture is moved but not released, because bands are what it shows while the button is
  // down. The objects themselves must not be counted as moved yet.
  const auto bandsOfDrag = [&](Point from) {
    std::unique_ptr<Gesture> gesture = StartSelectGesture(*editing_, {from});
    gesture->Move({{from.x + 20, from.y + 20}});
    return gesture->Bands();
  };
  std::vector<Band> bands = bandsOfDrag({40, 40});
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].shape, Band::Shape::RoundRectangle);
  EXPECT_TRUE(bands[0].inLineColour);
  EXPECT_EQ(editing_->Chosen().First(), &round);
  // The keypad is chosen by the press, as the next check shows, but gives no band while it is
  // dragged.
  EXPECT_TRUE(bandsOfDrag({240, 40}).empty());
  EXPECT_EQ(editing_->Chosen().First(), &keypad);
  bands = bandsOfDrag({400, 300});  // The selection's area band is black.
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_FALSE(bands[0].inLineColour);
  AddLine({{200, 100}, {240, 140}});
  bands = bandsOfDrag({440, 240});  // A line shows itself where it goes.
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].shape, Band::Shape::Polyline);
  // The line's points are (400, 200) and (480, 280) in the window; the move adds 20 to each.
  EXPECT_EQ(bands[0].points, (std::vector<Point>{{420, 220}, {500, 300}}));
  ASSERT_TRUE(editing_->ChooseTool(tool::kRoundRectangle));
  PlaceGesture drawing(*editing_, {20, 200});
  drawing.Move({{80, 260}});
  ASSERT_EQ(drawing.Bands().size(), 1u);
  EXPECT_EQ(drawing.Bands()[0].shape, Band::Shape::RoundRectangle);
}

TEST_F(Editing, ShiftKeepsSquareOnlyWhatMay) {
  const Zoom& zoom = editing_->State().zoom;
  const auto sizeCorner = [&](ScreenObject& object, Point by, bool shift) {
    Choose({&object});
    const Rect w = zoom.PanelToWindowPixels(object.rect);
    const Point from{w.right, w.bottom};
    const Point to{from.x + 2 * by.x, from.y + 2 * by.y};
    // The gesture is driven by hand here because Drag has no way to pass the shift key.
    std::unique_ptr<Gesture> gesture = StartSelectGesture(*editing_, {from});
    gesture->Move({to, false, shift});
    gesture->Release({to, false, shift});
  };
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 49, 29});
  sizeCorner(box, {10, 0}, true);
  EXPECT_EQ(box.rect, (Rect{10, 10, 59, 29}));  // A rectangle is not squared.
  ScreenObject& picture = Add(ObjectTypeCode::Bitmap, {10, 100, 49, 139});
  // From 40 by 40 the drag would give 30 by 20; shift makes it 20 by 20.
  sizeCorner(picture, {-10, -20}, true);
  EXPECT_EQ(picture.rect, (Rect{10, 100, 29, 119}));  // Both shrink: the smaller side.
  // From 20 by 20 the drag would give 50 by 25. One side grows more than the other, and shift
  // makes it 50 by 50.
  sizeCorner(picture, {30, 5}, true);
  EXPECT_EQ(picture.rect, (Rect{10, 100, 59, 149}));  // Else the larger.
}

TEST_F(Editing, ASizedTextKeepsToTheCellsATextMayHold) {
  editing_->State().grid.snapToDrawingGrid = true;  // Text-type objects size by whole cells.
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {0, 0, 5, 7}));
  text.text = "A";
  Choose({&text});
  const Zoom& zoom = editing_->State().zoom;
  const Rect w = zoom.PanelToWindowPixels(text.rect);
  const Rect display = zoom.PanelToWindowPixels(editing_->State().DisplayRect());
  // Pulled over the whole display, the text would take far more cells than the 245 it may hold, so
  // the rows have to give way.
  Drag({w.right, w.bottom}, {display.right, display.bottom});
  const int columns = text.rect.Width() / 6;
  ASSERT_GT(columns, 10);
  // Integer division gives the whole rows that still fit: with 53 columns, for example, 245 / 53
  // is 4 rows, or 212 cells.
  EXPECT_EQ(text.rect.Height() / 8, 245 / columns);
}

TEST_F(Editing, AHandleSizesTextTypeObjectsByWholeCellsInsideTheMargins) {
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {0, 0, 47, 7}));
  text.text = "ABCDEFGH";
  const Zoom& zoom = editing_->State().zoom;
  const auto sizeBy = [&](Hit handle, Point byPanel) {
    Choose({&text});
    const Rect w = zoom.PanelToWindowPixels(text.rect);
    // The points are counted from 0 and the first handle has the value 1, hence the minus one.
    const Point from = HandlePoints(w)[static_cast<int>(handle) - 1];
    Drag(from, {from.x + 2 * byPanel.x, from.y + 2 * byPanel.y});
  };
  sizeBy(Hit::Right, {4, 0});  // Less than a cell: nothing changes.
  EXPECT_EQ(text.rect, (Rect{0, 0, 47, 7}));
  // The right side would be at 57. The cell that ends at 53 is complete and the next, which ends
  // at 59, is not.
  sizeBy(Hit::Right, {10, 0});  // One whole cell and a part.
  EXPECT_EQ(text.rect, (Rect{0, 0, 53, 7}));
  sizeBy(Hit::Bottom, {0, 17});  // Two whole rows.
  EXPECT_EQ(text.rect, (Rect{0, 0, 53, 23}));
  // 317 is also the end of the 53rd cell of 6, so the margin and the cell limit agree here.
  sizeBy(Hit::Right, {1000, 0});  // Up to the 5x7 font's margin, on a cell.
  EXPECT_EQ(text.rect.right, 317);
  EXPECT_EQ(text.rect.Width() % 6, 0);
  sizeBy(Hit::Left, {1000, 0});  // A near edge cannot pass the far one: one cell is left.
  EXPECT_EQ(text.rect.Width(), 6);
}

TEST_F(Editing, ATextSmallerThanACellSizedByANearHandleStaysOnTheDisplay) {
  // Older files and font changes leave such texts at the display's first column and row.
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {0, 0, 3, 5}));
  text.text = "A";
  const Zoom& zoom = editing_->State().zoom;
  // The second pass sizes the text as the first has left it.
  for (const Hit handle : {Hit::Left, Hit::Top}) {
    Choose({&text});
    const Point from = HandlePoints(zoom.PanelToWindowPixels(text.rect))[int(handle) - 1];
    Drag(from, {from.x + 20, from.y + 20});
    // One whole cell counted back from the far side at 3 would start at -2, outside the display.
    // The checks are bounds and not fixed values: the text must stay on the display and must not
    // be turned inside out.
    EXPECT_GE(text.rect.left, 0);
    EXPECT_GE(text.rect.top, 0);
    EXPECT_LE(text.rect.left, text.rect.right);
    EXPECT_LE(text.rect.top, text.rect.bottom);
  }
}

TEST_F(EditingText, ATextDraggedOntoAnObjectStopsAboveIt) {
  Add(ObjectTypeCode::Time, {0, 32, 95, 47});
  ASSERT_TRUE(editing_->ChooseTool(tool::kText));
  PlaceGesture drag(*editing_, {2, 2});
  drag.Move({{400, 200}});
  drag.Release({{400, 200}});
  // A press on an object is refused, but a drag that starts on free cells and runs onto one is
  // accepted with a smaller area.
  ASSERT_TRUE(drag.Typing().has_value()) << test::RefusalText(drag.Refused().value_or(Refusal{}));
  EXPECT_EQ(drag.Typing()->Area().rows, 2);  // Rows 0 and 1; the time is on row 2.
  EXPECT_GT(drag.Typing()->Area().columns, 1);
}

TEST_F(Editing, AnArrowStepSettlesTheLevelsAsADragDoes) {
  ScreenObject& under = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}, 1);
  ScreenObject& over = Add(ObjectTypeCode::Rectangle, {51, 10, 70, 40}, 1);
  Choose({&under});
  // Right and bottom belong to the rectangle: moved by one, it ends at 51, the very column where
  // the other begins.
  ASSERT_TRUE(editing_->MoveSelectionByKey(1, 0));  // Now it overlaps the other: above it.
  EXPECT_EQ(under.layer, 2);
  EXPECT_EQ(over.layer, 1);
  ASSERT_TRUE(editing_->MoveSelectionByKey(-1, 0));  // Clear again: back to level 1.
  EXPECT_EQ(under.layer, 1);
  // Takes back the second step, and with it the level it had set, not just the position.
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(under.layer, 2);
}

class EditingOlderGraphic : public Editing {
 protected:
  EditingOlderGraphic() : Editing(500) {}
};

TEST_F(EditingOlderGraphic, ArrowStepsMoveTextsByCellsAndStopAtTheMargin) {
  // One cell of the larger font, starting at column 96. A key step of 1 is a whole cell for a
  // text, so it goes to 108; a second would end at 131.
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {96, 0, 107, 15}));
  text.text = "A";
  text.font = 1;  // 10 x 14: a cell of 12 by 16 and a margin of 8 on the right.
  Choose({&text});
  ASSERT_TRUE(editing_->MoveSelectionByKey(1, 0));
  EXPECT_EQ(text.rect, (Rect{108, 0, 119, 15}));
  editing_->MoveSelectionByKey(1, 0);  // A whole cell more would pass the margin.
  EXPECT_EQ(text.rect, (Rect{108, 0, 119, 15}));
}

TEST_F(Editing, ABandChoosesWhatLiesWhollyInside) {
  ScreenObject& inside = Add(ObjectTypeCode::Rectangle, {10, 10, 20, 20});
  Add(ObjectTypeCode::Rectangle, {25, 25, 90, 90});
  // The band covers panel 0 to 50. The second rectangle starts at 25 and is cut by it, which is
  // not enough.
  Drag({0, 0}, {100, 100});
  EXPECT_EQ(editing_->Chosen().Objects(), std::vector<ScreenObject*>{&inside});
}

TEST_F(Editing, SpaceAcrossSpreadsLeftsEvenlyAndUndoRestoresThem) {
  ScreenObject& a = Add(ObjectTypeCode::Rectangle, {0, 10, 5, 15});
  ScreenObject& b = Add(ObjectTypeCode::Rectangle, {10, 30, 15, 35});
  ScreenObject& c = Add(ObjectTypeCode::Rectangle, {100, 50, 105, 55});
  editing_->SelectAll();
  // The distance from the first left to the last is shared among the gaps: 100 / 2 is 50. The
  // widths are not changed.
  ASSERT_TRUE(editing_->SpaceAcross());
  EXPECT_EQ(Lefts(), (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(b.rect.Width(), 6);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(Lefts(), (std::vector<int>{0, 10, 100}));
  // Close lefts do not move: a distance of 2 is not more than 3 objects.
  a.rect = {0, 0, 1, 1};
  b.rect = {1, 5, 2, 6};
  c.rect = {2, 9, 3, 10};
  // Leaving the objects where they are still counts as success.
  EXPECT_TRUE(editing_->SpaceAcross());
  EXPECT_EQ(Lefts(), (std::vector<int>{0, 1, 2}));
  // A step that does not divide evenly leaves the last where it was: 101 / 3 is 33.
  a.rect = {0, 0, 5, 5};
  b.rect = {10, 20, 15, 25};
  c.rect = {101, 40, 106, 45};
  Add(ObjectTypeCode::Rectangle, {20, 60, 25, 65});
  editing_->SelectAll();
  ASSERT_TRUE(editing_->SpaceAcross());
  // The order is that of the screen, and the fourth object was added last. Sorted by their lefts
  // 0, 10, 20 and 101, the two in the middle get 33 and 66.
  EXPECT_EQ(Lefts(), (std::vector<int>{0, 33, 101, 66}));
}

TEST_F(Editing, SpacingKeepsARisingLineRising) {
  Add(ObjectTypeCode::Rectangle, {0, 0, 5, 5});
  // The points run up from left to right. The bounds are the same as for a falling line, so moving
  // the rectangle and rebuilding the line from its corners could turn it over.
  auto& line = static_cast<objects::PointsObject&>(AddLine({{10, 40}, {30, 20}}));
  Add(ObjectTypeCode::Rectangle, {100, 0, 105, 5});
  editing_->SelectAll();
  ASSERT_TRUE(editing_->SpaceAcross());
  // Both points are moved 40 to the right, from 10 to 50, and keep their heights.
  EXPECT_EQ(line.points, (std::vector<Point>{{50, 40}, {70, 20}}));
  EXPECT_EQ(line.rect, (Rect{50, 20, 70, 40}));
}

TEST_F(Editing, AlignsToTheSelectionAndMovesGroupsWhole) {
  ScreenObject& a = Add(ObjectTypeCode::Rectangle, {10, 10, 20, 20});
  ScreenObject& b = Add(ObjectTypeCode::Rectangle, {40, 30, 50, 40});
  ScreenObject& c = Add(ObjectTypeCode::Rectangle, {60, 50, 70, 60});
  // A number they share makes the two a group.
  b.group = c.group = 7;
  editing_->SelectAll();
  // The highest top is 10. The group has its own top at 30, so both of its members go up by 20 and
  // keep their distance.
  ASSERT_TRUE(editing_->Align(Alignment::Top));
  EXPECT_EQ(a.rect.top, 10);
  EXPECT_EQ(b.rect.top, 10);
  EXPECT_EQ(c.rect.top, 30);  // Its group moved by the same amount.
  ASSERT_TRUE(editing_->Align(Alignment::Right));
  EXPECT_EQ(a.rect.right, 70);
  EXPECT_EQ(c.rect.right, 70);
}

TEST_F(Editing, AlignedTouchAreasLandOnTheTouchGrid) {
  Add(ObjectTypeCode::Rectangle, {10, 10, 100, 50});
  ScreenObject& touch = Add(ObjectTypeCode::TouchArea, {45, 60, 84, 99});
  editing_->SelectAll();
  ASSERT_TRUE(editing_->Align(Alignment::Left));
  // Alignment alone would give 10, in the middle of a touch cell of 40.
  EXPECT_EQ(touch.rect, (Rect{0, 60, 39, 99}));  // Left 10, down to the cell's start.
  ASSERT_TRUE(editing_->Align(Alignment::Right));
  EXPECT_EQ(touch.rect, (Rect{80, 60, 119, 99}));  // Right 100, on to the cell's end.
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(touch.rect, (Rect{0, 60, 39, 99}));
}

class EditingOlderText : public Editing {
 protected:
  EditingOlderText() : Editing(20) {}
};

TEST_F(EditingOlderText, AlignedTextsLandOnTheCharacterCells) {
  // The case is meant for the older kind of panel; on a newer one it would not test the same rule.
  ASSERT_FALSE(editing_->State().ev3);
  Add(ObjectTypeCode::Time, {12, 0, 107, 15});
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {60, 32, 83, 47}));
  text.text = "AB";
  // Changed after the object was added, so that the side to align to is at 20, which no cell of 12
  // starts on.
  Screen().objects.front()->rect = {20, 0, 115, 15};  // Off the cells.
  editing_->SelectAll();
  ASSERT_TRUE(editing_->Align(Alignment::Left));
  EXPECT_EQ(text.rect.left % 12, 0);
  // Two cells of 12, as before: landing on the cells must not change the size.
  EXPECT_EQ(text.rect.Width(), 24);
}

TEST_F(Editing, MakeSameWidthEndsOnTheLastColumn) {
  const int last = editing_->State().geometry.width - 1;
  ScreenObject& edge = Add(ObjectTypeCode::Rectangle, {last - 5, 10, last, 20});
  ScreenObject& wide = Add(ObjectTypeCode::Rectangle, {10, 40, 110, 50});
  Choose({&edge, &wide});
  // The narrow one grows from 6 to 101 pixels. Grown to the right from 314 it would leave the
  // display, so it ends on the last column and its left goes back to 219.
  ASSERT_TRUE(editing_->MakeSameWidth());
  EXPECT_EQ(edge.rect.right, last);
  EXPECT_EQ(edge.rect.Width(), 101);
}

TEST_F(Editing, RotatesAQuarterAndUndoTurnsBack) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {100, 100, 139, 119});
  Choose({&box});
  ASSERT_TRUE(editing_->RotateRight());
  // A quarter turn exchanges the sides and each comes out one pixel longer: 40 by 20 becomes 21 by
  // 41. Undo therefore has to give back the stored rectangle; turning back would not reach it.
  EXPECT_EQ(box.rect.Width(), 21);
  EXPECT_EQ(box.rect.Height(), 41);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(box.rect, (Rect{100, 100, 139, 119}));
  box.rect = {0, 0, 299, 10};  // 300 wide on a 240-line display.
  // Empties the record, so that the text read below belongs to the refused turn.
  prompts_.TakeShown();
  EXPECT_FALSE(editing_->RotateRight());
  EXPECT_EQ(prompts_.Last(), "Not enough space to rotate.\nRotation is cancelled.");
}

TEST_F(Editing, RedoOfADeletionThatAnotherDeletionRepeatedDoesNothing) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  Add(ObjectTypeCode::Ellipse, {100, 10, 150, 40});
  Choose({&box});
  prompts_.WillAnswer(os::Answer::Yes);
  ASSERT_TRUE(editing_->DeleteSelection());
  ASSERT_TRUE(editing_->Undo());
  ASSERT_EQ(Screen().objects.size(), 2u);
  // Undo has put the same object back, so the first reference still names it.
  Choose({&box});
  prompts_.WillAnswer(os::Answer::Yes);
  ASSERT_TRUE(editing_->DeleteSelection());
  EXPECT_FALSE(editing_->Redo());  // Its object is gone already.
  EXPECT_EQ(Screen().objects.size(), 1u);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_FALSE(editing_->Undo());  // Only once back, however often asked.
  EXPECT_EQ(Screen().objects.size(), 2u);
}

TEST_F(Editing, AStepWhoseObjectsWereEditedSinceIsSkipped) {
  // Each first edit is undone; a later edit of the same object must survive the redo.
  struct Case {
    const char* name;
    // Held as a function so that one body of checks can run after three different commands.
    std::function<bool(ScreenEditing&)> first;
  };
  const std::vector<Case> cases = {
      {"move", [](ScreenEditing& e) { return e.MoveSelectionByKey(1, 0); }},
      {"fill", [](ScreenEditing& e) { return e.SetStyle(StyleField::Fill, 0x0000FF); }},
      {"size", [](ScreenEditing& e) { return e.MakeSameWidth(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen().objects.clear();
    // The steps of the pass before name objects that have just been removed.
    editing_->History().Clear();
    auto& box =
        static_cast<objects::ShapeObject&>(Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}));
    // The second object is wider than the first, which gives the width command something to do.
    ScreenObject& wide = Add(ObjectTypeCode::Rectangle, {10, 100, 110, 120});
    Choose({&box, &wide});
    ASSERT_TRUE(c.first(*editing_));
    ASSERT_TRUE(editing_->Undo());
    // The later edit takes just one of the two objects. That is enough to make the earlier step as
    // a whole unfit for redo.
    Choose({&box});
    ASSERT_TRUE(editing_->MoveSelectionByKey(0, 1));  // The later edit.
    const ObjectState later = CaptureState(box);
    // The two questions differ: the history says that a step is stored, the editor whether it
    // would still apply.
    EXPECT_TRUE(editing_->History().CanRedo());
    EXPECT_FALSE(editing_->CanRedo());  // Nothing left that would apply.
    EXPECT_FALSE(editing_->Redo());
    EXPECT_EQ(CaptureState(box), later);
    // The later edit itself still undoes.
    ASSERT_TRUE(editing_->Undo());
    EXPECT_EQ(box.rect, (Rect{10, 10, 50, 40}));
  }
}

TEST_F(Editing, UndoOfAMoveThatChangedLevelsKeepsTheDrawOrder) {
  ScreenObject& mover = Add(ObjectTypeCode::Rectangle, {200, 100, 240, 130}, 1);
  Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}, 1);
  Add(ObjectTypeCode::Rectangle, {30, 20, 70, 60}, 2);
  Add(ObjectTypeCode::Rectangle, {150, 150, 170, 170}, 2);
  // Four pixels in from the corner is beyond the tolerance of two, so the press moves the object
  // and does not size it.
  const Rect w = editing_->State().zoom.PanelToWindowPixels(mover.rect);
  // Onto both stacked rectangles: the mover rises to level 3 and is drawn last.
  Drag({w.left + 4, w.top + 4}, {w.left + 4 - 2 * 170, w.top + 4 - 2 * 80});
  // 200 - 170 is 30, and the top is 100 - 80, so the mover covers parts of both stacked
  // rectangles.
  ASSERT_EQ(mover.rect.left, 30);
  ASSERT_EQ(mover.layer, 3);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(mover.layer, 1);
  // The objects are drawn in the order of the list, so giving back the level without the place in
  // the list would leave the mover painted last.
  EXPECT_TRUE(std::is_sorted(Screen().objects.begin(), Screen().objects.end(),
                             [](const auto& a, const auto& b) { return a->layer < b->layer; }));
}

TEST_F(Editing, AClickThatDropsAnEmptyTextDropsTheStepsNamingIt) {
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {10, 10, 33, 17}));
  text.text = "AB";
  Choose({&text});
  ASSERT_TRUE(editing_->MoveSelectionByKey(1, 0));
  ASSERT_EQ(editing_->History().UndoCount(), 1u);
  // Emptied behind the editor's back, after a step that names the text was recorded. The press on
  // free space then removes the text.
  text.text.clear();
  (void)StartSelectGesture(*editing_, {{300, 300}});
  EXPECT_TRUE(Screen().objects.empty());
  // Undoing that step would otherwise reach for an object that is gone.
  EXPECT_EQ(editing_->History().UndoCount(), 0u);
  EXPECT_TRUE(editing_->Chosen().Empty());
}

TEST_F(Editing, UndoOfALayerChangeGivesBothLevelsBack) {
  ScreenObject& under = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}, 1);
  ScreenObject& over = Add(ObjectTypeCode::Rectangle, {20, 20, 60, 50}, 2);
  Choose({&over});
  // The two exchange their levels, so the step has to hold the object below as well as the chosen
  // one.
  ASSERT_TRUE(editing_->SendBack());
  EXPECT_EQ(over.layer, 1);
  EXPECT_EQ(under.layer, 2);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(over.layer, 2);
  EXPECT_EQ(under.layer, 1);
  // A command that changed nothing leaves nothing to change back.
  ScreenObject& alone = Add(ObjectTypeCode::Rectangle, {200, 200, 210, 210}, 1);
  Choose({&alone});
  ASSERT_TRUE(editing_->SendBack());
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(alone.layer, 1);
  EXPECT_EQ(Screen().objects.size(), 3u);
}

TEST_F(Editing, UndoOfAPatternChangeUndoesThePattern) {
  auto& box = static_cast<objects::ShapeObject&>(Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40}));
  box.background = 0x00FF00;
  Choose({&box});
  // Three commands, each a step for one field. Undo must give back that field alone: taking back
  // the fill leaves the new pattern colour, and taking back the colour leaves pattern 15.
  ASSERT_TRUE(editing_->SetStyle(StyleField::Pattern, 15));
  ASSERT_TRUE(editing_->SetStyle(StyleField::PatternColour, 0xFF0000));
  ASSERT_TRUE(editing_->SetStyle(StyleField::Fill, 0x0000FF));
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(box.background, 0x00FF00u);
  EXPECT_EQ(box.patternColour, 0xFF0000u);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(box.patternColour, 0u);
  EXPECT_EQ(box.pattern, 15);
  EXPECT_EQ(box.background, 0x00FF00u);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(box.pattern, 0);
}

TEST_F(Editing, EveryEditCountsAsAChange) {
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  Choose({&box});
  // Set to 0 so that the numbers below count from here.
  edits_ = 0;
  ASSERT_TRUE(editing_->SetStyle(StyleField::Pen, 0xFF0000));
  EXPECT_EQ(edits_, 1);
  prompts_.WillAnswer(os::Answer::Yes);
  ASSERT_TRUE(editing_->DeleteSelection());
  EXPECT_EQ(edits_, 2);
  ASSERT_TRUE(editing_->Undo());
  // An undo changes the project too, so it counts as one more edit and does not lower the number.
  EXPECT_EQ(edits_, 3);
}

TEST_F(Editing, DeleteAsksWithTheNameOrTheCount) {
  ScreenObject& a = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  ScreenObject& b = Add(ObjectTypeCode::Ellipse, {100, 10, 150, 40});
  Choose({&a});
  prompts_.WillAnswer(os::Answer::No);
  // A No must leave the object in place; it is chosen again for the second question.
  EXPECT_FALSE(editing_->DeleteSelection());
  EXPECT_EQ(prompts_.Last(), "Are you sure you want to delete object ' Rectangle ' ?");
  Choose({&a, &b});
  prompts_.WillAnswer(os::Answer::Yes);
  EXPECT_TRUE(editing_->DeleteSelection());
  EXPECT_EQ(prompts_.Last(), "Are you sure you want to delete selected 2 Objects?");
  EXPECT_TRUE(Screen().objects.empty());
}

TEST_F(Editing, CopyAndPasteMakeNewGroupsOfTheCopies) {
  ScreenObject& a = Add(ObjectTypeCode::Rectangle, {10, 10, 20, 20});
  ScreenObject& b = Add(ObjectTypeCode::Rectangle, {30, 10, 40, 20});
  a.group = b.group = 1;
  Choose({&a, &b});
  ASSERT_TRUE(editing_->Copy());
  ASSERT_TRUE(editing_->PasteClipboardObjects());
  ASSERT_EQ(Screen().objects.size(), 4u);
  // The selection's own list by reference. It is read before the undo, which changes what is
  // chosen.
  const auto& pasted = editing_->Chosen().Objects();
  ASSERT_EQ(pasted.size(), 2u);
  EXPECT_NE(pasted[0]->group, 1u);
  // The copies share a number with each other but not with the objects they came from, so moving
  // one pair does not take the other along.
  EXPECT_EQ(pasted[0]->group, pasted[1]->group);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(Screen().objects.size(), 2u);
}

TEST_F(Editing, ObjectsOnTheOldBackgroundTakeTheScreensNewOne) {
  const raster::Rgb old = Screen().background;
  auto lamp = std::make_unique<objects::ButtonObject>(ObjectTypeCode::BitLamp);
  // Three backgrounds in one object: its own and that of the on state match the screen's old
  // colour, while that of the off state does not. Each is judged by itself.
  lamp->background = old;
  lamp->on.background = old;
  lamp->off.background = 0x00FF00;
  objects::ButtonObject& placed =
      static_cast<objects::ButtonObject&>(Screen().InsertObjectIntoScreen(std::move(lamp)));
  std::vector<const ScreenObject*> rendered;
  // Records which objects are reported, to show that the lamp is named once and that setting the
  // same colour again reports nothing.
  editing_->onResized = [&](ScreenObject& object) { rendered.push_back(&object); };
  editing_->SetScreenBackground(Screen(), 0x102030);
  EXPECT_EQ(Screen().background, 0x102030u);
  EXPECT_EQ(placed.background, 0x102030u);
  EXPECT_EQ(placed.on.background, 0x102030u);
  EXPECT_EQ(placed.off.background, 0x00FF00u);  // Its own colour stays.
  EXPECT_EQ(rendered, (std::vector<const ScreenObject*>{&placed}));
  rendered.clear();
  editing_->SetScreenBackground(Screen(), 0x102030);
  EXPECT_TRUE(rendered.empty());
}

TEST_F(Editing, AChosenObjectGivesTheNextObjectsOnlyTheLookItTakes) {
  // Each kind stands in the colours 0x112233 and 0x445566; the edit settings start elsewhere.
  struct Case {
    ObjectTypeCode kind;
    bool givesText;
    bool givesFill;
    bool givesPen;
  };
  const Case cases[] = {
      {ObjectTypeCode::Text, true, false, false},
      {ObjectTypeCode::AlarmWindow, true, false, false},
      {ObjectTypeCode::Rectangle, false, true, true},
      {ObjectTypeCode::SingleBar, false, true, true},
      {ObjectTypeCode::Line, false, false, true},
      {ObjectTypeCode::BitButton, false, false, false},
      {ObjectTypeCode::BitLamp, false, false, false},
      {ObjectTypeCode::TouchArea, false, false, false},
      {ObjectTypeCode::Bitmap, false, false, false},
  };
  for (const Case& c : cases) {
    // Resets the editor's settings and binds to them in one statement, so each kind starts from
    // the same look and nothing is carried over from the one before.
    EditSettings& style = editing_->State().style = {};
    style.pattern = 5;
    std::unique_ptr<objects::PanelObject> object = objects::MakeObject(c.kind);
    object->rect = {10, 10, 60, 40};
    object->background = 0x112233;
    object->foreground = 0x445566;
    // Set for each kind, whether it has a pattern or not; whether it reaches the settings is what
    // the checks below ask.
    object->SetFillPattern({20, 0x778899});
    if (auto* text = dynamic_cast<objects::TextObject*>(object.get())) text->text = "A";
    ScreenObject& placed = Screen().InsertObjectIntoScreen(std::move(object));
    Choose({&placed});
    editing_->FollowSelection();
    // The comparison gives true or false and is held against the table, so a kind that must not
    // pass on its look is tested as strictly as one that must.
    EXPECT_EQ(style.textBackground == 0x112233, c.givesText) << int(c.kind);
    EXPECT_EQ(style.fill == 0x112233, c.givesFill) << int(c.kind);
    EXPECT_EQ(style.pattern == 20, c.givesFill) << int(c.kind);
    EXPECT_EQ(style.pen == 0x445566, c.givesPen) << int(c.kind);
    (void)Screen().RemoveObjectFromScreen(placed);
  }
  // A new lamp keeps its own colours; a new rectangle takes the pen, the fill and the pattern.
  EditSettings style;
  style.fill = 0x010203;
  style.pen = 0x040506;
  style.pattern = 10;
  std::unique_ptr<objects::PanelObject> lamp = objects::MakeObject(ObjectTypeCode::BitLamp);
  // Read before the style is applied, as the colour a lamp is made with is not fixed here.
  const raster::Rgb own = lamp->background;
  ApplyStyle(*lamp, style);
  EXPECT_EQ(lamp->background, own);
  std::unique_ptr<objects::PanelObject> box = objects::MakeObject(ObjectTypeCode::Rectangle);
  ApplyStyle(*box, style);
  EXPECT_EQ(box->background, 0x010203u);
  EXPECT_EQ(box->foreground, 0x040506u);
  EXPECT_EQ(box->GetFillPattern()->pattern, 10);
}

TEST_F(Editing, AGroupThatComesBackKeepsItsOwnNumber) {
  // Copies whose paste was undone, and a group that undo gives back, keep their numbers off the
  // screen: a new group takes another.
  ScreenObject& a = Add(ObjectTypeCode::Rectangle, {10, 10, 20, 20});
  ScreenObject& b = Add(ObjectTypeCode::Rectangle, {30, 10, 40, 20});
  ScreenObject& c = Add(ObjectTypeCode::Rectangle, {10, 100, 20, 110});
  ScreenObject& d = Add(ObjectTypeCode::Rectangle, {30, 100, 40, 110});
  Choose({&a, &b});
  ASSERT_TRUE(editing_->Group());
  ASSERT_TRUE(editing_->Copy());
  ASSERT_TRUE(editing_->Ungroup());
  ASSERT_TRUE(editing_->PasteClipboardObjects());
  ASSERT_TRUE(editing_->Undo());
  // The paste is undone at this point but can still be redone. Its group number is in no object on
  // the screen, and the new group must avoid it all the same.
  Choose({&c, &d});
  ASSERT_TRUE(editing_->Group());
  ASSERT_TRUE(editing_->Redo());
  ASSERT_EQ(Screen().objects.size(), 6u);
  int sharing = 0;
  // Adds 1 for each object with the number of c. Six objects are present, and c and d must be the
  // only two.
  for (const auto& object : Screen().objects) sharing += object->group == c.group;
  EXPECT_EQ(sharing, 2);
  EXPECT_NE(a.group, c.group);
  // The ungrouped pair's number stays taken while its ungrouping can be undone.
  ASSERT_TRUE(editing_->Undo());  // The paste.
  ASSERT_TRUE(editing_->Undo());  // The new group.
  ASSERT_TRUE(editing_->Undo());  // The ungrouping: a and b are a group again.
  Choose({&c, &d});
  ASSERT_TRUE(editing_->Group());
  EXPECT_NE(a.group, c.group);
}

TEST_F(Editing, OpeningAPopupFitsItAsAnEditAndOnlyWhenSomethingChanges) {
  model::Screen popup = test::PopupScreen(65002, {40, 40, 140, 140});
  // 250 pixels wide in an area of 100, so opening the screen has something to fit.
  auto wide = objects::MakeObject(ObjectTypeCode::Rectangle);
  wide->rect = {50, 60, 300, 80};
  popup.InsertObjectIntoScreen(std::move(wide));
  const model::ScreenId id = app_.screens.InsertScreenSorted(std::move(popup)).id;
  const model::ScreenId main = editing_->State().screen;
  edits_ = 0;
  editing_->OpenScreen(id);
  // The close button and the fitted rectangle are edits of the project, made once.
  EXPECT_TRUE(Screen().HasPopupCloseButton());
  EXPECT_LE(Screen().objects.front()->rect.right, Screen().popupArea.right);
  EXPECT_EQ(edits_, 1);
  const std::size_t count = Screen().objects.size();
  editing_->OpenScreen(main);
  // The second opening finds the button and the fitted rectangle in place, so neither the count of
  // edits nor that of objects may rise.
  editing_->OpenScreen(id);
  EXPECT_EQ(edits_, 1);
  EXPECT_EQ(Screen().objects.size(), count);
}

TEST_F(Editing, APopupKeepsItsObjectsInsideAndGetsItsCloseButton) {
  model::Screen popup = test::PopupScreen(65001, {40, 40, 140, 140});
  editing_->OpenScreen(app_.screens.InsertScreenSorted(std::move(popup)).id);
  // Opening has already added the close button. This object comes in past the editor's rules, so
  // the fitting is called by hand.
  ScreenObject& tall = Add(ObjectTypeCode::Rectangle, {50, 60, 90, 209});  // 150 high.
  editing_->FitPopupObjects();
  // The area of 100 lines is lower than the object, so the area grows: from 40 by 150 to 190. The
  // object then ends one line above the area's bottom.
  EXPECT_EQ(Screen().popupArea.bottom, 40 + 150);
  EXPECT_EQ(tall.rect.bottom, Screen().popupArea.bottom - 1);
  ASSERT_TRUE(Screen().HasPopupCloseButton());
  const ScreenObject* close = nullptr;
  for (const auto& object : Screen().objects) {
    if (IsPopupCloseButton(*object)) close = object.get();
  }
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->rect.right, Screen().popupArea.right - 1);
  editing_->FitPopupObjects();
  EXPECT_EQ(Screen().objects.size(), 2u);  // One close button only.
  // Deleting it is refused on a popup; the other object goes.
  Choose({&tall, const_cast<ScreenObject*>(close)});
  prompts_.WillAnswer(os::Answer::Yes);
  // A mixed selection is not refused as a whole: the call succeeds for the rectangle and shows the
  // text for the button.
  ASSERT_TRUE(editing_->DeleteSelection());
  EXPECT_EQ(prompts_.Last(),
            "Bit button object can not be deleted because it has task defined "
            "for closing popup screen.");
  EXPECT_EQ(Screen().objects.size(), 1u);
}

TEST_F(Editing, WhatIsPlacedOrMovedPastAPopupsAreaComesBackIntoItWithinTheStep) {
  model::Screen popup = test::PopupScreen(65001, {0, 0, 100, 100});
  editing_->OpenScreen(app_.screens.InsertScreenSorted(std::move(popup)).id);
  const auto inside = [&](const ScreenObject& object) {
    const Rect& area = Screen().popupArea;
    return object.rect.left >= area.left && object.rect.top >= area.top &&
           object.rect.right <= area.right && object.rect.bottom <= area.bottom;
  };
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 40, 30, 60});
  Choose({&box});
  // 150 in both directions takes the box far beyond the area of 100. It is fitted as part of the
  // same step.
  editing_->MoveSelection(150, 150, true);
  EXPECT_TRUE(inside(box));
  // Kept to compare with later: undoing the key step must lead here, to the fitted place and not
  // to the one outside.
  const Rect fitted = box.rect;
  Choose({&box});
  ASSERT_TRUE(editing_->MoveSelectionByKey(-1, 0));
  Choose({});  // The move is the newest step when the rectangle is placed.
  ASSERT_TRUE(editing_->ChooseTool(tool::kRectangle));
  Drag({20, 100}, {400, 400});  // Panel 10, 50 to 200, 200.
  ASSERT_EQ(editing_->Chosen().Count(), 1);
  EXPECT_TRUE(inside(*editing_->Chosen().First()));
  const std::size_t placed = Screen().objects.size();
  // The placing, then the moves, undo in turn.
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(Screen().objects.size(), placed - 1);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_EQ(box.rect, fitted);
  // Runs until nothing is left to undo. The start must be reached exactly, which it would not be
  // if the fitting had moved the box outside of any step.
  while (editing_->Undo()) {
  }
  EXPECT_EQ(box.rect, (Rect{10, 40, 30, 60}));
}

TEST_F(Editing, ADragLeavesAPopupsCloseButtonWhereItIs) {
  model::Screen popup = test::PopupScreen(65001, {0, 0, 300, 100});
  editing_->OpenScreen(app_.screens.InsertScreenSorted(std::move(popup)).id);
  // The popup was empty, so the button that opening adds is the first object.
  ScreenObject* close = Screen().objects.front().get();
  ASSERT_TRUE(IsPopupCloseButton(*close));
  const Rect corner = close->rect;
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 40, 30, 60});
  Choose({&box, close});
  // The button near the display's right edge does not hold the box back.
  Drag({40, 100}, {100, 100});
  EXPECT_EQ(box.rect, (Rect{40, 40, 60, 60}));
  EXPECT_EQ(close->rect, corner);
}

TEST_F(Editing, APopupsKeypadTakesTheSizeOfItsKeys) {
  model::Screen popup = test::PopupScreen(65001, {0, 0, 200, 200});
  std::unique_ptr<objects::KeypadObject> keypad = objects::NewKeypad(app_, popup, 1, {10, 20});
  // The pad changes owner twice, into the popup and with it into the project, but the object stays
  // at its address, so the plain pointer remains good.
  objects::KeypadObject* pad = keypad.get();
  // Too small on purpose; opening the screen has to work out the size again.
  pad->rect = {10, 20, 40, 40};
  popup.InsertObjectIntoScreen(std::move(keypad));
  editing_->OpenScreen(app_.screens.InsertScreenSorted(std::move(popup)).id);
  // Style 1 has four columns of keys, and a margin of 5.
  const numentry::KeypadSettings& s = pad->settings;
  EXPECT_EQ(pad->rect.left, 10);
  EXPECT_EQ(pad->rect.right - pad->rect.left, 4 * (s.keyWidth + s.keyGapWidth) + 5);
}

/// Settings that turn any object into an ellipse, as a dialog may change a kind.
class KindChangingPlacer final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application&, const model::Screen&,
                                              const PlacementRequest&) override {
    return Refusal{};
  }
  // Hands back a new object in place of the one given, which is left unchanged. It copies the
  // rectangle, as the new ellipse would not know the place.
  Edited Edit(model::Application&, model::Screen&, ScreenObject& object) override {
    auto ellipse = objects::MakeObject(ObjectTypeCode::Ellipse);
    ellipse->rect = object.rect;
    return {true, std::move(ellipse)};
  }
};

TEST_F(Editing, AnEditThatChangesTheKindReplacesTheObjectUndoably) {
  KindChangingPlacer placer;
  editing_->SetPlacer(placer);
  ScreenObject& box = Add(ObjectTypeCode::Rectangle, {10, 10, 50, 40});
  Choose({&box});
  ASSERT_TRUE(editing_->EditSelected());
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->Kind(), ObjectTypeCode::Ellipse);
  // The selection has to follow: what was chosen is no longer on the screen. From here on the test
  // reads the object from the screen and not through box.
  EXPECT_EQ(editing_->Chosen().First(), Screen().objects[0].get());
  ASSERT_TRUE(editing_->Undo());  // One step: the ellipse goes and the rectangle comes back.
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->Kind(), ObjectTypeCode::Rectangle);
  EXPECT_EQ(Screen().objects[0]->rect, (Rect{10, 10, 50, 40}));
  EXPECT_EQ(editing_->Chosen().First(), Screen().objects[0].get());
  ASSERT_TRUE(editing_->Redo());
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->Kind(), ObjectTypeCode::Ellipse);
}

/// Edits a register text into a register value of eight digits, as the display dialog may.
class ToRegisterValuePlacer final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application&, const model::Screen&,
                                              const PlacementRequest&) override {
    return Refusal{};
  }
  // Takes over the old rectangle although eight digits need 48 pixels; the editor has to give the
  // new object its size.
  Edited Edit(model::Application&, model::Screen&, ScreenObject& object) override {
    auto value = std::make_unique<objects::RegisterObject>(ObjectTypeCode::RegisterDisplay);
    value->format = {'8', '0'};
    value->rect = object.rect;
    return {true, std::move(value)};
  }
};

/// Edits any object into a coil display of ten characters, as the display dialog may.
class ToCoilDisplayPlacer final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application&, const model::Screen&,
                                              const PlacementRequest&) override {
    return Refusal{};
  }
  // The ten characters of the longer text set the width that is expected of the editor.
  Edited Edit(model::Application&, model::Screen&, ScreenObject& object) override {
    auto coil = std::make_unique<objects::CoilObject>(ObjectTypeCode::CoilDisplay);
    coil->onText = "RUNNING UP";
    coil->offText = "OFF";
    coil->rect = object.rect;
    return {true, std::move(coil)};
  }
};

TEST_F(Editing, AReplacementOfATextKindIsAsWideAsItsText) {
  ToCoilDisplayPlacer placer;
  editing_->SetPlacer(placer);
  // 30 pixels wide, while ten characters need 60, so the right side goes from 39 to 69.
  Choose({&Add(ObjectTypeCode::RegisterDisplay, {10, 10, 39, 17})});
  ASSERT_TRUE(editing_->EditSelected());
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->rect, (Rect{10, 10, 10 + 10 * 6 - 1, 17}));
}

TEST_F(Editing, AReplacementTakesItsOwnSizeOrDoesNotReplace) {
  ToRegisterValuePlacer placer;
  editing_->SetPlacer(placer);
  // 18 pixels that end at the usable edge, 317. Eight digits from 300 would end at 347, so the
  // editor asks whether to move the object back.
  ScreenObject& texts = Add(ObjectTypeCode::RegisterText, {300, 0, 317, 7});
  Choose({&texts});
  prompts_.WillAnswer(os::Answer::Cancel);  // Not moved back to fit: it stays as it was.
  EXPECT_FALSE(editing_->EditSelected());
  ASSERT_EQ(Screen().objects.size(), 1u);
  // The very same object, not an equal one: the replacement was dropped before it took the place.
  EXPECT_EQ(Screen().objects[0].get(), &texts);
  prompts_.WillAnswer(os::Answer::Ok);
  ASSERT_TRUE(editing_->EditSelected());
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->Kind(), ObjectTypeCode::RegisterDisplay);
  // With OK it ends at 317 and starts at 270, which is 48 pixels.
  EXPECT_EQ(Screen().objects[0]->rect, (Rect{317 - 8 * 6 + 1, 0, 317, 7}));
}

/// Widens a register value to eight digits and gives it operations, in place, as its dialog may.
class WiderValuePlacer final : public Placer {
 public:
  Result<std::unique_ptr<ScreenObject>> Place(const model::Application&, const model::Screen&,
                                              const PlacementRequest&) override {
    return Refusal{};
  }
  // Works on the object itself. If the new size is then declined, the editor must have kept the
  // settings of before to put them back.
  Edited Edit(model::Application&, model::Screen&, ScreenObject& object) override {
    auto& value = static_cast<objects::RegisterObject&>(object);
    value.format = {'8', '0'};
    // Has nothing to do with the width; it shows whether more than the format is restored.
    value.arithmetic.steps[0] = {formats::Operation::Add, 5};
    return {.changed = true};
  }
};

TEST_F(Editing, AnEditedObjectThatNoLongerFitsKeepsAllItsSettings) {
  WiderValuePlacer placer;
  editing_->SetPlacer(placer);
  auto value = std::make_unique<objects::RegisterObject>(ObjectTypeCode::RegisterDisplay);
  value->format = {'3', '0'};
  // Three digits of 6 pixels, from 300 to 317. Eight would run past the edge.
  value->rect = {300, 0, 317, 7};
  Screen().InsertObjectIntoScreen(std::move(value));
  Choose({Screen().objects[0].get()});
  prompts_.WillAnswer(os::Answer::Cancel);  // Not moved back to fit.
  EXPECT_FALSE(editing_->EditSelected());
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& kept = static_cast<const objects::RegisterObject&>(*Screen().objects[0]);
  EXPECT_EQ(kept.format.digits, '3');
  EXPECT_EQ(kept.arithmetic.steps[0].operation, formats::Operation::None);
  EXPECT_EQ(kept.rect, (Rect{300, 0, 317, 7}));
  EXPECT_EQ(editing_->Chosen().First(), &kept);
  // The edit was begun and taken back, so it must not leave a step.
  EXPECT_FALSE(editing_->CanUndo()) << "nothing changed";
}

TEST_F(Editing, APasteMustFitTheScreensObjectLimit) {
  for (int n = 0; n < 6; ++n) Add(ObjectTypeCode::Rectangle, {n * 10, 0, n * 10 + 5, 5});
  editing_->SelectAll();
  ASSERT_TRUE(editing_->Copy());
  for (int n = 0; n < 244; ++n) Add(ObjectTypeCode::Rectangle, {n, 100, n, 100});
  ASSERT_EQ(Screen().objects.size(), 250u);
  // 250 on the screen and 6 on the clipboard; the paste is refused as a whole and not filled up to
  // the limit.
  EXPECT_FALSE(editing_->PasteClipboardObjects());  // 256 would exceed 255.
  EXPECT_EQ(prompts_.Last(),
            "Screen can have maximum 256 objects.\nSince max limit is reached "
            "can not add more objects.");
  // One goes, which leaves 249. Five are then copied and one more is added, so the second paste
  // starts from 250 again.
  Choose({Screen().objects[0].get()});
  prompts_.WillAnswer(os::Answer::Yes);
  ASSERT_TRUE(editing_->DeleteSelection());
  editing_->SelectAll();
  std::vector<ScreenObject*> five(editing_->Chosen().Objects().begin(),
                                  editing_->Chosen().Objects().begin() + 5);
  // Copies five of the many, so that the clipboard is exactly what still fits.
  Choose(five);
  ASSERT_TRUE(editing_->Copy());
  Choose({});
  prompts_.TakeShown();
  for (int n = 0; n < 1; ++n) Add(ObjectTypeCode::Rectangle, {300, 200, 301, 201});
  EXPECT_TRUE(editing_->PasteClipboardObjects());  // 250 and 5 make 255.
  EXPECT_EQ(Screen().objects.size(), 255u);
}

TEST_F(Editing, TypedTextStaysOneCellWideAtTheRightEdge) {
  const EditorState& state = editing_->State();
  // The last column lies beyond the font's usable edge, where no whole cell is left; one column is
  // given all the same, so there is room to type.
  const TextArea edge = TextAreaForClick(state, {state.geometry.width - 1, 10}, 0);
  EXPECT_EQ(edge.columns, 1);
  EXPECT_GE(edge.rows, 1);
  // The largest of the fonts used here in the very last pixel: one column in one row, so one
  // character.
  const TextArea corner =
      TextAreaForClick(state, {state.geometry.width - 1, state.geometry.height - 1}, 2);
  EXPECT_EQ(corner.Capacity(), 1);
}

TEST_F(Editing, TypesInsertsAndOvertypesInPlace) {
  ASSERT_TRUE(editing_->ChooseTool(tool::kText));
  PlaceGesture click(*editing_, {20, 20});
  click.Release({{20, 20}});
  ASSERT_TRUE(click.Typing());
  // The typing belongs to the gesture, so click has to live as long as this reference is used.
  TextTyping& typing = *click.Typing();
  for (char c : std::string("HELO")) typing.TypeInPlaceChar(c);
  // The caret goes between L and O, and the character is inserted there: HELO becomes HELLO.
  typing.EditInPlaceKey(TextKey::Left);
  typing.TypeInPlaceChar('L');
  EXPECT_EQ(typing.Text(), "HELLO");
  // With inserting off, the J takes the place of the H and the length stays at five.
  typing.insertMode = false;
  typing.EditInPlaceKey(TextKey::Home);
  typing.TypeInPlaceChar('J');
  EXPECT_EQ(typing.Text(), "JELLO");
  typing.EditInPlaceKey(TextKey::End);
  typing.EditInPlaceKey(TextKey::Backspace);
  EXPECT_EQ(typing.Text(), "JELL");
  // The rectangle has grown with the text: four cells of the 5x7 font.
  EXPECT_EQ(typing.Object().rect.Width(), 4 * 6);
  // Finishing with true makes one step of the whole text, however many keys were typed: a single
  // undo leaves the screen empty.
  editing_->FinishText(&typing.Object(), true);
  ASSERT_TRUE(editing_->Undo());
  EXPECT_TRUE(Screen().objects.empty());
}

TEST_F(Editing, AFullTextTakesNoMore) {
  auto& text = static_cast<objects::TextObject&>(Add(ObjectTypeCode::Text, {0, 0, 5, 7}));
  // Built without a gesture, with an area of 245 columns in one row, so that the text's limit is
  // reached and not the edge of the display.
  TextTyping typing(text, {{0, 0}, 245, 1}, {6, 8}, true, false);
  for (int n = 0; n < 300; ++n) typing.TypeInPlaceChar('A');
  EXPECT_EQ(text.text.size(), 245u);
  typing.EditInPlaceKey(TextKey::Home);
  // At the start an insertion would push the last character out, so it is refused there as well as
  // at the end.
  EXPECT_FALSE(typing.TypeInPlaceChar('B'));
  typing.EditInPlaceKey(TextKey::Backspace);  // At position 0: nothing.
  EXPECT_EQ(text.text.size(), 245u);
}

}  // namespace
}  // namespace orvek::editing
