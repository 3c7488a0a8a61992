// The numeric and the ASCII keypad placed in Orvek32's screen editor by a click with their tools
// and edited by a double-click, as a user does: each with the keys of a new one and its property
// sheet, as the panel will show it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include "plugins/charboard/text_keypad_record.h"
#include "plugins/common/colour_palette.h"
#include "plugins/common/pages/colour_button.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/placement/keypad_placement.h"
#include "studio/placement/object_placement.h"
#include "tests/studio/placement/orvek32_screen.h"

namespace orvek::test {
namespace {

// Drives the editor's main window through its tools, keys and menu commands, answers the property
// sheets that open, then reads the results back. A sheet is answered by a callback that runs while
// the sheet is open, so it has to be handed over before the click or command that opens the sheet.
// Two stores are checked apart: the settings of a placed keypad, and those in the placement's edit
// buffer, from which later ASCII keypads are made. Where a cancel must change nothing, snapshots
// taken before it are compared with the state after it.
class Keypads : public Orvek32Screen {
 protected:
  Keypads() { Start(model::NewApplication(523, formats::Orientation::Horizontal, {}, "English")); }

  objects::ObjectEditBuffer& Buffer() { return window.Editor()->Placement()->Buffer(); }
};

/// The sheet's pages one after another, each saved as a picture, then OK or Cancel.
std::function<void(QDialog&)> Sheet(const char* pictures, bool ok = true,
                                    std::function<void(QDialog&)> edit = {}) {
  // The callback runs later, so it captures by value. Of `pictures` that copies just the pointer,
  // so the text must live on until the sheet has been answered, as a string literal does.
  return [=](QDialog& sheet) {
    auto& pages = Child<QTabWidget>(sheet, "pages");
    for (int page = 0; page < pages.count(); ++page) {
      pages.setCurrentIndex(page);
      // Lets the page just chosen be laid out and painted before its picture is taken.
      QApplication::processEvents();
      SavePicture(sheet, std::string(pictures) + "_page" + std::to_string(page + 1));
    }
    // The edit starts from the first page whatever the loop showed last; an edit that needs
    // another page turns to it itself.
    pages.setCurrentIndex(0);
    // An empty std::function throws when called, and empty is the default here.
    if (edit) edit(sheet);
    Click(sheet, ok ? "ok" : "cancel");
  };
}

// Turns the settings into the bytes of their written record, so that two keypads compare equal
// when all that the writer stores is equal.
Bytes RecordOf(const charboard::TextKeypadAttributes& a) {
  ByteWriter out;
  EXPECT_TRUE(charboard::WriteTextKeypadAttributes(out, a));
  return out.Finish();
}

/// The ASCII keypads of the screen, record by record, with their places.
std::vector<Bytes> TextKeypadsOf(const model::Screen& screen) {
  std::vector<Bytes> records;
  for (const auto& object : screen.objects) {
    // The pointer form of the cast gives null for other kinds of object, which are passed over.
    // The reference casts in the tests throw instead, which fails the test.
    if (const auto* ascii = dynamic_cast<const objects::TextKeypadObject*>(object.get())) {
      // The edges follow the settings in the record, so a keypad that was moved but not otherwise
      // changed still compares as different.
      Bytes record = RecordOf(ascii->settings);
      for (const int edge :
           {ascii->rect.left, ascii->rect.top, ascii->rect.right, ascii->rect.bottom}) {
        record.push_back(static_cast<std::uint8_t>(edge));
      }
      records.push_back(std::move(record));
    }
  }
  return records;
}

/// Steps the key height up on the ASCII keypad's first page, and the label text on its second.
void EditTextKeypad(QDialog& sheet) {
  // One edit changes a number and the other a text on another page, so a cancel that restored just
  // one of them would be noticed.
  Click(sheet, "keyHeightUp");
  Child<QTabWidget>(sheet, "pages").setCurrentIndex(1);
  Type(sheet, "labelText", "Edited");
  Child<QTabWidget>(sheet, "pages").setCurrentIndex(0);
}

TEST_F(Keypads, TheKeypadToolPlacesAKeypadThroughItsSheetWhereItIsClicked) {
  Place(227, At({20, 40}), Sheet("keypad_sheet"));
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& numeric = dynamic_cast<const objects::KeypadObject&>(*Screen().objects[0]);
  // The two distances are added, so the corner may be off by 2 pixels in all, such as 1 across and
  // 1 down, but not by 2 each way.
  EXPECT_LE(std::abs(numeric.rect.left - 20) + std::abs(numeric.rect.top - 40), 2);
  EXPECT_EQ(numeric.settings.keys[15].text[0], u"ENT");
  EXPECT_EQ(numeric.settings.labelFont.height, -8) << "the keypad's own font, not the sheet's";
  // Read with the line above: -8 on the object and -12 in the buffer show that the placed keypad
  // did not simply take over the buffer's label font.
  EXPECT_EQ(Buffer().keypadSettings->labelFont.height, -12);
  QApplication::processEvents();
  SavePicture(window, "orvek32_keypad_placed");
}

TEST_F(Keypads, TheAsciiKeypadToolPlacesAKeypadThroughItsSheetWhereItIsClicked) {
  Place(244, At({20, 10}), Sheet("ascii_keypad_sheet"));
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& ascii = dynamic_cast<const objects::TextKeypadObject&>(*Screen().objects[0]);
  EXPECT_LE(std::abs(ascii.rect.left - 20) + std::abs(ascii.rect.top - 10), 2);
  // Keys count from 0, so 55 is the last of the 56 keys on the default grid.
  EXPECT_EQ(ascii.settings.keys[55].lower[0], u"ENT");
  QApplication::processEvents();
  SavePicture(window, "orvek32_ascii_keypad_placed");
}

TEST_F(Keypads, ADoubleClickEditsAKeypadInItsSheetAndOkResizesIt) {
  Place(227, At({20, 40}), Sheet("keypad_new"));
  const auto& numeric = dynamic_cast<const objects::KeypadObject&>(Last());
  // Copied before the edit, because `numeric` refers to the object on the screen and shows the new
  // size afterwards.
  const int width = numeric.rect.Width();
  Edit(numeric, Sheet("keypad_edit", true, [](QDialog& sheet) {
         Type(sheet, "keyWidth", "40");
         // A line edit finishes its input when it loses the focus, so the typed width is taken up
         // before the sheet is answered.
         Child<QLineEdit>(sheet, "keyWidth").clearFocus();
       }));
  EXPECT_EQ(numeric.settings.keyWidth, 40);
  // Four columns growing by 10 give 40 pixels, which holds because the keys of a new keypad are 30
  // wide.
  EXPECT_EQ(numeric.rect.Width(), width + 4 * 10) << "four columns, each 10 wider";
  EXPECT_GE(numeric.settings.languagePicture[0], 0);

  const raster::Rect rectBefore = numeric.rect;
  Edit(numeric, Sheet("keypad_cancel", false, [](QDialog& sheet) {
         Type(sheet, "keyWidth", "30");
         Child<QLineEdit>(sheet, "keyWidth").clearFocus();
       }));
  EXPECT_EQ(numeric.settings.keyWidth, 40);
  EXPECT_EQ(numeric.rect, rectBefore);
}

TEST_F(Keypads, CancelInTheAsciiSheetLeavesTheDefaultAndTheScreenAsTheyWere) {
  // Puts a keypad on the screen first, so that the comparisons below have an object that a
  // cancelled edit could have changed.
  Place(244, At({20, 10}), Sheet("ascii_first"));
  const std::vector<Bytes> screenBefore = TextKeypadsOf(Screen());
  const Bytes defaultBefore = RecordOf(Buffer().textKeypadSettings);

  // Through the tool: the edited keypad is not placed.
  Place(244, At({2, 232}), Sheet("ascii_cancelled", false, EditTextKeypad));
  EXPECT_EQ(TextKeypadsOf(Screen()), screenBefore);
  EXPECT_EQ(RecordOf(Buffer().textKeypadSettings), defaultBefore);

  // Through the command that edits the ASCII keypads' settings.
  {
    WhenModal sheet(Sheet("ascii_settings_cancelled", false, EditTextKeypad));
    window.HandleMainCommand(1017);
    // Without this check the two comparisons that follow would also pass if the command had opened
    // no sheet at all.
    EXPECT_TRUE(sheet.Came());
  }
  EXPECT_EQ(TextKeypadsOf(Screen()), screenBefore);
  EXPECT_EQ(RecordOf(Buffer().textKeypadSettings), defaultBefore);

  // OK keeps the edit as the settings of the keypads to come.
  {
    WhenModal sheet(Sheet("ascii_settings", true, EditTextKeypad));
    window.HandleMainCommand(1017);
  }
  EXPECT_EQ(Buffer().textKeypadSettings.labelText[0], u"Edited");
  // The accepted settings go to the buffer alone; the keypad already on the screen keeps its own.
  EXPECT_EQ(TextKeypadsOf(Screen()), screenBefore);
}

TEST_F(Keypads, CancelInTheKeypadSheetLeavesTheKeypadAlone) {
  std::unique_ptr<objects::PanelObject> made =
      objects::NewPlacedKeypad(App(), Screen(), model::ObjectTypeCode::Keypad, {20, 40});
  auto& numeric = dynamic_cast<objects::KeypadObject&>(*made);
  objects::ObjectEditBuffer buffer;
  const numentry::KeypadSettings before = numeric.settings;
  // Stands in for the sheet: it changes the settings it is handed and then returns false for
  // Cancel. The test therefore fails if that change reaches the keypad.
  const numentry::KeypadSheet sheet = [](numentry::KeypadSettings& working, const raster::Rect&) {
    working.keyWidth = 40;
    return false;
  };
  EXPECT_FALSE(placement::RunKeypadSheet(App(), numeric, buffer, sheet));
  EXPECT_EQ(numeric.settings, before);
}

TEST_F(Keypads, CancelInTheKeypadsSheetKeepsTheToolForTheNextClick) {
  Place(227, At({20, 40}), [](QDialog& sheet) { Click(sheet, "cancel"); });
  EXPECT_TRUE(Screen().objects.empty());
  EXPECT_EQ(State().tool, 227);
  {
    WhenModal sheet([](QDialog& shown) { Click(shown, "ok"); });
    // Clicks the canvas without choosing the tool again, so the sheet can come only if the cancel
    // left tool 227 in hand.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, At({20, 40}));
    EXPECT_TRUE(sheet.Came()) << "the next click opens the sheet again";
  }
  ASSERT_EQ(Screen().objects.size(), 1u);
  EXPECT_EQ(Screen().objects[0]->Kind(), model::ObjectTypeCode::Keypad);
}

/// Picks palette cell 5 for the ASCII keypad's label background and answers the sheet; the colour
/// picked goes to `picked`.
std::function<void(QDialog&)> NewLabelBackground(raster::Rgb& picked, bool ok) {
  // `picked` is held by reference and written while the sheet is open, so the caller's variable
  // must outlive the callback.
  return [&picked, ok](QDialog& sheet) {
    Child<QTabWidget>(sheet, "pages").setCurrentIndex(1);
    {
      // The palette is a second modal window opened from within the first. Its answer is set up
      // before the click, and the block ends before the chosen colour is read.
      WhenModal palette([](QDialog& shown) {
        QTest::mouseClick(&Child<QWidget>(shown, QString("cell%1").arg(plugins::kFirstCellId + 5)),
                          Qt::LeftButton, {}, QPoint(3, 3));
      });
      Click(sheet, "labelBackground");
    }
    // Read before the sheet closes, on Cancel as well as on OK, so that a cancelling test knows
    // which colour must not turn up.
    picked = Child<plugins::ColourButton>(sheet, "labelBackground").Colour();
    Click(sheet, ok ? "ok" : "cancel");
  };
}

TEST_F(Keypads, TheAsciiKeypadsSettingsAcceptedFromTheMenuAreWhatTheNextKeypadTakes) {
  raster::Rgb picked = 0;
  {
    WhenModal sheet(NewLabelBackground(picked, false));
    window.HandleMainCommand(1017);
  }
  Place(244, At({20, 10}), [](QDialog& sheet) { Click(sheet, "ok"); });
  const auto& first = dynamic_cast<const objects::TextKeypadObject&>(Last());
  // If a new keypad had this colour anyway, the second half of the test would prove nothing, so
  // the test stops here.
  ASSERT_NE(first.settings.labelBackColour, picked) << "a cancelled edit is not kept";
  // Selects the keypad in order to delete it. `first` refers to the object on the screen and must
  // not be used once it is gone.
  ClickWith(212, Middle(first));
  {
    WhenModal ask(ClickOn("Yes"));
    QTest::keyClick(canvas, Qt::Key_Delete);
  }
  ASSERT_TRUE(Screen().objects.empty());

  {
    WhenModal sheet(NewLabelBackground(picked, true));
    window.HandleMainCommand(1017);
  }
  EXPECT_EQ(Buffer().textKeypadSettings.labelBackColour, picked);
  Place(244, At({20, 10}), [](QDialog& sheet) { Click(sheet, "ok"); });
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& second = dynamic_cast<const objects::TextKeypadObject&>(Last());
  EXPECT_EQ(second.settings.labelBackColour, picked);
  EXPECT_EQ(second.settings.keyCount, 56) << "on the model's default grid";
  EXPECT_EQ(second.settings.keyWidth, 45);
}

class SmallDisplayKeypads : public Orvek32Screen {
 protected:
  SmallDisplayKeypads() {
    Start(model::NewApplication(513, formats::Orientation::Horizontal, {}, "English"));
  }
};

TEST_F(SmallDisplayKeypads, AnAsciiKeypadPlacedOrEditedStaysOnTheDisplay) {
  // A click at 230 leaves 8 pixels above the limit of 238, too few for the keypad's rows, so the
  // placing has to move it up.
  Place(244, At({2, 230}), [](QDialog& sheet) { Click(sheet, "ok"); });
  ASSERT_EQ(Screen().objects.size(), 1u);
  const auto& ascii = dynamic_cast<const objects::TextKeypadObject&>(Last());
  EXPECT_LE(ascii.rect.bottom, 238);
  const int height = ascii.rect.Height();
  Edit(ascii, [](QDialog& sheet) {
    for (int step = 0; step < 3; ++step) Click(sheet, "keyHeightUp");
    Click(sheet, "ok");
  });
  // A step adds one pixel to every row, so three steps on a keypad of five rows, for instance,
  // would add 15.
  EXPECT_EQ(ascii.rect.Height(), height + 3 * ascii.settings.rowCount) << "three steps taken";
  EXPECT_LE(ascii.rect.bottom, 238) << "moved up, not past the display's edge";
  EXPECT_LE(ascii.rect.right, 318);
  EXPECT_GE(ascii.rect.top, 0);
}

}  // namespace
}  // namespace orvek::test
