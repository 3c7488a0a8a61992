#include "ladder/compiler/compiler.h"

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
  for (int line = 0; line <= endLine; ++line) {
    for (int column = kFirstColumn; column < kColumnCount; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      if (!ValidateOperandByInstruction(block, column, line, profile)) {
        report.ReportCompileError(CompileErrorKind::NoOperand, column, line);
      }
      const bool unsupported = cell.code == AsciiToHex || cell.code == HexToAscii;
      if (unsupported && cell.part == 1) {
        report.ReportCompileError(CompileErrorKind::UnsupportedInstruction, column, line);
      }
    }
  }
}

bool ConditionsFit(const RungTerms& terms, CompileReport& report) {
  for (const auto& line : terms.conditions) {
    for (int column = kFirstColumn; column < kOutputColumn; ++column) {
      if (line[column].size() > kLongestCondition) {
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
  checked.terms = BuildCellTerms(block, report);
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
  CompiledBlock compiled{std::move(checked.report)};
  if (compiled.report.CompileSucceeded()) {
    compiled.code = Generator(block, checked.terms, profile).WriteLadderCFile();
  }
  return compiled;
}

}  // namespace orvek::ladder
