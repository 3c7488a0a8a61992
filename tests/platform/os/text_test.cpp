/*
 * Checks the text helpers: settings profiles, the Windows-1252 code table, a reader for packed
 * bytes and the filter for numeric fields. Each test feeds literal input to one of them and
 * compares what comes out, including the answer for input that is missing, too short or out of
 * range.
 */
#include "platform/os/text.h"

#include <gmock/gmock.h>

#include "platform/os/bytes.h"
#include "platform/os/numeric_text.h"
#include "platform/os/profile.h"

namespace orvek::test {
namespace {

TEST(Profile, ReadsTheFirstOfEqualKeysWhateverTheirCaseAndBlanks) {
  const os::Profile profile(
      "[Orvek 760]\r\n;Baud rate=1\r\nBaud rate = 9600 bd \r\nBAUD RATE=2\r\nName=\" a=b \"\r\n"
      "[Other]\r\nBaud rate=3");
  // The line with the semicolon is a comment, and 9600 comes before the equal key with 2. Number
  // takes the digits and ignores the unit, while quotes keep the blanks in Name.
  EXPECT_EQ(profile.Text("orvek 760", "baud rate"), "9600 bd");
  EXPECT_EQ(profile.Number("Orvek 760", "Baud rate"), 9600);
  EXPECT_EQ(profile.Text("Orvek 760", "Name"), " a=b ");
  EXPECT_EQ(profile.Number("Other", "Baud rate"), 3);
  EXPECT_EQ(profile.Number("Other", "Name", -1), -1);
}

TEST(Windows1252, MapsEveryCodeToUnicodeAndBack) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(os::AnsiOf(os::UnicodeOf(static_cast<char>(code))), static_cast<char>(code));
  }
  EXPECT_EQ(os::UnicodeOf('\x80'), u'€');
  EXPECT_EQ(os::UnicodeOf('\x9F'), u'Ÿ');
  EXPECT_EQ(os::AnsiOf(u'Ω'), std::nullopt);
}

TEST(ByteReader, GivesZerosAndStaysFailedPastTheEnd) {
  const Bytes bytes = {0x34, 0x12, 'a', 0, 'b', 7};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.U16(), 0x1234);
  // Takes all three bytes but ends the text at the zero, so 'b' is dropped. One byte is left, too
  // few for the U32 below, and after that failure even U8 gives 0 instead of the 7.
  EXPECT_EQ(reader.PaddedText(3), "a");
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(reader.U32(), 0u);
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_FALSE(reader.Ok());
}

TEST(NumericField, DropsWhatCannotBePartOfTheNumber) {
  using enum os::NumberKind;
  const struct {
    os::NumberKind kind;
    os::NumericLimits limits;
    std::string typed, kept;
    bool valid;
  } cases[] = {
      {Decimal, {"0", "255"}, "2551", "255", true},
      {Decimal, {"10", "255"}, "5", "5", false},
      {Decimal, {"0", "9", "100", "199"}, "150", "150", true},
      {Signed, {"-128", "127"}, "-1-29", "-12", true},
      {Signed, {"-1.5e3", "1e3"}, "-1499", "-1499", true},
      {Hexadecimal, {}, "1aF", "1F", true},
      {Octal, {"0", "377"}, "400", "40", true},
      {EvenOctal, {"000", "376"}, "013", "01", true},
      {EvenDecimal, {"0", "100"}, "7", "7", false},
      {EvenDecimal, {"0", "100"}, "8x", "8", true},
  };
  // The text is edited in place. In "-1-29" the second minus goes, and so does the 9, as -129 lies
  // below -128, which leaves "-12". A 5 under a minimum of 10 is kept but not valid. Four limits
  // make two ranges, here 0 to 9 and 100 to 199.
  for (const auto& c : cases) {
    std::string text = c.typed;
    EXPECT_EQ(os::ValidateNumericField(text, c.kind, c.limits), c.valid) << c.typed;
    EXPECT_EQ(text, c.kept);
  }
}

}  // namespace
}  // namespace orvek::test
