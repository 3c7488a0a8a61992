#include "ladder/compiler/rung_check.h"

#include <algorithm>
#include <vector>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

/// The working marks of one check, for the lines up to END and the line after it.
class StructureCheck {
 public:
  StructureCheck(const LadderBlockStore& block, int endLine, CompileReport& report)
      : block_(block), endLine_(endLine), report_(report), marks_(endLine + 2) {}

  void Run() {
    DiscoverBranches();
    MarkConnections();
    ReportFaults();
  }

 private:
  struct CellMarks {
    bool reached = false;
    bool lowerBranch = false;
    int linkState = 0;
  };
  struct LineMarks {
    std::array<CellMarks, kColumnCount> cells = {};
    /// The column of the rightmost timer or counter on the line: every cell left of it is an
    /// input of the box and must pass power.
    int inputColumn = 0;
  };
  struct Branch {
    int line;
    int start;
    int end;
  };

  const LadderCell& Cell(int column, int line) const { return block_.Cell(column, line); }
  CellMarks& Marks(int column, int line) { return marks_[line].cells[column]; }
  bool Holds(int column, int line) const { return Cell(column, line).code != Empty; }
  static bool IsBoxTail(int part) { return part == 2 || part == 4 || part == 6; }

  int CountRowLinks(int line) const {
    int links = 0;
    for (int column = 0; column < kColumnCount; ++column) links += Cell(column, line).linksDown;
    return links <= 2 ? links : 0;
  }

  bool BranchAt(int line, int column) const {
    for (const Branch& branch : branches_) {
      if (branch.line == line && (branch.start == column || branch.end == column)) return true;
    }
    return false;
  }

  void MarkLine(int line) {
    if (line > endLine_ + 1) return;
    for (int column = kFirstColumn; column < kColumnCount; ++column)
      Marks(column, line).reached = true;
  }

  void DiscoverBranches();
  void MarkConnections();
  void MarkLineCells(int line);
  int MarkCounterLines(int line);
  void ReportFaults();

  const LadderBlockStore& block_;
  int endLine_;
  CompileReport& report_;
  std::vector<LineMarks> marks_;
  std::vector<Branch> branches_;
};

void StructureCheck::DiscoverBranches() {
  for (int line = 0; line <= endLine_; ++line) {
    if (Marks(kFirstColumn, line).reached) continue;
    for (int column = kFirstColumn; column < kColumnCount; ++column) {
      if (!Cell(column, line).linksDown || BranchAt(line, column)) continue;
      int height = 1;
      while (line + height < kLineCount && Cell(column, line + height).linksDown) ++height;
      for (int below = line + 1; below <= line + height; ++below) MarkLine(below);

      Branch branch{line, column, -1};
      bool fromBus = true;
      for (int left = kFirstColumn; left < column; ++left)
        fromBus = fromBus && Holds(left, line + height);
      if (fromBus) {
        branch = {line, kFirstColumn, column};
      } else {
        for (int end = column + 1; end < kColumnCount && branch.end < 0; ++end) {
          const LadderCell& cell = Cell(end, line + height - 1);
          if (cell.linksDown || cell.code == VerticalLink) branch.end = end;
        }
      }
      branches_.push_back(branch);
    }
  }
}

void StructureCheck::MarkConnections() {
  int counterLinesUntil = -1;
  for (int line = 0; line <= endLine_; ++line) {
    if (line > counterLinesUntil) MarkLineCells(line);
    // A counter's lower lines are its inputs: their cells are marked by the counter.
    const int lastCounterLine = MarkCounterLines(line);
    if (lastCounterLine > counterLinesUntil) counterLinesUntil = lastCounterLine;
  }
}

void StructureCheck::MarkLineCells(int line) {
  const bool hasOutput = Holds(kOutputColumn, line);
  for (int m = kFirstColumn; m < kColumnCount; ++m) {
    if (m == kFirstColumn && Holds(1, line) && Holds(1, line + 1) && CountRowLinks(line) != 0 &&
        !Marks(1, line).lowerBranch) {
      // A branch from the left bus: its top line up to the closing link, and the line below it.
      Marks(1, line).linkState = 1;
      int end = kColumnCount;
      for (int k = kFirstColumn; k < kColumnCount; ++k) {
        if (!IsBoxTail(Cell(k, line).part)) Marks(k, line).reached = true;
        if (k + 1 < kColumnCount && Cell(k + 1, line).linksDown) {
          end = k + 1;
          break;
        }
      }
      if (end < kColumnCount) Marks(end, line).linkState = 2;
      for (int c = kFirstColumn; c < end; ++c) {
        Marks(c, line + 1).lowerBranch = true;
        const int part = Cell(c, line + 1).part;
        if (part != 2 && part != 4) Marks(c, line + 1).reached = true;
      }
      m = end;
      if (m >= kColumnCount) break;
    }

    const LadderCell& cell = Cell(m, line);
    CellMarks& marks = Marks(m, line);
    if (cell.linksDown && marks.linkState == 1 && !marks.reached) {
      marks.linkState = 2;
      marks.reached = true;
    } else if (cell.code == Empty) {
      if (marks.lowerBranch || hasOutput) marks.reached = true;
    } else if (hasOutput) {
      marks.reached = true;
    }
    if (cell.code == End) return;
  }
}

int StructureCheck::MarkCounterLines(int line) {
  int lastCounterLine = -1;
  for (int column = kFirstColumn; column < kColumnCount; ++column) {
    const LadderCell& cell = Cell(column, line);
    if (!cell.Info().IsTimerOrCounter() || cell.part != 1) continue;
    const int lastLine = std::min(line + cell.Info().Lines() - 1, endLine_);
    for (int input = line; input <= lastLine; ++input) {
      int& inputColumn = marks_[input].inputColumn;
      inputColumn = std::max(inputColumn, column);
      for (int c = kFirstColumn; c < kColumnCount; ++c) {
        const bool lower = input > line;
        if ((lower && Holds(c, input)) || c < column) Marks(c, input).reached = true;
      }
    }
    if (cell.Info().family == Family::Counter && lastCounterLine < 0) lastCounterLine = lastLine;
  }
  return lastCounterLine;
}

void StructureCheck::ReportFaults() {
  for (int line = 0; line <= endLine_; ++line) {
    const int inputColumn = marks_[line].inputColumn;
    for (int m = kFirstColumn; m < kColumnCount; ++m) {
      const LadderCell& cell = Cell(m, line);
      // The lower cells of a counter pass nothing on.
      const bool lowerCounterCell = cell.Info().family == Family::Counter && cell.part > 2;
      const bool gap = cell.code == Empty || cell.code == VerticalLink || lowerCounterCell;
      // The constant line of an up-down counter may stay blank.
      const bool optional = cell.code == UpDownCounter && cell.part == 3;
      const bool missing = cell.TakesOperand() && IsBlankOperand(cell.operand) && !optional;
      if (!Marks(m, line).reached && missing && cell.Info().IsTimerOrCounter()) {
        // Timers and counters run whether or not their line drives anything.
        report_.ReportCompileError(CompileErrorKind::NoOperand, m, line);
      }
      if (Marks(m, line).reached) {
        if (gap && (Holds(kOutputColumn, line) || m < inputColumn)) {
          report_.ReportCompileError(CompileErrorKind::OpenCircuit, m, line);
        } else {
          if (!Holds(kOutputColumn, 0) && Holds(1, 0)) {
            report_.ReportCompileError(CompileErrorKind::OpenCircuit, kOutputColumn, 0);
            return;
          }
          if (missing) {
            report_.ReportCompileError(CompileErrorKind::NoOperand, m, line);
          }
        }
      }
      if (m == kOutputColumn && Cell(1, line).code == HorizontalLink && cell.code == Output) {
        report_.ReportCompileError(CompileErrorKind::OutputShorted, kOutputColumn, line + 1);
      }
      if (cell.code == End) return;
    }
  }
}

}  // namespace

void CheckRungStructure(const LadderBlockStore& block, int endLine, CompileReport& report) {
  StructureCheck(block, endLine, report).Run();
}

}  // namespace orvek::ladder
