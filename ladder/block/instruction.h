// The instructions of the ladder language: one table for the editor, the block file and the
// compiler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvek::ladder {

/// What a cell holds. The values are stored in block files.
enum class LadderInstructionCode : std::uint8_t {
  Empty = 0,
  NormallyOpen = 1,
  NormallyClosed = 2,
  HorizontalLink = 3,
  Output = 4,
  RetentiveOnTimer = 5,
  VerticalLink = 6,  ///< A cell that holds nothing but a link to the line below.
  RetentiveOffTimer = 7,
  SingleShotTimer = 8,
  EqualWord = 9,
  GreaterWord = 10,
  LessWord = 11,
  GreaterOrEqualWord = 12,
  LessOrEqualWord = 13,
  AddWord = 14,
  SubtractWord = 15,
  MultiplyWord = 16,
  DivideWord = 17,
  MoveWord = 18,
  LeadingEdge = 19,
  TrailingEdge = 20,
  End = 21,
  UpCounter = 22,
  DownCounter = 23,
  UpDownCounter = 24,
  Set = 25,
  Reset = 26,
  ShiftLeftWord = 27,
  ShiftLeftDoubleWord = 29,
  ShiftRightWord = 31,
  ShiftRightDoubleWord = 33,
  RotateLeftWord = 35,
  RotateLeftCarryWord = 36,
  RotateLeftDoubleWord = 37,
  RotateLeftCarryDoubleWord = 38,
  RotateRightWord = 39,
  RotateRightCarryWord = 40,
  RotateRightDoubleWord = 41,
  RotateRightCarryDoubleWord = 42,
  Log = 43,
  NaturalLog = 44,
  Antilog = 45,
  NaturalAntilog = 46,
  AddDoubleWord = 47,
  SubtractDoubleWord = 48,
  MultiplyDoubleWord = 49,
  DivideDoubleWord = 50,
  EqualDoubleWord = 51,
  GreaterDoubleWord = 52,
  LessDoubleWord = 53,
  GreaterOrEqualDoubleWord = 54,
  LessOrEqualDoubleWord = 55,
  MoveDoubleWord = 56,
  ImmediateNormallyOpen = 57,
  ImmediateNormallyClosed = 58,
  ImmediateOutput = 59,
  ImmediateSet = 60,
  ImmediateReset = 61,
  SkipBlock = 62,
  NonRetentiveOnTimer = 63,
  NonRetentiveOffTimer = 64,
  IntegerToFloat = 65,
  FloatToInteger = 66,
  AddFloat = 67,
  SubtractFloat = 68,
  MultiplyFloat = 69,
  DivideFloat = 70,
  EqualFloat = 71,
  GreaterFloat = 72,
  LessFloat = 73,
  GreaterOrEqualFloat = 74,
  LessOrEqualFloat = 75,
  DoubleIntegerToFloat = 81,
  FloatToDoubleInteger = 82,
  AsciiToHex = 83,
  HexToAscii = 84,
};

/// The short name by which the ladder code refers to the codes: `Code::NormallyOpen`.
using Code = LadderInstructionCode;

/// Instructions that are placed, checked and compiled alike.
enum class Family : std::uint8_t {
  Empty,
  HorizontalLink,
  VerticalLink,
  // These stand in the input columns.
  Contact,
  Edge,
  Compare,
  Timer,
  Counter,
  // These end in the output column.
  Coil,
  Skip,
  Move,
  Math,
  Shift,  ///< Shifts and rotates.
  Logarithm,
  Conversion,
  End,
};

/// What an instruction works on. The values are the `TagType` numbers of the generated C.
enum class ValueKind : std::uint8_t { Bit = 0, Word = 1, DoubleWord = 2, Float = 3 };

/// One row of the instruction table.
struct Instruction {
  Code code;
  std::string_view name;      ///< As the tool tips give it.
  std::string_view mnemonic;  ///< What a rung shows in the symbol; empty for a plain symbol.
  Family family;
  ValueKind kind = ValueKind::Bit;
  /// Tells the members of a family apart where the generated C takes a number for it: the relation
  /// of a compare, the operation of arithmetic and conversions, the action of a coil.
  int operation = 0;

  /// The shape: a box covers `Columns()` by `Lines()` cells, numbered from 1 in reading order.
  int Columns() const;
  int Lines() const;
  int Cells() const { return Columns() * Lines(); }

  /// True for what a rung drives: coils, "Skip block" and the output boxes. END is none.
  bool IsOutput() const;
  bool IsTimerOrCounter() const { return family == Family::Timer || family == Family::Counter; }
  /// True for the contacts and coils that reach the terminals at once, not through the scan.
  bool IsImmediate() const;
};

/// Every instruction, in the order of the codes. The empty cell is not among them.
std::span<const Instruction> Instructions();

/// The row of `code`. A value that names no instruction gives the row of the empty cell.
const Instruction& InstructionOf(Code code);

}  // namespace orvek::ladder
