/*
 * Converts operand settings between the stored device code and number and the letter and digits
 * that a field shows. LoadOperand goes one way, OperandDevice and OperandNumber go back, and all
 * the conversions of letters rest on one table per kind. NormalizeOperand and StepOperand change
 * the shown text in between, within the limits that ReadOperandRanges takes from the product file.
 */
#include "plugins/serialtalk/operand_fields.h"

#include <cctype>
#include <cstdio>

#include "platform/os/profile.h"

namespace orvek::serialtalk {
namespace {

// A letter's position is its stored device code: for a word D is 0, K is 1 and @ is 2, while for
// an address @ is 1. Reordering a string would change the meaning of stored records, and its first
// letter is the default.
std::string_view LettersOf(OperandKind kind) {
  switch (kind) {
    case OperandKind::Bit:
      return "B";
    case OperandKind::Word:
      return "DK@";
    case OperandKind::Address:
      break;
  }
  return "D@";
}

std::string FourDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", value);
  return text;
}

}  // namespace

int LeadingNumber(std::string_view text) {
  // Longer numbers stop at the bound, before they pass what an int holds.
  constexpr int kMost = 1'000'000'000;
  int value = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
    const int digit = c - '0';
    // Tested before the multiplication, so that value * 10 + digit cannot overflow.
    if (value > (kMost - digit) / 10) return kMost;
    value = value * 10 + digit;
  }
  return value;
}

OperandRanges ReadOperandRanges(const Path& productList) {
  OperandRanges ranges;
  const Result<os::Profile> profile = os::Profile::Read(productList);
  if (!profile) return ranges;
  const auto read = [&](const char* key, std::string& text, int& number) {
    text = profile->Text("Range", key).value_or("Error").substr(0, 79);
    number = LeadingNumber(text);
  };
  read("DataRegisterMaxValue", ranges.dataRegisterText, ranges.dataRegister);
  read("InternalCoilMaxValue", ranges.internalCoilText, ranges.internalCoil);
  read("ConstantMaxValue", ranges.constantText, ranges.constant);
  return ranges;
}

std::string_view OperandLegend(OperandKind kind) {
  switch (kind) {
    case OperandKind::Bit:
      return "( B0000 - B4999 )";
    case OperandKind::Word:
      return "( D0000 - D0999 , K0000 - K0999 or @0000 - @0999 )";
    case OperandKind::Address:
      break;
  }
  return "( D0000 - D0999 or @0000 - @0999 )";
}

OperandText LoadOperand(OperandKind kind, std::int32_t device, std::int32_t number) {
  const std::string_view letters = LettersOf(kind);
  const bool known = device >= 0 && static_cast<std::size_t>(device) < letters.size();
  return {std::string(1, letters[known ? static_cast<std::size_t>(device) : 0]),
          std::to_string(number)};
}

// K has its own limit only in a word field; D and @ share the data register's.
int OperandMaximum(OperandKind kind, std::string_view letter, const OperandRanges& ranges) {
  if (kind == OperandKind::Bit) return ranges.internalCoil;
  return kind == OperandKind::Word && letter == "K" ? ranges.constant : ranges.dataRegister;
}

void NormalizeOperand(OperandKind kind, OperandText& field, const OperandRanges& ranges) {
  const std::string_view letters = LettersOf(kind);
  // The letter is settled before the number, because the maximum depends on it.
  if (field.letter.empty() || letters.find(field.letter[0]) == std::string_view::npos) {
    field.letter = std::string(1, letters[0]);
  } else {
    field.letter.resize(1);
  }
  std::string digits;
  for (const char c : field.number) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) digits += c;
  }
  // One digit goes, the value is not clamped: with a maximum of 999, "1500" becomes "150" and
  // shows as "0150".
  if (!digits.empty() && LeadingNumber(digits) > OperandMaximum(kind, field.letter, ranges)) {
    digits.pop_back();
  }
  field.number = FourDigits(LeadingNumber(digits.substr(0, 5)));
}

void StepOperand(OperandKind kind, OperandText& field, const OperandRanges& ranges, int delta) {
  // Repairing first means that the step starts from digits alone. With a maximum of 999, one up
  // from 0999 gives 0000 and one down from 0000 gives 0999.
  NormalizeOperand(kind, field, ranges);
  const int maximum = OperandMaximum(kind, field.letter, ranges);
  int value = LeadingNumber(field.number.substr(0, 4)) + delta;
  if (value > maximum) value = 0;
  if (value < 0) value = maximum;
  field.number = FourDigits(value);
}

std::int32_t OperandDevice(OperandKind kind, std::string_view letter) {
  if (letter.empty()) return 0;
  // The reverse of LoadOperand's lookup, in the same table.
  const std::size_t at = LettersOf(kind).find(letter[0]);
  return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at);
}

std::int32_t OperandNumber(const OperandText& field) { return LeadingNumber(field.number); }

}  // namespace orvek::serialtalk
