/*
 * Turns the errors of a check into message texts, an outcome and the lines of the results pane.
 * Everything is worked out from the error list on each call, so nothing has to be kept in step
 * with it. Halts is the pivot: the outcome, the error count and the layout of the lines all depend
 * on it.
 */
#include "ladder/compiler/compile_report.h"

#include <algorithm>

#include "ladder/block/block_store.h"

namespace orvek::ladder {
namespace {

constexpr std::string_view kCompiling = "Compiling . . .";
constexpr std::string_view kHalted = "Compilation of program halted.";
constexpr std::string_view kSucceeded = "Compilation Successful : 0 Errors 0 Warnings";

std::string Cell(int column, int line) {
  return std::to_string(column) + ", " + std::to_string(line);
}

}  // namespace

std::string CompileError::Text() const {
  switch (kind) {
    case CompileErrorKind::OpenCircuit:
      return column == kOutputColumn
                 ? "ERROR:Open Circuit at Cell (output missing)" + Cell(column, line)
                 : "ERROR:Open Circuit at Cell " + Cell(column, line);
    case CompileErrorKind::NoOperand:
      return "ERROR:No operand specified at " + Cell(column, line);
    case CompileErrorKind::OutputShorted:
      return "ERROR:Output shorted to left bus in rung  " + std::to_string(line);
    case CompileErrorKind::NoEnd:
      return "ERROR:End instruction not found ";
    case CompileErrorKind::UnsolvedBranch:
      return "ERROR: Could not solve branch. Please simplify the logic. ";
    case CompileErrorKind::MemoryOverflow:
      return "ERROR: Memory overflow. Please remove branch elements at coloumn" +
             std::to_string(column);
    case CompileErrorKind::UnsupportedInstruction:
      return "ERROR:Instruction can not be compiled at " + Cell(column, line);
  }
  // Reached only by a value that is none of the enumerators, since each case returns.
  return {};
}

bool CompileError::Halts() const {
  return kind == CompileErrorKind::NoEnd || kind == CompileErrorKind::UnsolvedBranch ||
         kind == CompileErrorKind::MemoryOverflow;
}

// Has to agree with Text: these are the kinds whose message ends in the text of Cell.
// OutputShorted carries a line too, but prints it as a rung.
bool CompileError::NamesCell() const {
  return kind == CompileErrorKind::OpenCircuit || kind == CompileErrorKind::NoOperand ||
         kind == CompileErrorKind::UnsupportedInstruction;
}

int CompileReport::CompileErrorCount() const {
  return static_cast<int>(
      std::ranges::count_if(errors, [](const CompileError& error) { return !error.Halts(); }));
}

// Takes the last error for the halting one, so a check must report nothing after a kind that
// halts. A missing END gives 7.
int CompileReport::LastCompileError() const {
  if (Outcome() != CompileOutcome::Halted) return 0;
  return static_cast<int>(errors.back().kind);
}

CompileOutcome CompileReport::Outcome() const {
  if (std::ranges::any_of(errors, &CompileError::Halts)) return CompileOutcome::Halted;
  return errors.empty() ? CompileOutcome::Succeeded : CompileOutcome::ErrorsFound;
}

std::vector<ResultLine> CompileReport::Lines() const {
  std::vector<ResultLine> lines;
  const bool halted = Outcome() == CompileOutcome::Halted;
  // A halted check shows neither this line nor a summary. An open circuit followed by a memory
  // overflow gives three lines: the two messages and the halt line.
  if (!halted) lines.push_back({std::string(kCompiling)});
  for (const CompileError& error : errors) {
    if (error.NamesCell()) {
      lines.push_back({error.Text(), error.column, error.line});
    } else {
      lines.push_back({error.Text()});
    }
    if (error.Halts()) lines.push_back({std::string(kHalted)});
  }
  if (halted) return lines;
  if (errors.empty()) {
    lines.push_back({std::string(kSucceeded)});
  } else {
    // No halting error can be in the list at this point, so the count equals the size of the list.
    lines.push_back({"Errors found in program : " + std::to_string(CompileErrorCount()) +
                     " Errors 0 Warnings"});
  }
  return lines;
}

}  // namespace orvek::ladder
