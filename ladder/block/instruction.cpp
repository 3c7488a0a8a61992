/*
 * Keeps the instruction table and answers questions about its rows. An index with one slot for
 * each possible code byte is built from the table at compile time, so a lookup is one array access
 * and cannot miss. Shape and role are not stored in the rows but derived from the family, and in a
 * few cases from the code, so a new row gets both by naming its family. The order of the Family
 * values and the numbers of the codes therefore matter to the functions below.
 */
#include "ladder/block/instruction.h"

#include <array>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;
using enum ValueKind;

// Stands apart from the table, so that Instructions() does not offer it. Its family gives it a
// shape of one cell, and its code, Empty, is what callers see after looking up an unknown value.
constexpr Instruction kEmptyCell = {Empty, "", "", Family::Empty};

// clang-format off
constexpr Instruction kInstructions[] = {
    {NormallyOpen, "Normally open contact", "", Family::Contact},
    {NormallyClosed, "Normally closed contact", "", Family::Contact},
    {HorizontalLink, "Horizontal link", "", Family::HorizontalLink},
    {Output, "Output", "", Family::Coil, Bit, 0},
    {RetentiveOnTimer, "Retentive On timer", "TON-R", Family::Timer, Word},
    {VerticalLink, "Vertical link", "", Family::VerticalLink},
    {RetentiveOffTimer, "Retentive Off timer", "TOFF-R", Family::Timer, Word},
    {SingleShotTimer, "Single shot timer", "TSS", Family::Timer, Word},
    {EqualWord, "Equal to (word)", "EQ-W", Family::Compare, Word, 0},
    {GreaterWord, "Greater than (word)", "GT-W", Family::Compare, Word, 1},
    {LessWord, "Less than (word)", "LT-W", Family::Compare, Word, 2},
    {GreaterOrEqualWord, "Greater than or equal to (word)", "GTEQ-W", Family::Compare, Word, 3},
    {LessOrEqualWord, "Less than or equal to (word)", "LTEQ-W", Family::Compare, Word, 4},
    {AddWord, "Addition (Word)", "ADD-W", Family::Math, Word, 0},
    {SubtractWord, "Subtraction (Word)", "SUB-W", Family::Math, Word, 1},
    {MultiplyWord, "Multiplication (Word)", "MUL-W", Family::Math, Word, 2},
    {DivideWord, "Division (Word)", "DIV-W", Family::Math, Word, 3},
    {MoveWord, "Move (Word)", "MOV-W", Family::Move, Word},
    {LeadingEdge, "Leading edge", "", Family::Edge},
    {TrailingEdge, "Trailing edge", "", Family::Edge},
    {End, "Ladder end instruction", "END", Family::End},
    {UpCounter, "Up counter", "UP", Family::Counter, DoubleWord},
    {DownCounter, "Down counter", "DOWN", Family::Counter, DoubleWord},
    {UpDownCounter, "Up-Down counter", "UP/DN", Family::Counter, DoubleWord},
    {Set, "Set", "SET", Family::Coil, Bit, 1},
    {Reset, "Reset", "RST", Family::Coil, Bit, 2},
    {ShiftLeftWord, "Shift Left (Word)", "SL-W", Family::Shift, Word},
    {ShiftLeftDoubleWord, "Shift Left (Double word)", "SL-D", Family::Shift, DoubleWord},
    {ShiftRightWord, "Shift Right (Word)", "SR-W", Family::Shift, Word},
    {ShiftRightDoubleWord, "Shift Right (Double word)", "SR-D", Family::Shift, DoubleWord},
    {RotateLeftWord, "Rotate Left (Word)", "RL-W", Family::Shift, Word},
    {RotateLeftCarryWord, "Rotate Left with carry (Word)", "RL-WC", Family::Shift, Word},
    {RotateLeftDoubleWord, "Rotate Left (Double word)", "RL-D", Family::Shift, DoubleWord},
    {RotateLeftCarryDoubleWord, "Rotate Left with carry (Double word)", "RL-DC", Family::Shift, DoubleWord},
    {RotateRightWord, "Rotate Right (Word)", "RR-W", Family::Shift, Word},
    {RotateRightCarryWord, "Rotate Right with carry (Word)", "RR-WC", Family::Shift, Word},
    {RotateRightDoubleWord, "Rotate Right (Double word)", "RR-D", Family::Shift, DoubleWord},
    {RotateRightCarryDoubleWord, "Rotate Right with carry (Double word)", "RR-DC", Family::Shift, DoubleWord},
    {Log, "Log", "LOG10", Family::Logarithm, DoubleWord},
    {NaturalLog, "Natural Log (base e)", "LOGe", Family::Logarithm, DoubleWord},
    {Antilog, "Antilog", "ALOG10", Family::Logarithm, DoubleWord},
    {NaturalAntilog, "Natural Antilog (base e)", "ALOGe", Family::Logarithm, DoubleWord},
    {AddDoubleWord, "Addition (Double word)", "ADD-D", Family::Math, DoubleWord, 0},
    {SubtractDoubleWord, "Subtraction (Double word)", "SUB-D", Family::Math, DoubleWord, 1},
    {MultiplyDoubleWord, "Multiplication (Double word)", "MUL-D", Family::Math, DoubleWord, 2},
    {DivideDoubleWord, "Division (Double word)", "DIV-D", Family::Math, DoubleWord, 3},
    {EqualDoubleWord, "Equal to (double word)", "EQ-D", Family::Compare, DoubleWord, 0},
    {GreaterDoubleWord, "Greater than (double word)", "GT-D", Family::Compare, DoubleWord, 1},
    {LessDoubleWord, "Less than (double word)", "LT-D", Family::Compare, DoubleWord, 2},
    {GreaterOrEqualDoubleWord, "Greater than or equal to (double word)", "GTEQ-D", Family::Compare, DoubleWord, 3},
    {LessOrEqualDoubleWord, "Less than or equal to (double word)", "LTEQ-D", Family::Compare, DoubleWord, 4},
    {MoveDoubleWord, "Move (Double Word)", "MOV-D", Family::Move, DoubleWord},
    {ImmediateNormallyOpen, "Normally open (Immediate)", "I-NO", Family::Contact},
    {ImmediateNormallyClosed, "Normally closed (Immediate)", "I-NC", Family::Contact},
    {ImmediateOutput, "Output (Immediate)", "I-O/p", Family::Coil, Bit, 0},
    {ImmediateSet, "Set (Immediate)", "I-SET", Family::Coil, Bit, 1},
    {ImmediateReset, "Reset (Immediate)", "I-RST", Family::Coil, Bit, 2},
    {SkipBlock, "Skip block", "SKIP", Family::Skip},
    {NonRetentiveOnTimer, "Non-retentive On timer", "TON-N", Family::Timer, Word},
    {NonRetentiveOffTimer, "Non-retentive Off timer", "TOFF-N", Family::Timer, Word},
    {IntegerToFloat, "Data Conversion- Integer to Float", "I->F", Family::Conversion, Word, 0},
    {FloatToInteger, "Data Conversion- Float to Integer", "F->I", Family::Conversion, Word, 1},
    {AddFloat, "Addition (Float)", "ADD-F", Family::Math, Float, 0},
    {SubtractFloat, "Subtraction (Float)", "SUB-F", Family::Math, Float, 1},
    {MultiplyFloat, "Multiplication (Float)", "MUL-F", Family::Math, Float, 2},
    {DivideFloat, "Division (Float)", "DIV-F", Family::Math, Float, 3},
    {EqualFloat, "Equal to (Float)", "EQ-F", Family::Compare, Float, 0},
    {GreaterFloat, "Greater than (Float)", "GT-F", Family::Compare, Float, 1},
    {LessFloat, "Less than (Float)", "LT-F", Family::Compare, Float, 2},
    {GreaterOrEqualFloat, "Greater than or equal to (Float)", "GTEQ-F", Family::Compare, Float, 3},
    {LessOrEqualFloat, "Less than or equal to (Float)", "LTEQ-F", Family::Compare, Float, 4},
    {DoubleIntegerToFloat, "Data Conversion- Integer (32-bit) to Float", "ID->F", Family::Conversion, DoubleWord, 2},
    {FloatToDoubleInteger, "Data Conversion- Float to Integer (32-bit)", "F->ID", Family::Conversion, DoubleWord, 3},
    {AsciiToHex, "Data Conversion- ASCII to Hex", "A->H", Family::Conversion, Word},
    {HexToAscii, "Data Conversion- Hex to ASCII", "H->A", Family::Conversion, Word},
};
// clang-format on

constexpr auto kByCode = [] {
  // A code is one byte, so 256 slots cover whatever value a cast from a file can give, and
  // InstructionOf needs no range check.
  std::array<const Instruction*, 256> rows{};
  // Filling first leaves no null pointer in the gaps between the codes, such as 28 or 76 to 80.
  rows.fill(&kEmptyCell);
  // Rows are filed by their own code, not by their place: the 28th row holds code 29. The loop
  // variable has to be a reference, as the index keeps the address of the table's row and not of a
  // copy. If two rows shared a code, the later one would win.
  for (const Instruction& row : kInstructions) rows[static_cast<std::size_t>(row.code)] = &row;
  return rows;
}();

}  // namespace

// Together with Lines() this fixes how many parts a box has, and those part numbers are stored in
// block files. Making a family smaller would cause ReadCell to refuse existing blocks: with four
// columns for Math, a stored part 5 would be out of range.
int Instruction::Columns() const {
  switch (family) {
    case Family::Counter:
      // Two columns put the odd parts, which take the operands, in the left one: parts 1 and 3 of
      // an up counter, and 1, 3 and 5 of an up-down counter.
      return 2;
    case Family::Compare:
    case Family::Timer:
    case Family::Move:
    case Family::Shift:
    case Family::Logarithm:
    case Family::Conversion:
      // Three cells in a row give two operands, in parts 1 and 3.
      return 3;
    case Family::Math:
      // Five cells in a row give three operands, in parts 1, 3 and 5.
      return 5;
    default:
      // Contacts, edges, coils, links, "Skip block", END and the empty cell take a single cell.
      return 1;
  }
}

int Instruction::Lines() const {
  if (family != Family::Counter) return 1;
  // An up-down counter covers 2 by 3 cells, so 6 parts; the other two counters cover 2 by 2, so 4.
  return code == UpDownCounter ? 3 : 2;
}

// Relies on the order of Family: whatever is declared from Coil onwards is an output, with END as
// the one exception. Links, contacts and counters come earlier and give false. A new family must
// be declared on the right side of Coil.
bool Instruction::IsOutput() const { return family >= Family::Coil && family != Family::End; }

bool Instruction::IsImmediate() const {
  // Works because the five immediate codes are consecutive, 57 to 61, with both ends included;
  // "Skip block" at 62 is already outside. An immediate instruction given a number elsewhere would
  // need its own test here.
  return code >= ImmediateNormallyOpen && code <= ImmediateReset;
}

// The span refers to static data, so callers may keep it. A position in it is not a code, because
// the codes have gaps; use InstructionOf to go from a code to its row.
std::span<const Instruction> Instructions() { return kInstructions; }

// Since an unknown value gives the empty row, a caller that must tell the two apart compares the
// row's code with its own, as ReadCell does: 28 comes back as 0.
const Instruction& InstructionOf(Code code) { return *kByCode[static_cast<std::size_t>(code)]; }

}  // namespace orvek::ladder
