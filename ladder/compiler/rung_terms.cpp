#include "ladder/compiler/rung_terms.h"

#include <optional>

#include "ladder/compiler/code_forms.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

constexpr int kLastInputColumn = 10;

/// "( a || b)" and "( a && b)", the forms in which parallel and series cells are joined.
std::string Joined(const std::string& left, std::string_view joint, const std::string& right) {
  std::string joined;
  joined.reserve(left.size() + right.size() + joint.size() + 3);
  joined.append("( ").append(left).append(joint).append(right).append(")");
  return joined;
}

std::string CellCondition(const LadderBlockStore& block, int column, int line) {
  const LadderCell& cell = block.Cell(column, line);
  const Instruction& info = cell.Info();
  switch (info.family) {
    case Family::Empty:
    case Family::VerticalLink:
      return {};
    case Family::Contact: {
      const Operand operand = ParseOperand(cell.operand);
      const bool open = cell.code == NormallyOpen || cell.code == ImmediateNormallyOpen;
      return BitTest(operand, open);
    }
    case Family::Compare:
      return cell.part == 1 ? CompareTerm(block, column, line) : "1";
    case Family::Counter:
      return cell.part <= 2 ? "1" : "";
    case Family::HorizontalLink:
    case Family::Timer:
    case Family::Edge:
    case Family::Math:
    case Family::Move:
    case Family::Shift:
    case Family::Logarithm:
      return "1";
    case Family::Conversion:
      return cell.code == IntegerToFloat || cell.code == FloatToInteger ? "1" : "";
    default:
      return {};
  }
}

/// Folds the branches of one rung by rewriting conditions and links, as far as the rewriting
/// keeps the rung's meaning: power passes a cell only rightwards, and linked lines share it.
class RungSolver {
 public:
  RungSolver(const LadderBlockStore& block, RungTerms& terms, int first, int next)
      : block_(block), terms_(terms), first_(first), next_(next) {
    for (int line = first; line <= next; ++line) {
      // Column 1's flag is the left bus, which every line of the rung touches.
      links_[line - first][1] = line < next || StartsRung(block.Cell(kOutputColumn, line));
      for (int column = 2; column < kColumnCount; ++column) {
        links_[line - first][column] = line < next && block.Cell(column, line).linksDown;
      }
      for (int column = 1; column < kColumnCount; ++column) {
        if (line < next && block.Cell(column, line).linksDown) ++linkCount_;
      }
    }
  }

  bool Solve();

  /// Cells whose conditions the folding moved or merged; an edge among them loses its pulse.
  bool Folded(int column, int line) const { return folded_[line - first_][column]; }

 private:
  std::string& E(int column, int line) { return terms_.Condition(column, line); }
  bool Set(int column, int line) { return line < next_ && !E(column, line).empty(); }
  bool& L(int column, int line) { return links_[line - first_][column]; }
  bool Inside(int line) const { return line >= first_ && line < next_; }
  const LadderCell& Cell(int column, int line) const { return block_.Cell(column, line); }

  bool CounterLinked() const;
  bool TryAt(int column, int line);
  bool Parallel(int c, int p);
  bool Bridged(int c, int p);
  bool Run(int c, int p, bool bridged);
  bool MoveInnerLink(int c, int d, int p, int j);
  bool TimingBoxIn(int from, int to, int line, int lines) const;
  void MarkFolded(int from, int to, int line, int lines);
  void ReleaseOpening(int c, int p);
  void ReleaseClosing(int e, int p);

  const LadderBlockStore& block_;
  RungTerms& terms_;
  int first_;
  int next_;
  int linkCount_ = 0;
  std::vector<std::array<bool, kColumnCount>> links_ =
      std::vector<std::array<bool, kColumnCount>>(next_ - first_ + 1);
  std::vector<std::array<bool, kColumnCount>> folded_ =
      std::vector<std::array<bool, kColumnCount>>(next_ - first_ + 1);
};

bool RungSolver::Solve() {
  if (CounterLinked()) return false;
  // A pass that applies a pattern moves conditions up or links outwards. The cap lies far above
  // what any rung needs; it keeps patterns that undid each other from running on.
  int passesLeft = 16 + 4 * (linkCount_ + kColumnCount * (next_ - first_));
  while (linkCount_ > 0) {
    bool applied = false;
    for (int line = first_; line < next_; ++line) {
      for (int column = 1; column <= kLastInputColumn; ++column) {
        applied = TryAt(column, line) || applied;
      }
    }
    if (!applied || --passesLeft == 0) return false;
  }
  return true;
}

/// A link that joins two lines of a counter joins two of its inputs, which a rung can not mean.
bool RungSolver::CounterLinked() const {
  for (int line = first_; line < next_; ++line) {
    for (int column = 1; column < kColumnCount; ++column) {
      const LadderCell& cell = Cell(column, line);
      if (cell.Info().family != Family::Counter || cell.part != 1) continue;
      const int lastLine = line + cell.Info().Lines() - 1;
      for (int linked = line; linked < lastLine; ++linked) {
        for (int c = 1; c < kColumnCount; ++c) {
          if (Cell(c, linked).linksDown) return true;
        }
      }
    }
  }
  return false;
}

bool RungSolver::TryAt(int c, int p) {
  if (!Inside(p + 1) || !L(c, p)) return false;
  if (L(c + 1, p)) return Set(c, p) ? Parallel(c, p) : Bridged(c, p);
  if (!Set(c, p + 1) || !Set(c + 1, p + 1)) return false;
  if (Set(c, p) != Set(c + 1, p)) return false;
  return Run(c, p, !Set(c, p));
}

// One cell in parallel with the cell below it.
bool RungSolver::Parallel(int c, int p) {
  if (!Set(c, p + 1) || TimingBoxIn(c, c + 1, p, 2)) return false;
  E(c, p) = Joined(E(c, p), " || ", E(c, p + 1));
  E(c, p + 1).clear();
  MarkFolded(c, c + 1, p, 2);
  ReleaseOpening(c, p);
  ReleaseClosing(c + 1, p);
  return true;
}

// An empty cell bridged by the cell below it.
bool RungSolver::Bridged(int c, int p) {
  if (!Set(c, p + 1) || Set(c + 1, p) || TimingBoxIn(c, c + 1, p, 2)) return false;
  E(c, p) = E(c, p + 1);
  E(c, p + 1).clear();
  MarkFolded(c, c + 1, p, 2);
  ReleaseOpening(c, p);
  ReleaseClosing(c + 1, p);
  return true;
}

// A run of cells in parallel with the run below it, or an empty run bridged by it.
bool RungSolver::Run(int c, int p, bool bridged) {
  if (Cell(kOutputColumn, p + 1).code != Empty) return false;
  int d = c + 2;
  while (d < kColumnCount && !L(d, p)) ++d;
  if (d == kColumnCount) return false;
  for (int j = c + 1; j < d; ++j) {
    if (L(j, p + 1)) return MoveInnerLink(c, d, p, j);
  }

  for (int i = c; i < d; ++i) {
    if (!Set(i, p + 1)) return false;
    if (i >= c + 2 && Set(i, p) == bridged) return false;
    // A link from above into the run would feed it halfway.
    if (i > c && Inside(p - 1) && L(i, p - 1)) return false;
  }
  if (TimingBoxIn(c, d, p, 2)) return false;

  if (bridged) {
    for (int m = d - 1; m >= c; --m) {
      E(m, p) = E(m, p + 1);
      E(m, p + 1).clear();
    }
  } else {
    for (int m = d - 1; m > c; --m) {
      E(m - 1, p) = Joined(E(m - 1, p), " && ", E(m, p));
      E(m, p).assign(1, '1');
      E(m - 1, p + 1) = Joined(E(m - 1, p + 1), " && ", E(m, p + 1));
      E(m, p + 1).clear();
    }
    E(c, p) = Joined(E(c, p), " || ", E(c, p + 1));
    E(c, p + 1).clear();
  }
  MarkFolded(c, d, p, 2);
  ReleaseOpening(c, p);
  ReleaseClosing(d, p);
  return true;
}

// Moves the one link inside a run on line p + 1 to the run's opening or closing column, copying
// the cells that it passes into line p + 2, so that later passes fold the widened branch.
bool RungSolver::MoveInnerLink(int c, int d, int p, int j) {
  for (int i = j + 1; i < d; ++i) {
    if (L(i, p + 1)) return false;
  }
  const int below = p + 2;
  if (!Inside(below)) return false;

  const bool toOpening = Set(j, below);
  const int from = toOpening ? c : j;
  const int to = toOpening ? j : d;  // The columns copied, `to` not included.
  const int target = toOpening ? c : d;
  if (!toOpening && !Set(j - 1, below)) return false;
  for (int i = from; i < to; ++i) {
    if (Set(i, below) || !Set(i, p + 1)) return false;
  }
  // Nothing else may reach the cells that now carry the copies.
  const int linkedFrom = toOpening ? c + 1 : j;
  const int linkedTo = toOpening ? j : d - 1;
  for (int i = linkedFrom; i <= linkedTo; ++i) {
    if (L(i, below)) return false;
  }
  const bool merged = L(target, p + 1);
  if (!merged) {
    const bool neighbour = toOpening ? Set(c - 1, below) : Set(d, below);
    if (L(target, below) || neighbour) return false;
  }
  if (TimingBoxIn(from, to, p + 1, 2)) return false;

  for (int i = from; i < to; ++i) E(i, below) = E(i, p + 1);
  MarkFolded(from, to, p + 1, 2);
  if (merged) --linkCount_;
  L(target, p + 1) = true;
  L(j, p + 1) = false;
  return true;
}

/// A timer or counter among the cells: folding would take a path past the box's own input,
/// which its code reads on its own.
bool RungSolver::TimingBoxIn(int from, int to, int line, int lines) const {
  for (int l = line; l < line + lines; ++l) {
    for (int c = from; c < to; ++c) {
      if (Cell(c, l).Info().IsTimerOrCounter()) return true;
    }
  }
  return false;
}

void RungSolver::MarkFolded(int from, int to, int line, int lines) {
  for (int l = line; l < line + lines; ++l) {
    for (int c = from; c < to; ++c) folded_[l - first_][c] = true;
  }
}

void RungSolver::ReleaseOpening(int c, int p) {
  if (!L(c, p + 1) && !Set(c - 1, p + 1)) {
    L(c, p) = false;
    --linkCount_;
  }
}

void RungSolver::ReleaseClosing(int e, int p) {
  if (!L(e, p + 1) && !Set(e, p + 1)) {
    L(e, p) = false;
    --linkCount_;
  }
}

/// An edge pulses only right behind a plain contact of its own line, outside every branch.
bool EdgesPulse(const LadderBlockStore& block, const RungSolver& solver, int first, int next) {
  for (int line = first; line < next; ++line) {
    for (int column = 1; column <= kLastInputColumn; ++column) {
      if (block.Cell(column, line).Info().family != Family::Edge) continue;
      const Code left = block.Cell(column - 1, line).code;
      if (left != NormallyOpen && left != NormallyClosed) return false;
      if (solver.Folded(column, line) || solver.Folded(column - 1, line)) return false;
    }
  }
  return true;
}

/// The inputs of a timer or counter are the conditions left of it on its lines, which its code
/// reads on its own: folding must not have moved them away.
bool BoxInputsKept(const LadderBlockStore& block, const RungTerms& terms, int first, int next) {
  for (int line = first; line < next; ++line) {
    for (int column = kFirstColumn; column < kColumnCount; ++column) {
      const LadderCell& box = block.Cell(column, line);
      if (!box.Info().IsTimerOrCounter() || box.part != 1) continue;
      for (int input = line; input < line + box.Info().Lines(); ++input) {
        for (int left = kFirstColumn; left < column; ++left) {
          const bool moved =
              terms.Condition(left, input).empty() && !CellCondition(block, left, input).empty();
          if (moved) return false;
        }
      }
    }
  }
  return true;
}

/// The code of a timer or counter sets the carry that the rest of its line follows, so nothing
/// right of the box may condition that line further: no contact, compare, edge or second box.
bool NothingConditionsABoxOutput(const LadderBlockStore& block, int first, int next) {
  for (int line = first; line < next; ++line) {
    int boxColumn = 0;
    for (int column = kFirstColumn; column <= kLastInputColumn; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      const Family family = cell.Info().family;
      const bool conditions = family == Family::Contact || family == Family::Edge ||
                              family == Family::Compare || cell.Info().IsTimerOrCounter();
      const bool sameBox = cell.Info().IsTimerOrCounter() && !cell.StartsElement();
      if (boxColumn > 0 && conditions && !sameBox) return false;
      if (boxColumn == 0 && cell.Info().IsTimerOrCounter()) boxColumn = column;
    }
  }
  return true;
}

}  // namespace

const std::string& RungTerms::Condition(int column, int line) const {
  static const std::string kNone;
  const bool inside = line >= 0 && line < static_cast<int>(conditions.size());
  return inside && column >= 0 && column < kColumnCount ? conditions[line][column] : kNone;
}

std::string RungTerms::Joined(int line, int first, int last) const {
  std::string joined;
  for (int column = first; column <= last; ++column) {
    if (column > first) joined += " && ";
    joined += Condition(column, line);
  }
  return joined;
}

bool StartsRung(const LadderCell& outputCell) { return outputCell.Info().IsOutput(); }

RungTerms BuildCellTerms(const LadderBlockStore& block, CompileReport& report) {
  RungTerms terms;
  const std::optional<int> end = block.EndLine();
  if (!end) return terms;

  terms.conditions.resize(*end + 1);
  for (int line = 0; line <= *end; ++line) {
    if (line == *end || StartsRung(block.Cell(kOutputColumn, line))) {
      terms.rungStarts.push_back(line);
    }
    if (line == *end) break;
    for (int column = 1; column < kColumnCount; ++column) {
      terms.Condition(column, line) = CellCondition(block, column, line);
    }
  }

  for (int rung = 0; rung < terms.RungCount(); ++rung) {
    const int first = terms.rungStarts[rung];
    const int next = terms.rungStarts[rung + 1];
    RungSolver solver(block, terms, first, next);
    const bool solved = solver.Solve() && EdgesPulse(block, solver, first, next);
    if (!solved || !BoxInputsKept(block, terms, first, next) ||
        !NothingConditionsABoxOutput(block, first, next)) {
      terms.unsolved = true;
      report.ReportCompileError(CompileErrorKind::UnsolvedBranch);
    }
  }
  return terms;
}

}  // namespace orvek::ladder
