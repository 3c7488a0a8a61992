/*
 * Checks the keypad's two styles, the placing of its keys, its stored form and its sheet. A style
 * fills in keys, texts and object size, LayoutKeys then turns these into rectangles for a given
 * area and scale, and the record functions carry the result to bytes and back. ColourPanel gives
 * most cases their starting record.
 */
#include <gtest/gtest.h>

#include "plugins/charboard/text_keypad_drawing.h"
#include "plugins/charboard/text_keypad_record.h"
#include "plugins/charboard/text_keypad_sheet.h"

namespace orvek::charboard {
namespace {

TextKeypadAttributes ColourPanel(int width) {
  // The record enters with class 56 and the style turns it into 52, which the first case checks.
  TextKeypadAttributes a;
  a.displayClass = 56;
  a.screenWidth = width;
  ApplyStyle1Defaults(a);
  return a;
}

TEST(TextKeypadStyles, TheCharacterKeyboardOfAWideColourPanel) {
  const TextKeypadAttributes a = ColourPanel(320);
  EXPECT_EQ(a.displayClass, 52);
  EXPECT_EQ(a.columnCount, 8);
  EXPECT_EQ(a.rowCount, 7);
  EXPECT_EQ(a.objectWidth, 290);
  EXPECT_EQ(a.objectHeight, 186 + 18);
  EXPECT_EQ(a.keys[0].lower[0], u"`");
  EXPECT_EQ(a.keys[0].upper[0], u"~");
  // Read at index 5, so the style has to fill more than the first text of a key.
  EXPECT_EQ(a.keys[16].upper[5], u"A");
  EXPECT_EQ(a.keys[46].upper[0], u"\"");
  EXPECT_EQ(a.keys[55].lower[0], u"ENT");
  EXPECT_EQ(a.keys[55].code, 155);
  EXPECT_EQ(a.keys[10].code, 110);
  EXPECT_EQ(a.keys[47].textColour, 0x0000F0u);
}

TEST(TextKeypadStyles, TheNumericBlockKeepsTheShiftedTexts) {
  TextKeypadAttributes a = ColourPanel(240);
  // The numeric style replaces the unshifted texts only, so this mark must survive it.
  a.keys[3].upper[0] = u"kept";
  ApplyStyle2Defaults(a);
  EXPECT_EQ(a.keyCount, 12);
  EXPECT_EQ(a.columnCount, 6);
  EXPECT_EQ(a.rowCount, 4);
  EXPECT_EQ(a.objectWidth, 194);
  EXPECT_EQ(a.keys[10].lower[0], u".");
  EXPECT_EQ(a.keys[3].upper[0], u"kept");
  EXPECT_EQ(a.keys[11].code, kNumericEnterCode);
  TextKeypadAttributes small;
  small.displayClass = 53;
  ApplyStyle2Defaults(small);
  EXPECT_FALSE(small.labelOn);
  EXPECT_EQ(small.objectHeight, 26);
}

TEST(TextKeypadLayout, KeysFollowTheGapsAndOnlyLengthsScale) {
  TextKeypadAttributes a = ColourPanel(320);
  a.displayField = true;
  LayoutKeys(a, {0, 0, 290, 212}, 10);
  EXPECT_EQ(a.keys[0].rect.left, 2);
  // Key 7 starts at 2 + 7 x (34 + 2) = 254 and is 34 wide, which leaves one gap of 2 before the
  // edge at 290.
  EXPECT_EQ(a.keys[7].rect.right, 288);
  EXPECT_EQ(a.keys[0].rect.top, 2 * 2 + 8 + 18);
  EXPECT_EQ(a.displayRect.top, 18 + 2);
  LayoutKeys(a, {0, 0, 580, 424}, 20);
  EXPECT_EQ(a.keys[0].rect.left, 4);
  // At scale 20 the label's height doubles from 18 to 36, but the 2 pixels under it stay 2.
  EXPECT_EQ(a.displayRect.top, 36 + 2);
  // Keys beyond the count are not laid out.
  a.keyCount = 3;
  // Earlier layouts gave this key a rectangle; emptying it first shows that the next one leaves it
  // alone.
  a.keys[3].rect = {};
  LayoutKeys(a, {0, 0, 290, 212}, 10);
  EXPECT_EQ(a.keys[3].rect, raster::Rect{});
}

TEST(TextKeypadRecord, EveryFieldComesBack) {
  TextKeypadAttributes a = ColourPanel(800);
  a.labelText[4] = u"Clavier";
  // The key lies beyond the 8 x 7 grid in use, so the record has to store unused slots as well.
  a.keys[63].code = 7;
  ByteWriter out;
  EXPECT_TRUE(WriteTextKeypadAttributes(out, a));
  TextKeypadAttributes back;
  ByteReader in(out.Data());
  ASSERT_TRUE(ReadTextKeypadAttributes(in, back));
  EXPECT_EQ(back, a);

  // A count above the slots or a language equal to kLanguages would index past the arrays. These
  // and the far too wide rectangle are written without complaint and refused on reading.
  for (const auto& damage : std::initializer_list<void (*)(TextKeypadAttributes&)>{
           [](TextKeypadAttributes& d) { d.keyCount = kKeySlots + 1; },
           [](TextKeypadAttributes& d) { d.currentLanguage = kLanguages; },
           [](TextKeypadAttributes& d) {
             d.keys[2].rect = {0, 0, 65535, 10};
           }}) {
    TextKeypadAttributes damaged = a;
    damage(damaged);
    ByteWriter bytes;
    EXPECT_TRUE(WriteTextKeypadAttributes(bytes, damaged));
    ByteReader read(bytes.Data());
    EXPECT_FALSE(ReadTextKeypadAttributes(read, back));
  }
}

// Unlike the caption sheet, this one returns the edited copy even after Cancel, so a caller has to
// look at accepted before using it. Display class and model are normalised either way, 56 to 52
// and 523 to 521.
TEST(TextKeypadSheet, TheCopyComesBackEitherWayWithItsAnswer) {
  TextKeypadAttributes a;
  a.displayClass = 56;
  a.model = 523;
  const TextKeypadAttributes cancelled = DisplayCharboardDlg(a, [](TextKeypadAttributes& working) {
    working.keyWidth = 50;
    return false;
  });
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_EQ(cancelled.keyWidth, 50);
  EXPECT_EQ(cancelled.displayClass, 52);
  EXPECT_EQ(cancelled.model, 521u);
  EXPECT_TRUE(DisplayCharboardDlg(a, [](TextKeypadAttributes&) { return true; }).accepted);
}

}  // namespace
}  // namespace orvek::charboard
