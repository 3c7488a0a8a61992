/*
 * Holds the tables and conversions behind the type, format and limit controls. Formats travel
 * between three shapes: a line of '#' marks, its index in the type's list, and a two-character
 * code; FormatLines, IndexOf, GetFormatIndexFromCode and SetFormatCodeFromIndex must agree on one
 * order of lines. Limits travel between text and a 32-bit value through LimitText and ReadLimit,
 * which must use the same base for a type. Nothing here keeps state, and project data is only
 * read.
 */
#include "studio/placement/data_types.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/os/text.h"
#include "studio/model/tag_lists.h"

namespace orvek::placement {
namespace {

using T = DataType;

/// The PLC driver whose registers hold their values in BCD.
constexpr std::uint8_t kDriverBcd = 6;

// The order is a contract: DataTypePosition gives a place in this table, LimitFieldRule switches
// on places 0 to 4, and DataEntryTypes drops the last two lines where `ev3` is false.
constexpr DataTypeChoice kDataEntryTypes[] = {
    {"Unsigned integer", T::Unsigned},
    {"Signed integer", T::Signed},
    {"Hexadecimal", T::Hexadecimal},
    {"BCD", T::Bcd},
    {"Binary ( 1 Word )", T::Binary},
    {"Float", T::Float},
    {"ASCII", T::Ascii},
    {"ASCII Numeric", T::AsciiNumeric},
};

/// The formats of the types whose lines count digits and decimals: up to this many digits.
int MaxDigits(DataType type) {
  switch (type) {
    case T::Hexadecimal:
    case T::Bcd:
      return 8;
    case T::Binary:
      return 16;
    case T::Ascii:
      return 4;
    default:
      return 10;
  }
}

// For these types a format is only a length. The code keeps that length less one in its first
// character and '0' in the second, so 16 binary digits are 'F' and '0'.
bool IsLengthType(DataType type) { return type == T::Binary || type == T::Ascii; }

char Digit(int value) { return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10); }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A format of n digits has n + 1 lines, with 0 to n decimals, so the lines before it add up to n *
// (n + 1) / 2 - 1. For 5 digits and 2 decimals the index is 14 + 2 = 16.
constexpr int IndexOf(int digits, int decimals) { return digits * (digits + 1) / 2 - 1 + decimals; }

}  // namespace

std::vector<DataTypeChoice> DataEntryTypes(bool ev3) {
  return {std::begin(kDataEntryTypes), std::end(kDataEntryTypes) - (ev3 ? 0 : 2)};
}

int DataTypePosition(DataType type) {
  for (std::size_t i = 0; i < std::size(kDataEntryTypes); ++i) {
    if (kDataEntryTypes[i].letter == type) return static_cast<int>(i);
  }
  // A type that the table lacks is shown as the first line, unsigned.
  return 0;
}

std::vector<std::string> FormatLines(DataType type) {
  std::vector<std::string> lines;
  if (IsLengthType(type)) {
    for (int length = 1; length <= MaxDigits(type); ++length) lines.emplace_back(length, '#');
    return lines;
  }
  // The sign is a single ANSI byte, not UTF-8, so these lines must be converted as ANSI text
  // before they are shown.
  const std::string sign = type == T::Signed || type == T::Float ? "\xB1" : "";
  for (int digits = 1; digits <= MaxDigits(type); ++digits) {
    for (int decimals = 0; decimals <= digits; ++decimals) {
      std::string line(decimals == 0 ? digits : digits + 1, '#');
      // The line is one longer than its digits to make room for the point. With 3 digits and 2
      // decimals it has 4 characters and the point goes to place 1: "#.##".
      if (decimals > 0) line[line.size() - 1 - decimals] = '.';
      lines.push_back(sign + line);
    }
  }
  return lines;
}

std::optional<int> GetFormatIndexFromCode(FormatCode code, DataType type) {
  const int first = DigitValue(code.digits);
  const int second = DigitValue(code.decimals);
  if (first < 0 || second < 0) return std::nullopt;
  // A code that the type's list lacks names no format of it.
  if (IsLengthType(type)) return first < MaxDigits(type) ? std::optional<int>(first) : std::nullopt;
  // The first test drops codes of zero digits. The others drop more digits than the type allows
  // and more decimals than digits, either of which would give the index of another line or none.
  if (first * 10 + second < 10 || first > MaxDigits(type) || second > first) return std::nullopt;
  return IndexOf(first, second);
}

FormatCode FormatCodeOrDefault(int index, DataType type) {
  // The default is computed even when `index` is good, and dereferenced unchecked, so
  // DefaultFormatIndex must give an index inside the list for each type.
  return SetFormatCodeFromIndex(index, type)
      .value_or(*SetFormatCodeFromIndex(DefaultFormatIndex(type), type));
}

std::optional<FormatCode> SetFormatCodeFromIndex(int index, DataType type) {
  if (index < 0) return std::nullopt;
  if (IsLengthType(type)) {
    if (index >= MaxDigits(type)) return std::nullopt;
    return FormatCode{Digit(index), '0'};
  }
  for (int digits = 1; digits <= MaxDigits(type); ++digits) {
    // Finds the first digit count whose last line reaches the index. For 16, four digits end at 13
    // and five at 19, so the code is '5' with 16 - 14 = 2 decimals.
    if (index <= IndexOf(digits, digits)) {
      return FormatCode{Digit(digits), Digit(index - IndexOf(digits, 0))};
    }
  }
  return std::nullopt;
}

// Indexes into FormatLines: 1 is two ASCII characters, 7 is eight binary digits, 9 is four digits
// and 14 is five digits, both without decimals. A change to MaxDigits or to the order of lines
// must keep them true.
int DefaultFormatIndex(DataType type) {
  switch (type) {
    case T::Ascii:
      return 1;
    case T::Binary:
      return 7;
    case T::Bcd:
    case T::Hexadecimal:
      return 9;
    default:
      return 14;
  }
}

LimitDefaults DefaultLimitTexts(DataType type, bool wide) {
  switch (type) {
    case T::Unsigned:
      return {"0", wide ? "4294967295" : "65535", "0 <= Low <= High",
              wide ? "Low <= High <= 4294967295" : "Low <= High <= 65535"};
    case T::Signed:
      return {wide ? "-2147483648" : "-32768", wide ? "2147483647" : "32767",
              wide ? "-2147483648 <= Low <= High" : "-32768 <= Low <= High",
              wide ? "Low <= High <= 2147483647" : "Low <= High <= 32767"};
    case T::Hexadecimal:
      return {"0", wide ? "FFFFFFFF" : "FFFF", "0 <= Low <= High",
              wide ? "Low <= High <= FFFFFFFF" : "Low <= High <= FFFF"};
    case T::Bcd:
      return {"0", wide ? "99999999" : "9999", "0 <= Low <= High",
              wide ? "Low <= High <= 99999999" : "Low <= High <= 9999"};
    case T::Binary:
      return {"0", "1111111111111111", "0 <= Low <= High", "Low <= High <= 1111111111111111"};
    case T::Float:
      return {std::nullopt, "", "0 <= Low <= High", "Low <= High <= 2147483647"};
    default:
      return {std::nullopt, std::nullopt, "0 <= Low <= High", std::nullopt};
  }
}

std::string LimitText(DataType type, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  switch (type) {
    case T::Unsigned:
      return os::Format("%" PRIu32, bits);
    case T::Hexadecimal:
    // BCD keeps one decimal digit in each four bits, so printing in hexadecimal shows it as typed:
    // 0x1234 gives "1234".
    case T::Bcd:
      return os::Format("%" PRIX32, bits);
    case T::Binary: {
      std::string text;
      // Puts each lower bit in front of nothing and each higher bit before it: 5 gives "1", "01",
      // "101". Zero never enters the loop, hence the "0" below.
      for (std::uint32_t rest = bits; rest != 0; rest >>= 1) text.insert(0, 1, '0' + (rest & 1));
      return text.empty() ? "0" : text;
    }
    default:
      return os::Format("%" PRId32, value);
  }
}

std::optional<std::int32_t> ReadLimit(DataType type, std::string_view text) {
  // strtoul needs a terminated string, which a string_view does not promise.
  const std::string copy(text.substr(0, 20));
  const auto read = [&](int base) {
    // Reading stops at the first character that is no digit of the base, and empty text gives 0.
    // Values above 2147483647 turn negative in the cast; LimitText turns them back.
    return static_cast<std::int32_t>(std::strtoul(copy.c_str(), nullptr, base));
  };
  switch (type) {
    case T::Binary:
      return read(2);
    case T::Bcd:
    case T::Hexadecimal:
      return read(16);
    case T::Signed:
      return static_cast<std::int32_t>(std::strtol(copy.c_str(), nullptr, 10));
    case T::Unsigned:
      return read(10);
    default:
      return std::nullopt;
  }
}

std::string OperandRangeText(int signedness, bool wide) {
  if (signedness == 0) return wide ? "[ 0 to 4294967295 ]" : "[ 0 to 65535 ]";
  if (signedness == 1) return wide ? "[ -2147483648 to\n   2147483647 ]" : "[ -32768 to 32767 ]";
  return {};
}

std::optional<std::pair<std::string, std::string>> LimitRangeTexts(int type, bool wide, bool ev3) {
  // Without `ev3` the hints are those of an unsigned word, whatever type and width are passed.
  if (!ev3) {
    type = 0;
    wide = false;
  }
  switch (type) {
    case 0:
      return {{"0 <= Low <= High", wide ? "Low <= High <= 4294967295" : "Low <= High <= 65535"}};
    case 1:
      return {{wide ? "-2147483648 <= Low <= High" : "-32768 <= Low <= High",
               wide ? "Low <= High <= 2147483647" : "Low <= High <= 32767"}};
    case 2:
      return {{"0 <= Low <= High", wide ? "Low <= High <= FFFFFFFF" : "Low <= High <= FFFF"}};
    case 3:
      return {{"0 <= Low <= High", wide ? "Low <= High <= 99999999" : "Low <= High <= 9999"}};
    case 4:
      return {{"( Max 9 digits )", "( Max 9 digits )"}};
    default:
      return std::nullopt;
  }
}

std::optional<FieldRule> LimitFieldRule(int position, bool wide) {
  using K = os::NumberKind;
  switch (position) {
    case 0:
      return FieldRule{K::Decimal, {"000", wide ? "4294967295" : "65535"}};
    case 1:
      return FieldRule{K::Signed, {wide ? "-2147483648" : "-32768", wide ? "2147483647" : "32767"}};
    case 2:
      return FieldRule{K::Hexadecimal, {"0000", wide ? "FFFFFFFF" : "FFFF"}};
    // BCD is typed as decimal, which keeps A to F out, although ReadLimit later reads it in base
    // 16.
    case 3:
      return FieldRule{K::Decimal, {"0000", wide ? "99999999" : "9999"}};
    case 4:
      return FieldRule{K::Binary, {"000", "1111111111111111"}};
    default:
      return std::nullopt;
  }
}

std::optional<FieldRule> ValueFieldRule(int type, bool wide) {
  // The two lists agree on numbers 0 to 3 only: 4 is float here but binary in LimitFieldRule.
  if (type == 4) return std::nullopt;
  return LimitFieldRule(type, wide);
}

std::vector<PopupScreenLine> PopupScreenLines(const model::Application& app) {
  std::vector<PopupScreenLine> lines;
  for (auto screen = model::GetScreenList(app, true); screen != app.screens.end(); ++screen) {
    if (!screen->IsPopup()) continue;
    lines.push_back(
        {screen->number, os::Format("%05d : %s", screen->number, screen->name.c_str())});
  }
  return lines;
}

int FindPopupScreenComboIndex(const model::Application& app, std::uint16_t screen) {
  // Built by the same function that fills the list, so the index fits a combo filled from the
  // same, unchanged screens.
  const std::vector<PopupScreenLine> lines = PopupScreenLines(app);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].number == screen) return static_cast<int>(i);
  }
  return -1;
}

std::optional<formats::NumberType> DataTypeForTag(const model::Application& app, model::TagId id) {
  const model::Tag* tag = app.FindTag(id);
  const model::NetworkNode* node = tag != nullptr ? app.GetTagNode(*tag) : nullptr;
  if (node == nullptr) return std::nullopt;
  return node->protocol == kDriverBcd ? formats::NumberType::Bcd : formats::NumberType::Unsigned;
}

std::uint8_t GetDataTypeForTag(const model::Application& app, int position) {
  // `position` must come from a list made with these same filters, or it points at another tag.
  const std::vector<model::TagId> tags = model::ChooseTags(
      app, model::TagChooser::All, model::KindFilter::Registers, model::AccessFilter::Readable);
  if (position < 0 || position >= static_cast<int>(tags.size())) return 0;
  return static_cast<std::uint8_t>(
      DataTypeForTag(app, tags[position]).value_or(formats::NumberType::Unsigned));
}

}  // namespace orvek::placement
