/*
 * Checks a typed number against its limits and trims the text of a field as it is typed.
 * ValidateNumericField first removes foreign characters, then lets CheckNumericRange judge the
 * rest, and from Below or Above decides whether to wait for more digits or to drop the last one.
 * Below therefore often means "not finished yet" and not "wrong".
 */
#include "platform/os/numeric_text.h"

#include "platform/os/text.h"

namespace orvek::os {
namespace {

int BaseOf(NumberKind kind) {
  switch (kind) {
    case NumberKind::Binary:
      return 2;
    case NumberKind::Octal:
    case NumberKind::EvenOctal:
      return 8;
    case NumberKind::Hexadecimal:
      return 16;
    default:
      return 10;
  }
}

std::int64_t LeadingDigits(std::string_view text, int base) { return LeadingInteger(text, base); }

/// Decimal numbers are compared as reals, so that a limit may have a fraction or an exponent.
double ValueOf(std::string_view text, int base, DigitReader read) {
  return base == 10 ? LeadingReal(text) : static_cast<double>(read(text, base));
}

RangeCheck Compare(std::string_view value, std::string_view low, std::string_view high, int base,
                   DigitReader read) {
  const double number = ValueOf(value, base, read);
  if (number < ValueOf(low, base, read)) return RangeCheck::Below;
  return number > ValueOf(high, base, read) ? RangeCheck::Above : RangeCheck::Inside;
}

std::string KeepDigits(std::string_view text, NumberKind kind) {
  // The table's first digits are those of the base, so octal keeps 0 to 7. Hexadecimal keeps
  // capital letters only; a small "a" is dropped.
  const std::string_view digits = std::string_view("0123456789ABCDEF").substr(0, BaseOf(kind));
  std::string kept = kind == NumberKind::Signed && text.starts_with('-') ? "-" : "";
  for (const char c : text) {
    if (digits.find(c) != digits.npos) kept += c;
  }
  return kept;
}

}  // namespace

RangeCheck CheckNumericRange(NumberKind kind, std::string_view value, const NumericLimits& limits,
                             DigitReader read) {
  if (kind >= NumberKind::Unchecked) return RangeCheck::Inside;
  if (read == nullptr) read = LeadingDigits;

  const int base = BaseOf(kind);
  const RangeCheck first = Compare(value, limits.low, limits.high, base, read);
  // The second range counts only if both its ends are given, and its verdict then replaces the
  // first. With 0 to 10 and 20 to 30, 15 is Above the first but Below the second, so it comes out
  // as Below.
  const bool hasAlternative =
      base == 10 && !limits.alternativeLow.empty() && !limits.alternativeHigh.empty();
  const RangeCheck check =
      first != RangeCheck::Inside && hasAlternative
          ? Compare(value, limits.alternativeLow, limits.alternativeHigh, base, read)
          : first;
  const std::int64_t whole = base == 10 ? LeadingInteger(value) : read(value, base);
  if (check != RangeCheck::Inside || whole % 2 == 0) return check;

  // An odd number may still be the beginning of an even one.
  if (kind == NumberKind::EvenDecimal && first != RangeCheck::Above) return RangeCheck::Below;
  // Once an octal text is as long as the low limit, no digit can follow to make it even. With a
  // low limit of "000", "017" is Above while "01" still passes.
  if (kind == NumberKind::EvenOctal && value.size() == limits.low.size()) return RangeCheck::Above;
  return RangeCheck::Inside;
}

bool ValidateNumericField(std::string& text, NumberKind kind, const NumericLimits& limits) {
  if (kind >= NumberKind::Unchecked) return true;
  text = KeepDigits(text, kind);
  if (limits.low.empty() && limits.high.empty()) return true;

  const RangeCheck check = CheckNumericRange(kind, text, limits);
  if (check == RangeCheck::Inside) return true;
  // More digits can raise an unsigned number, so the text stays: with 10 to 50, "3" waits for its
  // second digit.
  if (check == RangeCheck::Below && kind != NumberKind::Signed) return false;

  if (!text.empty()) text.pop_back();
  // The shortened text is checked again, as it may now be too small: with 10 to 50, "51" becomes
  // "5" and the answer is false. A signed number below its limit has usually grown too long, as
  // "-150" with a limit of -100, which becomes "-15" and is accepted.
  return check == RangeCheck::Below || CheckNumericRange(kind, text, limits) != RangeCheck::Below;
}

}  // namespace orvek::os
