/*
 * Keeps the number being edited in the shared `dataEntry`: an unsigned run of digits in the
 * field's base, with the sign and the place of the point held beside it. `LoadNumber` fills it
 * from the register, `NumericKey` and `StepDigit` change it, `NumberText` and `NumberCursorColumn`
 * lay it out, and `TypedValue` turns it back into a raw register value. The entry's type, base,
 * places and width must be set before any of these run. `newData` marks a value that nobody has
 * changed yet: the first typed digit then replaces it, and `TypedValue` returns the loaded raw
 * value.
 */
#include "firmware/common/entry_number.h"

#include <bit>

#include "firmware/common/bcd.h"
#include "firmware/common/beeps.h"
#include "firmware/common/tag_values.h"

namespace orvek::firmware {

namespace entry {

namespace {

using formats::DataType;
using formats::KeyFunction;

std::uint64_t Power(unsigned base, unsigned exponent) {
  std::uint64_t value = 1;
  for (unsigned i = 0; i < exponent; ++i) value *= base;
  return value;
}

/// The largest value of the tag's width.
std::uint64_t WidthMaximum(unsigned bytes) {
  // Four bytes are a case of their own because the shift is for narrower tags: 2 bytes give (1 <<
  // 16) - 1 = 0xFFFF.
  return bytes >= 4 ? 0xFFFFFFFFu : (std::uint64_t{1} << (8 * bytes)) - 1;
}

// One more than the largest number the field can show: base 10 with 4 places gives 10000. A
// remainder by it keeps the lowest `places` digits.
std::uint64_t FieldModulus() { return Power(dataEntry.base, dataEntry.places); }

std::uint64_t Masked(std::uint32_t raw, unsigned bytes) { return raw & WidthMaximum(bytes); }

// Flipping the sign bit and then subtracting its weight extends the sign at any width. For 2
// bytes, 0xFFFE ^ 0x8000 is 0x7FFE, and 32766 - 32768 is -2.
std::int64_t SignExtended(std::uint32_t raw, unsigned bytes) {
  const std::uint64_t value = Masked(raw, bytes);
  const std::uint64_t sign = (WidthMaximum(bytes) >> 1) + 1;
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

bool Signed() { return dataEntry.type == DataType::Signed || dataEntry.type == DataType::Float; }

/// The values a digit of the field takes: BCD digits are hexadecimal nibbles that stop at 9.
unsigned DigitBase() { return dataEntry.type == DataType::Bcd ? 10 : dataEntry.base; }

void TypeDigit(unsigned digit) {
  DataEntryState& e = dataEntry;
  // A digit outside the type's range, such as A in a BCD field, raises `InValKey` and leaves both
  // the value and `newData` as they were.
  if (digit >= DigitBase()) {
    InValKey = 1;
    return;
  }
  // The first digit starts a new number, so the loaded value's sign goes along with its digits.
  if (e.newData) {
    e.digits = 0;
    e.negative = false;
    e.newData = false;
  }
  // A full field loses its highest digit: 1234 in 4 places followed by 5 becomes 12345 % 10000 =
  // 2345.
  e.digits = (e.digits * e.base + digit) % FieldModulus();
}

// Unlike a typed digit, the shift works on the loaded value too: 1234 in 4 places becomes 2340.
void ShiftValLeft() {
  dataEntry.digits = dataEntry.digits * dataEntry.base % FieldModulus();
  dataEntry.newData = false;
}

/// One step of the value: signed numbers step their magnitude through a negative zero; the
/// others wrap at their width.
void StepValue(int direction) {
  DataEntryState& e = dataEntry;
  e.newData = false;
  // A coil does not toggle: a step up sets it and a step down clears it, however often it is
  // repeated.
  if (e.coil) {
    e.bit = direction > 0;
    return;
  }
  if (e.type == DataType::Bcd) {
    const unsigned digits = e.places < 8 ? e.places : 8;
    const std::uint32_t one = 1;
    const auto value = static_cast<std::uint32_t>(e.digits);
    // The largest BCD number of the field: with 4 places, 0xFFFF & 0x99999999 is 0x9999. More than
    // 8 places are cut to 8, the nibbles of 32 bits.
    const std::uint32_t top = static_cast<std::uint32_t>(Power(16, digits) - 1) & 0x99999999u;
    if (direction > 0) {
      e.digits = value >= top ? 0 : Add_BCD(value, one, 4);
    } else {
      e.digits = value == 0 ? top : Subtract_BCD(value, one, 4);
    }
    return;
  }
  if (Signed()) {
    const bool up = direction > 0;
    // `digits` is a magnitude, so a step up makes a negative number's digits smaller. From -1 the
    // steps up are -0 and then 1; from 1 the steps down are 0 and then -1.
    if (e.negative) {
      if (up && e.digits == 0) {
        e.negative = false;
        e.digits = 1;
      } else if (up) {
        --e.digits;
      } else {
        e.digits = (e.digits + 1) % FieldModulus();
      }
    } else if (!up && e.digits == 0) {
      e.negative = true;
      e.digits = 1;
    } else {
      e.digits = up ? (e.digits + 1) % FieldModulus() : e.digits - 1;
    }
    return;
  }
  // Unsigned, hexadecimal, binary: down from 0 to the largest value that both the width and the
  // field hold, so that what is shown is what is written.
  const std::uint64_t widest = WidthMaximum(e.tagBytes);
  // With 3 decimal places on a 2-byte tag the top is 999; with 5 places it is 65535, not 99999.
  const std::uint64_t top = FieldModulus() - 1 < widest ? FieldModulus() - 1 : widest;
  if (direction > 0) {
    e.digits = e.digits >= top ? 0 : e.digits + 1;
  } else {
    e.digits = e.digits == 0 ? top : e.digits - 1;
  }
}

}  // namespace

void LoadNumber(const formats::RegisterEntryPart& part) {
  DataEntryState& e = dataEntry;
  const formats::RegisterEntrySettings& settings = part.settings;
  const TagValue read = ReadDataFromTagTable(part.operand);
  const std::uint32_t raw = read.value;
  // The raw value is kept beside the digits because the rounding and the cut to the field below
  // cannot be undone.
  e.loaded = raw;
  e.loadedKnown = read.present;
  e.negative = false;
  switch (e.type) {
    case DataType::Float: {
      float value = InverseFloat(std::bit_cast<float>(raw), &settings.arithmetic);
      // Only a NaN differs from itself; it is shown as 0, since it has no digits.
      if (!(value == value)) value = 0;
      e.negative = value < 0;
      const double magnitude = value < 0 ? -static_cast<double>(value) : static_cast<double>(value);
      const double scaled = magnitude * static_cast<double>(Power(10, e.decimals));
      // The digits hold the number without its point, rounded to the nearest: 1.239 with 2
      // decimals becomes 124. The bound keeps the conversion within 64 bits; a larger magnitude
      // loads as 0.
      e.digits = scaled < 1e18 ? static_cast<std::uint64_t>(scaled + 0.5) : 0;
      break;
    }
    case DataType::Hexadecimal:
    case DataType::Bcd:
    case DataType::Binary:
      // These types show the register's own bits, so the entry's arithmetic is not undone here,
      // nor applied in `TypedValue`.
      e.digits = Masked(raw, e.tagBytes);
      break;
    default: {
      const std::int64_t shown =
          Inverse(e.type == DataType::Signed ? SignExtended(raw, e.tagBytes)
                                             : static_cast<std::int64_t>(Masked(raw, e.tagBytes)),
                  &settings.arithmetic);
      e.negative = shown < 0;
      e.digits = static_cast<std::uint64_t>(shown < 0 ? -shown : shown);
      break;
    }
  }
  // A value too long for the field keeps its lowest digits: 12345 in 4 places loads as 2345.
  e.digits %= FieldModulus();
}

bool NumericKey(KeyFunction function) {
  const auto code = static_cast<unsigned>(function);
  const unsigned firstDigit = static_cast<unsigned>(KeyFunction::Digit0);
  // Relies on the codes from `Digit0` to `DigitF` being consecutive, since the digit is the
  // distance from `Digit0`.
  if (code >= firstDigit && code <= static_cast<unsigned>(KeyFunction::DigitF)) {
    TypeDigit(code - firstDigit);
    return true;
  }
  switch (function) {
    case KeyFunction::IncreaseValue:
      StepValue(+1);
      return true;
    case KeyFunction::DecreaseValue:
      StepValue(-1);
      return true;
    case KeyFunction::ShiftLeft:
      ShiftValLeft();
      return true;
    case KeyFunction::Sign:
      // The digits stay, so 12 becomes -12, and a 3 typed next gives -123.
      if (Signed()) dataEntry.negative = !dataEntry.negative;
      dataEntry.newData = false;
      return true;
    case KeyFunction::SignAndZero:
      dataEntry.digits = 0;
      // Leaves a negative zero in a signed entry. As `newData` is cleared as well, the digits
      // typed next keep the minus sign.
      dataEntry.negative = Signed();
      dataEntry.newData = false;
      return true;
    case KeyFunction::BitOn:
    case KeyFunction::BitOff:
      if (dataEntry.coil) {
        dataEntry.bit = function == KeyFunction::BitOn;
        dataEntry.newData = false;
      }
      // The key counts as handled even when the entry is no coil and nothing changed.
      return true;
    default:
      return false;
  }
}

void StepDigit(int direction) {
  DataEntryState& e = dataEntry;
  if (e.coil) return StepValue(direction);
  // An untouched value is cleared first, so the step starts from a 0 under the cursor.
  if (e.newData) e.digits = 0;
  e.newData = false;
  const std::uint64_t weight = Power(e.base, e.cursor);
  const unsigned digit = static_cast<unsigned>(e.digits / weight % e.base);
  const unsigned values = DigitBase();
  // A nibble that is no BCD digit steps to 0.
  const unsigned next =
      digit >= values ? 0 : (digit + values + (direction > 0 ? 1 : values - 1)) % values;
  // Only the digit under the cursor changes, with no carry: 129 stepped up at cursor 0 becomes
  // 120.
  e.digits = e.digits - digit * weight + next * weight;
}

// Cursor 0 is the rightmost digit and a positive direction moves left. The cursor stops at both
// ends, and moving it does not count as a change of the value.
void MoveCursor(int direction) {
  DataEntryState& e = dataEntry;
  if (direction > 0 && e.cursor + 1 < e.places) ++e.cursor;
  if (direction < 0 && e.cursor > 0) --e.cursor;
}

RegisterText NumberText(bool hidden) {
  const DataEntryState& e = dataEntry;
  RegisterText text;
  // Filled from the lowest digit up, so an index here is a digit's place as the cursor counts it.
  // `places` must not exceed `kMostPlaces`.
  char digits[kMostPlaces + 2];
  unsigned count = 0;
  std::uint64_t value = e.digits;
  for (unsigned i = 0; i < e.places; ++i) {
    const auto digit = static_cast<unsigned>(value % e.base);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    value /= e.base;
  }
  // Leading zeros are blank up to the point and the digit under the cursor.
  unsigned significant = e.places;
  while (significant > 1 && digits[significant - 1] == '0' && significant - 1 > e.decimals &&
         significant - 1 > e.cursor) {
    --significant;
  }
  // Written from the highest place down. With 5 places, 2 decimals, cursor 0 and digits 7, three
  // places stay significant and the text is two blanks and 0.07; a negative value puts its minus
  // in the second blank.
  for (unsigned i = e.places; i-- > 0;) {
    if (e.decimals != 0 && i + 1 == e.decimals) text.Put('.');
    if (i >= significant) {
      text.Put(e.negative && i == significant ? '-' : ' ');
    } else {
      // Hiding masks the digits alone; the sign, the point and the number's length still show.
      text.Put(hidden ? '*' : digits[i]);
    }
  }
  if (e.negative && significant == e.places) {
    // No blank place is left for the sign: the field cannot show it.
    RegisterText full;
    for (unsigned i = 0; i < text.View().size(); ++i) full.Put('#');
    return full;
  }
  return text;
}

unsigned NumberCursorColumn() {
  const DataEntryState& e = dataEntry;
  const unsigned fromLeft = e.places - 1 - e.cursor;
  // The point takes a column of its own, which shifts the digits right of it. With 5 places and 2
  // decimals, cursor 2 is column 2 and cursor 1 is column 4.
  return fromLeft + (e.decimals != 0 && e.cursor < e.decimals ? 1 : 0);
}

}  // namespace entry

// Returns false, with `raw` left alone, when an integer entry is outside its limits.
// `dataEntry.object` must point to the entry's record, from which the settings are read.
bool TypedValue(std::uint32_t& raw) {
  using namespace entry;
  const DataEntryState& e = dataEntry;
  const formats::RegisterEntrySettings& settings = RegisterPartOf(*e.object).settings;
  if (e.newData) {
    // Nothing was typed: the register gets back what it held, not the rounded or shortened
    // value of the field.
    raw = static_cast<std::uint32_t>(Masked(e.loaded, e.tagBytes));
    return true;
  }
  switch (e.type) {
    case DataType::Float: {
      // The typed digits with their point, as text, parsed as the panel parses every float.
      char text[32];
      unsigned length = 0;
      if (e.negative) text[length++] = '-';
      char digits[24];
      unsigned count = 0;
      std::uint64_t value = e.digits;
      // Runs at least once, so zero still yields a digit. Zeros are then added until one stands
      // before the point: digits 5 with 2 decimals becomes 0.05.
      do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
      } while (value != 0 && count < sizeof(digits));
      while (count <= e.decimals) digits[count++] = '0';
      for (unsigned i = count; i-- > 0;) {
        text[length++] = digits[i];
        if (i == e.decimals && e.decimals != 0) text[length++] = '.';
      }
      const auto typed = static_cast<float>(my_atof({text, length}));
      raw = std::bit_cast<std::uint32_t>(ApplyFloat(typed, &settings.arithmetic));
      return true;
    }
    case DataType::Signed: {
      const std::int64_t typed =
          e.negative ? -static_cast<std::int64_t>(e.digits) : static_cast<std::int64_t>(e.digits);
      const auto minimum = static_cast<std::int32_t>(settings.minimum.Get());
      const auto maximum = static_cast<std::int32_t>(settings.maximum.Get());
      // The limits apply to the number as typed, before the arithmetic changes it.
      if (typed < minimum || typed > maximum) return false;
      // The mask cuts the two's complement to the tag: -2 becomes 0xFFFE for 2 bytes.
      raw = static_cast<std::uint32_t>(Apply(typed, &settings.arithmetic)) &
            static_cast<std::uint32_t>(WidthMaximum(e.tagBytes));
      return true;
    }
    default: {
      // Unsigned limits; a BCD or hexadecimal entry's limits are held as its digits. The value
      // is the field's, digits beyond it dropped.
      const std::uint64_t typed = e.digits % FieldModulus();
      if (typed < settings.minimum.Get() || typed > settings.maximum.Get()) return false;
      if (e.type == DataType::Unsigned) {
        raw = static_cast<std::uint32_t>(
            Apply(static_cast<std::int64_t>(typed), &settings.arithmetic) &
            static_cast<std::int64_t>(WidthMaximum(e.tagBytes)));
      } else {
        raw = static_cast<std::uint32_t>(typed & WidthMaximum(e.tagBytes));
      }
      return true;
    }
  }
}

// Returns 1 for a minus and -1 for a plus or no sign, and moves `at` past a sign it found.
int parse_sign(std::string_view text, std::size_t& at) {
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) return text[at++] == '-' ? 1 : -1;
  return -1;
}

double my_atof(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  const bool negative = parse_sign(text, at) == 1;
  // The text has no terminator to stop at, so each look ahead checks the length first.
  const auto digit = [&](std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
  };
  double value = 0;
  bool any = false;
  // A comma is skipped only between digits, so 1,234 reads as 1234 while a trailing comma ends the
  // number.
  while (digit(at) || (any && at < text.size() && text[at] == ',' && digit(at + 1))) {
    if (text[at] != ',') {
      value = value * 10 + (text[at] - '0');
      any = true;
    }
    ++at;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    double weight = 0.1;
    while (digit(at)) {
      value += (text[at++] - '0') * weight;
      weight /= 10;
      any = true;
    }
  }
  // Without a digit before or after the point there is no number, and an exponent is not looked
  // at.
  if (!any) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool down = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) down = text[at++] == '-';
    unsigned exponent = 0;
    while (digit(at)) {
      // 10 to a power this large is beyond every float.
      if (exponent > 6552) return 0;
      exponent = exponent * 10 + static_cast<unsigned>(text[at++] - '0');
    }
    double scale = 1;
    double square = 10;
    // Builds the power of ten from the exponent's bits, squaring at each step: 5 is binary 101, so
    // the scale is 10 * 10000.
    for (unsigned e = exponent; e != 0; e >>= 1) {
      if ((e & 1) != 0) scale *= square;
      square *= square;
    }
    value = down ? value / scale : value * scale;
  }
  return negative ? -value : value;
}

}  // namespace orvek::firmware
