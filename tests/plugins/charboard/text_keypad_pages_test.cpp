/*
 * Exercises the edits that the keypad's property pages make: stepping sizes, changing style,
 * picking colours, clicking a key and switching the label or the display field. Most cases start
 * from one colour keyboard whose object height already includes label and display field, so the
 * expected sizes can be worked out by hand. An edit that would outgrow the screen must be refused
 * and leave the record as it was. The setters that return a message report a refusal by it, so an
 * empty result means success.
 */
#include "plugins/charboard/text_keypad_pages.h"

#include <gtest/gtest.h>

#include "plugins/charboard/text_keypad_drawing.h"

namespace orvek::charboard {
namespace {

/// Style 1 on a 320 x 240 colour panel with the label and the display field on: 7 rows, 212 high.
TextKeypadAttributes ColourKeyboard() {
  TextKeypadAttributes a;
  a.displayClass = 52;
  a.screenWidth = 320;
  a.screenHeight = 240;
  ApplyStyle1Defaults(a);
  // The label is taken out by hand, 204 - 18 = 186, so that the setters themselves add it again:
  // 186 + 18 + 8 = 212.
  a.labelOn = false;
  a.objectHeight -= a.labelHeight;
  EXPECT_FALSE(SetLabelOn(a, true));
  EXPECT_FALSE(SetDisplayField(a, true));
  return a;
}

TEST(TextKeypadSizes, StepStoresTheShownValueAndRefusesPastTheLimit) {
  TextKeypadAttributes a = ColourKeyboard();
  ASSERT_EQ(a.rowCount, 7);
  ASSERT_EQ(a.objectHeight, 212);
  a.keyHeight = 25;
  ASSERT_TRUE(StepKeypadSize(a, KeypadSize::KeyHeight, +1));
  EXPECT_EQ(a.keyHeight, 26);
  // The step works the height out anew from the key height set above: (26 + 2) x 7 + 4 + 8 + 18 =
  // 226.
  EXPECT_EQ(a.objectHeight, 226);
  // (27 + 2) x 7 + 4 + 8 + 18 = 233 > 230.
  const TextKeypadAttributes before = a;
  EXPECT_FALSE(StepKeypadSize(a, KeypadSize::KeyHeight, +1));
  // A refused step must leave every field alone, not only the one that was stepped.
  EXPECT_EQ(a, before);
  EXPECT_EQ(SizeOf(a, KeypadSize::KeyHeight), 26);
}

TEST(TextKeypadSizes, RangesAndNarrowScreens) {
  TextKeypadAttributes a = ColourKeyboard();
  a.gapWidth = 2;
  EXPECT_FALSE(StepKeypadSize(a, KeypadSize::GapWidth, -1));  // Below 2.
  EXPECT_EQ(a.gapWidth, 2);
  const int widest = (310 - a.gapWidth) / a.columnCount - a.gapWidth;  // 36 for 8 columns.
  a.keyWidth = widest - 1;
  ASSERT_TRUE(StepKeypadSize(a, KeypadSize::KeyWidth, +1));  // Exactly the limit is accepted.
  EXPECT_EQ(a.keyWidth, widest);
  EXPECT_EQ(a.objectWidth, a.gapWidth + (widest + a.gapWidth) * a.columnCount);
  // Keys of 37 would need 2 + (37 + 2) x 8 = 314 pixels, past the 310 that a 320 wide screen
  // allows.
  EXPECT_FALSE(StepKeypadSize(a, KeypadSize::KeyWidth, +1));

  TextKeypadAttributes narrow = ColourKeyboard();
  narrow.screenWidth = 240;
  // The keyboard is 290 wide, and a key one pixel narrower still leaves 2 + 35 x 8 = 282, more
  // than the whole screen. Steps of the width are therefore refused even downwards, while the
  // height has its own limit and can still change.
  EXPECT_FALSE(StepKeypadSize(narrow, KeypadSize::KeyWidth, -1));
  EXPECT_FALSE(StepKeypadSize(narrow, KeypadSize::GapWidth, +1));
  EXPECT_TRUE(StepKeypadSize(narrow, KeypadSize::GapHeight, +1));
}

TEST(TextKeypadSizes, TheLimitsFollowTheDisplay) {
  // The 800 x 600 panels' default: 8 x 7 keys of 45 x 40 with gaps of 4, 396 x 342 with the
  // label and the display field, already past the 310 x 230 of a 320 x 240 display.
  TextKeypadAttributes a = ColourKeyboard();
  a.screenWidth = 800;
  a.screenHeight = 600;
  a.keyWidth = 45;
  a.keyHeight = 40;
  a.gapWidth = a.gapHeight = 4;
  // The key and gap sizes were set directly, so the object's size has to be brought into line: 4 +
  // (45 + 4) x 8 = 396, and (40 + 4) x 7 + 8 + 26 = 342.
  a.objectWidth = ObjectSizeWith(a, KeypadSize::KeyWidth, 45);
  a.objectHeight = ObjectSizeWith(a, KeypadSize::KeyHeight, 40);
  ASSERT_EQ(a.objectWidth, 396);
  ASSERT_EQ(a.objectHeight, 342);
  for (const KeypadSize size :
       {KeypadSize::KeyWidth, KeypadSize::KeyHeight, KeypadSize::GapWidth, KeypadSize::GapHeight}) {
    for (const int delta : {+1, -1}) {
      // Each step starts from a fresh copy, so that no step builds on the one before.
      TextKeypadAttributes stepped = a;
      EXPECT_TRUE(StepKeypadSize(stepped, size, delta)) << static_cast<int>(size) << " " << delta;
      EXPECT_EQ(SizeOf(stepped, size), SizeOf(a, size) + delta);
    }
  }
  // Up to 10 pixels short of the display's height: 7 rows of 60 + 4 and 8 + 26 = 482 fit.
  a.keyHeight = 59;
  EXPECT_TRUE(StepKeypadSize(a, KeypadSize::KeyHeight, +1));
  a.screenHeight = 491;
  a.keyHeight = 59;
  EXPECT_FALSE(StepKeypadSize(a, KeypadSize::KeyHeight, +1)) << "482 > 491 - 10";
}

// The numeric style has 12 keys, so the selected key 40 would lie outside it; the selection goes
// back to 0. Colours picked earlier give way to the defaults of the new style.
TEST(TextKeypadEdit, StyleChangeSelectsKeyZeroAndKeepsTheStylesColours) {
  TextKeypadEdit edit{ColourKeyboard(), 40};
  edit.PickKeyFillColour(0x123456);
  EXPECT_EQ(edit.attributes.keys[40].fill, 0x123456U);
  edit.PickKeypadColour(0x654321);
  edit.ChooseStyle(TextKeypadStyle::Numeric);
  EXPECT_EQ(edit.selectedKey, 0);
  TextKeypadAttributes fresh = ColourKeyboard();
  ApplyStyle2Defaults(fresh);
  EXPECT_EQ(edit.attributes.keypadColour, fresh.keypadColour);
  EXPECT_EQ(edit.attributes.keys[0].fill, fresh.keys[0].fill);
  // A colour picked now lands on a key that the style has.
  edit.PickKeyTextColour(0x0000F0);
  EXPECT_EQ(edit.attributes.keys[0].textColour, 0x0000F0U);
}

TEST(TextKeypadEdit, ClickSelectsTheKeyUnderIt) {
  TextKeypadEdit edit{ColourKeyboard(), 0};
  // A click is matched against the key rectangles, and these are filled in by LayoutKeys.
  LayoutKeys(edit.attributes, {0, 0, 290, 212}, 10);
  const raster::Rect r = edit.attributes.keys[9].rect;
  EXPECT_TRUE(edit.SelectKeyAt({r.left + 1, r.top + 1}));
  EXPECT_EQ(edit.selectedKey, 9);
  EXPECT_FALSE(edit.SelectKeyAt({-5, -5}));
  // A click beside the keys reports false and leaves the selection where it was.
  EXPECT_EQ(edit.selectedKey, 9);
}

TEST(TextKeypadGeneral, TooHighForTheScreenIsRefused) {
  TextKeypadAttributes a = ColourKeyboard();
  a.screenHeight = 215;
  const int height = a.objectHeight;
  // The display field would grow from 8 to 16 and the object to 220, more than 215, so font, field
  // height and object height all stay.
  const auto font = SetDisplayFont(a, 1);  // 8 more than 212.
  ASSERT_TRUE(font);
  EXPECT_EQ(font->caption, "Charboard");
  EXPECT_EQ(a.displayFont, 0);
  EXPECT_EQ(a.displayHeight, 8);
  EXPECT_EQ(a.objectHeight, height);

  ASSERT_FALSE(SetLabelOn(a, false));
  EXPECT_EQ(a.objectHeight, height - 18);
  // Without the label the object is 194 high; turning it on again would need 212, one more than
  // this screen has.
  a.screenHeight = height - 1;
  EXPECT_TRUE(SetLabelOn(a, true));
  EXPECT_FALSE(a.labelOn);
  EXPECT_EQ(a.objectHeight, height - 18);
}

// The result is a layout to switch to. It is empty both when that layout is already active and
// when the language's name is unknown.
TEST(TextKeypadGeneral, LabelLanguageSwitchesTheLayoutOnlyWhenItDiffers) {
  TextKeypadAttributes a;
  a.languageName[0] = "English (United States)";
  a.languageName[1] = "German (Standard)";
  EXPECT_EQ(LabelLanguageLayout(a, 1, u"00000409"), u"00000407");
  EXPECT_EQ(LabelLanguageLayout(a, 0, u"00000409"), std::nullopt);
  a.languageName[2] = "Klingon";
  EXPECT_EQ(LabelLanguageLayout(a, 2, u"00000409"), std::nullopt);
}

}  // namespace
}  // namespace orvek::charboard
