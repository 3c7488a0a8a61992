/*
 * Drives a numeric entry field through keystrokes and through program calls. Typed text is
 * filtered and cut back as it arrives, while text set from code stays as given and is only judged
 * against the limits.
 */
#include "platform/ui/numeric_field.h"

#include <gmock/gmock.h>

#include <QTest>

namespace orvek::test {
namespace {

using enum os::NumberKind;

TEST(NumericField, TakesOutWhatCannotBeTypedAndSelectsTheRest) {
  ui::NumericField field(Decimal, {"0", "255"});
  QTest::keyClicks(&field, "25");
  EXPECT_TRUE(field.IsAcceptable());
  EXPECT_FALSE(field.hasSelectedText());

  // The 5 gives 255, which fits; the 1 would give 2551, so it is taken out again and the 255 left
  // is selected.
  QTest::keyClicks(&field, "51");
  EXPECT_EQ(field.text(), "255");
  EXPECT_EQ(field.selectedText(), "255");
  EXPECT_EQ(field.Number(), 255);
  EXPECT_TRUE(field.IsAcceptable());
}

TEST(NumericField, KeepsTheKindsOwnDigits) {
  ui::NumericField hexadecimal(Hexadecimal);
  QTest::keyClicks(&hexadecimal, "1a");
  EXPECT_EQ(hexadecimal.selectedText(), "1");
  // End drops the selection that the refused "a" left behind; otherwise the F would replace the 1
  // and the text would become "F0".
  QTest::keyClick(&hexadecimal, Qt::Key_End);
  QTest::keyClicks(&hexadecimal, "F0");
  EXPECT_EQ(hexadecimal.text(), "1F0");
  EXPECT_EQ(hexadecimal.Number(), 0x1F0);

  ui::NumericField even(EvenDecimal, {"0", "100"});
  QTest::keyClicks(&even, "7");
  EXPECT_FALSE(even.IsAcceptable());
  QTest::keyClick(&even, Qt::Key_Backspace);
  QTest::keyClicks(&even, "8");
  EXPECT_TRUE(even.IsAcceptable());
}

TEST(NumericField, JudgesButNeverChangesATextThatTheProgramPutsIn) {
  ui::NumericField field(Decimal, {"10", "255"});
  field.SetText("300");
  EXPECT_EQ(field.text(), "300");
  EXPECT_FALSE(field.IsAcceptable());
  field.SetNumber(20);
  EXPECT_TRUE(field.IsAcceptable());
  field.SetLimits({"50", "255"});
  EXPECT_FALSE(field.IsAcceptable());

  ui::NumericField octal(Octal);
  octal.SetNumber(8);
  EXPECT_EQ(octal.text(), "10");
}

}  // namespace
}  // namespace orvek::test
