// The ladder grammar of the editor: where each instruction may stand, and the primitive edits of
// the grid. Mouse, keys and paste all place through here.
#pragma once

#include <cstdint>
#include <string_view>

#include "ladder/block/block_store.h"

namespace orvek::ladder {

/// Instructions are placed on these lines only; the lines below carry what insertion pushed down.
inline constexpr int kLastEditableLine = 255;

inline constexpr std::string_view kPositionErrorText = "Cursor position error ! ";
inline constexpr std::string_view kPositionErrorCaption = "Error";
inline constexpr std::string_view kCounterRoomText = "Can not insert counter";

enum class PlacementRefusal { None, Position, CounterRoom };

/// How a placement is asked for. The mouse with the selection tool active does not clear the
/// cells first, a paste clears them whatever is pending.
enum class PlacementRoute { Tool, Key, SelectionClick, Paste };

struct Placement {
  PlacementRefusal refusal = PlacementRefusal::None;
  /// Where the cursor stands afterwards: outputs move it to their first cell.
  int column = 0;

  bool Placed() const { return refusal == PlacementRefusal::None; }
};

/// Checks the position and places the element with its first cell at (column, line). A refusal
/// leaves the block as it was. `timerFamily` is kept in the first cell of a timer.
Placement PlaceElement(LadderBlockStore& block, Code code, int column, int line,
                       PlacementRoute route, std::uint8_t timerFamily = 1);

/// Removes the boxes that an element placed at the cell would cut into, so that none is left in
/// part.
void ClearBoxesUnder(LadderBlockStore& block, Code code, int column, int line);

/// Erases the element that the cell belongs to; on the line that holds END it deletes the line.
void EraseElement(LadderBlockStore& block, int column, int line);

/// True when the line's output column holds an instruction that a rung comment may describe.
bool IsOutputInstructionLine(const LadderBlockStore& block, int line);

/// Removes a line and moves the lines below up. A counter that the line crosses goes whole.
void DeleteRung(LadderBlockStore& block, int line);

inline constexpr std::string_view kNoMoreRungsText = "Can not insert more rungs";

/// Inserts an empty line at the line, or above the counter whose lower line it is. False, with
/// nothing changed, when the last editable line is in use.
bool InsertRung(LadderBlockStore& block, int line);

/// The cell where the element that holds the cell begins.
struct CellPosition {
  int column = 0;
  int line = 0;
  bool operator==(const CellPosition&) const = default;
};
CellPosition ElementStart(const LadderBlockStore& block, int column, int line);

}  // namespace orvek::ladder
