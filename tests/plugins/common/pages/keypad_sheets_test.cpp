// The two keypads' property sheets as an engineer uses them: sizes typed or stepped, a task that
// no panel has, each refused as the pages say, with what the record then holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "platform/os/keyboard.h"
#include "plugins/charboard/text_keypad_attributes.h"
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
  numentry::ApplyStyleDefaults(s);
  return s;
}

class KeypadSheet : public ::testing::Test {
 protected:
  void Open() {
    window = std::make_unique<KeypadSheetWindow>(state);
    test::Open(*window);
  }
  /// Types into a box of the style page and leaves it, as a user does.
  void TypeSize(const char* box, const char* text) {
    test::Type(*window, box, text);
    test::Child<QLineEdit>(*window, box).clearFocus();
  }

  test::ScriptedPrompts prompts;
  numentry::KeypadSettings settings = LargeKeypad();
  KeypadSheetState state{
      settings, numentry::KeypadPreviewRect({0, 0}, {153, 133}), prompts, 0, -1, u"00000409"};
  std::unique_ptr<KeypadSheetWindow> window;
};

TEST_F(KeypadSheet, ATypedGapWidthOutOfBoundsIsToldAndReplaced) {
  Open();
  const auto& box = test::Child<QLineEdit>(*window, "gapWidth");
  TypeSize("gapWidth", "3");
  EXPECT_EQ(prompts.Last(), "Invalid Key Gap");
  EXPECT_EQ(prompts.LastCaption(), "Error") << "the system's own title";
  EXPECT_EQ(settings.keyGapWidth, 315 / 4 - 30);
  EXPECT_EQ(box.text(), "48");
  TypeSize("gapWidth", "60");
  EXPECT_EQ(prompts.LastCaption(), "Keypad");
  EXPECT_EQ(settings.keyGapWidth, 7);
  EXPECT_EQ(box.text(), "7");
  EXPECT_EQ(prompts.TakeShown().size(), 2u);
  test::SavePicture(*window, "keypad_sheet_gap_refused");
}

TEST_F(KeypadSheet, TheKeysPageKeepsTheStoredTaskAndCaptionWhenTheyAreRefused) {
  settings.keys[0].function = 7;
  Open();
  test::Child<QTabWidget>(*window, "pages").setCurrentIndex(1);
  test::Choose(*window, "keyTask", "Sign key (+/-) and 0");
  EXPECT_EQ(prompts.Last(), "This task is not supported for selected orvek model.");
  EXPECT_EQ(settings.keys[0].function, 7);
  EXPECT_EQ(test::Child<QComboBox>(*window, "keyTask").currentText(), "Numeric key 7");

  auto& caption = test::Child<QLineEdit>(*window, "caption");
  caption.setFocus();
  QTest::keyClick(&caption, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&caption, Qt::Key_Delete);
  caption.clearFocus();
  EXPECT_EQ(prompts.Last(), "Key text cannot be empty.");
  EXPECT_EQ(test::Child<QLineEdit>(*window, "caption").text().toStdU16String(),
            settings.keys[0].text[0]);
  EXPECT_FALSE(settings.keys[0].text[0].empty());
}

TEST_F(KeypadSheet, AnotherStyleBringsItsKeysAndSelectsTheFirst) {
  state.selected = 5;
  Open();
  test::Click(*window, "style2");
  EXPECT_EQ(settings.style, 2);
  EXPECT_EQ(state.selected, 0);
  EXPECT_EQ(settings.keys[11].text[0], u"ENT");
}

TEST_F(KeypadSheet, ATwoColourPanelOffersOnlyTheKeyWidthTwoColoursAndNoLabel) {
  settings.model = 509;
  numentry::ApplyStyleDefaults(settings);
  Open();
  for (const char* greyed :
       {"gapWidth", "gapHeight", "keyHeight", "gapHeightUp", "background", "titleBarColour",
        "style4", "label", "keypadBorder", "labelSelection", "keyShape2"}) {
    EXPECT_FALSE(test::Child<QWidget>(*window, greyed).isEnabled()) << greyed;
  }
  for (const char* usable : {"keyWidth", "keyWidthUp", "style1", "simulateLanguage"}) {
    EXPECT_TRUE(test::Child<QWidget>(*window, usable).isEnabled()) << usable;
  }
  auto& colour = test::Child<ColourButton>(*window, "labelTextColour");
  EXPECT_EQ(colour.PaletteColours(), (std::vector<raster::Rgb>{0x000000, 0xFFFFFF}));
}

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
  const auto chooseGerman = [](const char* list) {
    return [list](QDialog& sheet) {
      test::Child<QTabWidget>(sheet, "pages").setCurrentIndex(1);
      test::Choose(sheet, list, "German (Standard)");
      EXPECT_EQ(os::ActiveKeyboardLayout(), u"00000407") << "typed in its own layout";
      test::Click(sheet, "cancel");
    };
  };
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
  charboard::ApplyStyle1Defaults(a);
  return a;
}

TEST(TextKeypadSheet, TheKeyHeightStepsToTheScreensLimitAndNoFurther) {
  test::ScriptedPrompts prompts;
  const charboard::TextKeypadAttributes a = LargeTextKeypad();
  ASSERT_EQ(a.rowCount, 7);
  ASSERT_EQ(a.objectHeight, 212);
  TextKeypadSheetState state{{a, 0}, prompts};
  TextKeypadSheetWindow window(state);
  test::Open(window);
  const auto& box = test::Child<QLineEdit>(window, "keyHeight");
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

TEST(TextKeypadSheet, AnotherStyleReloadsTheBoxesAndSelectsTheFirstKey) {
  test::ScriptedPrompts prompts;
  TextKeypadSheetState state{{LargeTextKeypad(), 30}, prompts};
  TextKeypadSheetWindow window(state);
  test::Open(window);
  test::Choose(window, "style", "Style2");
  const charboard::TextKeypadAttributes& edited = state.edit.attributes;
  EXPECT_EQ(edited.keyCount, 12);
  EXPECT_EQ(state.edit.selectedKey, 0) << "key 30 is beyond the numeric block";
  EXPECT_EQ(test::Child<QLineEdit>(window, "keyWidth").text(), QString::number(edited.keyWidth));
  EXPECT_EQ(test::Child<ColourButton>(window, "keyFillColour").Colour(), edited.keys[0].fill);
}

}  // namespace
}  // namespace orvek::plugins
