// The number helpers of the object plug-ins' pages: parsers for binary, octal and hexadecimal
// texts, the range test with an optional second range, the filter that follows every keystroke,
// and the texts of a value in the notation of a tag's data type. Texts are 8-bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/numeric_text.h"

namespace orvek::plugins {

/// The characters a text may hold and its range rule. The codes are those of the configuration
/// program's numeric fields: 0 unsigned, 1 signed, 2 binary, 3 hexadecimal, 4 octal, 5 octal whose
/// longest values are even, 6 even decimal, 7 and above unchecked.
using EntryType = os::NumberKind;

/// The value of the trailing run of digits of a text, read from its last character backwards; the
/// first character outside the digits ends the run ("12G4" gives 4, "" gives 0). Hexadecimal digits
/// may be of either case.
std::uint32_t ParseHexText(std::string_view text);
std::uint32_t ParseBinaryText(std::string_view text);
std::uint32_t ParseOctalText(std::string_view text);

/// Every character weighs by its place, left to right: A-F and a-f count 10 to 15, a decimal digit
/// its value, any other character 0.
std::int32_t HexTextToNumber(std::string_view text);

enum class RangeResult : std::uint8_t { Below = 0, Inside = 1, Above = 2 };

/// Where `value` lies against [min, max] and, for the decimal types when both are given,
/// [min2, max2]. Binary, octal and hexadecimal texts are read by their trailing runs.
RangeResult CheckValueRange(EntryType type, std::string_view value, std::string_view min,
                            std::string_view max, std::string_view min2 = {},
                            std::string_view max2 = {});

/// Limits as they are typed; an empty pair checks nothing.
using EntryLimits = os::NumericLimits;

/// Follows a keystroke in an edit box: drops the characters that the type has not, and a last digit
/// that takes the value past its limit (of a signed value, below its limit too). Gives whether the
/// text may stand; `text` becomes what the box must show.
bool ValidateEntryText(std::string& text, EntryType type, const EntryLimits& limits);

/// The data types of a tag, as the pages pass them.
enum class TagDataType : std::uint8_t { Unsigned = 0, Signed = 1, Hexadecimal = 2, Bcd = 3 };

/// How a meter or a bar graph reads its tags' values and writes its scale.
enum class ValueType : std::int32_t {
  Unsigned = 0,
  Signed = 1,
  Hexadecimal = 2,
  Bcd = 3,
  Float = 4,
};

/// What a change of value type does to the values typed for the old one: to hexadecimal, each is
/// read again as the hexadecimal digits of its integer text (500 becomes 1280); from it, each keeps
/// its integer part; either way a value beyond 65535 becomes the one given. Any other change leaves
/// the values as they are.
class ValueRetyping {
 public:
  ValueRetyping(ValueType from, ValueType to);
  bool Changes() const { return toHex_ || fromHex_; }
  void operator()(double& value, double beyond) const;

 private:
  bool toHex_;
  bool fromHex_;
};
inline constexpr double kLargestWord = 65535;

/// The entry type and the limits of a tag's data type at a data size of 2 or 4 bytes; none for a
/// data type that has no fixed limits.
struct DataTypeEntry {
  EntryType type;
  EntryLimits limits;
};
std::optional<DataTypeEntry> EntryForDataType(int dataType, int size);

/// The value with "%0.4f" and its trailing zeros removed, keeping at least one decimal: 200 gives
/// "200.0", 3.14159 gives "3.1416".
std::string FormatTrimmedDecimal(double value);

/// The value, truncated to an integer, in the notation of a tag's data type: "%u" for unsigned and
/// BCD, "%d" for signed, "%X" for hexadecimal, with an H after it when `suffixH` is set. Another
/// data type gives `previous`, unchanged.
std::string FormatValueText(double value, int dataType, bool suffixH, std::string previous = {});

}  // namespace orvek::plugins
