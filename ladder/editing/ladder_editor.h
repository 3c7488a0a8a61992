// The editing session of one block: cursor, pending instruction, typing, bars and copy buffer.
// The window turns mouse and keys into these calls and shows what they refuse.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "ladder/block/block_store.h"
#include "ladder/block/range_profile.h"
#include "ladder/editing/instruction_bars.h"
#include "ladder/editing/placement.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// The keys that the ladder view acts on; letters and digits come as characters.
enum class EditKey {
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Enter,
  PageUp,
  PageDown,
  Home,
  End,
  Delete,
  Backspace,
  Escape,
  Character,
};

struct KeyStroke {
  EditKey key;
  char character = 0;  ///< For `EditKey::Character`: a digit or an upper-case letter.
  bool shift = false;
  bool control = false;
  bool capsLock = false;
};

/// What a key asks of the window beyond the edit itself.
enum class KeyAction { None, Compile };

/// The rows that Page Up and Page Down move.
inline constexpr int kPageRows = 26;

inline constexpr std::string_view kRungCommandInCommentView =
    "In View Comment mode, user can not Insert/Delete the rung";

/// The element that Cut and Copy last took.
struct CopyBuffer {
  /// What the Edit menu's Paste places anew, without operands.
  Code remembered = Code::Empty;
  /// The cells that the tool bar's Paste writes back, in reading order.
  std::array<LadderCell, 6> cells = {};
};

class LadderEditor {
 public:
  explicit LadderEditor(LadderRangeProfile profile = StandardRangeProfile(ProfileProduct::Other))
      : profile_(std::move(profile)) {}

  void SetRangeProfile(LadderRangeProfile profile) { profile_ = std::move(profile); }
  const LadderRangeProfile& RangeProfile() const { return profile_; }
  /// Out of edit mode the cursor keys, typing and clicks do nothing.
  void SetEditMode(bool on) { editMode_ = on; }
  bool EditMode() const { return editMode_; }
  void MoveCursorTo(CellPosition cell) { cursor_ = cell; }

  LadderBlockStore& Block() { return block_; }
  const LadderBlockStore& Block() const { return block_; }
  /// Starts on another block, with the cursor home and nothing pending. The copy buffer stays.
  void Reset(LadderBlockStore block);

  CellPosition Cursor() const { return cursor_; }
  Code PendingInstruction() const { return pending_; }
  InstructionBarState Bar() const { return bar_; }
  bool Changed() const { return changed_; }
  void MarkSaved() { changed_ = false; }
  void MarkChanged() { changed_ = true; }
  const CopyBuffer& Buffer() const { return buffer_; }

  /// Arms an instruction for the next click or key, as a tool button does.
  void ArmInstruction(Code code);
  void ShowFamilyBar(InstructionBarState bar);
  void ShowMainBars();

  /// A click on a cell; `selectionTool` is true while the arrow cursor shows. A click outside
  /// the grid's cells acts on the cursor cell.
  Status Click(int column, int line, bool selectionTool = false);
  Status Key(const KeyStroke& stroke, KeyAction* action = nullptr);

  /// The Edit menu's element commands.
  Status EditCut();
  void EditCopy();
  Status EditPaste();
  /// The tool bar's element commands: the cells travel with their operands.
  bool OnToolbarCut();
  void OnToolbarCopy();
  bool OnToolbarPaste();

  Status InsertRungAtCursor(bool commentView = false);
  Status DeleteRungAtCursor(bool commentView = false);

  /// The operand of the cursor cell, checked against the range profile and listed for tag
  /// comments. A blank field passes.
  Status ValidateCursorOperand();

 private:
  Status Place(Code code, PlacementRoute route);
  Status InstructionKey(Code code);
  void ResetTyping();
  void Type(char character);
  void ApplyTypedOperand();
  Status MoveCursor(EditKey key);
  void CopyElementToBuffer(CellPosition start, const Instruction& element);
  /// Copies the element into the buffer and clears its cells, all but a link down from its first.
  void CutElementToBuffer(CellPosition start, const Instruction& element, Code code);
  bool CounterRightHalf() const;

  LadderRangeProfile profile_;
  bool editMode_ = true;
  LadderBlockStore block_;
  CellPosition cursor_ = {kFirstColumn, 0};
  Code pending_ = Code::Empty;
  std::uint8_t timerFamilyFlag_ = 0;
  InstructionBarState bar_ = InstructionBarState::Main;
  std::string buffer5_ = std::string(kOperandFieldWidth, ' ');
  std::string counterBuffer_ = std::string(kCounterFieldWidth, ' ');
  bool operandValid_ = true;
  bool changed_ = false;
  int rungOffsetCount_ = 0;
  bool rungDeleted_ = false;
  CopyBuffer buffer_;
};

}  // namespace orvek::ladder
