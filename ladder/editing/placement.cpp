/*
 * Decides whether an instruction may stand at a cell and writes it there, and also erases elements
 * and shifts rungs. PlaceElement works on a copy of the block: it checks and clears the old
 * content where the route overwrites, checks the neighbours that remain, removes boxes the new
 * element would cut, writes, and only then replaces the caller's block. The rules test numeric
 * ranges of instruction codes and ask a Line object about the box, links and END on the line.
 * Multi-cell boxes depend on their part numbers, from which the first cell is found, so boxes are
 * cleared as a whole. A vertical link leaving a box's first cell generally outlives the box as a
 * link of its own.
 */
#include "ladder/editing/placement.h"

#include <algorithm>
#include <string>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

int Value(Code code) { return static_cast<int>(code); }
// Both ends are included. The groups below rest on the numeric order of the codes, so renumbering
// an instruction can move it into another group and under other rules.
bool Between(Code code, int low, int high) { return Value(code) >= low && Value(code) <= high; }

bool IsTimer(Code c) {
  return c == RetentiveOnTimer || c == RetentiveOffTimer || c == SingleShotTimer ||
         c == NonRetentiveOnTimer || c == NonRetentiveOffTimer;
}
bool IsCounter(Code c) { return Between(c, 22, 24); }
bool IsCompare(Code c) { return Between(c, 9, 13) || Between(c, 51, 55) || Between(c, 71, 75); }
bool IsContact(Code c) { return Between(c, 1, 2) || Between(c, 57, 58); }
bool IsEdge(Code c) { return c == LeadingEdge || c == TrailingEdge; }
bool IsMathOrShift(Code c) { return Between(c, 14, 17) || Between(c, 27, 42); }
bool IsSingleOutput(Code c) { return c == Output || c == Set || c == Reset || Between(c, 59, 62); }
bool IsFiveCellOutput(Code c) {
  return Between(c, 14, 17) || Between(c, 47, 50) || Between(c, 67, 70);
}
bool IsThreeCellOutput(Code c) {
  return c == MoveWord || c == MoveDoubleWord || Between(c, 27, 46) || Between(c, 65, 66) ||
         Between(c, 81, 84);
}
bool IsWideOutput(Code c) { return IsFiveCellOutput(c) || IsThreeCellOutput(c); }
// A code counts as known if looking it up yields an entry with that same code; Empty is excluded.
bool IsKnown(Code c) { return c != Empty && InstructionOf(c).code == c; }

/// What the rules ask of one position of one line.
class Line {
 public:
  // Takes the first counter, or one of three timers, from the left and stops. For a whole counter
  // that is its left cell, so the part is 1, 3 or 5 for its first, second or third line. The
  // non-retentive timers are not recorded as the line's box, though BoxOnLeft does see them. Box
  // and parts are read once here while cell queries read the block live, so a Line built before
  // cells are cleared is out of date afterwards.
  Line(const LadderBlockStore& block, int column, int line) : block_(block), c_(column), l_(line) {
    for (int col = kFirstColumn; col <= kOutputColumn; ++col) {
      const LadderCell& cell = block.Cell(col, line);
      if (IsCounter(cell.code) || cell.code == RetentiveOnTimer || cell.code == RetentiveOffTimer ||
          cell.code == SingleShotTimer) {
        box_ = col;
        (IsCounter(cell.code) ? counterPart_ : timerPart_) = cell.part;
        break;
      }
    }
  }

  const LadderCell& At(int column, int line) const { return block_.Cell(column, line); }
  Code CodeAt(int column, int lineOffset = 0) const { return At(column, l_ + lineOffset).code; }
  bool Bare(int column, int lineOffset = 0) const {
    return CodeAt(column, lineOffset) == VerticalLink;
  }
  bool Linked(int column, int lineOffset = 0) const {
    return At(column, l_ + lineOffset).linksDown;
  }

  int B() const { return box_; }
  bool HasCounter() const { return counterPart_ != 0; }
  int CounterPart() const { return counterPart_; }
  bool HasTimer() const { return timerPart_ != 0; }
  // Parts 3 and 5 are the left cells of a counter's second and third line.
  bool CounterBelowTop() const { return counterPart_ == 3 || counterPart_ == 5; }
  void ForgetCounter() { counterPart_ = 0; }

  bool EndLine(int lineOffset = 0) const { return CodeAt(kOutputColumn, lineOffset) == End; }
  bool BoxOnLeft() const {
    return AnyIn(0, c_ - 1, 0, [](Code c) { return IsTimer(c) || IsCounter(c); });
  }
  // Looks for bare vertical links and for links carried by another cell; both reach down into this
  // line. The output column is not looked at.
  bool LinkAbove() const {
    if (l_ == 0) return false;
    for (int col = 0; col <= 10; ++col) {
      if (Bare(col, -1) || Linked(col, -1)) return true;
    }
    return false;
  }
  template <typename Test>
  bool AnyIn(int from, int to, int lineOffset, Test test) const {
    // The bounds are clamped, so callers may pass c + 3 near the right edge: from column 10 the
    // range would start at 13, which is empty and gives false.
    for (int col = std::max(from, 0); col <= std::min(to, kOutputColumn); ++col) {
      if (test(CodeAt(col, lineOffset))) return true;
    }
    return false;
  }
  bool AnyLinkedIn(int from, int to, int lineOffset) const {
    for (int col = std::max(from, 0); col <= std::min(to, kOutputColumn); ++col) {
      if (Linked(col, lineOffset)) return true;
    }
    return false;
  }

 private:
  const LadderBlockStore& block_;
  int c_;
  int l_;
  int box_ = 12;
  int counterPart_ = 0;
  int timerPart_ = 0;
};

// The refusals that outputs share: an output stands right of a box on its line, never on the
// lower lines of a counter.
bool OutputBlockedByBox(const Line& at, int c) {
  // With a counter at column 4, an output at 3 is refused and one at 6 passes on the counter's top
  // line, while its lower lines refuse any column.
  return (at.HasCounter() && (c < at.B() || at.CounterBelowTop())) || (at.HasTimer() && c < at.B());
}

bool ContactBlockedByCounter(const Line& at, int c) {
  // With a counter at column 4, columns 4 and 5 are refused on its top line, so 6 passes; on its
  // lower lines everything from 4 rightwards is refused.
  return at.HasCounter() &&
         (c == at.B() || c == at.B() + 1 || (at.CounterBelowTop() && c > at.B()));
}

bool EndBlockedByCounter(const Line& at, int c) {
  const int part = at.CounterPart();
  // The part found is that of the counter's left cell and so odd, which leaves the counter's own
  // column as the only one that passes.
  return at.HasCounter() && (c < at.B() || (c > at.B() && part % 2 == 1));
}

bool EdgeBlockedByCounter(const Line& at, int c) {
  // With a counter at column 4, the first column open to an edge is 7, and only on the top line.
  return at.HasCounter() && (c < at.B() + 3 || at.CounterBelowTop());
}

/// The cells left of a counter carry plain links or contacts across all of its lines.
bool CounterLeftIsPlain(const Line& at, int c, int lines, bool allowCompare) {
  for (int col = 0; col < c; ++col) {
    // A comparison on the top line exempts its column on the lower lines too.
    if (allowCompare && IsCompare(at.CodeAt(col))) continue;
    for (int offset = 0; offset < lines; ++offset) {
      if (Value(at.CodeAt(col, offset)) > 3 || at.Linked(col, offset)) return false;
    }
  }
  return true;
}

// Timers are looked for on the top line alone, links down on each line that the counter will
// cover. The search begins one column past the cell next to the box.
bool CounterRightIsFree(const Line& at, int c, int lines) {
  if (at.AnyIn(c + 3, kOutputColumn, 0, IsTimer)) return false;
  for (int offset = 0; offset < lines; ++offset) {
    if (at.AnyLinkedIn(c + 3, kOutputColumn, offset)) return false;
  }
  return true;
}

/// The checks made on the content before the cells are cleared.
bool OverwriteAllows(Line at, Code code, int c) {
  // A timer may take the place of a counter only at the counter's own column.
  if (IsTimer(code)) {
    if (at.EndLine()) return false;
    if (at.HasCounter()) {
      if (c != at.B()) return false;
      at.ForgetCounter();
    }
    // A timer covers three cells, so column 8 is the last start: it fills 8 to 10 and leaves
    // column 11 for an output.
    return !IsEdge(at.CodeAt(c + 3)) && !at.AnyIn(c + 3, kOutputColumn, 0, IsTimer) && c >= 2 &&
           c <= 8;
  }
  if (IsCompare(code)) {
    return !at.EndLine() && !((at.HasCounter() || at.HasTimer()) && c > at.B()) && c >= 2 && c <= 8;
  }
  // The last columns, 7 here and 9 for three cells, are where Write puts such a box so that it
  // ends in column 11.
  if (IsFiveCellOutput(code))
    return !at.EndLine() && !OutputBlockedByBox(at, c) && c >= 2 && c <= 7;
  if (IsThreeCellOutput(code))
    return !at.EndLine() && !OutputBlockedByBox(at, c) && c >= 2 && c <= 9;
  if (IsCounter(code)) {
    const int lines = InstructionOf(code).Lines();
    for (int offset = 0; offset < lines; ++offset) {
      if (at.EndLine(offset)) return false;
    }
    return CounterLeftIsPlain(at, c, lines, false) && CounterRightIsFree(at, c, lines) &&
           !(at.HasCounter() && c != at.B()) && c >= 2 && c <= 9;
  }
  if (IsEdge(code)) {
    const Code left = at.CodeAt(c - 1);
    return !at.EndLine() && !at.Linked(c) && !EdgeBlockedByCounter(at, c) &&
           (left == VerticalLink || Value(left) <= 2) && !IsEdge(at.CodeAt(c + 1)) &&
           !at.AnyIn(c + 3, kOutputColumn, 0, IsTimer) && c >= 2 && c <= 10;
  }
  if (IsContact(code)) {
    return !at.BoxOnLeft() && !at.EndLine() && !ContactBlockedByCounter(at, c) && c >= 1 && c <= 10;
  }
  if (code == HorizontalLink) {
    // A link may reach into column 11 only with one of the math or shift codes somewhere to its
    // left; otherwise 10 is the last column.
    const int last = at.AnyIn(0, c - 1, 0, IsMathOrShift) ? 11 : 10;
    return !at.EndLine() && !ContactBlockedByCounter(at, c) && c >= 2 && c <= last;
  }
  if (IsSingleOutput(code)) return !at.EndLine() && !OutputBlockedByBox(at, c) && c >= 2 && c <= 11;
  if (code == VerticalLink) return !at.HasCounter() && c >= 2 && c <= 11;
  if (code == End) return !EndBlockedByCounter(at, c) && c >= 1 && c <= 11;
  // Known codes outside these groups pass here and in FamilyAllows, so the grid test alone limits
  // them.
  return true;
}

/// The cells that the overwrite step clears for an element placed at (c, l).
void ClearTarget(LadderBlockStore& block, Code code, int c, int l) {
  // Clearing goes through EraseElement, so a box touched by one of these columns disappears as a
  // whole, including cells outside the range.
  if (IsTimer(code) || IsCompare(code)) {
    for (int col = c; col <= c + 2; ++col) EraseElement(block, col, l);
  } else if (IsWideOutput(code)) {
    for (int col = c; col <= kOutputColumn; ++col) EraseElement(block, col, l);
  } else if (IsCounter(code)) {
    EraseElement(block, c, l);
    EraseElement(block, c + 1, l);
    // On its lower lines a counter clears everything from its column to the right edge; on the top
    // line only its own two cells, so an output there survives.
    for (int offset = 1; offset < InstructionOf(code).Lines(); ++offset) {
      for (int col = c; col <= kOutputColumn; ++col) {
        if (l + offset <= kLastEditableLine) EraseElement(block, col, l + offset);
      }
    }
  }
  EraseElement(block, c, l);
}

// Judges the line as it stands after any clearing, so on an overwriting route it sees only the
// neighbours that will stay. The route itself matters for edges alone.
bool FamilyAllows(const Line& at, Code code, int c, PlacementRoute route) {
  const bool paste = route == PlacementRoute::Paste;
  if (IsContact(code)) {
    // Only the immediate contacts are refused directly left of an edge.
    const bool immediate = code == ImmediateNormallyOpen || code == ImmediateNormallyClosed;
    return !at.BoxOnLeft() && !(immediate && IsEdge(at.CodeAt(c + 1))) &&
           !ContactBlockedByCounter(at, c) && c >= 1 && c <= 10;
  }
  if (code == HorizontalLink) {
    const int last = at.AnyIn(0, c - 1, 0, IsMathOrShift) ? 11 : 10;
    return !IsEdge(at.CodeAt(c + 1)) && !ContactBlockedByCounter(at, c) && c >= 2 && c <= last;
  }
  // No upper column is needed, as PlaceElement has already bounded the column. A line that a
  // vertical link enters from above takes no output.
  if (IsSingleOutput(code)) return !OutputBlockedByBox(at, c) && !at.LinkAbove() && c >= 2;
  if (code == VerticalLink) {
    // The link joins this line to the next, so both are tested for END and for timers and edges to
    // the left, and the output cell below must be empty.
    const auto timerOrEdge = [](Code x) { return IsTimer(x) || IsEdge(x); };
    return !at.EndLine() && !at.EndLine(1) && !at.AnyIn(0, c - 1, 0, timerOrEdge) &&
           !at.AnyIn(0, c - 1, 1, timerOrEdge) && !IsEdge(at.CodeAt(c)) &&
           at.CodeAt(kOutputColumn, 1) == Empty && !at.HasCounter() && c >= 2 && c <= 11;
  }
  if (IsTimer(code)) {
    const auto blocksRight = [](Code x) {
      return IsCompare(x) || IsContact(x) || IsEdge(x) || x == VerticalLink;
    };
    // Left of a timer, codes up to 3, bare vertical links and comparisons are accepted.
    const auto blocksLeft = [](Code x) {
      return Value(x) > 3 && x != VerticalLink && !IsCompare(x);
    };
    return !at.AnyIn(c + 1, kOutputColumn, 0, blocksRight) && !at.HasCounter() &&
           !at.AnyIn(0, c - 1, 0, blocksLeft) && !at.LinkAbove() && !IsEdge(at.CodeAt(c + 3)) &&
           !at.AnyIn(c + 3, kOutputColumn, 0, IsTimer) && c >= 2 && c <= 8;
  }
  if (IsCompare(code)) return !at.BoxOnLeft() && c >= 2 && c <= 8;
  if (IsWideOutput(code)) {
    const int last = IsFiveCellOutput(code) ? 7 : 9;
    return !OutputBlockedByBox(at, c) && !at.LinkAbove() && c >= 2 && c <= last;
  }
  if (IsEdge(code)) {
    const Code left = at.CodeAt(c - 1);
    // Directly right of a bare vertical link, and unless pasted, a leading edge passes at once and
    // a trailing edge is refused. Pasted edges go through the full tests instead, with 3 rather
    // than 2 as the highest code allowed on the left.
    if (code == LeadingEdge && left == VerticalLink && !paste) return true;
    const int highestLeft = paste ? 3 : 2;
    if (code == TrailingEdge && left == VerticalLink && !paste) return false;
    return !at.BoxOnLeft() && !at.LinkAbove() && !EdgeBlockedByCounter(at, c) &&
           (left == VerticalLink || Value(left) <= highestLeft) && !at.Linked(c) &&
           !(code == LeadingEdge && IsEdge(at.CodeAt(c + 1))) &&
           !at.AnyIn(c + 1, kOutputColumn, 0, IsTimer) &&
           !at.AnyLinkedIn(c + 1, kOutputColumn, 0) && c >= 2 && c <= 10;
  }
  if (code == End) return !EndBlockedByCounter(at, c) && c >= 1;
  if (IsCounter(code)) {
    const auto blocksRight = [](Code x) { return IsCompare(x) || IsContact(x) || IsEdge(x); };
    const int lines = InstructionOf(code).Lines();
    return !at.AnyIn(c + 1, kOutputColumn, 0, blocksRight) &&
           CounterLeftIsPlain(at, c, lines, true) && CounterRightIsFree(at, c, lines) &&
           !at.LinkAbove() && !(at.HasCounter() && c != at.B()) && c >= 2 && c <= 9;
  }
  return true;
}

void ClearCell(LadderCell& cell) { cell = {}; }

/// A cell that a placement turns into a link keeps a vertical link that leaves it.
void MakeHorizontalLink(LadderCell& cell) {
  // A link down is stored either as a bare vertical link or as a flag on another element. Both
  // become the flag here, so the joined lines stay joined.
  const bool linked = cell.linksDown || cell.code == VerticalLink;
  cell = {.code = HorizontalLink, .linksDown = linked};
}

void LinkAcross(LadderBlockStore& block, int from, int to, int line) {
  // Both ends are included; with from greater than to, nothing is written.
  for (int col = from; col <= to; ++col) MakeHorizontalLink(block.EditCell(col, line));
}

void PutBox(LadderBlockStore& block, Code code, int column, int line) {
  // Has to be read before PutElement rewrites the cell. The link is then put back on the box's
  // first cell, and the operand is filled with blanks to the field width.
  const bool linked =
      block.Cell(column, line).code == VerticalLink || block.Cell(column, line).linksDown;
  block.PutElement(code, column, line);
  LadderCell& first = block.EditCell(column, line);
  first.linksDown = linked;
  first.operand = std::string(first.FieldWidth(), ' ');
}

/// Writes the element without any check; returns the column that the cursor moves to.
int Write(LadderBlockStore& block, Code code, int c, int l, std::uint8_t timerFamily) {
  LadderCell& cell = block.EditCell(c, l);
  if (IsContact(code) || IsEdge(code)) {
    const bool linked = cell.linksDown || cell.code == VerticalLink;
    // Tested before the code changes. An operand survives if the old cell was a single one that
    // takes operands, so a selection click, which clears nothing beforehand, can turn one contact
    // into another and keep its operand.
    if (cell.part != 0 || !cell.TakesOperand()) cell.operand.clear();
    cell.code = code;
    cell.part = 0;
    cell.linksDown = linked;
  } else if (code == HorizontalLink) {
    MakeHorizontalLink(cell);
  } else if (code == VerticalLink) {
    block.PutVerticalLink(c, l);
  } else if (IsSingleOutput(code) || code == End) {
    // An output goes to the output column wherever it was asked for, with links drawn up to it.
    // Asked for at column 4, it gets links in 4 to 10. END draws them from the first column.
    LinkAcross(block, code == End ? kFirstColumn : c, 10, l);
    LadderCell& output = block.EditCell(kOutputColumn, l);
    // Only END keeps a link down in the output column; other outputs drop it.
    const bool keepLink = code == End && (output.linksDown || output.code == VerticalLink);
    if (output.part != 0 || !output.TakesOperand()) output.operand.clear();
    output.code = code;
    output.part = 0;
    output.linksDown = keepLink;
    return kOutputColumn;
  } else if (IsWideOutput(code)) {
    // A five-cell box asked for at column 4 gets links in 4 to 6 and stands in 7 to 11. Asked for
    // at 7, it gets no links.
    const int first = IsFiveCellOutput(code) ? 7 : 9;
    LinkAcross(block, c, first - 1, l);
    PutBox(block, code, first, l);
    return first;
  } else if (IsKnown(code)) {
    PutBox(block, code, c, l);
    // Other values, such as the editor's initial 0, leave timerFamily as PutElement set it.
    if (IsTimer(code) && timerFamily >= 1 && timerFamily <= 3) {
      block.EditCell(c, l).timerFamily = timerFamily;
    }
  }
  return c;
}

/// Removes every box that the element's cells would cut into, so that no box is left in part.
void ClearCutBoxes(LadderBlockStore& block, Code code, int c, int l) {
  const Instruction& element = InstructionOf(code);
  int from = c;
  int columns = element.Columns();
  // Outputs also overwrite the cells between the asked column and the right edge with links, and
  // END the entire line, so boxes anywhere in that stretch count as cut.
  if (IsSingleOutput(code) || code == End || IsWideOutput(code)) {
    from = code == End ? kFirstColumn : c;
    columns = kOutputColumn - from + 1;
  }
  for (int line = l; line < l + element.Lines() && line < kLineCount; ++line) {
    for (int col = from; col < from + columns && col <= kOutputColumn; ++col) {
      // A copy, because the loop below clears the cell it came from while its layout is still
      // being read.
      const LadderCell cell = block.Cell(col, line);
      if (cell.part == 0 || cell.Info().Cells() <= 1) continue;
      const CellPosition start = ElementStart(block, col, line);
      const Code boxCode = cell.code;
      for (int index = 0; index < cell.Info().Cells(); ++index) {
        const int boxColumn = start.column + index % cell.Info().Columns();
        const int boxLine = start.line + index / cell.Info().Columns();
        if (!LadderBlockStore::Contains(boxColumn, boxLine)) continue;
        LadderCell& part = block.EditCell(boxColumn, boxLine);
        if (part.code != boxCode) continue;
        // With a timer in columns 4 to 6 and a new element at 5, all three cells are cleared, but
        // a link down from column 4 stays there as a bare link.
        const bool keepsLink = index == 0 && part.linksDown;
        part = keepsLink ? LadderCell{.code = VerticalLink, .linksDown = true} : LadderCell{};
      }
    }
  }
}

// Outputs are moved to fixed columns by Write, so their width is not measured from c. Other
// elements must fit from the cell they were asked for.
bool FitsGrid(Code code, int c, int l) {
  const Instruction& element = InstructionOf(code);
  if (IsWideOutput(code) || IsSingleOutput(code) || code == End) return c >= kFirstColumn;
  return c >= kFirstColumn && c + element.Columns() - 1 <= kOutputColumn &&
         l + element.Lines() - 1 < kLineCount;
}

}  // namespace

void ClearBoxesUnder(LadderBlockStore& block, Code code, int column, int line) {
  ClearCutBoxes(block, code, column, line);
}

Placement PlaceElement(LadderBlockStore& block, Code code, int column, int line,
                       PlacementRoute route, std::uint8_t timerFamily) {
  const Placement refused{PlacementRefusal::Position, column};
  if (line < 0 || line > kLastEditableLine || column < 0 || column > kOutputColumn) return refused;
  // Pasting an empty buffer is the one way in which Empty acts here: it erases the element at the
  // cell. On other routes Empty falls through to the next test and changes nothing, yet counts as
  // placed.
  if (code == Empty && route == PlacementRoute::Paste) {
    EraseElement(block, column, line);
    return {PlacementRefusal::None, column};
  }
  if (!IsKnown(code)) return {PlacementRefusal::None, column};

  // Later steps clear cells before the last check has been made. Working on a copy means that a
  // refusal leaves the caller's block as it was.
  LadderBlockStore trial = block;
  const LadderCell& target = trial.Cell(column, line);
  const bool bare = target.code == VerticalLink;
  // Decides whether old content is checked and cleared first. A selection click does not clear;
  // paste and keys do, unless the cell is a bare vertical link, which Write then merges into the
  // new element. The tool does so for wide outputs, or if the cell or one of the two below it is
  // occupied.
  const bool overwrite = [&] {
    switch (route) {
      case PlacementRoute::SelectionClick:
        return false;
      case PlacementRoute::Paste:
      case PlacementRoute::Key:
        return !bare;
      case PlacementRoute::Tool:
        return !bare && (IsWideOutput(code) || trial.Cell(column, line).code != Empty ||
                         trial.Cell(column, line + 1).code != Empty ||
                         trial.Cell(column, line + 2).code != Empty);
    }
    return false;
  }();
  if (overwrite) {
    // Pasted codes 51 to 55 skip this check, but their target is still cleared and the tests below
    // still apply.
    const bool checked = route != PlacementRoute::Paste || !Between(code, 51, 55);
    if (checked && !OverwriteAllows(Line(trial, column, line), code, column)) return refused;
    ClearTarget(trial, code, column, line);
  }
  // Comes after the overwrite check, so a bad position is reported in preference to missing room.
  if (IsCounter(code) && line + InstructionOf(code).Lines() - 1 > kLastEditableLine) {
    return {PlacementRefusal::CounterRoom, column};
  }
  // Needs a new Line, since clearing may have removed the box that the first one recorded.
  if (!FamilyAllows(Line(trial, column, line), code, column, route) ||
      !FitsGrid(code, column, line)) {
    return refused;
  }
  // A vertical link skips this, so a box still standing at the target is left for PutVerticalLink.
  if (code != VerticalLink) ClearCutBoxes(trial, code, column, line);
  const int cursor = Write(trial, code, column, line, timerFamily);
  block = std::move(trial);
  return {PlacementRefusal::None, cursor};
}

CellPosition ElementStart(const LadderBlockStore& block, int column, int line) {
  const LadderCell& cell = block.Cell(column, line);
  const Instruction& element = cell.Info();
  if (cell.part <= 1) return {column, line};
  const int index = cell.part - 1;
  return {column - index % element.Columns(), line - index / element.Columns()};
}

void EraseElement(LadderBlockStore& block, int column, int line) {
  if (!LadderBlockStore::Contains(column, line)) return;
  // On the line that holds END, erasing at any column deletes the whole rung, and the lines below
  // move up.
  if (block.Cell(kOutputColumn, line).code == End) {
    DeleteRung(block, line);
    return;
  }
  const LadderCell& cell = block.Cell(column, line);
  if (cell.code == Empty) return;
  if (cell.part == 0) {
    LadderCell& single = block.EditCell(column, line);
    // Erasing happens in two stages: an element with a link down first becomes a bare link, and
    // erasing that clears the cell.
    if (single.linksDown && single.code != VerticalLink) {
      single = {.code = VerticalLink, .linksDown = true};
    } else {
      ClearCell(single);
    }
    return;
  }
  // Copied, because the referenced cell may be cleared in the loop that still compares against it.
  const Code code = cell.code;
  const Instruction& element = cell.Info();
  const CellPosition start = ElementStart(block, column, line);
  for (int index = 0; index < element.Cells(); ++index) {
    const int col = start.column + index % element.Columns();
    const int row = start.line + index / element.Columns();
    if (!LadderBlockStore::Contains(col, row) || block.Cell(col, row).code != code) continue;
    LadderCell& part = block.EditCell(col, row);
    if (index == 0 && part.linksDown) {
      part = {.code = VerticalLink, .linksDown = true};
    } else {
      ClearCell(part);
    }
  }
}

// The output column is enough to look at: Write puts single outputs there and lets wide boxes end
// there, so the last part of a box shows its code.
bool IsOutputInstructionLine(const LadderBlockStore& block, int line) {
  const Code c = block.Cell(kOutputColumn, line).code;
  return c == Output || Between(c, 14, 18) || c == End || Between(c, 25, 27) || Value(c) == 29 ||
         Value(c) == 31 || Value(c) == 33 || Between(c, 35, 50) || c == MoveDoubleWord ||
         c == SkipBlock || Between(c, 65, 70) || Between(c, 81, 82);
}

namespace {

/// The line after END, up to which rung comments travel with their lines.
int CommentReach(const LadderBlockStore& block) {
  const auto end = block.EndLine();
  return end ? std::min(*end + 1, kLineCount - 1) : kLineCount - 1;
}

}  // namespace

void DeleteRung(LadderBlockStore& block, int line) {
  if (line < 0 || line >= kLineCount) return;
  // Taken before the cells move, since it depends on where END stands now.
  const int reach = CommentReach(block);
  for (int l = line + 1; l <= reach; ++l)
    block.lines[l - 1].rungComment = block.lines[l].rungComment;

  for (int col = 0; col < kColumnCount; ++col) {
    // A copy is needed: the loop below clears the original while its condition still asks this
    // cell for the counter's height.
    const LadderCell cell = block.Cell(col, line);
    if (IsCounter(cell.code) && cell.part > 0) {
      const int top = line - (cell.part - 1) / 2;
      for (int l = top; l < top + cell.Info().Lines(); ++l) {
        if (LadderBlockStore::Contains(col, l)) ClearCell(block.EditCell(col, l));
      }
    } else {
      ClearCell(block.EditCell(col, line));
    }
    for (int l = line; l < kLineCount - 1; ++l) {
      block.EditCell(col, l) = block.Cell(col, l + 1);
    }
    ClearCell(block.EditCell(col, kLineCount - 1));
  }
}

bool InsertRung(LadderBlockStore& block, int line) {
  if (line < 0 || line > kLastEditableLine) return false;
  // Shifting down would push this line out of the editable range, so any element on it refuses the
  // insertion before something has changed.
  for (const LadderCell& cell : block.lines[kLastEditableLine].cells) {
    if (cell.code != Empty) return false;
  }
  const int reach = CommentReach(block);
  if (line < reach) {
    // Runs from the bottom up, so that a comment is copied before its line is overwritten.
    for (int l = reach; l > line; --l) block.lines[l].rungComment = block.lines[l - 1].rungComment;
  }
  block.lines[line].rungComment.clear();

  int insertAt = line;
  for (const LadderCell& cell : block.lines[line].cells) {
    if (IsCounter(cell.code) && cell.part >= 3) {
      insertAt = line - (cell.part - 1) / 2;
      break;
    }
  }
  for (int l = kLineCount - 1; l > insertAt; --l) block.lines[l].cells = block.lines[l - 1].cells;
  block.lines[insertAt].cells = {};
  return true;
}

}  // namespace orvek::ladder
