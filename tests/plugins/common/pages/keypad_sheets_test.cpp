// The two keypads' property sheets as an engineer uses them: sizes typed or stepped, a task that
// no panel has, each refused as the pages say, with what the record then holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include "platform/os/keyboard.h"
#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/common/colour_palette.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/text_keypad_sheet_pages.h"
#include "plugins/numentry/keypad_keys.h"
#include "plugins/numentry/keypad_styles.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::plugins {
namespace {

/// A keypad of style 1 on a 320 x 240 colour panel, with keys 30 wide and gaps of 7.
numentry::KeypadSettings LargeKeypad() {
  numentry::KeypadSettings s;
  s.model = 523;
  s.style = 1;
  s.keyWidth = 30;
  s.keyGapWidth = 7;
  s.labelOn = true;
  s.languageName[0] = "English";
  // Comes after the model and style because the defaults depend on them; a test that changes the
  // model later has to call it again.
  numentry::ApplyStyleDefaults(s);
  return s;
}

// Runs the number keypad's sheet without a modal loop. The members build on each other in
// declaration order: the state is made from the settings and the prompts, and the window from the
// state. Reordering them would use a member before it is constructed; the window, declared last,
// is also destroyed first. Edits in the sheet show up in `settings` itself, so tests read the
// results there.
class KeypadSheet : public ::testing::Test {
 protected:
  void Open() {
    // Built on request and not with the fixture, so that a test can first change the settings or
    // the state the window starts from.
    window = std::make_unique<KeypadSheetWindow>(state);
    test::Open(*window);
  }
  /// Types into a box of the style page and leaves it, as a user does.
  void TypeSize(const char* box, const char* text) {
    test::Type(*window, box, text);
    // A QLineEdit signals the end of editing when it loses the focus, so the prompts and the
    // record can be read as soon as this returns.
    test::Child<QLineEdit>(*window, box).clearFocus();
  }

  test::ScriptedPrompts prompts;
  numentry::KeypadSettings settings = LargeKeypad();
  KeypadSheetState state{
      settings, numentry::KeypadPreviewRect({0, 0}, {153, 133}), prompts, 0, -1, u"00000409"};
  std::unique_ptr<KeypadSheetWindow> window;
};

// Each bound has its own replacement. A gap of 3 is too small and becomes the widest that fits,
// 48; a gap of 60 is too wide and becomes 7, although the box held a valid 48 just before. The two
// refusals also differ in their caption.
TEST_F(KeypadSheet, ATypedGapWidthOutOfBoundsIsToldAndReplaced) {
  Open();
  const auto& box = test::Child<QLineEdit>(*window, "gapWidth");
  TypeSize("gapWidth", "3");
  EXPECT_EQ(prompts.Last(), "Invalid Key Gap");
  EXPECT_EQ(prompts.LastCaption(), "Error") << "the system's own title";
  // Whole-number division: 315 / 4 is 78, and less the key width of 30 that leaves a gap of 48.
  EXPECT_EQ(settings.keyGapWidth, 315 / 4 - 30);
  EXPECT_EQ(box.text(), "48");
  TypeSize("gapWidth", "60");
  EXPECT_EQ(prompts.LastCaption(), "Keypad");
  EXPECT_EQ(settings.keyGapWidth, 7);
  EXPECT_EQ(box.text(), "7");
  // One prompt for each refusal: writing the replacement into the box must not raise another.
  EXPECT_EQ(prompts.TakeShown().size(), 2u);
  test::SavePicture(*window, "keypad_sheet_gap_refused");
}

TEST_F(KeypadSheet, TheKeysPageKeepsTheStoredTaskAndCaptionWhenTheyAreRefused) {
  // Set before the sheet opens, so that the page shows key 7's task and a refused choice has
  // something definite to return to.
  settings.keys[0].function = 7;
  Open();
  test::Child<QTabWidget>(*window, "pages").setCurrentIndex(1);
  test::Choose(*window, "keyTask", "Sign key (+/-) and 0");
  EXPECT_EQ(prompts.Last(), "This task is not supported for selected orvek model.");
  EXPECT_EQ(settings.keys[0].function, 7);
  EXPECT_EQ(test::Child<QComboBox>(*window, "keyTask").currentText(), "Numeric key 7");

  auto& caption = test::Child<QLineEdit>(*window, "caption");
  caption.setFocus();
  // Selecting the whole text and deleting it leaves an empty box, which is judged when the focus
  // goes.
  QTest::keyClick(&caption, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&caption, Qt::Key_Delete);
  caption.clearFocus();
  EXPECT_EQ(prompts.Last(), "Key text cannot be empty.");
  // The box is found by name again, so the check is about what the page shows now and does not
  // lean on the earlier reference.
  EXPECT_EQ(test::Child<QLineEdit>(*window, "caption").text().toStdU16String(),
            settings.keys[0].text[0]);
  // Without this the comparison above would also pass if the box and the record had both become
  // empty.
  EXPECT_FALSE(settings.keys[0].text[0].empty());
}

TEST_F(KeypadSheet, AnotherStyleBringsItsKeysAndSelectsTheFirst) {
  // A selection other than the first key, so that the 0 expected after the style change is a real
  // reset.
  state.selected = 5;
  Open();
  test::Click(*window, "style2");
  EXPECT_EQ(settings.style, 2);
  EXPECT_EQ(state.selected, 0);
  EXPECT_EQ(settings.keys[11].text[0], u"ENT");
}

TEST_F(KeypadSheet, ATwoColourPanelOffersOnlyTheKeyWidthTwoColoursAndNoLabel) {
  settings.model = 509;
  // The fixture filled the settings for model 523, so the defaults are applied again for the
  // two-colour model before the window reads them.
  numentry::ApplyStyleDefaults(settings);
  Open();
  for (const char* greyed :
       {"gapWidth", "gapHeight", "keyHeight", "gapHeightUp", "background", "titleBarColour",
        "style4", "label", "keypadBorder", "labelSelection", "keyShape2"}) {
    // Looked up as plain QWidget because the names belong to controls of different kinds.
    EXPECT_FALSE(test::Child<QWidget>(*window, greyed).isEnabled()) << greyed;
  }
  for (const char* usable : {"keyWidth", "keyWidthUp", "style1", "simulateLanguage"}) {
    EXPECT_TRUE(test::Child<QWidget>(*window, usable).isEnabled()) << usable;
  }
  auto& colour = test::Child<ColourButton>(*window, "labelTextColour");
  // The whole list is compared, so order counts too: black, then white, and no further entry.
  EXPECT_EQ(colour.PaletteColours(), (std::vector<raster::Rgb>{0x000000, 0xFFFFFF}));
}

// Both sheets switch to the German layout while German is chosen, but they leave differently: the
// number keypad's sheet restores the layout that was active before, and the ASCII keypad's sheet
// ends on US English. Both are cancelled, so this does not depend on accepting the edits.
TEST(KeypadSheets, TheLayoutOfBeforeComesBackAfterALanguageChoseItsOwn) {
  test::ScriptedPrompts prompts;
  numentry::KeypadSettings settings = LargeKeypad();
  settings.languageCount = 2;
  settings.languageName[1] = "German (Standard)";
  settings.languageLoadsLayout[1] = 1;
  charboard::TextKeypadAttributes ascii;
  ascii.languageCount = 2;
  ascii.languageName = settings.languageName;
  ascii.labelOn = true;
  // Makes the script for either sheet; just the name of the language list differs. The pointer is
  // captured by value and refers to a string literal, so it stays valid after this call has
  // returned.
  const auto chooseGerman = [](const char* list) {
    return [list](QDialog& sheet) {
      test::Child<QTabWidget>(sheet, "pages").setCurrentIndex(1);
      test::Choose(sheet, list, "German (Standard)");
      EXPECT_EQ(os::ActiveKeyboardLayout(), u"00000407") << "typed in its own layout";
      test::Click(sheet, "cancel");
    };
  };
  // Neither the German nor the US English layout, so finding it again later shows that it was
  // restored and not merely set to a default.
  os::ActivateKeyboardLayout(u"00000411");
  {
    test::WhenModal sheet(chooseGerman("language"));
    KeypadPropertySheet(prompts, nullptr)(settings, {});
  }
  EXPECT_EQ(os::ActiveKeyboardLayout(), u"00000411") << "the keypad's sheet gives it back";
  {
    test::WhenModal sheet(chooseGerman("labelLanguage"));
    TextKeypadPropertySheet(prompts, nullptr)(ascii);
  }
  EXPECT_EQ(os::ActiveKeyboardLayout(), u"00000409") << "the ASCII keypad's types US English";
}

/// An ASCII keypad of style 1 on a 320 x 240 colour panel, with its label and display field.
charboard::TextKeypadAttributes LargeTextKeypad() {
  charboard::TextKeypadAttributes a;
  a.displayClass = 52;
  a.model = 523;
  a.screenWidth = 320;
  a.screenHeight = 240;
  a.displayField = true;
  a.languageName[0] = "English";
  // Applied after the model and the screen size are filled in; the row count and object height
  // that the step test expects come out of this call.
  charboard::ApplyStyle1Defaults(a);
  return a;
}

// The object height is (key height + 2) x 7 rows + 4 + 8 + 18. At height 24 that gives the 212
// asserted first, at 25 it gives 219 and at 26 it gives 226. A height of 27 would pass the limit
// of 230, so the third step changes neither the record nor the box.
TEST(TextKeypadSheet, TheKeyHeightStepsToTheScreensLimitAndNoFurther) {
  test::ScriptedPrompts prompts;
  const charboard::TextKeypadAttributes a = LargeTextKeypad();
  ASSERT_EQ(a.rowCount, 7);
  ASSERT_EQ(a.objectHeight, 212);
  TextKeypadSheetState state{{a, 0}, prompts};
  TextKeypadSheetWindow window(state);
  test::Open(window);
  const auto& box = test::Child<QLineEdit>(window, "keyHeight");
  // A reference into the state, so it follows every step; `a` itself is const and keeps the
  // starting values.
  const charboard::TextKeypadAttributes& edited = state.edit.attributes;

  test::Click(window, "keyHeightUp");
  ASSERT_EQ(edited.keyHeight, 25);
  test::Click(window, "keyHeightUp");
  EXPECT_EQ(edited.keyHeight, 26) << "the value shown, not the one before the step";
  EXPECT_EQ(edited.objectHeight, 226);
  EXPECT_EQ(box.text(), "26");
  test::Click(window, "keyHeightUp");  // (27 + 2) x 7 + 4 + 8 + 18 = 233 > 230
  EXPECT_EQ(edited.keyHeight, 26);
  EXPECT_EQ(edited.objectHeight, 226);
  EXPECT_EQ(box.text(), "26");
  test::SavePicture(window, "ascii_keypad_sheet_height_limit");
}

/// Picks cell `index` of the colour button's palette, as a user does.
void PickColour(QWidget& window, const char* button, int index) {
  test::WhenModal palette([index](QDialog& shown) {
    QTest::mouseClick(&test::Child<QWidget>(shown, QString("cell%1").arg(kFirstCellId + index)),
                      Qt::LeftButton, {}, QPoint(3, 3));
  });
  test::Click(window, button);
}

// A change of style must replace sizes, fills and label colours in the record and also in the
// controls that show them. A button that kept its old colour could write it back when its page is
// shown or left, so both pages are visited before anything is compared.
TEST(TextKeypadSheet, AnotherStyleReloadsTheBoxesAndSelectsTheFirstKey) {
  test::ScriptedPrompts prompts;
  TextKeypadSheetState state{{LargeTextKeypad(), 30}, prompts};
  TextKeypadSheetWindow window(state);
  test::Open(window);
  auto& pages = test::Child<QTabWidget>(window, "pages");
  const charboard::TextKeypadAttributes& edited = state.edit.attributes;

  // A size, a key's fill and the label's background of the engineer's own, then the other style.
  test::Click(window, "keyWidthDown");
  PickColour(window, "keyFillColour", 5);
  const raster::Rgb picked = test::Child<ColourButton>(window, "keyFillColour").Colour();
  pages.setCurrentIndex(1);
  PickColour(window, "labelBackground", 5);
  pages.setCurrentIndex(0);
  ASSERT_EQ(edited.keyWidth, 33);
  // Key 30 is the selected one, so the picked fill belongs to it and not to key 0.
  ASSERT_EQ(edited.keys[30].fill, picked);
  ASSERT_EQ(edited.labelBackColour, picked);
  test::Choose(window, "style", "Style2");

  // The expected record is the same starting keypad put straight into style 2, without the edits
  // made in the window.
  charboard::TextKeypadAttributes style2 = LargeTextKeypad();
  charboard::ApplyStyle2Defaults(style2);
  // If the picked colour equalled a default of style 2, the later comparisons could not tell a
  // reset from a leftover.
  ASSERT_NE(style2.keys[0].fill, picked);
  ASSERT_NE(style2.labelBackColour, picked);
  for (const int page : {1, 0}) {
    pages.setCurrentIndex(page);
    // Lets queued updates run while the page is in front, so that a late write would still be
    // caught below.
    QApplication::processEvents();
  }
  EXPECT_EQ(edited.keyCount, 12);
  EXPECT_EQ(state.edit.selectedKey, 0) << "key 30 is beyond the numeric block";
  EXPECT_EQ(edited.keyWidth, style2.keyWidth);
  EXPECT_EQ(test::Child<QLineEdit>(window, "keyWidth").text(), QString::number(style2.keyWidth));
  EXPECT_EQ(edited.keys[0].fill, style2.keys[0].fill);
  EXPECT_EQ(test::Child<ColourButton>(window, "keyFillColour").Colour(), style2.keys[0].fill);
  EXPECT_EQ(edited.labelBackColour, style2.labelBackColour) << "no stale button writes it back";
  EXPECT_EQ(test::Child<ColourButton>(window, "labelBackground").Colour(), style2.labelBackColour);
}

// The chosen language decides which caption the box shows and which one an edit changes. German
// has index 1, so typing there must leave the text at index 0 alone.
TEST(TextKeypadSheet, TheLabelsLanguageStaysChosenAcrossThePages) {
  test::ScriptedPrompts prompts;
  charboard::TextKeypadAttributes a = LargeTextKeypad();
  a.languageCount = 2;
  a.languageName[1] = "German (Standard)";
  a.labelText[1] = u"Tastatur";
  TextKeypadSheetState state{{a, 0}, prompts};
  TextKeypadSheetWindow window(state);
  test::Open(window);
  auto& pages = test::Child<QTabWidget>(window, "pages");
  pages.setCurrentIndex(1);
  test::Choose(window, "labelLanguage", "German (Standard)");
  // Leaving the page and coming back must not put the list back to the first language.
  pages.setCurrentIndex(0);
  pages.setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(test::Child<QComboBox>(window, "labelLanguage").currentIndex(), 1);
  EXPECT_EQ(test::Child<QLineEdit>(window, "labelText").text(), "Tastatur");
  test::Type(window, "labelText", "Tasten");
  QTest::keyClick(&test::Child<QLineEdit>(window, "labelText"), Qt::Key_Return);
  EXPECT_EQ(state.edit.attributes.labelText[1], u"Tasten");
  EXPECT_EQ(state.edit.attributes.labelText[0], a.labelText[0]);
}

// The dialog may change the face, the weight and the character set, but not the size. The height
// -12 and the point size 90 therefore have to come through together.
TEST_F(KeypadSheet, TheLabelFontOffersTheFaceAndStyleAndKeepsTheSize) {
  settings.labelFont = {-12, 400, 0, u"Arial"};
  settings.labelPointSize = 90;
  Open();
  test::Child<QTabWidget>(*window, "pages").setCurrentIndex(2);
  // Declared outside the script and captured by reference, because it is compared after the dialog
  // has closed.
  QString face;
  {
    test::WhenModal dialog([&face](QDialog& shown) {
      EXPECT_EQ(shown.windowTitle(), "Font");
      for (const QLineEdit* box : shown.findChildren<QLineEdit*>()) {
        EXPECT_FALSE(box->isVisible()) << "no size to type";
      }
      auto& faces = test::Child<QListWidget>(shown, "faces");
      ASSERT_GT(faces.count(), 0);
      // The list depends on the fonts installed, so the test takes the last row and remembers its
      // name instead of expecting a certain face.
      faces.setCurrentRow(faces.count() - 1);
      face = faces.currentItem()->text();
      test::Child<QListWidget>(shown, "styles").setCurrentRow(1);
      test::SavePicture(shown, "keypad_label_font");
      test::Click(shown, "ok");
    });
    test::Click(*window, "labelFont");
  }
  EXPECT_EQ(QString::fromStdU16String(settings.labelFont.face), face);
  EXPECT_EQ(settings.labelFont.weight, 700);
  EXPECT_EQ(settings.labelFont.charSet, 129);
  EXPECT_EQ(settings.labelFont.height, -12) << "the height and the point size still agree";
  EXPECT_EQ(settings.labelPointSize, 90);
}

}  // namespace
}  // namespace orvek::plugins
