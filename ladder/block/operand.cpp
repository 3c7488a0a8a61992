/*
 * Reads operand texts into a device letter and a number, and looks up what a letter stands for in
 * one fixed table. `ParseOperand` strips the padding, picks the number base and leaves the digits
 * to `LeadingNumber` or `ParseHexConstant`. Nothing here checks a number against its device's
 * highest, and a letter outside the table is passed on as it is.
 */
#include "ladder/block/operand.h"

#include <algorithm>
#include <charconv>

#include "formats/ladder_memory_map.h"

namespace orvek::ladder {
namespace {

using Map = formats::LadderMemoryMap;

constexpr OperandDevice kNoDevice;

// Letters are case-sensitive: 's' and 'S' are different devices. J, U and L reach the same arrays
// as B, X and Y, but in steps of two bytes.
constexpr OperandDevice kDevices[] = {
    {'B', 4999, 0, "Coil", sizeof(Map::InternalCoil), "InternalCoil"},
    {'b', 4999, 0, "Coil", sizeof(Map::InternalCoil), "InternalCoil"},  // Edges take both cases.
    {'X', 99, 0, "InputCoil", sizeof(Map::InputCoil), "InputCoil"},
    {'Y', 99, 0, "OutputCoil", sizeof(Map::OutputCoil), "OutputCoil"},
    {'s', 99, 0, "SystemCoil", sizeof(Map::SystemCoil), "SystemCoil"},
    {'D', 999, 2, "DataReg", sizeof(Map::Data_Reg_Arry), "DataRegister"},
    {'@', 999, 2, "DataReg", sizeof(Map::Data_Reg_Arry), "DataRegister"},
    {'T', 127, 2, "TimerRegister", sizeof(Map::TimerRegister), "TimerRegister"},
    {'C', 177, 4, "CounterRegister", sizeof(Map::CounterRegister), "CounterRegister"},
    {'S', 63, 2, "Sys_Reg_Arry", sizeof(Map::Sys_Reg_Arry), "SystemRegister"},
    {'J', 312, 2, "InternalCoil", sizeof(Map::InternalCoil), "InternalCoil"},
    {'U', 6, 2, "InputCoil", sizeof(Map::InputCoil), "InputCoil"},
    {'L', 6, 2, "OutputCoil", sizeof(Map::OutputCoil), "OutputCoil"},
    {'R', 1399, 2},
    {'K', 0xFFFFFFFF},  // The width of the field sets the limit of most constants.
    {'H', 0xFFFF},
};

/// The value of the digits that `text` begins with; 0 when there are none or too many.
std::uint32_t LeadingNumber(std::string_view text, int base) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, base);
  return value;
}

}  // namespace

const OperandDevice& DeviceOf(char letter) {
  const auto found = std::ranges::find(kDevices, letter, &OperandDevice::letter);
  return found == std::end(kDevices) ? kNoDevice : *found;
}

// Only leading blanks go. For a text of blanks alone the search gives npos, which `min` cuts to
// the size, as `substr` throws beyond it.
std::string_view WithoutPadding(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

Operand ParseOperand(std::string_view text) {
  text = WithoutPadding(text);
  if (text.empty()) return {};
  // The last letter is tested before the first, so "D10H" is the constant 0xD10 = 3344 and not
  // register D10. "H12" has no H at its end and is read below as 0x12 = 18.
  if (text.back() == kHexConstantLetter) {
    return {kHexConstantLetter, ParseHexConstant(text.substr(0, text.size() - 1))};
  }
  return {text.front(),
          LeadingNumber(text.substr(1), text.front() == kHexConstantLetter ? 16 : 10)};
}

std::uint32_t ParseHexConstant(std::string_view digits) {
  // Whatever precedes the final run of hexadecimal digits is dropped: "K1F" leaves "1F", which is
  // 31.
  const std::size_t lastOther = digits.find_last_not_of("0123456789ABCDEFabcdef");
  if (lastOther != std::string_view::npos) digits.remove_prefix(lastOther + 1);
  return LeadingNumber(digits, 16);
}

}  // namespace orvek::ladder
