// What the fields of a register value hold when a data dialog's OK is pressed, the same in the
// data entries and the data displays, and how they are read into the edit buffer.
#pragma once

#include <string>

#include "formats/object_parts.h"
#include "studio/placement/data_types.h"
#include "studio/placement/field_refusal.h"

namespace orvek::placement {

/// A register value's type and format, its two operations, and an ASCII value's length and byte
/// order.
struct ValueFields {
  DataType type = DataType::Unsigned;
  int formatIndex = 14;
  formats::Operation operation1 = formats::Operation::None;
  formats::Operation operation2 = formats::Operation::None;
  std::string operand1;
  std::string operand2;
  std::string length;
  bool lowByteFirst = true;
};

/// The arithmetic of a value from its two operation rows: none for the types without
/// operations (all but unsigned and signed); refused for a missing operand or a division by 0.
Checked ReadArithmetic(const ValueFields& value, formats::Arithmetic& arithmetic);

/// An ASCII value's length, 1 to 255, and its byte order.
void ReadAsciiLayout(const ValueFields& value, formats::AsciiLayout& ascii);

}  // namespace orvek::placement
