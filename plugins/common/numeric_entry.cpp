/*
 * Turns number texts into values and values into texts for the plug-ins' pages. The parsers for
 * the three bases share one reader that works from the last character backwards, and the range
 * test lends that reader to the rule in platform/os, which also does the keystroke filtering. A
 * tag's data type selects the limits on the way in and the printf notation on the way out. Apart
 * from the two flags of a ValueRetyping, nothing is kept between calls.
 */
#include "plugins/common/numeric_entry.h"

#include <cmath>
#include <cstdio>

namespace orvek::plugins {
namespace {

/// The value of a digit in `base`, or -1.
int DigitValue(char c, int base) {
  // Stays -1 for a character that is no digit, and -1 also passes the test against the base. '8'
  // gives 8 in base 16 but -1 in base 8.
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// The sum wraps at 32 bits: after eight hexadecimal digits the weight has become 0, so "100000001"
// gives 1.
std::uint32_t ParseTrailingRun(std::string_view text, int base) {
  std::uint32_t value = 0;
  std::uint32_t weight = 1;
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    const int digit = DigitValue(*c, base);
    if (digit < 0) break;
    value += static_cast<std::uint32_t>(digit) * weight;
    weight *= static_cast<std::uint32_t>(base);
  }
  return value;
}

// CheckValueRange casts one enumeration to the other, so their numbers must agree.
static_assert(static_cast<int>(os::RangeCheck::Below) == static_cast<int>(RangeResult::Below) &&
              static_cast<int>(os::RangeCheck::Inside) == static_cast<int>(RangeResult::Inside) &&
              static_cast<int>(os::RangeCheck::Above) == static_cast<int>(RangeResult::Above));

}  // namespace

std::uint32_t ParseHexText(std::string_view text) { return ParseTrailingRun(text, 16); }
std::uint32_t ParseBinaryText(std::string_view text) { return ParseTrailingRun(text, 2); }
std::uint32_t ParseOctalText(std::string_view text) { return ParseTrailingRun(text, 8); }

std::int32_t HexTextToNumber(std::string_view text) {
  // "12G4" gives 1 * 4096 + 2 * 256 + 0 + 4 = 4612, where ParseHexText stops at the G and gives 4.
  double total = 0;
  const auto n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    int digit = DigitValue(text[static_cast<std::size_t>(i)], 16);
    if (digit < 0) digit = 0;
    total += std::trunc(digit * std::pow(16.0, n - 1 - i));
  }
  // The total is reduced modulo 2 to the power 32 before it is narrowed, so "FFFFFFFF" comes out
  // as -1.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(std::fmod(total, 4294967296.0)));
}

RangeResult CheckValueRange(EntryType type, std::string_view value, std::string_view min,
                            std::string_view max, std::string_view min2, std::string_view max2) {
  // The rule of the program's fields, with the plug-ins' reading of the digits from the end.
  const EntryLimits limits{std::string(min), std::string(max), std::string(min2),
                           std::string(max2)};
  return static_cast<RangeResult>(os::CheckNumericRange(
      type, value, limits, [](std::string_view text, int base) -> std::int64_t {
        // Widening to 64 bits keeps "FFFFFFFF" at 4294967295; as a signed 32-bit number it would
        // compare as negative.
        return ParseTrailingRun(text, base);
      }));
}

bool ValidateEntryText(std::string& text, EntryType type, const EntryLimits& limits) {
  return os::ValidateNumericField(text, type, limits);
}

// Any size other than 4 gets the 2-byte limits. BCD is typed as plain decimal and differs from
// unsigned in its limits, four or eight nines.
std::optional<DataTypeEntry> EntryForDataType(int dataType, int size) {
  const bool wide = size == 4;
  switch (static_cast<TagDataType>(dataType)) {
    case TagDataType::Unsigned:
      return DataTypeEntry{EntryType::Decimal, {"000", wide ? "4294967295" : "65535", {}, {}}};
    case TagDataType::Signed:
      return DataTypeEntry{
          EntryType::Signed,
          {wide ? "-2147483648" : "-32768", wide ? "2147483647" : "32767", {}, {}}};
    case TagDataType::Hexadecimal:
      return DataTypeEntry{EntryType::Hexadecimal, {"0000", wide ? "FFFFFFFF" : "FFFF", {}, {}}};
    case TagDataType::Bcd:
      return DataTypeEntry{EntryType::Decimal, {"0000", wide ? "99999999" : "9999", {}, {}}};
  }
  return std::nullopt;
}

std::string FormatTrimmedDecimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.4f", value);
  std::string written = text;
  const std::size_t point = written.find('.');
  // Text without four decimals goes back as it is, such as "inf" or a number that the buffer cut
  // short. The loop below can then index every decimal it looks at.
  if (point == std::string::npos || point + 4 >= written.size()) return written;
  int decimals = 4;
  while (decimals > 1 && written[point + static_cast<std::size_t>(decimals)] == '0') --decimals;
  // 2.5 is first written "2.5000", the count drops from 4 to 1, and the value is formatted again
  // as "2.5".
  std::snprintf(text, sizeof text, "%0.*f", decimals, value);
  return text;
}

std::string FormatValueText(double value, int dataType, bool suffixH, std::string previous) {
  // Truncates toward zero: 3.9 gives 3. A value of -1 shows as 4294967295 in the unsigned notation
  // and as FFFFFFFF in hexadecimal.
  const auto whole = static_cast<std::int64_t>(value);
  char text[32];
  switch (static_cast<TagDataType>(dataType)) {
    case TagDataType::Unsigned:
    case TagDataType::Bcd:
      std::snprintf(text, sizeof text, "%u", static_cast<std::uint32_t>(whole));
      return text;
    case TagDataType::Signed:
      std::snprintf(text, sizeof text, "%d", static_cast<std::int32_t>(whole));
      return text;
    case TagDataType::Hexadecimal:
      std::snprintf(text, sizeof text, suffixH ? "%XH" : "%X", static_cast<std::uint32_t>(whole));
      return text;
  }
  return previous;
}

// At most one flag is set, and neither when both types are the same, so Changes() is false for
// them.
ValueRetyping::ValueRetyping(ValueType from, ValueType to)
    : toHex_(to == ValueType::Hexadecimal && from != to),
      fromHex_(from == ValueType::Hexadecimal && from != to) {}

void ValueRetyping::operator()(double& value, double beyond) const {
  if (!Changes()) return;
  // The cast to an integer keeps a decimal point out of the text; with one, the parser would read
  // just the digits behind it.
  value = toHex_ ? ParseHexText(std::to_string(static_cast<long long>(std::trunc(value))))
                 : std::trunc(value);
  // Tested after the conversion: 9999 is read as 0x9999 = 39321 and stays, while 10000 is read as
  // 0x10000 = 65536 and is replaced.
  if (value > kLargestWord) value = beyond;
}

}  // namespace orvek::plugins
