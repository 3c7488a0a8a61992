// The screen editor in Orvek32, driven by keys and the mouse as a user drives it.

#include "studio/editor/screen_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "formats/bitmap_font_file.h"
#include "platform/os/files.h"
#include "studio/editing/screen_rules.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_dialogs.h"
#include "studio/editor/screen_memory_dialog.h"
#include "studio/editor/screen_picture.h"
#include "studio/objects/button_object.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/text_kinds.h"
#include "studio/shell/main_window.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/folders.h"
#include "tests/support/same_answer_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/file_choosing_prompts.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

/// Orvek32 with a new project of a 320 x 240 touch model, its screen editor open.
class ScreenEditor : public testing::Test {
 protected:
  // The window needs the prompts when it is made, and the prompts get their owner only afterwards,
  // so the two are joined here. The canvas can be looked up only once the editor is open.
  ScreenEditor() {
    prompts.SetOwner(&window);
    window.Session().StartNew(
        model::NewApplication(686, formats::Orientation::Horizontal, {}, "English"));
    window.HandleMainCommand(457);
    Open(window);
    canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
  }

  // Asks the editor each time, so it follows a change of screen. The editor must be open, since
  // the window has none after closing it.
  model::Screen& Screen() { return window.Editor()->Editing().CurrentScreen(); }
  void Press(int command) {
    QAction* action = window.ActionOf(command);
    // A failed assertion here leaves only this helper; the test goes on with its next line.
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  /// A press, a move and a release on the canvas, in window pixels.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(canvas, Qt::LeftButton, keys, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, keys, to);
  }
  void DrawRectangle(QPoint from, QPoint to) {
    Click(window, "button108");
    Drag(from, to);
  }
  /// What the window shows, once its tool windows have been laid out again.
  void Picture(std::string_view name) {
    QApplication::processEvents();
    SavePicture(window, name);
  }
  QString Status() const { return Child<QLabel>(window, "message").text(); }

  // The order of these members matters: the window is built last from the other two and destroyed
  // first, while they still exist.
  TemporaryHome home;
  FileChoosingPrompts prompts;
  studio::MainWindow window{home, prompts};
  editor::ScreenCanvas* canvas = nullptr;
};

TEST_F(ScreenEditor, ReadsTheCursorAndNamesTheClickedObject) {
  QTest::mouseMove(canvas, {40, 40});
  // A new project of this model is shown at double size, so 40 window pixels are 20 panel pixels.
  // The coordinates in these tests are window pixels, the rectangles of objects are panel pixels.
  EXPECT_EQ(Child<QLabel>(window, "cursor").text(), "X: 20  Y: 20");
  DrawRectangle({20, 20}, {120, 80});
  ASSERT_EQ(Screen().objects.size(), 1u);
  // The corners 20, 20 and 120, 80 are halved, and the right and bottom edges belong to the
  // rectangle.
  EXPECT_EQ(Screen().objects[0]->rect, (raster::Rect{10, 10, 60, 40}));
  Click(window, "button212");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {300, 300});  // Nothing there.
  EXPECT_EQ(Status(), "No object is selected.");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {60, 50});
  EXPECT_EQ(Status(), "Selected 'Rectangle' : Z-Level 1. Double-click to edit.");
  // The object shows through its handles: the corner's outline differs from the paper beside it.
  const QImage shown = canvas->grab().toImage();
  EXPECT_NE(shown.pixelColor(20, 20), shown.pixelColor(18, 18));
  EXPECT_NE(shown.pixelColor(18, 18), shown.pixelColor(16, 16)) << "a handle is drawn";
  Picture("screen_editor_selected");
}

TEST_F(ScreenEditor, AChosenToolShowsItsHintAndItsCursor) {
  Click(window, "button108");
  EXPECT_EQ(Status(), "Select properties and then press and drag the mouse to draw rectangle.");
  QTest::mouseMove(canvas, {40, 40});
  const QCursor cursor = canvas->cursor();
  QTest::mouseMove(canvas, {60, 60});
  // Equal cache keys mean that both cursors share one pixmap. A cursor drawn again for the second
  // move would have a new key.
  EXPECT_EQ(canvas->cursor().pixmap().cacheKey(), cursor.pixmap().cacheKey()) << "made once";
  // The placed object is selected and the status names it, while the tool stays chosen.
  Drag({20, 20}, {120, 80});
  EXPECT_EQ(Status(), "Selected 'Rectangle' : Z-Level 1. Double-click to edit.");
  EXPECT_TRUE(window.ActionOf(108)->isChecked());
  // Choosing the tool that is already chosen brings its hint back in place of the name of the
  // selected object.
  Click(window, "button108");
  EXPECT_EQ(Status(), "Select properties and then press and drag the mouse to draw rectangle.");
  Click(window, "button212");
  EXPECT_EQ(Status(), "No object is selected.");
}

TEST_F(ScreenEditor, PlacesTimesDatesAndAlarmWindowsAtTheirOwnSizesOnTheCells) {
  Click(window, "button176");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {30, 40});
  Click(window, "button177");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {30, 80});
  Click(window, "button179");
  Drag({30, 160}, {400, 300});  // Dragged, it still takes ten cells by two.
  ASSERT_EQ(Screen().objects.size(), 3u);
  // The click at 30, 40 is panel pixel 15, 20. Cells are 6 by 8, so it lies in column 2 and row 2,
  // which start at 12 and 16. Eight characters of 6 pixels end at 59.
  EXPECT_EQ(Screen().objects[0]->rect, (raster::Rect{12, 16, 12 + 8 * 6 - 1, 23}));
  EXPECT_EQ(Screen().objects[1]->rect, (raster::Rect{12, 40, 12 + 8 * 6 - 1, 47}));
  // The drag starts at panel pixel 15, 80, in the cell at 12, 80. Ten cells end at 71 and two rows
  // at 95, and the end point of the drag has no effect.
  EXPECT_EQ(Screen().objects[2]->rect, (raster::Rect{12, 80, 12 + 10 * 6 - 1, 95}));
  Picture("screen_editor_fixed_sizes");
}

TEST_F(ScreenEditor, ASizedButtonRendersItsPanelPicturesAgain) {
  auto button = objects::MakeObject(formats::ObjectTypeCode::BitButton);
  button->rect = {10, 10, 49, 39};
  // The screen takes over the object and returns a reference to it, which the checks below use to
  // look at the same button after each step.
  auto& placed =
      static_cast<objects::ButtonObject&>(Screen().InsertObjectIntoScreen(std::move(button)));
  // Inserted directly and not drawn with the tool, the button has no pictures yet. That makes the
  // first rendering visible below.
  ASSERT_EQ(placed.finished[0].onIndex, objects::kNoPicture);
  Click(window, "button212");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  Drag({40, 40}, {60, 60});  // A move keeps the size: nothing to render.
  EXPECT_EQ(placed.finished[0].onIndex, objects::kNoPicture);
  // Computed after the move, so that the next drag starts on the bottom right corner where the
  // button now stands.
  const raster::Rect w = window.Editor()->Editing().State().zoom.PanelToWindowPixels(placed.rect);
  Drag({w.right, w.bottom}, {w.right + 40, w.bottom + 20});
  // The drag is 40 window pixels to the right, which is 20 panel pixels on top of a width of 40.
  EXPECT_EQ(placed.rect.Width(), 60);
  EXPECT_NE(placed.finished[0].onIndex, objects::kNoPicture);
  const int sized = placed.finished[0].onIndex;
  Press(337);  // Undo gives the old size back, and pictures of that size.
  // One undo takes back the resizing only; the move before it is a step of its own.
  EXPECT_EQ(placed.rect.Width(), 40);
  EXPECT_NE(placed.finished[0].onIndex, sized);
}

TEST_F(ScreenEditor, RefusesASixthStackedObject) {
  // The rectangles start 4 window pixels apart and share their bottom right corner, so they all
  // cover the area where the sixth is drawn.
  for (int n = 0; n < 5; ++n) DrawRectangle({20 + 4 * n, 20 + 4 * n}, {200, 160});
  ASSERT_EQ(Screen().objects.size(), 5u);
  // Set up before the drawing, because the message is modal and the release of the mouse does not
  // return until it is answered.
  WhenModal refusal(ClickOn("OK"));
  DrawRectangle({40, 40}, {180, 150});
  EXPECT_TRUE(refusal.Came());
  EXPECT_EQ(refusal.Text(), "Overlapping of more than five Objects not allowed.");
  EXPECT_EQ(Screen().objects.size(), 5u);
  Picture("screen_editor_stacked");
}

TEST_F(ScreenEditor, SpacesAcrossAndUndoesByKeys) {
  DrawRectangle({0, 20}, {20, 40});
  DrawRectangle({20, 100}, {40, 120});
  DrawRectangle({200, 180}, {220, 200});
  std::vector<int> lefts;
  for (const auto& object : Screen().objects) lefts.push_back(object->rect.left);
  ASSERT_EQ(lefts, (std::vector<int>{0, 10, 100}));
  Click(window, "button212");
  QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
  Click(window, "button414");
  lefts.clear();
  for (const auto& object : Screen().objects) lefts.push_back(object->rect.left);
  // The outer two stay and the middle one moves between them. All three have the same width, so
  // equal gaps put its left edge halfway between 0 and 100.
  EXPECT_EQ(lefts, (std::vector<int>{0, 50, 100}));
  QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
  lefts.clear();
  for (const auto& object : Screen().objects) lefts.push_back(object->rect.left);
  // A single undo brings the middle rectangle back to 10.
  EXPECT_EQ(lefts, (std::vector<int>{0, 10, 100}));
}

TEST_F(ScreenEditor, DeleteByKeyMarksTheProjectChanged) {
  DrawRectangle({20, 20}, {120, 80});
  Press(454);  // Save, as untitled: the file is chosen.
  prompts.next = home.Resolve("..\\Projects\\changed.ovk");
  Press(903);
  // Without a saved state as the starting point, the check at the end would pass even if the
  // deletion marked nothing, as the drawing had changed the project already.
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  Click(window, "button212");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {60, 50});
  WhenModal ask(ClickOn("Yes"));
  QTest::keyClick(canvas, Qt::Key_Delete);
  EXPECT_EQ(ask.Text(), "Are you sure you want to delete object ' Rectangle ' ?");
  EXPECT_TRUE(Screen().objects.empty());
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed);
}

TEST_F(ScreenEditor, ChoosingADisplayLanguageIsAnEditThatMustBeSaved) {
  model::Application& app = *window.Session().App();
  app.unit.languageCount = 2;
  app.unit.languageNames[1] = "Deutsch";
  Press(917);  // The editor shows the languages it finds when it opens.
  Press(457);
  prompts.next = home.Resolve("..\\Projects\\language.ovk");
  Press(903);
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  // Looked up after the editor has been opened again, since the box of the closed editor is not
  // the one shown now.
  auto& languages = Child<QComboBox>(window, "language");
  QTest::keyClick(&languages, Qt::Key_Down);
  // One step down goes from the first language to the second, which has index 1.
  EXPECT_EQ(app.displayLanguage, 1);
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed);
}

TEST_F(ScreenEditor, TypedTextSurvivesSaveAndReopen) {
  Click(window, "button101");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  QTest::keyClicks(canvas, "PUMP 3");
  // The cursor now stands between the space and the 3, so the next key removes the space and
  // leaves PUMP3.
  QTest::keyClick(canvas, Qt::Key_Left);
  QTest::keyClick(canvas, Qt::Key_Backspace);
  Picture("screen_editor_typing");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {400, 300});  // Elsewhere: the text is done.
  ASSERT_EQ(Screen().objects.size(), 1u);
  // A double click types into it again.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {44, 44});
  // The event is built by hand and sent straight to the canvas; it is sent a second time further
  // down at the same place.
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(44, 44),
                    canvas->mapToGlobal(QPointF(44, 44)), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(canvas, &twice);
  ASSERT_NE(canvas->Typing(), nullptr);
  // Home and Delete take the P away and X takes its place, so the text is XUMP3 until the undo.
  QTest::keyClick(canvas, Qt::Key_Home);
  QTest::keyClick(canvas, Qt::Key_Delete);
  QTest::keyClicks(canvas, "X");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {400, 300});
  // Typing into it again is undone as one step.
  Press(337);
  // The three keys count as one edit: a single undo gives back the whole word and keeps the
  // object.
  EXPECT_EQ(static_cast<const objects::TextObject&>(*Screen().objects[0]).text, "PUMP3");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {44, 44});
  QApplication::sendEvent(canvas, &twice);
  QTest::keyClick(canvas, Qt::Key_Home);
  QTest::keyClick(canvas, Qt::Key_Delete);
  QTest::keyClicks(canvas, "B");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {400, 300});
  const Path file = home.Resolve("..\\Projects\\typed.ovk");
  prompts.next = file;
  Press(903);
  Press(902);
  // The project must be closed before it is opened again, otherwise the text could come from
  // memory and not from the file.
  ASSERT_FALSE(window.Session().IsOpen());
  ASSERT_TRUE(window.Session().Open(file));
  const model::Screen* screen = window.Session().App()->screens.FindScreenByNumber(1);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->objects.size(), 1u);
  const auto* text = dynamic_cast<const objects::TextObject*>(screen->objects[0].get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "BUMP3");
}

TEST_F(ScreenEditor, TheBandOfANewRoundRectangleIsInTheLineColourWithRoundCorners) {
  window.Editor()->Editing().State().style.pen = raster::MakeRgb(255, 0, 0);
  // The canvas draws colours as the model can show them, so the expected colour takes the same
  // path.
  const QColor line = editor::ShownColour(686, raster::MakeRgb(255, 0, 0));
  Click(window, "button112");
  QTest::mousePress(canvas, Qt::LeftButton, {}, {20, 20});
  QTest::mouseMove(canvas, {70, 50});
  QTest::mouseMove(canvas, {121, 81});
  // Taken while the button is still held, since the band exists only during the drag.
  const QImage shown = canvas->grab().toImage();
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, {121, 81});
  int red = 0;
  // Counts the pixels in the line colour along 40 pixels of the top edge. A dotted line colours
  // only some of them, hence a lower limit and no exact number.
  for (int x = 50; x < 90; ++x) red += shown.pixelColor(x, 20) == line;
  EXPECT_GT(red, 5);                          // Dotted along the top edge,
  EXPECT_NE(shown.pixelColor(20, 20), line);  // but not at the corner.
}

TEST_F(ScreenEditor, ABitmapFirstLeavesThePalettesControlsAsTheyWere) {
  // Lets pending events run first, because the palette changes its controls after the click has
  // returned.
  const auto shown = [&](const char* name) {
    QApplication::processEvents();
    return Child<QWidget>(window, name).isVisible();
  };
  Click(window, "button101");
  ASSERT_TRUE(shown("802"));
  ASSERT_FALSE(shown("button308"));
  Click(window, "button113");  // The first bitmap: group 0, nothing changes.
  EXPECT_TRUE(shown("802"));
  Click(window, "button113");  // The second: the shapes' group, where a bitmap has no controls.
  EXPECT_FALSE(Child<QWidget>(window, "802").isEnabled());
  EXPECT_TRUE(shown("424"));
  EXPECT_FALSE(shown("button324"));
  EXPECT_FALSE(window.ActionOf(103)->isEnabled());
  Click(window, "button108");
  ASSERT_TRUE(shown("button308"));
  // The palette now belongs to the rectangle, and a bitmap leaves it standing with the fill swatch
  // still shown.
  Click(window, "button113");
  EXPECT_TRUE(shown("button308"));
}

TEST_F(ScreenEditor, FlashAndAnimationAreOfferedOnlyWhereTheObjectTakesThem) {
  auto hidden = objects::MakeObject(model::ObjectTypeCode::RegisterDisplay);
  hidden->rect = {10, 10, 40, 17};
  // This flag is the only difference from the second register display apart from the place, so it
  // is what decides on the flash command.
  static_cast<objects::RegisterObject&>(*hidden).hideData = true;
  Screen().InsertObjectIntoScreen(std::move(hidden));
  auto plain = objects::MakeObject(model::ObjectTypeCode::RegisterDisplay);
  plain->rect = {10, 50, 40, 57};
  Screen().InsertObjectIntoScreen(std::move(plain));
  auto touch = objects::MakeObject(model::ObjectTypeCode::TouchArea);
  touch->rect = {100, 100, 139, 139};
  Screen().InsertObjectIntoScreen(std::move(touch));
  // The objects were put into the screen without the editor, which has to be told to show them.
  window.Editor()->Refresh();
  // Panel pixel 25, 53 lies in the register display that shows its data.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {50, 106});
  EXPECT_TRUE(window.ActionOf(103)->isEnabled());
  EXPECT_TRUE(window.ActionOf(211)->isEnabled());
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {50, 26});  // Shows asterisks: no flash.
  EXPECT_FALSE(window.ActionOf(103)->isEnabled());
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {240, 240});  // No animation for a touch area.
  // Makes sure that the click met the touch area; the command states below would otherwise say
  // something about another object.
  ASSERT_EQ(window.Editor()->Editing().Chosen().First()->Kind(), model::ObjectTypeCode::TouchArea);
  EXPECT_TRUE(window.ActionOf(210)->isEnabled());
  EXPECT_FALSE(window.ActionOf(211)->isEnabled());
  DrawRectangle({300, 300}, {400, 400});  // Just placed, in tool mode: neither.
  EXPECT_FALSE(window.ActionOf(210)->isEnabled());
  EXPECT_FALSE(window.ActionOf(211)->isEnabled());
}

TEST_F(ScreenEditor, ACommandOrKeyUnderAHeldButtonEndsItsGesture) {
  DrawRectangle({20, 20}, {120, 80});
  DrawRectangle({200, 20}, {300, 80});
  Click(window, "button212");
  // Returns the left edges in the order of the objects, so that a moved or a deleted object can be
  // told from the other one.
  const auto lefts = [&] {
    std::vector<int> found;
    for (const auto& object : Screen().objects) found.push_back(object->rect.left);
    return found;
  };
  const std::vector<int> before = lefts();
  QTest::mousePress(canvas, Qt::LeftButton, {}, {60, 50});
  QTest::mouseMove(canvas, {80, 70});
  Press(190);  // Select All while the first rectangle is being moved.
  QTest::mouseMove(canvas, {100, 90});
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, {100, 90});
  // The rectangle had been moved under the held button. The command drops that move, and the rest
  // of the drag no longer belongs to a gesture.
  EXPECT_EQ(lefts(), before);
  EXPECT_EQ(window.Editor()->Editing().Chosen().Count(), 2);
  // Delete under the held button: the release moves nothing that is left.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {250, 50});
  QTest::mousePress(canvas, Qt::LeftButton, {}, {60, 50});
  QTest::mouseMove(canvas, {80, 70});
  WhenModal ask(ClickOn("Yes"));
  QTest::keyClick(canvas, Qt::Key_Delete);
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, {100, 90});
  ASSERT_EQ(Screen().objects.size(), 1u);
  // The object that is left is the second rectangle, and it still stands where it was drawn.
  EXPECT_EQ(Screen().objects[0]->rect.left, before[1]);
}

TEST_F(ScreenEditor, EnterAndEscapeGoOnTypingAndAPressOnTheTextEndsIt) {
  Click(window, "button101");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  QTest::keyClicks(canvas, "AB");
  QTest::keyClick(canvas, Qt::Key_Return);
  QTest::keyClick(canvas, Qt::Key_Escape);
  // Neither key has ended the typing, and the text checked below shows that they added no
  // character either.
  ASSERT_NE(canvas->Typing(), nullptr);
  QTest::keyClicks(canvas, "C");
  EXPECT_EQ(canvas->Typing()->Text(), "ABC");
  // This press falls on the text itself and not beside it; it ends the typing and selects the text
  // at once.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {42, 42});
  EXPECT_EQ(canvas->Typing(), nullptr);
  EXPECT_EQ(Status(), "Selected 'Text' : Z-Level 1. Double-click to edit.");
  Press(337);  // The press chose it,
  Press(337);  // and the new text is undone as placed.
  EXPECT_TRUE(Screen().objects.empty());
}

TEST_F(ScreenEditor, EditingTheTextBeingTypedGoesOnTypingIt) {
  Click(window, "button101");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  QTest::keyClicks(canvas, "AB");
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(42, 42),
                    canvas->mapToGlobal(QPointF(42, 42)), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(canvas, &twice);
  // The letter lands after AB, so the double click has neither started a new text nor moved the
  // cursor to the front.
  QTest::keyClicks(canvas, "C");
  ASSERT_NE(canvas->Typing(), nullptr);
  EXPECT_EQ(canvas->Typing()->Text(), "ABC");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {400, 300});
  ASSERT_EQ(Screen().objects.size(), 1u);
  // Were the double click to start a second edit, the first undo would take back only the C and
  // the text would still be there.
  Press(337);  // Still one placing step.
  EXPECT_TRUE(Screen().objects.empty());
}

TEST_F(ScreenEditor, DrawsTextsInThePanelsOwnFonts) {
  Click(window, "button101");
  Press(807);  // 10 x 14
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  QTest::keyClicks(canvas, "Agj 10");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {400, 300});
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& text = static_cast<const objects::PanelObject&>(*Screen().objects[0]);
  // The font chosen before placing is stored with the object as an index: 1 for 10 x 14, as 2 is
  // for 20 x 28.
  EXPECT_EQ(text.font, 1);
  EXPECT_EQ(text.rect.Height(), 16);  // One row of 10 x 14 cells.
  // The canvas shows what the panel's fonts draw, not the program's own enlarged 5 x 7.
  const editor::PanelFonts fonts(home.WorkingFolder());
  ASSERT_NE(fonts.Get(), nullptr);
  // The two drawings differ only in the fonts they are given, so any difference between them comes
  // from the panel's fonts.
  EXPECT_FALSE(
      editor::DrawScreenWithObjects(*window.Session().App(), Screen(), nullptr, fonts.Get()) ==
      editor::DrawScreenWithObjects(*window.Session().App(), Screen()));
  Picture("screen_editor_panel_font");
}

TEST_F(ScreenEditor, ShowsAGlyphOfTheFontFileAsSoonAsItIsSaved) {
  Click(window, "button101");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  QTest::keyClicks(canvas, "A");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {400, 300});
  ASSERT_GT(window.Editor()->Editing().State().zoom.tenths, editing::kMinZoom);
  QApplication::processEvents();
  const QImage before = canvas->grab().toImage();

  // As the font editor saves it: the file replaced whole, with a new "A".
  const Path file = home.WorkingFolder() / "Orvek5x7.fnt";
  Bytes font = *os::ReadFile(file);
  formats::Glyph block;
  // Fills columns 1 to 5 with the seven low bits, which gives a solid block that cannot be
  // mistaken for the letter.
  for (int x = 1; x < 6; ++x) block.columns[x] = 0x7F;
  formats::BitmapFontFile::WriteGlyph(font, formats::FontSize::Font5x7, 'A', block);
  ASSERT_TRUE(os::ReplaceFile(file, font));
  // The canvas notices the new file only while events run, so the picture is compared again and
  // again for up to five seconds. The wait ends as soon as it changes.
  EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->grab().toImage() != before; }, 5000));
  Picture("screen_editor_edited_glyph");
}

TEST_F(ScreenEditor, TypesFromTheCharacterSet) {
  Click(window, "button101");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {40, 40});
  QTest::keyClicks(canvas, "T=");
  Press(143);
  QApplication::processEvents();
  auto* characters = window.findChild<QDialog*>("char_set");
  // This window is not modal: the command returns while it is open, so it is looked up by its name
  // and the typing on the canvas goes on.
  ASSERT_NE(characters, nullptr);
  QApplication::processEvents();
  SavePicture(*characters, "screen_editor_character_set");
  // The buttons are named 800 plus the character code, so 176 is 976 and C, code 67, is 867.
  Click(*characters, "976");  // 176, the degree sign.
  Click(*characters, "867");  // C
  ASSERT_NE(canvas->Typing(), nullptr);
  // The literal is split because a hexadecimal escape takes in all hex digits that follow, and the
  // C would otherwise become part of it.
  EXPECT_EQ(canvas->Typing()->Text(),
            "T=\xB0"
            "C");
  characters->close();
}

TEST_F(ScreenEditor, AColourFromThePickerIsAnEditThatMustBeSaved) {
  DrawRectangle({20, 20}, {120, 80});
  prompts.next = home.Resolve("..\\Projects\\colour.ovk");
  Press(903);
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  Click(window, "button212");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {60, 50});
  // Waits for the picker that the click on the swatch opens below; by then the rectangle is
  // selected and takes the colour.
  WhenModal picker([](QDialog& dialog) { Click(dialog, "cell5"); });
  QApplication::processEvents();  // The palette shows the fill swatch for the rectangle.
  Click(window, "button308");
  EXPECT_TRUE(picker.Came());
  const auto& box = static_cast<const objects::PanelObject&>(*Screen().objects[0]);
  EXPECT_NE(box.background, raster::kWhiteRgb);
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed);
  ASSERT_TRUE(window.ActionOf(337)->isEnabled());
  Press(337);
  // Read through the reference taken before the undo, so the undo must restore the object in place
  // and not put a new one there.
  EXPECT_EQ(box.background, raster::kWhiteRgb);
}

TEST_F(ScreenEditor, AScreensNewColourTakesTheLampsThatStoodOnTheOldOne) {
  const raster::Rgb old = Screen().background;
  auto lamp = std::make_unique<objects::ButtonObject>(model::ObjectTypeCode::BitLamp);
  lamp->rect = {10, 10, 50, 40};
  // The lamp counts as standing on the screen's colour because its own background equals it. The
  // lamp would have no reason to follow the change if the two differed.
  lamp->on.background = old;
  const auto& placed =
      static_cast<const objects::ButtonObject&>(Screen().InsertObjectIntoScreen(std::move(lamp)));
  WhenModal information([&](QDialog& properties) {
    // The picker opens from inside the properties dialog, so its handler is set up while that
    // dialog is running. The command below returns only after both have closed.
    WhenModal picker([](QDialog& dialog) { Click(dialog, "cell5"); });
    Click(properties, "836");
    EXPECT_TRUE(picker.Came());
    Click(properties, "ok");
  });
  Press(130);
  ASSERT_TRUE(information.Came());
  EXPECT_NE(Screen().background, old);
  EXPECT_EQ(placed.on.background, Screen().background);
}

TEST_F(ScreenEditor, MakesANewScreenAndChoosesAmongThumbnails) {
  DrawRectangle({20, 20}, {120, 80});
  WhenModal dialog([&](QDialog& properties) {
    // Number 1 is taken as well, yet the first refusal is about the name: the characters of the
    // name are checked before the number.
    Type(properties, "number", "1");
    Type(properties, "name", QString::fromUtf8("\u6cf5"));
    WhenModal foreign(ClickOn("OK"));
    Click(properties, "ok");
    EXPECT_EQ(foreign.Text(), "The name or description holds a character that the panel lacks.");
    Type(properties, "name", "Pumps");
    // The name is now valid, so OK gets as far as the number and refuses that. Only the number has
    // to be changed afterwards.
    WhenModal taken(ClickOn("OK"));
    Click(properties, "ok");
    EXPECT_EQ(taken.Text(), "Screen with this number already exists.");
    Type(properties, "number", "2");
    Click(properties, "ok");
  });
  Press(129);
  EXPECT_TRUE(dialog.Came());
  // OK has also made the new screen the current one, which is why the next check finds no objects.
  EXPECT_EQ(Child<QLabel>(window, "title").text(), "Screen [ 2 : Pumps ]");
  EXPECT_TRUE(Screen().objects.empty());
  WhenModal all([&](QDialog& thumbnails) {
    EXPECT_EQ(thumbnails.windowTitle(), "All 2 screen(s)  ( Double click to select )");
    QApplication::processEvents();
    SavePicture(thumbnails, "screen_editor_all_screens");
    // Home, then Enter: the first screen.
    QTest::keyClick(&Child(thumbnails, "thumb405"), Qt::Key_Home);
    QTest::keyClick(&Child(thumbnails, "thumb404"), Qt::Key_Return);
  });
  Press(152);
  EXPECT_TRUE(all.Came());
  // Back on the first screen, whose rectangle is still there: making and leaving the second screen
  // has not touched it.
  EXPECT_EQ(Screen().number, 1);
  EXPECT_EQ(Screen().objects.size(), 1u);
}

TEST_F(ScreenEditor, ANewScreenTakesItsPrintingAndAPopupNoPasswordOrPrinting) {
  WhenModal dialog([&](QDialog& properties) {
    // 320 x 240 pixels print as 53 columns of 30 rows.
    EXPECT_EQ(Child<QLabel>(properties, "816").text(), "1 to 53");
    // The whole page counts here: 53 columns times 30 rows are 1590 characters.
    EXPECT_EQ(Child<QLabel>(properties, "817").text(), "1 to 1590");
    EXPECT_EQ(Child<QLabel>(properties, "831").text(), "( Max : 1 )");
    auto& columns = Child<QSpinBox>(properties, "814");
    EXPECT_EQ(columns.value(), 53);
    EXPECT_EQ(Child<QSpinBox>(properties, "815").value(), 1590);
    columns.setFocus();
    columns.selectAll();
    // The second 9 would make 99 and is not accepted, so some smaller value stays. The check
    // therefore asks only for a value within the limit.
    QTest::keyClicks(&columns, "99");  // More than a line holds is not taken.
    EXPECT_LE(columns.value(), 53);
    columns.selectAll();
    QTest::keyClicks(&columns, "40");
    Click(properties, "933");  // Do not wait for the PLC's data.
    QApplication::processEvents();
    SavePicture(properties, "screen_editor_new_screen");
    EXPECT_TRUE(Child<QWidget>(properties, "password").isEnabled());
    // Choosing the type takes effect at once, before OK: the controls that a popup has no use for
    // are disabled while the dialog is open.
    Choose(properties, "931", "Popup screen");
    EXPECT_FALSE(Child<QWidget>(properties, "password").isEnabled());
    EXPECT_FALSE(Child<QWidget>(properties, "930").isEnabled());
    EXPECT_FALSE(Child<QWidget>(properties, "associated").isEnabled());
    // The proposal counts the popups there are: none yet gives 1, which OK would refuse.
    EXPECT_EQ(Child<QLineEdit>(properties, "number").text(), "1");
    Type(properties, "number", "65001");
    Click(properties, "ok");
  });
  Press(129);
  ASSERT_TRUE(dialog.Came());
  ASSERT_TRUE(Screen().IsPopup());
  // The columns typed before the change to a popup are kept, and so is the choice not to wait.
  EXPECT_EQ(Screen().printColumns, 40);
  EXPECT_FALSE(Screen().waitForPlcData);
  // Its information starts with the popup's controls as they must be; back to a base screen
  // takes a base screen's number and offers the password again.
  WhenModal information([&](QDialog& properties) {
    EXPECT_FALSE(Child<QWidget>(properties, "930").isEnabled());
    EXPECT_FALSE(Child<QWidget>(properties, "associated").isEnabled());
    EXPECT_FALSE(Child<QWidget>(properties, "password").isEnabled());
    // The switch goes back and forth within the dialog only. Cancel drops it, and the screen stays
    // a popup.
    Choose(properties, "931", "Base screen");
    EXPECT_TRUE(Child<QWidget>(properties, "password").isEnabled());
    EXPECT_EQ(Child<QLineEdit>(properties, "number").text(), "2");
    Click(properties, "cancel");
  });
  Press(130);
  EXPECT_TRUE(information.Came());
}

TEST_F(ScreenEditor, TheProjectToolsItemSaysWhatItWillDoHoweverTheToolsWentAway) {
  // The reference is used through the whole test, also after the editor has closed, since the item
  // belongs to the window's menus.
  QAction& item = *window.ActionOf(1010);
  EXPECT_EQ(item.text(), "Hide &Project Tools...");
  // The bars' own menu hides them too.
  Child<QToolBar>(window, "Orvek_Define").toggleViewAction()->trigger();
  EXPECT_EQ(item.text(), "Show &Project Tools...");
  // The item says Show, so the command brings the bars back; the next press hides them again.
  Press(1010);
  EXPECT_TRUE(Child<QToolBar>(window, "Orvek_Define").isVisible());
  EXPECT_EQ(item.text(), "Hide &Project Tools...");
  Press(1010);
  EXPECT_EQ(item.text(), "Show &Project Tools...");
  // Closed, the item is greyed under the name that the next session starts with.
  Press(917);
  QApplication::processEvents();
  EXPECT_FALSE(item.isEnabled());
  EXPECT_EQ(item.text(), "Hide &Project Tools...");
}

TEST_F(ScreenEditor, DeletingTheLastScreenClosesTheSession) {
  WhenModal ask(ClickOn("Yes"));
  Press(121);
  EXPECT_EQ(ask.Text(), "Are you sure you want to delete this screen?");
  QApplication::processEvents();
  EXPECT_EQ(window.Editor(), nullptr);
  // With the editor gone the command that opens it is available again, although the project has no
  // screen left.
  EXPECT_TRUE(window.ActionOf(457)->isEnabled());
}

TEST_F(ScreenEditor, ShowsWhatTheScreenTakesOfTheImage) {
  DrawRectangle({20, 20}, {120, 80});
  DrawRectangle({200, 20}, {260, 80});
  WhenModal information([&](QDialog& properties) {
    // Opens on top of the information dialog. Both handlers end with a button that closes their
    // dialog, or the command below would never return.
    WhenModal memory([&](QDialog& status) {
      EXPECT_EQ(status.windowTitle(), "Memory Status of Screen");
      EXPECT_EQ(Child<QLabel>(status, "objectsCount").text(), "2");
      EXPECT_GT(Child<QLabel>(status, "objectsBytes").text().toInt(), 2 * 24);
      // The total holds the objects and more besides, so it must be larger even for a screen with
      // two plain rectangles.
      EXPECT_GT(Child<QLabel>(status, "totalBytes").text().toInt(),
                Child<QLabel>(status, "objectsBytes").text().toInt());
      QApplication::processEvents();
      SavePicture(status, "screen_editor_memory");
      Click(status, "cancel");
    });
    Click(properties, "833");
    EXPECT_TRUE(memory.Came());
    Click(properties, "cancel");
  });
  Press(130);
  EXPECT_TRUE(information.Came());
}

/// Orvek32 with the screen editor open on a new project of a model; `before` may change the
/// project first.
class EditorOf {
 public:
  explicit EditorOf(model::ProductId product,
                    formats::Orientation orientation = formats::Orientation::Horizontal,
                    const std::function<void(model::Application&)>& before = {}) {
    prompts.SetOwner(&window);
    window.Session().StartNew(model::NewApplication(product, orientation, {}, "English"));
    // An empty function counts as false and is skipped. The change happens before the editor
    // opens, which then reads the project as changed.
    if (before) before(*window.Session().App());
    window.HandleMainCommand(457);
    Open(window);
  }

  TemporaryHome home;
  FileChoosingPrompts prompts;
  studio::MainWindow window{home, prompts};
};

TEST(ScreenSession, TheFirstScreenItMakesPrintsAsANewScreenWould) {
  EditorOf editor(523);
  const model::Screen& first = editor.window.Editor()->Editing().CurrentScreen();
  ASSERT_EQ(first.number, 1);
  EXPECT_EQ(first.name, "Screen1");
  // 800 x 600 pixels in cells of 6 by 8.
  EXPECT_EQ(first.printColumns, 133);
  EXPECT_EQ(first.printCharacters, 133 * 75);
}

TEST(ScreenMemoryStatus, TotalsWhatTheScreenAddsToTheImage) {
  TemporaryHome home;
  SameAnswerPrompts prompts(os::Answer::No);
  appfile::PanelObjectRecords objects;
  const appfile::ImageServices services{home, objects, prompts};
  // The head of each generation: the newest, the older one of the ids above 500, the oldest.
  for (const model::ProductId id : {523, 520, 40}) {
    model::Application app =
        model::NewApplication(id, formats::Orientation::Horizontal, {}, "English");
    // Writes the whole image and reads the length of the screens from its header. An image that
    // cannot be written gives -1, which no real length can be.
    const auto screensLength = [&] {
      const auto image =
          appfile::WriteApplicationImage(app, appfile::OutputKind::Project, services);
      if (!image) return -1L;
      return static_cast<long>(
          formats::RecordAt<formats::CommonHeader>(image->data()).screensLength.Get());
    };
    const long without = screensLength();
    model::Screen& screen = app.screens.InsertScreenSorted(
        editing::MakeScreen(app, 7, {.number = "7", .name = "Screen7"}));
    // Gives the screen a task, so that the measured total must include task lists and not just the
    // screen's own record.
    screen.taskLists[0].push_back(model::Task::GoToScreen(1));
    const long with = screensLength();
    ASSERT_GE(without, 0) << id;
    const editor::ScreenMemory memory = editor::MeasureScreenMemory(app, screen, services);
    // The measure must equal the growth of a real image: the length with the screen less the
    // length without it.
    EXPECT_EQ(memory.total, with - without) << id;
    if (id == 523) {
      EXPECT_EQ(memory.other, 64 + 4);
    }
  }
}

TEST(ZoomingEditor, AnUprightLargeDisplayStays1To1AndThe20x28FontLeavesTheHighestZoom) {
  for (const auto& [product, orientation] :
       {std::pair{686, formats::Orientation::Vertical}, {507, formats::Orientation::Horizontal}}) {
    EditorOf editor(static_cast<model::ProductId>(product), orientation);
    studio::MainWindow& window = editor.window;
    // A reference to the live state, so the checks below read the zoom as it is after each
    // command.
    const int& zoom = window.Editor()->Editing().State().zoom.tenths;
    if (product == 686) {
      EXPECT_EQ(zoom, 10);
      // At the only zoom this display has, the command to zoom in is off as well.
      EXPECT_FALSE(window.ActionOf(172)->isEnabled());
      continue;
    }
    EXPECT_EQ(zoom, 20);
    // At double size the button shows its twin while the menu still zooms in.
    EXPECT_FALSE(Child<QWidget>(window, "button172").isEnabled());
    ASSERT_TRUE(window.ActionOf(172)->isEnabled());
    window.ActionOf(172)->trigger();
    ASSERT_EQ(zoom, 30);
    EXPECT_FALSE(window.ActionOf(172)->isEnabled());
    window.ActionOf(173)->trigger();
    // Two steps down lead from 30 over 20 to 10, where the button is available again.
    window.ActionOf(173)->trigger();
    EXPECT_EQ(zoom, 10);
    EXPECT_TRUE(Child<QWidget>(window, "button172").isEnabled());
    Click(window, "button172");
    EXPECT_EQ(zoom, 20);
    EXPECT_FALSE(Child<QWidget>(window, "button172").isEnabled());
    window.ActionOf(172)->trigger();
    ASSERT_EQ(zoom, 30);
    Click(window, "button101");
    window.ActionOf(808)->trigger();  // 20 x 28
    EXPECT_EQ(window.Editor()->Editing().State().style.font, 2);
    // The zoom stood at 30 when the large font was chosen, and the choice itself brings it down
    // one step.
    EXPECT_EQ(zoom, 20);
    // The display has 128 by 64 pixels, and at zoom 20 the canvas takes twice that in both
    // directions.
    EXPECT_EQ(Child<editor::ScreenCanvas>(window, "SCREEN").size(), QSize(2 * 128, 2 * 64));
  }
}

TEST(ScreenView, TheScreenStandsInADarkFrameApartFromTheWindowAroundIt) {
  EditorOf editor(523);
  studio::MainWindow& window = editor.window;
  window.resize(1400, 1000);
  QApplication::processEvents();
  auto& canvas = Child<editor::ScreenCanvas>(window, "SCREEN");
  const QImage shown = window.grab().toImage();
  // The picture is of the whole window, so the canvas corner is turned into window coordinates
  // before pixels are looked up.
  const QPoint corner = canvas.mapTo(&window, QPoint(0, 0));
  const QPoint middle = corner + QPoint(0, canvas.height() / 2);
  // The screen's light default background, and a dark line around it on every side.
  EXPECT_GT(shown.pixelColor(middle + QPoint(1, 0)).lightness(), 200);
  // The four points lie one pixel outside the canvas. Its width and height are already outside,
  // because the last pixels within are one less.
  for (const QPoint outside : {middle + QPoint(-1, 0), middle + QPoint(canvas.width(), 0),
                               corner + QPoint(canvas.width() / 2, -1),
                               corner + QPoint(canvas.width() / 2, canvas.height())}) {
    EXPECT_LT(shown.pixelColor(outside).lightness(), 100) << outside.x() << "," << outside.y();
  }
  SavePicture(window, "screen_editor_760");
}

TEST(TouchGridEditor, ASmallTouchDisplayShowsItsTouchGrid) {
  EditorOf editor(512, formats::Orientation::Horizontal,
                  [](model::Application& app) { app.unit.touchScreen = true; });
  studio::MainWindow& window = editor.window;
  ASSERT_TRUE(window.ActionOf(127)->isEnabled());
  window.ActionOf(127)->trigger();
  auto& canvas = Child<editor::ScreenCanvas>(window, "SCREEN");
  const QImage shown = canvas.grab().toImage();
  const QColor grey(192, 192, 192);
  // Cells of 40 panel pixels at zoom 20: lines at 79 and 80, none between.
  EXPECT_EQ(shown.pixelColor(79, 30), grey);
  EXPECT_EQ(shown.pixelColor(80, 30), grey);
  // Window pixel 40 is panel pixel 20, the middle of a cell, where no line may run.
  EXPECT_NE(shown.pixelColor(40, 30), grey);
  SavePicture(window, "screen_editor_touch_grid_192x64");
}

TEST(TouchGridEditor, ATouchModelOffersItsGridWhateverItsProjectSays) {
  // A new project of the largest display keeps the touch option off, as older files do.
  EditorOf editor(523, formats::Orientation::Horizontal,
                  [](model::Application& app) { app.unit.touchScreen = false; });
  EXPECT_TRUE(editor.window.ActionOf(127)->isEnabled());
}

TEST(ToolWindows, EveryButtonOfEveryDisplaysToolWindowsHasAPicture) {
  for (const model::ProductId product : {504, 507, 514, 686, 523}) {
    EditorOf editor(product);
    studio::MainWindow& window = editor.window;
    int buttons = 0;
    for (const QToolButton* button : window.Editor()->findChildren<QToolButton*>()) {
      if (!button->objectName().startsWith("button")) continue;
      ++buttons;
      EXPECT_FALSE(button->icon().isNull()) << product << " " << button->objectName().toStdString();
    }
    // A search that found no buttons would pass the loop without a single check, so a minimum
    // number is asked for.
    EXPECT_GT(buttons, 20) << product;
    if (product == 523) SavePicture(window, "screen_editor_combined_tools");
  }
}

TEST(ShadeEditor, OnlyTheModelsBeforeEv3OfferGreyFills) {
  for (const auto& [product, shades] : {std::pair{500, 6}, {507, 2}}) {
    EditorOf editor(static_cast<model::ProductId>(product));
    studio::MainWindow& window = editor.window;
    Click(window, "button108");
    QApplication::processEvents();  // The palette shows the fill's swatch.
    int offered = 0;
    // The number of choices is written to a variable outside and compared once the click on the
    // swatch has returned.
    WhenModal brush([&](QDialog& dialog) {
      EXPECT_EQ(dialog.objectName(), "brush");
      EXPECT_EQ(dialog.windowTitle(), "Fill");
      offered = static_cast<int>(dialog.findChildren<QAbstractButton*>().size());
      EXPECT_TRUE(Child<QAbstractButton>(dialog, "cell1").isChecked());  // White, the fill now.
      EXPECT_FALSE(Child<QAbstractButton>(dialog, "cell0").isChecked());
      // Takes black and closes the dialog, so the fill is black when the dialog opens for the
      // second time.
      Click(dialog, "cell0");
    });
    Click(window, "button308");
    EXPECT_EQ(offered, shades) << product;
    EXPECT_EQ(window.Editor()->Editing().State().style.fill, raster::kBlackRgb);
    WhenModal again([&](QDialog& dialog) {
      for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(button->isChecked());  // Black is never drawn pressed.
      }
      // Escape closes the dialog without a choice, and the fill must still be black afterwards.
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Click(window, "button308");
    EXPECT_TRUE(again.Came());
    EXPECT_EQ(window.Editor()->Editing().State().style.fill, raster::kBlackRgb);
  }
}

TEST(TextDisplayEditor, TypesOnTheCharacterCellsAndRefusesAnOverlap) {
  TemporaryHome home;
  FileChoosingPrompts prompts;
  studio::MainWindow window{home, prompts};
  prompts.SetOwner(&window);
  window.Session().StartNew(
      model::NewApplication(504, formats::Orientation::Horizontal, {}, "English"));
  window.HandleMainCommand(457);
  Open(window);
  Child(window, "txt_objects");
  auto& canvas = Child<editor::ScreenCanvas>(window, "SCREEN");
  window.ActionOf(101)->trigger();
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, {30, 20});
  QTest::keyClicks(&canvas, "AB");
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, {300, 200});
  const model::Screen& screen = window.Editor()->Editing().CurrentScreen();
  ASSERT_EQ(screen.objects.size(), 1u);
  // Cells of 12 by 16 panel pixels at zoom 20: the click's cell, two wide.
  EXPECT_EQ(screen.objects[0]->rect, (raster::Rect{12, 0, 35, 15}));
  window.ActionOf(101)->trigger();
  // The click alone is refused, before any letter is typed, because its cell already belongs to
  // the first text.
  WhenModal refusal(ClickOn("OK"));
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, {30, 20});
  EXPECT_EQ(refusal.Text(),
            "Can not accept / edit the Object (Text).\nBecause there will be overlapping with "
            "objects.");
  EXPECT_EQ(screen.objects.size(), 1u);
  // Moved by the mouse, it lands on whole cells: 30 window pixels are 15 panel pixels, one cell.
  window.ActionOf(212)->trigger();
  QTest::mousePress(&canvas, Qt::LeftButton, {}, {30, 20});
  QTest::mouseMove(&canvas, {45, 40});
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {60, 40});
  // The drag to the right is 15 panel pixels and gives one cell of 12, so 12 becomes 24. Downwards
  // it is 10 pixels, less than a cell of 16, and the text stays in its row.
  EXPECT_EQ(screen.objects[0]->rect, (raster::Rect{24, 0, 47, 15}));
  SavePicture(window, "screen_editor_text_display");
}

TEST(LargeDisplayEditor, ShowsTheWholePanelAtOneToOne) {
  TemporaryHome home;
  FileChoosingPrompts prompts;
  studio::MainWindow window{home, prompts};
  prompts.SetOwner(&window);
  window.Session().StartNew(
      model::NewApplication(523, formats::Orientation::Horizontal, {}, "English"));
  window.HandleMainCommand(457);
  Open(window);
  window.resize(1280, 900);
  // One tools window holds the objects with the project, screen and edit tools.
  QWidget& tools = Child(window, "orvek_objects_4");
  QStringList groups;
  for (const QGroupBox* group : tools.findChildren<QGroupBox*>()) groups << group->title();
  EXPECT_EQ(groups, (QStringList{"Objects", "Define", "Screen Menus", "Tools"}));
  // These are names of separate tool windows. None of them may exist here, not even hidden, since
  // their tools are in the one window.
  for (const char* separate : {"screen_menu", "tools", "Orvek_Define", "Simulate_Language"}) {
    EXPECT_EQ(window.findChild<QWidget*>(separate), nullptr) << separate;
  }
  EXPECT_NE(tools.findChild<QComboBox*>("8001"), nullptr);
  for (const char* button : {"button129", "button337", "button456", "button414"}) {
    EXPECT_NE(tools.findChild<QAbstractButton*>(button), nullptr) << button;
  }
  const auto* interrupt = tools.findChild<QAbstractButton*>("button1008");
  ASSERT_NE(interrupt, nullptr);
  EXPECT_FALSE(interrupt->isEnabled());
  window.ActionOf(916)->trigger();  // Hiding the edit tools hides the one window.
  EXPECT_TRUE(tools.isHidden());
  window.ActionOf(914)->trigger();
  EXPECT_FALSE(tools.isHidden());
  auto& canvas = Child<editor::ScreenCanvas>(window, "SCREEN");
  EXPECT_EQ(canvas.size(), QSize(800, 600));
  // It starts at 1:1, and doubles where the desktop is wider than the display.
  const bool wide = QGuiApplication::primaryScreen()->geometry().width() > 800;
  // At 1:1 there is no smaller zoom, so the command to zoom out is off whatever the size of the
  // desktop.
  EXPECT_FALSE(window.ActionOf(173)->isEnabled());
  ASSERT_EQ(window.ActionOf(172)->isEnabled(), wide);
  if (wide) {
    window.ActionOf(172)->trigger();
    EXPECT_EQ(canvas.size(), QSize(1600, 1200));
    EXPECT_FALSE(window.ActionOf(172)->isEnabled());
    window.ActionOf(173)->trigger();
    EXPECT_EQ(canvas.size(), QSize(800, 600));
  }
  // The property controls take turns in their places: the groups below them stand still.
  const auto* define = tools.findChildren<QGroupBox*>().at(1);
  QApplication::processEvents();
  const int top = define->mapTo(&window, QPoint()).y();
  for (const int tool : {197, 108, 110, 101, 212, 157}) {
    window.ActionOf(tool)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(define->mapTo(&window, QPoint()).y(), top) << tool;
  }
  window.ActionOf(108)->trigger();
  // No movement is sent between press and release: the end point of the release is enough to size
  // the rectangle. At 1:1 its corners are the window pixels themselves.
  QTest::mousePress(&canvas, Qt::LeftButton, {}, {100, 100});
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, {300, 200});
  ASSERT_EQ(window.Editor()->Editing().CurrentScreen().objects.size(), 1u);
  EXPECT_EQ(window.Editor()->Editing().CurrentScreen().objects[0]->rect,
            (raster::Rect{100, 100, 300, 200}));
  QApplication::processEvents();
  SavePicture(window, "screen_editor_800x600");
}

TEST_F(ScreenEditor, ChoosesTheScreenOfAGoToTaskAndRefusesAPopupTaskWithoutOne) {
  model::Application& app = *window.Session().App();
  appfile::test::AddScreen(app, 7, "Seven");
  WhenModal choose([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Goto Screen");
    auto& list = Child<QListWidget>(dialog, "806");
    // The screen passed to the dialog is already the current one, shown with its number filled up
    // to five digits, so OK returns it unchanged.
    EXPECT_EQ(list.currentItem()->text(), "00007     Seven");
    Click(dialog, "ok");
  });
  EXPECT_EQ(editor::RunGotoScreenDialog(&window, app, 7), std::optional<std::uint16_t>(7));
  // OK with no popup to choose, the notice, and the chooser again, cancelled.
  WhenModal popup([](QDialog& dialog) { Click(dialog, "ok"); });
  WhenModal refusal(ClickOn("OK"));
  WhenModal again([](QDialog& dialog) { Click(dialog, "cancel"); });
  // A cancelled chooser returns no number, which a caller must tell apart from a chosen screen.
  EXPECT_FALSE(editor::RunGotoPopupDialog(&window, prompts, app, 0));
  EXPECT_EQ(refusal.Text(), "You must define valid screen number for selected task.");
  // A task that names no popup preselects none, so OK asks for one while popups exist.
  appfile::test::AddScreen(app, 65001, "Pop").type = model::ScreenType::Popup;
  WhenModal unnamed([](QDialog& dialog) {
    EXPECT_EQ(Child<QListWidget>(dialog, "806").currentItem(), nullptr);
    Click(dialog, "ok");
  });
  WhenModal asked(ClickOn("OK"));
  // The notice leads back to the chooser, and this time a row is selected before OK, so the
  // popup's number comes back.
  WhenModal chosen([](QDialog& dialog) {
    Child<QListWidget>(dialog, "806").setCurrentRow(0);
    Click(dialog, "ok");
  });
  EXPECT_EQ(editor::RunGotoPopupDialog(&window, prompts, app, 0),
            std::optional<std::uint16_t>(65001));
  EXPECT_EQ(asked.Text(), "You must define valid screen number for selected task.");
  WhenModal named([](QDialog& dialog) {
    EXPECT_EQ(Child<QListWidget>(dialog, "806").currentItem()->text(), "65001    Pop");
    Click(dialog, "ok");
  });
  EXPECT_EQ(editor::RunGotoPopupDialog(&window, prompts, app, 65001),
            std::optional<std::uint16_t>(65001));
}

TEST_F(ScreenEditor, ClosesAndOpensAgainWithTheScreenAsItWas) {
  DrawRectangle({20, 20}, {120, 80});
  Press(917);
  QApplication::processEvents();
  EXPECT_EQ(window.Editor(), nullptr);
  EXPECT_FALSE(window.ActionOf(108)->isEnabled());
  Press(457);
  ASSERT_NE(window.Editor(), nullptr);
  // The rectangle belongs to the project and not to the editor, so closing the editor does not
  // lose it.
  EXPECT_EQ(Screen().objects.size(), 1u);
  // The canvas found when the test began went away with its editor, so the pointer must be set to
  // the new one before it is used.
  canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {60, 50});
  EXPECT_EQ(Status(), "Selected 'Rectangle' : Z-Level 1. Double-click to edit.");
}

TEST_F(ScreenEditor, TheGridDialogRefusesANarrowTouchCellAndTheProjectKeepsIt) {
  WhenModal grid([](QDialog& dialog) {
    auto& width = Child<QSpinBox>(dialog, "809");
    width.setValue(15);
    // Set up inside the dialog's own handler, since the refusal appears on top of the dialog and
    // its OK must be pressed before the first click returns.
    WhenModal refusal(ClickOn("OK"));
    Click(dialog, "ok");
    EXPECT_EQ(refusal.Text(), "TouchScreen cell width should be greater than 20");
    // The dialog stays open after the refusal and puts the smallest allowed width in the box, so a
    // second OK succeeds with 20.
    EXPECT_EQ(width.value(), 20);
    Click(dialog, "ok");
  });
  Press(918);
  EXPECT_TRUE(grid.Came());
  // The width is read from the session, so it has left the dialog and is there for the next use.
  EXPECT_EQ(window.Session().Grid().width, 20);
}

TEST_F(ScreenEditor, ClosesWithTheProject) {
  DrawRectangle({20, 20}, {120, 80});
  Click(window, "button101");
  QTest::mouseClick(canvas, Qt::LeftButton, {}, {300, 300});
  QTest::keyClicks(canvas, "OPEN");  // Still being typed when the project closes.
  // The question about saving comes up because the rectangle has changed the project; with No the
  // project closes without a file being asked for.
  WhenModal ask(ClickOn("No"));
  Press(902);
  EXPECT_TRUE(ask.Came());
  // Closing must also end the typing that was under way, and the editor is gone as soon as the
  // command returns.
  EXPECT_EQ(window.Editor(), nullptr);
  EXPECT_FALSE(window.ActionOf(108)->isEnabled());
}

}  // namespace
}  // namespace orvek::test
