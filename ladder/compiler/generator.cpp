#include "ladder/compiler/generator.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

constexpr int kLastScannedColumn = 9;
constexpr int kLastInputColumn = 10;

bool IsCounter(Code code) {
  return code == UpCounter || code == DownCounter || code == UpDownCounter;
}

/// The first argument of the bit helper: which area the bit lies in.
char BitType(char letter) {
  switch (letter) {
    case 'Y':
      return '1';
    case 's':
      return '2';
    default:
      return '0';
  }
}

/// The system coil that starts and stops the high-speed timer.
bool IsHighSpeedTimer(const Operand& operand) {
  return operand.letter == 's' && operand.number == 1;
}

}  // namespace

std::string Generator::WriteLadderCFile() {
  conditionCount_ = 0;
  for (int rung = 0; rung < terms_.RungCount(); ++rung) {
    GenerateRung(terms_.rungStarts[rung], terms_.rungStarts[rung + 1]);
  }
  return out_.Take();
}

void Generator::GenerateRung(int first, int next) {
  edges_.clear();
  staged_ = {};
  const int width = block_.Cell(kOutputColumn, first).Info().Columns();
  const int lastInput = kOutputColumn - width;
  for (int line = first; line < next; ++line) {
    // An output follows its own line only: the contacts and boxes of the lines below it, which
    // reach it through its conditions, run after it.
    conditionCount_ = 0;
    boxMemo_ = Empty;
    for (int column = kFirstColumn; column <= lastInput; ++column) GenerateCellCode(column, line);
    if (line != first) continue;
    // Contacts of the lines below reach the output through the conditions folded into its line.
    conditionCount_ += ConditionCellsBelow(first, next, lastInput);
    for (int column = lastInput + 1; column <= kOutputColumn; ++column) {
      GenerateCellCode(column, line);
    }
  }
}

int Generator::ConditionCellsBelow(int first, int next, int lastInput) const {
  int count = 0;
  for (int line = first + 1; line < next; ++line) {
    for (int column = kFirstColumn; column <= lastInput; ++column) {
      const LadderCell& cell = block_.Cell(column, line);
      const Family family = cell.Info().family;
      const bool compare = family == Family::Compare && cell.part == 1;
      count += family == Family::Contact || family == Family::Edge || compare;
    }
  }
  return count;
}

void Generator::GenerateCellCode(int column, int line) {
  const LadderCell& cell = block_.Cell(column, line);
  switch (cell.Info().family) {
    case Family::Contact:
      return Contact(cell);
    case Family::Edge:
      return Edge(cell, column, line);
    case Family::Coil:
    case Family::Skip:
      return Coil(cell, line);
    case Family::Timer:
      return Timer(cell, column, line);
    case Family::Counter:
      return cell.code == UpDownCounter ? UpDownCounterBox(cell, column, line)
                                        : CounterBox(cell, column, line);
    case Family::Compare:
      return CompareHooks(cell, column, line);
    case Family::Move:
      return Move(cell, column, line);
    case Family::Math:
      return Math(cell, column, line);
    case Family::Shift:
      return Shift(cell, column, line);
    case Family::Logarithm:
      return Logarithm(cell, column, line);
    case Family::Conversion:
      return Conversion(cell, column, line);
    default:
      return;
  }
}

void Generator::BoxScan(int line) {
  for (int column = 0; column <= kLastScannedColumn; ++column) {
    const LadderCell& cell = block_.Cell(column, line);
    if (cell.Info().IsTimerOrCounter()) {
      conditionCount_ = 0;
      boxMemo_ = cell.code;
      return;
    }
  }
}

void Generator::CarryForm() {
  if (IsCounter(boxMemo_)) {
    out_("\tif(CntrCarry[", counterNumber_, "]==1)");
  } else {
    out_("\tif(Carry)");
  }
  out_("\n\t{\n");
}

void Generator::PendingEdges(std::string_view writeHook) {
  for (const EdgeRecord& edge : edges_) {
    out_("\n\n\tif(", edge.raw, ")\n", "\t{\n", "\t\t", edge.set, "\t}\n", "\telse\n", "\t{\n",
         "\t\t", edge.clear, "\t}\n\n", writeHook);
  }
  edges_.clear();
  staged_ = {};
}

void Generator::EndBox(Code code, bool conditioned) {
  boxMemo_ = code;
  if (conditioned) out_("\t}\n\n\n");
  PendingEdges();
  conditionCount_ = 0;
}

std::string Generator::InputCondition(int line, int cellsLeft) const {
  return cellsLeft > 0 ? terms_.Joined(line, kFirstColumn, cellsLeft) : "1";
}

bool Generator::UsesHelperCounterAccess() const {
  return profile_.product == "760" || profile_.product == "Arm";
}

void Generator::Contact(const LadderCell& cell) {
  const Operand operand = ParseOperand(cell.operand);
  const BitPlace place = BitPlaceOf(operand);
  if (cell.Info().IsImmediate()) {
    out_("\t\tImmediateInputs(", place.byte, ",", place.bit, ");\n");
  }
  const bool open = cell.code == NormallyOpen || cell.code == ImmediateNormallyOpen;
  CodeText tail;
  tail(operand.Device().area, "+", place.byte, ") & ", place.SetMask(), "))");
  staged_ = {.test = (open ? "((*(" : "(!(*(") + tail.Text(),
             .opposite = (open ? "(!(*(" : "((*(") + tail.Text(),
             .raw = "((*(" + tail.Text()};
  out_(ReadHooks(operand, place.byte, 1));
  ++conditionCount_;
  boxMemo_ = Empty;
}

void Generator::Edge(const LadderCell& cell, int column, int line) {
  const BitPlace place = BitPlaceOf(ParseOperand(cell.operand));
  if (conditionCount_ == 0) {
    staged_ = {.test = "((Carry))", .opposite = "(!(Carry))", .raw = "(Carry)"};
    ++conditionCount_;
  }
  CodeText set;
  CodeText clear;
  set("*(Coil+", place.byte, ")=*(Coil+", place.byte, ") | ", place.SetMask(), ";\n");
  clear("*(Coil+", place.byte, ")=*(Coil+", place.byte, ") & ", place.ClearMask(), ";\n");
  EdgeRecord record = staged_;
  record.set = set.Text();
  record.clear = clear.Text();
  edges_.push_back(std::move(record));

  CodeText memory;
  memory("(*(Coil+", place.byte, ") & ", place.SetMask(), "))");
  const std::string wasSet = "(" + memory.Text();
  const std::string wasClear = "(!" + memory.Text();
  const Code left = block_.Cell(column - 1, line).code;
  std::string& own = terms_.Condition(column, line);
  if (cell.code == LeadingEdge) {
    if (left == NormallyOpen) own = wasClear;
    if (left == NormallyClosed) own = wasSet;
  } else {
    std::string& contact = terms_.Condition(column - 1, line);
    contact = "(!" + contact + ")";
    if (left == NormallyOpen) own = wasSet;
    if (left == NormallyClosed) own = wasClear;
  }
  ++conditionCount_;
  boxMemo_ = Empty;
}

void Generator::Coil(const LadderCell& cell, int line) {
  const Operand operand = ParseOperand(cell.operand);
  const BitPlace place = BitPlaceOf(operand);
  const bool highSpeed = IsHighSpeedTimer(operand);
  const std::string_view area = operand.Device().area;
  const std::string readHook = ReadHooks(operand, place.byte, 1);
  const std::string writeHook = WriteHooks(operand, place.byte, 1);
  const int action = cell.Info().operation;  // 0 output, 1 set, 2 reset.
  const bool skip = cell.code == SkipBlock;

  auto fastTimer = [&](int state) {
    if (highSpeed) {
      out_("\t\tif(FastTimer!=", state, ")\n", "\t\t{\n", "\t\tFastTimer=", state, ";\n",
           "\t\tQuicktickInit();\n", "\t\t}\n");
    }
  };
  auto setBit = [&] {
    out_(readHook, "\t\t*(", area, "+", place.byte, ")=*(", area, "+", place.byte, ") | ",
         place.SetMask(), ";\n", writeHook);
    fastTimer(1);
  };
  auto clearBit = [&](bool hooked) {
    if (hooked) out_(readHook);
    out_("\t\t*(", area, "+", place.byte, ")=*(", area, "+", place.byte, ") & ", place.ClearMask(),
         ";\n");
    if (hooked) out_(writeHook);
    fastTimer(0);
  };

  BoxScan(line);
  const std::string condition = terms_.Joined(line, kFirstColumn, kLastInputColumn);
  if (conditionCount_ > 0) {
    if (skip && !edges_.empty()) {
      // The edges' memory bits must follow their contacts before the block is left.
      out_("\tLadder_Var0=( ", condition, ");\n");
      PendingEdges();
      out_("\tif(Ladder_Var0)\n", "\t\t{\n", "\t\t\treturn;\n", "\t\t}\n");
    } else if (skip) {
      out_("\tif( ", condition, ")\n", "\t\t{\n", "\t\t\treturn;\n", "\t\t}\n");
    } else {
      out_(readHook, "\tLadder_Var0=( ", condition, ");\n", "\tBitOnOff('", BitType(operand.letter),
           "',", place.byte, ",", place.SetMask(), ",'", action, "',Ladder_Var0,'",
           highSpeed ? 1 : 0, "');\n", writeHook);
    }
  } else if (boxMemo_ != Empty) {
    if (skip) PendingEdges();
    CarryForm();
    if (skip) {
      out_("\t\treturn;\n");
    } else if (action == 2) {
      clearBit(false);
    } else {
      setBit();
    }
    out_("\t}\n");
    if (action == 0 && !skip) {
      out_("\telse\n", "\t{\n");
      clearBit(true);
      out_("\t}\n\n");
    }
  }
  conditionCount_ = 0;
  PendingEdges(skip ? std::string() : writeHook);
  boxMemo_ = Empty;
  if (cell.Info().IsImmediate()) out_("\t\tImmediateOutputs(", place.byte, ",", place.bit, ");\n");
}

}  // namespace orvek::ladder
