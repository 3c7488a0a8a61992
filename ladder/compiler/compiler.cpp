/*
 * Checks a ladder block and, when nothing was found, has Generator write its C text. Check runs
 * its steps in a fixed order: it finds END, normalises the operands in the block itself, tests the
 * boxes, builds the condition terms and measures them, and looks at the rung structure last. The
 * steps share one report; a missing END, an unsolved branch or an overlong condition ends the
 * check early, while other errors let it go on and collect more. The terms travel with the report,
 * so that the generator uses the ones that were checked.
 */
#include "ladder/compiler/compiler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ladder/compiler/generator.h"
#include "ladder/compiler/operand_check.h"
#include "ladder/compiler/rung_check.h"
#include "ladder/compiler/rung_terms.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

/// The longest condition of a cell that the check lets through.
constexpr std::size_t kLongestCondition = 9999;

/// Normalises every operand up to END, so that the conditions and the code read them alike.
void CheckOperands(LadderBlockStore& block, int endLine, const LadderRangeProfile& profile,
                   CompileReport& report) {
  // The line of END is included here, whereas CheckBoxes stops before it.
  for (int line = 0; line <= endLine; ++line) {
    for (int column = kFirstColumn; column < kColumnCount; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      if (!ValidateOperandByInstruction(block, column, line, profile)) {
        report.ReportCompileError(CompileErrorKind::NoOperand, column, line);
      }
      const bool unsupported = cell.code == AsciiToHex || cell.code == HexToAscii;
      // Reporting at part 1 alone gives one error for a box instead of one for each of its cells.
      if (unsupported && cell.part == 1) {
        report.ReportCompileError(CompileErrorKind::UnsupportedInstruction, column, line);
      }
    }
  }
}

/// A box is whole: every cell of it holds its instruction and its part, on the lines before END.
/// A damaged or cut box is reported once, at the first of its cells met in reading order.
void CheckBoxes(const LadderBlockStore& block, int endLine, CompileReport& report) {
  std::vector<std::pair<int, int>> checked;
  for (int line = 0; line < endLine; ++line) {
    for (int column = kFirstColumn; column < kColumnCount; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      const Instruction& shape = cell.Info();
      if (shape.Cells() == 1) continue;
      const int index = cell.part - 1;
      // Works back from any cell to where the box must begin. In a shape of three columns, part 5
      // has index 4, so the box begins one column to the left and one line up. Later cells of the
      // same box arrive at the same pair and are skipped.
      const std::pair first{column - index % shape.Columns(), line - index / shape.Columns()};
      if (std::ranges::find(checked, first) != checked.end()) continue;
      checked.push_back(first);
      bool whole = cell.part >= 1 && cell.part <= shape.Cells();
      for (int part = 1; whole && part <= shape.Cells(); ++part) {
        const int partColumn = first.first + (part - 1) % shape.Columns();
        const int partLine = first.second + (part - 1) / shape.Columns();
        const LadderCell& other = block.Cell(partColumn, partLine);
        whole = partLine < endLine && partColumn < kColumnCount && other.code == cell.code &&
                other.part == part;
      }
      // What a rung drives stands in its output area.
      const int lastColumn = first.first + shape.Columns() - 1;
      if (shape.IsOutput() && lastColumn != kOutputColumn) whole = false;
      if (!whole) report.ReportCompileError(CompileErrorKind::OpenCircuit, column, line);
    }
  }
}

bool ConditionsFit(const RungTerms& terms, CompileReport& report) {
  for (const auto& line : terms.conditions) {
    for (int column = kFirstColumn; column < kOutputColumn; ++column) {
      if (line[column].size() > kLongestCondition) {
        // One overlong condition ends the search, since this kind halts the check. Its message
        // prints only the column, hence the 0 for the line. A condition of 9999 characters still
        // passes.
        report.ReportCompileError(CompileErrorKind::MemoryOverflow, column, 0);
        return false;
      }
    }
  }
  return true;
}

struct CheckedBlock {
  CompileReport report;
  RungTerms terms;
};

CheckedBlock Check(LadderBlockStore& block, const LadderRangeProfile& profile) {
  CheckedBlock checked;
  CompileReport& report = checked.report;
  const std::optional<int> end = block.EndLine();
  if (!end) {
    report.ReportCompileError(CompileErrorKind::NoEnd);
    return checked;
  }
  CheckOperands(block, *end, profile, report);
  CheckBoxes(block, *end, report);
  checked.terms = BuildCellTerms(block, report);
  // Returning here keeps an overflow the last error in the report, which LastCompileError relies
  // on. The lengths are not measured when a branch was unsolved.
  if (checked.terms.unsolved || !ConditionsFit(checked.terms, report)) return checked;
  CheckRungStructure(block, *end, report);
  return checked;
}

}  // namespace

CompileReport CheckLadderBlock(LadderBlockStore& block, const LadderRangeProfile& profile) {
  return Check(block, profile).report;
}

CompiledBlock CompileLadderBlock(LadderBlockStore& block, const LadderRangeProfile& profile) {
  CheckedBlock checked = Check(block, profile);
  // Only the report is moved out; the terms stay in checked for the generator below.
  CompiledBlock compiled{std::move(checked.report)};
  if (compiled.report.CompileSucceeded()) {
    compiled.code = Generator(block, checked.terms, profile).WriteLadderCFile();
  }
  return compiled;
}

}  // namespace orvek::ladder
