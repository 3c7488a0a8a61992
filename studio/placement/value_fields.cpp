/*
 * Turns the text and choices of a value's rows into the arithmetic and the ASCII layout that the
 * edit buffer keeps. ReadArithmetic may refuse and then names a field, while ReadAsciiLayout
 * brings an odd length into range and cannot fail.
 */
#include "studio/placement/value_fields.h"

#include <algorithm>
#include <cstdlib>

namespace orvek::placement {
namespace {

using formats::Operation;

// Text that does not start with a number, the empty string included, reads as 0, so a caller that
// cares must test for empty text itself.
std::int32_t ReadOperand(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.substr(0, 12).c_str(), nullptr, 10));
}

}  // namespace

Checked ReadArithmetic(const ValueFields& value, formats::Arithmetic& arithmetic) {
  // Filled apart from the output, so that a refusal leaves the caller's arithmetic as it was.
  formats::Arithmetic read;
  if (value.type == DataType::Unsigned || value.type == DataType::Signed) {
    read.steps[0] = {value.operation1, ReadOperand(value.operand1)};
    read.steps[1] = {value.operation2, ReadOperand(value.operand2)};
    if (value.operation1 != Operation::None && value.operand1.empty()) {
      return Refuse("Operand for 1st-operation is not entered.", "operand1");
    }
    if (value.operation2 != Operation::None && value.operand2.empty()) {
      return Refuse("Operand for 2nd-operation is not entered.", "operand2");
    }
    const std::int32_t first = read.steps[0].operand.Get();
    const std::int32_t second = read.steps[1].operand.Get();
    if ((value.operation1 == Operation::Divide && first == 0) ||
        (value.operation2 == Operation::Divide && second == 0)) {
      return Refuse("Zero operand for division is not allowed.",
                    first != 0 ? "operand2" : "operand1");
    }
  }
  arithmetic = read;
  return std::nullopt;
}

void ReadAsciiLayout(const ValueFields& value, formats::AsciiLayout& ascii) {
  const long length = std::strtol(value.length.c_str(), nullptr, 10);
  // Empty text reads as 0 and becomes 1; 300 becomes 255, the most that the byte holds.
  ascii.length = static_cast<std::uint8_t>(std::clamp<long>(length, 1, 255));
  ascii.byteOrder =
      value.lowByteFirst ? formats::ByteOrder::LowFirst : formats::ByteOrder::HighFirst;
}

}  // namespace orvek::placement
