/*
 * Turns clicks and keystrokes into changes of one ladder block held in memory. An instruction is
 * first armed as pending and then handed to PlaceElement, which either changes the block or gives
 * a reason that goes back to the caller as a Status. Typed characters run through a fixed-width
 * buffer into the operand of the cursor cell, and leaving that cell by click, arrow or Enter first
 * validates the operand. Cut and copy fill one buffer in two forms: a bare instruction code for
 * the Edit menu and finished cells for the tool bar.
 */
#include "ladder/editing/ladder_editor.h"

#include <algorithm>

#include "ladder/compiler/operand_check.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

bool IsCounter(Code code) { return InstructionOf(code).family == Family::Counter; }

Refusal PositionError() {
  return {std::string(kPositionErrorText), std::string(kPositionErrorCaption)};
}

Status RefusalOf(const Placement& placement) {
  switch (placement.refusal) {
    case PlacementRefusal::None:
      return {};
    case PlacementRefusal::Position:
      return PositionError();
    case PlacementRefusal::CounterRoom:
      return Refusal{std::string(kCounterRoomText), "Tuk"};
  }
  return {};
}

/// An operand field that holds more than the blanks of a fresh element.
bool HoldsTypedOperand(const LadderCell& cell) { return !IsBlankOperand(cell.operand); }

/// What a function key means on the main bars: an instruction or a family bar.
struct MainKey {
  // Main in a bar field means that the combination opens no bar, and Empty in a code field that it
  // places nothing. No table entry has a bar and a code for the same combination, so opening a
  // bar, which drops the pending instruction, does not collide with placing one.
  EditKey key;
  Code plain;
  Code shifted;
  InstructionBarState shiftedBar = InstructionBarState::Main;
  InstructionBarState plainBar = InstructionBarState::Main;
  InstructionBarState controlBar = InstructionBarState::Main;
};

using B = InstructionBarState;
constexpr MainKey kMainKeys[] = {
    {EditKey::F2, NormallyOpen, Empty, B::Move, B::Main, B::Conversion},
    {EditKey::F3, NormallyClosed, End, B::Main, B::Main, B::FloatMath},
    {EditKey::F4, HorizontalLink, Set},
    {EditKey::F5, VerticalLink, Reset},
    {EditKey::F6, Output, Empty, B::Shift},
    {EditKey::F7, Empty, Empty, B::Rotate, B::Counters, B::FloatCompare},
    {EditKey::F8, Empty, Empty, B::Log, B::Math},
    {EditKey::F9, Empty, Empty, B::Immediate, B::Compare},
    {EditKey::F11, LeadingEdge, SkipBlock},
    {EditKey::F12, TrailingEdge, Empty, B::Timers},
};

// The order matters: a key's position here is its index into the codes of a family bar. F10 is
// left out, so F11 has index 8 and F12 index 9.
constexpr EditKey kFamilyKeys[] = {EditKey::F2,  EditKey::F3, EditKey::F4, EditKey::F5,
                                   EditKey::F6,  EditKey::F7, EditKey::F8, EditKey::F9,
                                   EditKey::F11, EditKey::F12};

bool IsFunctionKey(EditKey key) {
  return std::ranges::find(kFamilyKeys, key) != std::end(kFamilyKeys);
}

}  // namespace

// Besides the copy buffer, the shown bar, the edit mode, the range profile and the timer flag also
// carry over to the new block.
void LadderEditor::Reset(LadderBlockStore block) {
  block_ = std::move(block);
  cursor_ = {kFirstColumn, 0};
  pending_ = Empty;
  changed_ = false;
  operandValid_ = true;
  rungOffsetCount_ = 0;
  rungDeleted_ = false;
  ResetTyping();
}

void LadderEditor::ArmInstruction(Code code) {
  pending_ = code;
  if (InstructionOf(code).family == Family::Timer) timerFamilyFlag_ = 1;
}

void LadderEditor::ShowFamilyBar(InstructionBarState bar) {
  bar_ = bar;
  pending_ = Empty;
}

void LadderEditor::ShowMainBars() { ShowFamilyBar(InstructionBarState::Main); }

void LadderEditor::ResetTyping() {
  buffer5_.assign(kOperandFieldWidth, ' ');
  counterBuffer_.assign(kCounterFieldWidth, ' ');
}

// Also records the result in operandValid_, which the End key reads later without validating
// again.
Status LadderEditor::ValidateCursorOperand() {
  const LadderCell& cell = block_.Cell(cursor_.column, cursor_.line);
  if (!HoldsTypedOperand(cell)) {
    operandValid_ = true;
    return {};
  }
  Status checked = ValidateOperandByInstruction(block_, cursor_.column, cursor_.line, profile_);
  operandValid_ = static_cast<bool>(checked);
  return checked;
}

Status LadderEditor::Place(Code code, PlacementRoute route) {
  // Lines given up by deleted rungs count against the last editable line, as inserted ones add.
  const int line = cursor_.line - (rungDeleted_ ? rungOffsetCount_ : 0);
  // With one deletion and two insertions the count is -1, so a cursor on the last editable line
  // tests as one line further and is refused.
  if (line > kLastEditableLine || cursor_.line > kLastEditableLine) return PositionError();
  const Placement placed =
      PlaceElement(block_, code, cursor_.column, cursor_.line, route, timerFamilyFlag_);
  if (!placed.Placed()) return RefusalOf(placed);
  if (code != Empty) changed_ = true;
  // The cursor follows the element: outputs and wide boxes are written at the right edge, whatever
  // column was asked for.
  cursor_.column = placed.column;
  return {};
}

// A refused placement leaves the cursor on the clicked cell and a refused operand puts it back on
// the cell being left; in both cases the instruction stays armed for another click.
Status LadderEditor::Click(int column, int line, bool selectionTool) {
  if (!editMode_) return {};
  const CellPosition leaving = cursor_;
  if (column >= kFirstColumn && column <= kOutputColumn && line >= 0 && line < kLineCount) {
    cursor_ = {column, line};
  }
  ResetTyping();
  const PlacementRoute route =
      selectionTool ? PlacementRoute::SelectionClick : PlacementRoute::Tool;
  if (pending_ != Empty) {
    // PlaceElement writes into the block when it succeeds, so this rehearsal needs a copy. It
    // reports a bad position before the operand of the old cell is looked at.
    LadderBlockStore trial = block_;
    const Placement placed =
        PlaceElement(trial, pending_, cursor_.column, cursor_.line, route, timerFamilyFlag_);
    if (!placed.Placed()) return RefusalOf(placed);
  }
  if (HoldsTypedOperand(block_.Cell(leaving.column, leaving.line))) {
    const CellPosition clicked = cursor_;
    // ValidateCursorOperand reads the cursor cell, so the cursor goes back for the check and
    // returns only if it passes.
    cursor_ = leaving;
    ORVEK_TRY(ValidateCursorOperand());
    cursor_ = clicked;
  }
  // Disarmed before placing, so one click places one element.
  const Code code = std::exchange(pending_, Empty);
  return code == Empty ? Status() : Place(code, route);
}

// A refusal returns before pending_ is cleared, so the instruction stays armed and a following
// click can place it.
Status LadderEditor::InstructionKey(Code code) {
  pending_ = code;
  if (InstructionOf(code).family == Family::Timer) timerFamilyFlag_ = 1;
  ORVEK_TRY(Place(code, PlacementRoute::Key));
  pending_ = Empty;
  // Moving on by one column lets repeated presses draw a line, up to the output column.
  if (code == HorizontalLink) cursor_.column = std::min(cursor_.column + 1, kOutputColumn);
  return {};
}

Status LadderEditor::Key(const KeyStroke& stroke, KeyAction* action) {
  if (action) *action = KeyAction::None;
  // Must come before the function keys, since F5 is one of them and the control branch below would
  // swallow it.
  if (stroke.key == EditKey::F5 && stroke.control) {
    if (action) *action = KeyAction::Compile;
    return {};
  }
  if (IsFunctionKey(stroke.key)) {
    if (bar_ != InstructionBarState::Main) {
      // On a family bar Shift and Control make no difference. The key's position picks the code,
      // and a key past the end of a short bar is ignored.
      const auto& codes = FamilyBarOf(bar_).codes;
      const auto index = std::ranges::find(kFamilyKeys, stroke.key) - std::begin(kFamilyKeys);
      if (static_cast<std::size_t>(index) >= codes.size()) return {};
      return InstructionKey(codes[index]);
    }
    // The result is dereferenced untested, which holds only while kMainKeys has an entry for each
    // key in kFamilyKeys.
    const MainKey& key = *std::ranges::find(kMainKeys, stroke.key, &MainKey::key);
    if (stroke.control) {
      if (key.controlBar != InstructionBarState::Main) ShowFamilyBar(key.controlBar);
      return {};
    }
    if (stroke.shift) {
      if (key.shiftedBar != InstructionBarState::Main) ShowFamilyBar(key.shiftedBar);
      return key.shifted == Empty ? Status() : InstructionKey(key.shifted);
    }
    if (key.plainBar != InstructionBarState::Main) ShowFamilyBar(key.plainBar);
    return key.plain == Empty ? Status() : InstructionKey(key.plain);
  }
  if (!editMode_) return {};
  switch (stroke.key) {
    case EditKey::Delete:
      changed_ = true;
      EraseElement(block_, cursor_.column, cursor_.line);
      return {};
    case EditKey::Backspace:
      changed_ = true;
      // A counter's operand is kept in the left cell of its line, so from the right half the
      // cursor steps left before the operand is cleared.
      if (IsCounter(block_.Cell(cursor_.column, cursor_.line).code) && CounterRightHalf()) {
        --cursor_.column;
      }
      if (LadderBlockStore::Contains(cursor_.column, cursor_.line)) {
        block_.EditCell(cursor_.column, cursor_.line).operand.clear();
      }
      // An emptied field counts as valid, which frees the End key again after a refused operand.
      operandValid_ = true;
      ResetTyping();
      return {};
    case EditKey::Escape:
      ShowMainBars();
      return {};
    case EditKey::Character: {
      char typed = stroke.character;
      // Letters arrive in upper case, so case is worked out here, for S alone: Shift and Caps Lock
      // both off or both on give a small s, just one of them a capital.
      if (typed == '2' && stroke.shift) typed = '@';
      if (typed == 'S' && stroke.shift == stroke.capsLock) typed = 's';
      Type(typed);
      return {};
    }
    default:
      return MoveCursor(stroke.key);
  }
}

// A counter's parts run from 1, two to a line: odd parts are left cells, even parts right cells.
// Part 4 is thus the right half of its second line.
bool LadderEditor::CounterRightHalf() const {
  const LadderCell& cell = block_.Cell(cursor_.column, cursor_.line);
  return IsCounter(cell.code) && cell.part % 2 == 0 && cell.part > 0;
}

void LadderEditor::Type(char character) {
  if (!LadderBlockStore::Contains(cursor_.column, cursor_.line)) return;
  changed_ = true;
  const bool counter = IsCounter(block_.Cell(cursor_.column, cursor_.line).code);
  if (counter && CounterRightHalf()) --cursor_.column;
  std::string& buffer = counter ? counterBuffer_ : buffer5_;
  // Dropping the first character for the one appended keeps the width constant: text enters at the
  // right and pushes the blanks out at the left, and surplus characters push out the oldest ones.
  buffer.erase(0, 1);
  buffer.push_back(character);
  ApplyTypedOperand();
}

void LadderEditor::ApplyTypedOperand() {
  // Only the odd parts of a counter take text. In other elements parts 2 and 4 take none, while
  // single cells (part 0) and parts 1, 3 and 5 do.
  LadderCell& cell = block_.EditCell(cursor_.column, cursor_.line);
  if (IsCounter(cell.code)) {
    if (cell.part % 2 == 1) cell.operand = counterBuffer_;
  } else if (cell.part != 2 && cell.part != 4) {
    cell.operand = buffer5_;
  }
  // Links, skip blocks and empty cells hold no operand, so what was just written is removed again.
  if (cell.code == SkipBlock || cell.code == HorizontalLink || cell.code == Empty ||
      cell.code == VerticalLink) {
    cell.operand.clear();
  }
}

Status LadderEditor::MoveCursor(EditKey key) {
  // These keys are refused while the operand is bad, and the cursor then stays. The page keys,
  // Home and End move without validating.
  const bool checked = key == EditKey::Up || key == EditKey::Down || key == EditKey::Left ||
                       key == EditKey::Right || key == EditKey::Enter;
  if (checked) ORVEK_TRY(ValidateCursorOperand());
  CellPosition& at = cursor_;
  switch (key) {
    case EditKey::Up:
      at.line = std::max(at.line - 1, 0);
      break;
    case EditKey::Down:
      at.line = std::min(at.line + 1, kLastEditableLine);
      break;
    case EditKey::Left:
      if (at.column > 0) {
        --at.column;
      } else if (at.line > 0) {
        at = {kOutputColumn, at.line - 1};
      } else {
        at.column = kFirstColumn;
      }
      // The cursor does not rest on a counter's right half. With a counter in columns 4 and 5,
      // Left from 6 passes 5 and ends on 4, and Right from 4 ends on 6.
      if (CounterRightHalf()) --at.column;
      break;
    case EditKey::Right:
      if (at.column < kOutputColumn) ++at.column;
      if (CounterRightHalf()) at.column = std::min(at.column + 1, kOutputColumn);
      break;
    case EditKey::Enter:
      // Steps over both cells of a counter. Past the output column it goes on at the start of the
      // next line, where Right would stop.
      at.column += IsCounter(block_.Cell(at.column, at.line).code) ? 2 : 1;
      if (at.column > kOutputColumn) {
        at = {kFirstColumn, std::min(at.line + 1, kLastEditableLine)};
      }
      break;
    case EditKey::PageUp:
      at.line = std::max(at.line - kPageRows, 0);
      break;
    case EditKey::PageDown:
      at.line = std::min(at.line + kPageRows, kLastEditableLine);
      break;
    case EditKey::Home:
      at.column = kFirstColumn;
      break;
    case EditKey::End:
      if (operandValid_) at.column = kOutputColumn;
      break;
    default:
      break;
  }
  if (checked) ResetTyping();
  return {};
}

// Cells are numbered line by line, so index 3 of a two-column element is its second line, right
// cell. The buffer is emptied first, so that a smaller element leaves no cells of a larger one
// behind. Only code, part and operand are taken; links down stay out. The element must fit the
// buffer's six cells.
void LadderEditor::CopyElementToBuffer(CellPosition start, const Instruction& element) {
  buffer_.cells = {};
  for (int index = 0; index < element.Cells(); ++index) {
    const LadderCell& cell = block_.Cell(start.column + index % element.Columns(),
                                         start.line + index / element.Columns());
    buffer_.cells[index] = {.code = cell.code, .part = cell.part, .operand = cell.operand};
  }
}

// The code comes by value because the cell it was read from is cleared in the loop. Cells within
// the element's area that hold another code are left alone.
void LadderEditor::CutElementToBuffer(CellPosition start, const Instruction& element, Code code) {
  CopyElementToBuffer(start, element);
  for (int index = 0; index < element.Cells(); ++index) {
    const int column = start.column + index % element.Columns();
    const int line = start.line + index / element.Columns();
    if (!LadderBlockStore::Contains(column, line)) continue;
    LadderCell& part = block_.EditCell(column, line);
    if (part.code != code) continue;
    // A link down from the element's first cell joins other lines: it stays as a link of its own.
    const bool keepsLink = index == 0 && part.linksDown && code != VerticalLink;
    part = keepsLink ? LadderCell{.code = VerticalLink, .linksDown = true} : LadderCell{};
  }
  changed_ = true;
}

Status LadderEditor::EditCut() {
  const LadderCell& cell = block_.Cell(cursor_.column, cursor_.line);
  // Set before the test for Empty: after a cut on an empty cell, EditPaste places Empty, which
  // erases the element at the cursor. EditCopy leaves the buffer as it was in that case.
  buffer_.remembered = cell.code;
  if (cell.code == Empty) return {};
  CutElementToBuffer(ElementStart(block_, cursor_.column, cursor_.line), cell.Info(), cell.code);
  return {};
}

void LadderEditor::EditCopy() {
  const LadderCell& cell = block_.Cell(cursor_.column, cursor_.line);
  if (cell.code == Empty) return;
  buffer_.remembered = cell.code;
  // Links are remembered by code alone, so the cells for the tool bar's paste keep the element
  // copied earlier.
  if (cell.code == HorizontalLink || cell.code == VerticalLink) return;
  CopyElementToBuffer(ElementStart(block_, cursor_.column, cursor_.line), cell.Info());
}

Status LadderEditor::EditPaste() {
  if (!editMode_) return {};
  ResetTyping();
  // Stays armed if the operand check or the placement refuses, as after a refused instruction key.
  pending_ = buffer_.remembered;
  if (HoldsTypedOperand(block_.Cell(cursor_.column, cursor_.line))) {
    ORVEK_TRY(ValidateCursorOperand());
  }
  ORVEK_TRY(Place(pending_, PlacementRoute::Paste));
  pending_ = Empty;
  return {};
}

// Does not touch buffer_.remembered, so EditPaste still places what was remembered before this
// cut.
bool LadderEditor::OnToolbarCut() {
  const LadderCell& cell = block_.Cell(cursor_.column, cursor_.line);
  if (cell.code == Empty) return false;
  // A box whose cursor cell carries a link down stays, so that the link is not lost with it.
  if (cell.part != 0 && cell.linksDown) return false;
  CutElementToBuffer(ElementStart(block_, cursor_.column, cursor_.line), cell.Info(), cell.code);
  return true;
}

void LadderEditor::OnToolbarCopy() { EditCopy(); }

// Writes the buffered cells directly, without the neighbour rules of PlaceElement, so the kind and
// grid tests here are the only ones. The result tells whether the buffer held an element, not
// whether it was written: a refused position also gives true.
bool LadderEditor::OnToolbarPaste() {
  const Code code = buffer_.cells[0].code;
  if (code == Empty) return false;
  const Instruction& element = InstructionOf(code);
  const bool pastable = code != HorizontalLink && code != VerticalLink &&
                        !(code >= NonRetentiveOnTimer && code <= FloatToInteger);
  const int lastColumn = cursor_.column + element.Columns() - 1;
  const int lastLine = cursor_.line + element.Lines() - 1;
  if (!pastable || cursor_.column < kFirstColumn || lastColumn > kOutputColumn ||
      lastLine > kLastEditableLine) {
    return true;
  }
  // Must run before the cells are written: it removes whole boxes that would otherwise be left in
  // part, and leaves a bare link where a box had a link down from its first cell.
  ClearBoxesUnder(block_, code, cursor_.column, cursor_.line);
  for (int index = 0; index < element.Cells(); ++index) {
    LadderCell& cell = block_.EditCell(cursor_.column + index % element.Columns(),
                                       cursor_.line + index / element.Columns());
    // Read before the cell is overwritten on the next line, because the buffered cell carries no
    // link.
    const bool linked = index == 0 && (cell.linksDown || cell.code == VerticalLink);
    cell = buffer_.cells[index];
    // A box and a contact keep the link down that stood in their first cell, as placing them does.
    const bool keepsLinks =
        element.Cells() > 1 || element.family == Family::Contact || element.family == Family::Edge;
    cell.linksDown = linked && keepsLinks;
  }
  changed_ = true;
  return true;
}

Status LadderEditor::InsertRungAtCursor(bool commentView) {
  if (commentView) return Refusal{std::string(kRungCommandInCommentView), "Tuk"};
  if (!InsertRung(block_, cursor_.line)) return Refusal{std::string(kNoMoreRungsText), "Tuk"};
  changed_ = true;
  // Insertions count down and deletions up. Place uses the balance only once a rung has been
  // deleted.
  --rungOffsetCount_;
  return {};
}

Status LadderEditor::DeleteRungAtCursor(bool commentView) {
  if (commentView) return Refusal{std::string(kRungCommandInCommentView), "Tuk"};
  DeleteRung(block_, cursor_.line);
  changed_ = true;
  rungDeleted_ = true;
  ++rungOffsetCount_;
  return {};
}

}  // namespace orvek::ladder
