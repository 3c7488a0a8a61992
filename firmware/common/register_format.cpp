/*
 * Turns raw register values into text of a fixed number of places. FormatRegister reads the raw
 * bits by data type, applies the display's arithmetic to the numeric types, and passes the result
 * through DigitsOf to Layout, which adds sign, fill and decimal point. For whole numbers the point
 * is only inserted, so 1234 with two decimals shows as 12.34. A field of '#' means that the value
 * does not fit or is no finite number, '$' that it is not valid BCD, and '*' that it is hidden.
 * AsciiText takes its characters straight from consecutive registers instead.
 */
#include "firmware/common/register_format.h"

#include <bit>

#include "firmware/common/tag_values.h"

namespace orvek::firmware {

namespace {

using formats::DataType;
using formats::Operation;

/// The places of the field, within what a text can hold.
unsigned PlacesOf(const RegisterFormat& format) {
  const unsigned places = format.format.Digits(format.type);
  if (places == 0) return 1;
  // The limit keeps every place within Layout's field array and leaves one character for the
  // decimal point, which takes no place of its own.
  return places > kMaxRegisterText - 1 ? kMaxRegisterText - 1 : places;
}

unsigned DecimalsOf(const RegisterFormat& format, unsigned places) {
  const unsigned decimals = format.format.Decimals();
  // At least one digit has to stand before the point, so 4 decimals in a field of 4 places count
  // as none.
  return decimals < places ? decimals : 0;
}

// The display's arithmetic steps, in whole numbers or in floating point. A division by 0 leaves
// the value as it is.
template <typename Number>
Number ApplySteps(Number value, const formats::Arithmetic* arithmetic) {
  if (arithmetic == nullptr) return value;
  for (const formats::ArithmeticStep& step : arithmetic->steps) {
    // The operand takes the type of the value, so whole numbers divide without a remainder: 7 / 2
    // gives 3.
    const auto operand = static_cast<Number>(step.operand.Get());
    switch (step.operation) {
      case Operation::Add:
        value += operand;
        break;
      case Operation::Subtract:
        value -= operand;
        break;
      case Operation::Multiply:
        value *= operand;
        break;
      case Operation::Divide:
        if (operand != 0) value /= operand;
        break;
      default:
        break;
    }
  }
  return value;
}

template <typename Number>
Number InverseSteps(Number value, const formats::Arithmetic* arithmetic) {
  if (arithmetic == nullptr) return value;
  // The last step is undone first. Steps of times 10 and plus 5 turn 20 into 205; going back, 205
  // - 5 = 200, then 200 / 10 = 20. In whole numbers the division truncates, so 207 comes back as
  // 20 too.
  for (int i = 1; i >= 0; --i) {
    const formats::ArithmeticStep& step = arithmetic->steps[i];
    const auto operand = static_cast<Number>(step.operand.Get());
    switch (step.operation) {
      case Operation::Add:
        value -= operand;
        break;
      case Operation::Subtract:
        value += operand;
        break;
      case Operation::Multiply:
        // A multiplication by 0 cannot be undone, so the value passes through unchanged.
        if (operand != 0) value /= operand;
        break;
      case Operation::Divide:
        if (operand != 0) value *= operand;
        break;
      default:
        break;
    }
  }
  return value;
}

}  // namespace

std::int64_t Apply(std::int64_t value, const formats::Arithmetic* arithmetic) {
  return ApplySteps(value, arithmetic);
}

float ApplyFloat(float value, const formats::Arithmetic* arithmetic) {
  return ApplySteps(value, arithmetic);
}

std::int64_t Inverse(std::int64_t value, const formats::Arithmetic* arithmetic) {
  return InverseSteps(value, arithmetic);
}

float InverseFloat(float value, const formats::Arithmetic* arithmetic) {
  return InverseSteps(value, arithmetic);
}

namespace {

RegisterText Filled(char c, unsigned places, unsigned decimals) {
  RegisterText text;
  for (unsigned i = 0; i < places; ++i) {
    // The point goes in front of the last `decimals` characters: 6 places with 2 decimals give
    // ####.##.
    if (decimals != 0 && i == places - decimals) text.Put('.');
    text.Put(c);
  }
  return text;
}

/// Lays out digits (most significant first) in the field: the sign, then the leading fill.
RegisterText Layout(const char* digits, unsigned count, bool negative, unsigned places,
                    unsigned decimals, bool blankZeros) {
  // A minus sign uses up a place but the decimal point does not: -123 needs 4 places, and in 3 it
  // shows as ###.
  const unsigned needed = count + (negative ? 1 : 0);
  if (needed > places) return Filled('#', places, decimals);
  const unsigned fill = places - needed;
  char field[kMaxRegisterText];
  unsigned at = 0;
  // The sign leads a zero fill but follows a blank one: -12 in 5 places is -0012, or two blanks
  // and then -12.
  if (negative && !blankZeros) field[at++] = '-';
  for (unsigned i = 0; i < fill; ++i) field[at++] = blankZeros ? ' ' : '0';
  if (negative && blankZeros) field[at++] = '-';
  for (unsigned i = 0; i < count; ++i) field[at++] = digits[i];
  RegisterText text;
  for (unsigned i = 0; i < places; ++i) {
    if (decimals != 0 && i == places - decimals) text.Put('.');
    text.Put(field[i]);
  }
  return text;
}

/// The digits of a number in a base, most significant first, at least `minimum` of them.
unsigned DigitsOf(std::uint64_t value, unsigned base, unsigned minimum, char* out) {
  // Room for a full 64-bit value in base 2, the longest case.
  char reversed[64];
  unsigned count = 0;
  // The body runs at least once, so 0 yields the digit 0 and not an empty text.
  do {
    const auto digit = static_cast<unsigned>(value % base);
    reversed[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    value /= base;
  } while (value != 0 && count < sizeof(reversed));
  while (count < minimum && count < sizeof(reversed)) reversed[count++] = '0';
  for (unsigned i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

std::uint64_t Masked(std::uint32_t raw, unsigned bytes) {
  // Four bytes are handled apart because shifting a 32-bit value by 32 is undefined. For 2 bytes
  // the mask is 0xFFFF.
  return bytes >= 4 ? raw : raw & ((std::uint32_t{1} << (8 * bytes)) - 1);
}

std::int64_t SignExtended(std::uint32_t raw, unsigned bytes) {
  const std::uint64_t value = Masked(raw, bytes);
  const unsigned bits = 8 * (bytes >= 4 ? 4 : bytes);
  const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  // Flipping the sign bit and then subtracting its weight extends the sign: for 2 bytes, 0xFFFE
  // becomes 0x7FFE = 32766, and 32766 - 32768 = -2.
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

RegisterText FormatFloat(const RegisterFormat& format, std::uint32_t raw, unsigned places,
                         unsigned decimals) {
  // The bits themselves are taken as a float, all 32 of them whatever tagBytes says.
  const float stored = std::bit_cast<float>(raw);
  const float value = format.inverse ? InverseFloat(stored, format.arithmetic)
                                     : ApplyFloat(stored, format.arithmetic);
  // Not a number and the infinities have no digits to show.
  if (!(value == value) || value > 3.4e38f || value < -3.4e38f) {
    return Filled('#', places, decimals);
  }
  const bool negative = value < 0;
  double magnitude = negative ? -static_cast<double>(value) : static_cast<double>(value);
  // Scaling moves the wanted decimals in front of the point, and the later cast cuts off the rest
  // without rounding: 12.345 with two decimals becomes 1234 and shows as 12.34.
  for (unsigned i = 0; i < decimals; ++i) magnitude *= 10;
  // Keeps the cast to 64 bits within range.
  if (magnitude >= 1e18) return Filled('#', places, decimals);
  char digits[64];
  const unsigned count = DigitsOf(static_cast<std::uint64_t>(magnitude), 10, decimals + 1, digits);
  return Layout(digits, count, negative, places, decimals, format.leadingZerosBlank);
}

}  // namespace

RegisterText FormatRegister(const RegisterFormat& format, std::uint32_t raw) {
  const unsigned places = PlacesOf(format);
  const unsigned bytes = format.tagBytes == 0 ? 2 : format.tagBytes;
  char digits[64];
  switch (format.type) {
    case DataType::Float:
      return FormatFloat(format, raw, places, DecimalsOf(format, places));
    // Hexadecimal, BCD and binary show the stored bits, so neither the arithmetic nor the decimals
    // apply to them.
    case DataType::Hexadecimal:
    case DataType::Bcd: {
      const std::uint64_t value = Masked(raw, bytes);
      const unsigned count = DigitsOf(value, 16, 1, digits);
      if (format.type == DataType::Bcd) {
        for (unsigned i = 0; i < count; ++i) {
          // BCD holds one decimal digit in four bits, so a letter among the hexadecimal digits
          // marks a bad value: 0x12A4 fills the field with '$'.
          if (digits[i] > '9') return Filled('$', places, 0);
        }
      }
      return Layout(digits, count, false, places, 0, format.leadingZerosBlank);
    }
    case DataType::Binary: {
      const unsigned count = DigitsOf(Masked(raw, bytes), 2, 1, digits);
      return Layout(digits, count, false, places, 0, format.leadingZerosBlank);
    }
    // Signed values and every type without a case of its own end up here; only Signed extends the
    // sign.
    default: {
      const unsigned decimals = DecimalsOf(format, places);
      const std::int64_t stored = format.type == DataType::Signed
                                      ? SignExtended(raw, bytes)
                                      : static_cast<std::int64_t>(Masked(raw, bytes));
      const std::int64_t value =
          format.inverse ? Inverse(stored, format.arithmetic) : Apply(stored, format.arithmetic);
      const bool negative = value < 0;
      const auto magnitude = static_cast<std::uint64_t>(negative ? -value : value);
      // At least one digit more than the decimals, so that 5 with two decimals becomes 005 and
      // shows as 0.05 even when the leading fill is blank.
      const unsigned count = DigitsOf(magnitude, 10, decimals + 1, digits);
      return Layout(digits, count, negative, places, decimals, format.leadingZerosBlank);
    }
  }
}

RegisterText AsciiText(const formats::TagReference& first, const formats::AsciiLayout& layout) {
  RegisterText text;
  formats::TagReference reference = first;
  // Each register gives two characters. A length of 5 reads three registers and uses only the
  // first character, in byte order, of the last one.
  for (unsigned i = 0; i < layout.length; i += 2) {
    const std::uint32_t word = ReadDataFromTagTable(reference).value;
    const auto low = static_cast<char>(word & 0xFF);
    const auto high = static_cast<char>(word >> 8 & 0xFF);
    const bool lowFirst = layout.byteOrder == formats::ByteOrder::LowFirst;
    // An unfilled character shows as a blank.
    const auto shown = [](char c) { return c == 0 ? ' ' : c; };
    text.Put(shown(lowFirst ? low : high));
    if (i + 1 < layout.length) text.Put(shown(lowFirst ? high : low));
    reference.number = static_cast<std::uint16_t>(reference.number + 1);
  }
  return text;
}

// Only the width of the field shows, without a decimal point; the value is not even passed in.
RegisterText HiddenText(const RegisterFormat& format) { return Filled('*', PlacesOf(format), 0); }

}  // namespace orvek::firmware
