/*
 * Checks how typed numbers are parsed, compared with their limits, cut back while typing and
 * formatted for display. ValidateEntryText edits the text in place and reports whether what
 * remains is acceptable, and CheckValueRange tells on which side of the limits a value lies.
 * Limits are passed as text in the notation of their entry type, so "FFFF" is a hexadecimal bound.
 */
#include "plugins/common/numeric_entry.h"

#include <gtest/gtest.h>

namespace orvek::plugins {
namespace {

// The Parse functions read back from the last character and stop at the first that is no digit of
// their base: "12G4" gives 4, and "2101" gives binary 101, which is 5. HexTextToNumber reads the
// whole text instead, so "1G" is 1 x 16 + 0.
TEST(NumericEntry, ParsersReadTheTrailingRunOfDigits) {
  EXPECT_EQ(ParseHexText("1F"), 31u);
  EXPECT_EQ(ParseHexText("x1F"), 31u);
  EXPECT_EQ(ParseHexText("1f"), 31u);
  EXPECT_EQ(ParseHexText("12G4"), 4u);
  EXPECT_EQ(ParseHexText(""), 0u);
  EXPECT_EQ(ParseHexText("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseBinaryText("1012"), 0u) << "a 2 ends the run at once";
  EXPECT_EQ(ParseBinaryText("2101"), 5u);
  EXPECT_EQ(ParseOctalText("8777"), 511u);
  EXPECT_EQ(HexTextToNumber("1F"), 31);
  EXPECT_EQ(HexTextToNumber("1G"), 16) << "a character that is no digit counts 0 in its place";
  EXPECT_EQ(HexTextToNumber("ff"), 255);
}

TEST(NumericEntry, RangesOfEachType) {
  using enum EntryType;
  using enum RangeResult;
  struct Case {
    EntryType type;
    const char* value;
    const char* min;
    const char* max;
    const char* min2;
    const char* max2;
    RangeResult result;
  };
  // Empty second limits mean that there is one range only. With two, a value in the gap counts as
  // Below because it can still reach the upper range: 150 lies past 100 but short of 200, while
  // 350 is past both. The second range may also lie under the first, as 0 to 8 does for the 5.
  const Case cases[] = {
      {Decimal, "65537", "000", "65535", "", "", Above},
      {Decimal, "12", "10", "20", "", "", Inside},
      {Signed, "-40000", "-32768", "32767", "", "", Below},
      {Signed, "-", "-32768", "32767", "", "", Inside},
      {Binary, "110", "0", "101", "", "", Above},
      {Hexadecimal, "1F", "0000", "FFFF", "", "", Inside},
      {Hexadecimal, "10000", "0000", "FFFF", "", "", Above},
      {Hexadecimal, "FFG1", "0000", "000F", "", "", Inside},  // Read from its end: 1.
      {Octal, "7", "10", "77", "", "", Below},
      // An even-octal value as long as its minimum must be even; a shorter one may still grow.
      {EvenOctal, "13", "10", "77", "", "", Above},
      {EvenOctal, "12", "10", "77", "", "", Inside},
      {EvenOctal, "7", "00", "77", "", "", Inside},
      {EvenDecimal, "13", "0", "100", "", "", Below},
      {EvenDecimal, "14", "0", "100", "", "", Inside},
      // The second range decides beyond the first.
      {Decimal, "150", "0", "100", "200", "300", Below},
      {Decimal, "250", "0", "100", "200", "300", Inside},
      {Decimal, "350", "0", "100", "200", "300", Above},
      {Decimal, "5", "10", "100", "0", "8", Inside},
      {EvenDecimal, "5", "10", "100", "0", "8", Below},
      {EvenDecimal, "250", "0", "100", "200", "300", Inside},
      {EvenDecimal, "251", "0", "100", "200", "300", Inside},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckValueRange(c.type, c.value, c.min, c.max, c.min2, c.max2), c.result)
        << static_cast<int>(c.type) << " " << c.value;
  }
}

TEST(NumericEntry, TypingIsFilteredAndCutBackIntoRange) {
  using enum EntryType;
  struct Case {
    EntryType type;
    const char* typed;
    EntryLimits limits;
    const char* shown;
    bool accepted;
  };
  const EntryLimits unsigned16{"000", "65535", {}, {}};
  const EntryLimits signed16{"-32768", "32767", {}, {}};
  const EntryLimits hex16{"0000", "FFFF", {}, {}};
  // A value past its limit loses its last digit, so 65537 becomes 6553 and is accepted. One that
  // is still too small, such as 5 for 10 to 99, stays as typed but is not accepted. Unchecked
  // entries ignore the limits.
  const Case cases[] = {
      {Decimal, "65537", unsigned16, "6553", true},
      {Signed, "-40000", signed16, "-4000", true},
      {Signed, "-", signed16, "-", true},
      {Signed, "1-2", signed16, "12", true},
      {Hexadecimal, "1g", hex16, "1", true},
      {Hexadecimal, "1a", hex16, "1", true},
      {Hexadecimal, "1A", hex16, "1A", true},
      {Decimal, "12x34", {}, "1234", true},
      // A bad character in an even decimal takes only itself away.
      {EvenDecimal, "12x4", {"0", "9999", {}, {}}, "124", true},
      {EvenDecimal, "13", {"0", "9999", {}, {}}, "13", false},
      {Decimal, "5", {"10", "99", {}, {}}, "5", false},
      {Unchecked, "any text", unsigned16, "any text", true},
  };
  for (const Case& c : cases) {
    // The text is changed in place, so each case works on its own copy.
    std::string text = c.typed;
    EXPECT_EQ(ValidateEntryText(text, c.type, c.limits), c.accepted) << c.typed;
    EXPECT_EQ(text, c.shown) << c.typed;
  }
}

TEST(NumericEntry, DataTypeLimitsAndTexts) {
  // The second argument is the size in bytes: 4 gives 2^32 - 1 as the highest unsigned value, and
  // 2 gives the signed 16-bit range.
  EXPECT_EQ(EntryForDataType(0, 4)->limits.high, "4294967295");
  EXPECT_EQ(EntryForDataType(1, 2)->limits.low, "-32768");
  EXPECT_EQ(EntryForDataType(2, 4)->type, EntryType::Hexadecimal);
  EXPECT_EQ(EntryForDataType(3, 2)->limits.high, "9999");
  // A data type without a numeric entry gives no result, so callers have to test it before reading
  // the limits.
  EXPECT_FALSE(EntryForDataType(4, 2));

  // The number is rounded to four decimals and loses its trailing zeros, but one decimal always
  // stays: 200 is "200.0" and 3.14159 is "3.1416".
  EXPECT_EQ(FormatTrimmedDecimal(200), "200.0");
  EXPECT_EQ(FormatTrimmedDecimal(12.5), "12.5");
  EXPECT_EQ(FormatTrimmedDecimal(3.14159), "3.1416");
  EXPECT_EQ(FormatValueText(4294967295.0, 0, false), "4294967295");
  // The fraction is cut off towards zero; rounding would give -13.
  EXPECT_EQ(FormatValueText(-12.7, 1, false), "-12");
  // The last flag adds the H suffix to hexadecimal values.
  EXPECT_EQ(FormatValueText(255, 2, true), "FFH");
  EXPECT_EQ(FormatValueText(255, 2, false), "FF");
  EXPECT_EQ(FormatValueText(1234, 3, false), "1234");
  // Type 4 has no format here, so the fallback text comes back unchanged.
  EXPECT_EQ(FormatValueText(5, 4, false, "kept"), "kept");
}

}  // namespace
}  // namespace orvek::plugins
