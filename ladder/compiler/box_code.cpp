// The boxes that call the helper functions of the firmware build: compares, moves, arithmetic
// and data conversions.
#include "ladder/compiler/generator.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

// These are the last columns whose condition terms Move and Math join. They are fixed numbers,
// whereas Conversion joins up to the column just left of its box, so they only suit boxes that
// stand at one set place in the grid.
constexpr int kLastMoveCondition = 8;
constexpr int kLastMathCondition = 6;

/// The bytes of an operand that the hooks name: a data register is read as a word or a double
/// word, a counter always has four bytes, every other register two.
unsigned HookBytes(const Operand& operand, bool wide) {
  if (operand.letter == 'C') return 4;
  if (operand.letter == kDataRegisterLetter || operand.letter == kIndirectLetter) {
    return wide ? 4 : 2;
  }
  return 2;
}

// A counter takes four bytes and any other operand two per number, so D5 starts at byte 10 and C5
// at byte 20.
unsigned HookOffset(const Operand& operand) {
  return operand.number * (operand.letter == 'C' ? 4 : 2);
}

std::string Hooks(const Operand& operand, bool wide, bool write) {
  const unsigned offset = HookOffset(operand);
  const unsigned bytes = HookBytes(operand, wide);
  return write ? WriteHooks(operand, offset, bytes) : ReadHooks(operand, offset, bytes);
}

/// A destination is never a constant, whatever its letter.
unsigned TargetOffset(const Operand& operand) { return HookOffset(operand); }

}  // namespace

// Works from the first cell alone, with the operands in its own column and two columns to the
// right. Only hooks are written here; the comparison itself is the text that CompareTerm builds.
void Generator::CompareHooks(const LadderCell& cell, int column, int line) {
  if (cell.part != 1) return;
  // A compare stands in its line's condition as a contact does.
  ++conditionCount_;
  boxMemo_ = Empty;
  // Every kind but Word counts as wide, so a Float compare of D10 names bytes 20 to 23.
  const bool wide = cell.Info().kind != ValueKind::Word;
  for (const int operandColumn : {column, column + 2}) {
    const Operand operand = ParseOperand(block_.Cell(operandColumn, line).operand);
    out_(Hooks(operand, wide, false), Hooks(operand, wide, true));
  }
}

// Works from part 3, whose cell holds the target; the source stands two columns to its left. The
// call is wrapped in the line's conditions, or in what CarryForm writes after another box, or in
// nothing.
void Generator::Move(const LadderCell& cell, int column, int line) {
  if (cell.part != 3) return;
  const Operand source = ParseOperand(block_.Cell(column - 2, line).operand);
  const Operand target = ParseOperand(cell.operand);
  const bool wide = cell.Info().kind == ValueKind::DoubleWord;

  BoxScan(line);
  const bool conditioned = conditionCount_ > 0;
  if (conditioned) {
    out_("if( ", terms_.Joined(line, kFirstColumn, kLastMoveCondition), ")\n", "\t{\n\n",
         Hooks(source, wide, false));
  } else if (boxMemo_ != Empty) {
    CarryForm();
    // Stands in for a condition, so that the test after the call writes the brace that closes the
    // carried block.
    conditionCount_ = 1;
  }
  // Moving D10 to D20 as a double word gives Move('D',20,'D',40,2). A constant source passes its
  // value where a register passes its offset.
  out_("\tMove('", source.letter, "',", PairOffset(source), ",'", target.letter, "',",
       TargetOffset(target), wide ? ",2);\n" : ",1);\n", Hooks(target, wide, true));
  if (conditionCount_ > 0) out_("\t}");
  conditionCount_ = 0;
  boxMemo_ = Empty;
  PendingEdges();
}

// Part 1 writes the whole call and keeps the target in boxTarget_. The other parts only name the
// target's bytes again and end the box, so part 1 has to come first, or they would name the target
// of an earlier box.
void Generator::Math(const LadderCell& cell, int column, int line) {
  if (cell.part != 1) {
    out_(Hooks(boxTarget_, true, true));
    EndBox(cell.code, false);
    return;
  }
  const Operand first = ParseOperand(cell.operand);
  const Operand second = ParseOperand(block_.Cell(column + 2, line).operand);
  boxTarget_ = ParseOperand(block_.Cell(column + 4, line).operand);
  const bool wide = cell.Info().kind != ValueKind::Word;

  BoxScan(line);
  const bool conditioned = conditionCount_ > 0;
  if (conditioned) {
    out_("if( ", terms_.Joined(line, kFirstColumn, kLastMathCondition), ")\n", "\t{\n\n",
         Hooks(first, wide, false), Hooks(second, wide, false));
  } else if (boxMemo_ != Empty) {
    CarryForm();
    conditionCount_ = 1;
  }
  out_("\t\tMath('", first.letter, "',", PairOffset(first), ",'", second.letter, "',",
       PairOffset(second), ",'", boxTarget_.letter, "',", TargetOffset(boxTarget_), ",",
       static_cast<int>(cell.Info().kind), ",'", cell.Info().operation, "');\n",
       Hooks(boxTarget_, true, true));
  EndBox(cell.code, conditionCount_ > 0);
}

void Generator::Conversion(const LadderCell& cell, int column, int line) {
  if (cell.part != 1 || cell.code == AsciiToHex || cell.code == HexToAscii) return;
  const Instruction& info = cell.Info();
  const Operand source = ParseOperand(cell.operand);
  const Operand target = ParseOperand(block_.Cell(column + 2, line).operand);
  // An even operation number converts to float, an odd one from float. The order of the two kinds
  // in the call follows from this.
  const bool toFloat = info.operation % 2 == 0;
  const int integerKind = static_cast<int>(info.kind);
  constexpr int kFloatKind = static_cast<int>(ValueKind::Float);

  if (source.letter == kDataRegisterLetter || source.letter == kIndirectLetter) {
    out_(ReadHooks(source, 2 * source.number, toFloat ? 2 : 4));
  }
  BoxScan(line);
  if (conditionCount_ > 0) {
    out_("\t\tif(", terms_.Joined(line, kFirstColumn, column - 1), ")\n", "\t\t{\n");
  } else if (boxMemo_ != Empty) {
    CarryForm();
  } else {
    // The text of the call ends in a closing brace on every path, so a box without conditions
    // still has to open a block.
    out_("\t\t{\n");
  }
  out_("\t\t\tData_Conversion('", source.letter, "',", PairOffset(source), ",'", target.letter,
       "',", TargetOffset(target), ",", toFloat ? integerKind : kFloatKind, ",",
       toFloat ? kFloatKind : integerKind, ",", info.operation, ");\n", "\t\t}\n");
  if (target.letter == kDataRegisterLetter || target.letter == kIndirectLetter) {
    if (info.code == IntegerToFloat) out_(WriteHooks(target, 2 * target.number, 4));
    if (info.code == FloatToInteger) out_(WriteHooks(target, 2 * target.number, 2));
  }
  // Unlike Move, a conversion leaves its code in boxMemo_. Together with a count of 0 this is the
  // state in which a following box takes its CarryForm branch.
  boxMemo_ = cell.code;
  PendingEdges();
  conditionCount_ = 0;
}

}  // namespace orvek::ladder
