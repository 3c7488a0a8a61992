#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The rules of a field into which a number is typed.
namespace orvek::os {

/// The values are those of the driver definition files.
enum class NumberKind {
  Decimal = 0,
  Signed = 1,
  Binary = 2,
  Hexadecimal = 3,
  Octal = 4,
  EvenOctal = 5,
  EvenDecimal = 6,
  /// This and every higher value: any text.
  Unchecked = 7,
};

/// Limits as they would be typed; empty where there is none. Decimal kinds may have a second range.
struct NumericLimits {
  std::string low;
  std::string high;
  std::string alternativeLow;
  std::string alternativeHigh;
};

enum class RangeCheck { Below, Inside, Above };

/// The value of the digits of a binary, octal or hexadecimal text in `base`.
using DigitReader = std::int64_t (*)(std::string_view text, int base);

/// Where the value lies against the limits. Decimal texts are read as reals from their start; the
/// others by `read`, which the program's fields give as the leading run of digits.
RangeCheck CheckNumericRange(NumberKind kind, std::string_view value, const NumericLimits& limits,
                             DigitReader read = nullptr);

/// Follows every keystroke: drops from `text` the characters that the kind has not, and a last
/// digit that takes the number past its limit. False while the number is still too small.
bool ValidateNumericField(std::string& text, NumberKind kind, const NumericLimits& limits);

}  // namespace orvek::os
