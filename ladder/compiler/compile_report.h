// What a check of a block found, and the lines in which the results pane tells it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvek::ladder {

enum class CompileErrorKind {
  OpenCircuit = 1,  ///< A gap in a line, or a piece of a box without the rest.
  NoOperand = 3,    ///< An operand that is missing or refused.
  OutputShorted = 6,
  NoEnd = 7,
  UnsolvedBranch = 15,  ///< Also a rung whose meaning the code could not keep.
  MemoryOverflow = 16,
  UnsupportedInstruction = 18,  ///< An instruction that the panels can not run.
};

struct CompileError {
  CompileErrorKind kind;
  /// The two numbers of the message. Where it names a cell, these are its column and line index.
  int column = 0;
  int line = 0;

  std::string Text() const;
  /// True for the kinds after which nothing else is examined. They are not counted as errors.
  bool Halts() const;
  /// True where the message ends in the cell's column and line, which a click on it goes to.
  bool NamesCell() const;
  bool operator==(const CompileError&) const = default;
};

/// The title of the bar that holds the results pane, and the header of the pane's one column.
inline constexpr std::string_view kResultsPaneTitle = "Compilation Results ";
inline constexpr std::string_view kResultsHeader =
    "------------------------------------------------------------------------------------------- "
    "Ladder Compilation Results "
    "---------------------------------------------------------------------------------------------"
    "------------------------------------------";

/// The results pane shows all lines in one colour, chosen by this.
enum class CompileOutcome { Succeeded, ErrorsFound, Halted };

/// One item of the results pane.
struct ResultLine {
  std::string text;
  /// The cell that the line is about; column 0 for a line that is about none.
  int column = 0;
  int line = 0;

  bool operator==(const ResultLine&) const = default;
};

struct CompileReport {
  /// In the order in which they were found.
  std::vector<CompileError> errors;

  /// A report for column 12, which lies beyond the grid, is dropped.
  void ReportCompileError(CompileErrorKind kind, int column = 0, int line = 0) {
    if (column != kColumnBeyondGrid) errors.push_back({kind, column, line});
  }
  static constexpr int kColumnBeyondGrid = 12;

  /// False after any error, also after one that halted the check.
  bool CompileSucceeded() const { return errors.empty(); }
  /// The errors that the summary counts.
  int CompileErrorCount() const;
  /// The kind that halted the check, which the editor repeats when it is asked to save a block
  /// without END; 0 after a check that ran to its summary.
  int LastCompileError() const;
  CompileOutcome Outcome() const;
  /// The whole contents of the pane: from "Compiling . . ." to the summary, or up to the line
  /// that tells that the check halted.
  std::vector<ResultLine> Lines() const;
};

}  // namespace orvek::ladder
