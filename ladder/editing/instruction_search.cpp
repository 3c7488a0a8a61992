/*
 * Searches a ladder block for an instruction or for an operand's text, line by line and from left
 * to right. Both searches leave the block unchanged and report positions as column and line.
 */
#include "ladder/editing/instruction_search.h"

#include <algorithm>

namespace orvek::ladder {

std::vector<CellPosition> FindInstruction(const LadderBlockStore& block, Code code, bool all) {
  std::vector<CellPosition> found;
  for (int line = 0; line < kLineCount; ++line) {
    for (int column = kFirstColumn; column <= kOutputColumn; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      // Counts an element of several cells once, at its starting cell.
      if (cell.code != code || !cell.StartsElement()) continue;
      found.push_back({column, line});
      if (!all) return found;
    }
  }
  return found;
}

namespace {

bool Holds(const LadderBlockStore& block, const LadderCell& cell, std::string_view text,
           FindScope scope) {
  if (!cell.TakesOperand()) return false;
  const std::string_view operand = WithoutPadding(cell.operand);
  if (operand.empty()) return false;
  if (scope.device && operand == text) return true;
  if (!scope.comment) return false;
  const TagComment* tag = block.FindOperandTag(operand);
  if (!tag) return false;
  // Comments and synonyms must equal the text as a whole, including case.
  return std::ranges::find(tag->comments, text) != tag->comments.end() ||
         std::ranges::find(tag->synonyms, text) != tag->synonyms.end();
}

}  // namespace

std::optional<CellPosition> FindOperandText(const LadderBlockStore& block, std::string_view text,
                                            std::optional<CellPosition> after, FindScope scope) {
  if (text.empty()) return std::nullopt;
  constexpr int kColumns = kOutputColumn - kFirstColumn + 1;
  constexpr int kCells = kLineCount * kColumns;
  // Numbers the cells in reading order and starts just behind the last hit.
  const int start = after ? after->line * kColumns + (after->column - kFirstColumn) + 1 : 0;
  for (int step = 0; step < kCells; ++step) {
    // Wraps past the last cell, so the cell given as after is tested last and a single match is
    // found again.
    const int index = (start + step) % kCells;
    const CellPosition at{kFirstColumn + index % kColumns, index / kColumns};
    if (Holds(block, block.Cell(at.column, at.line), text, scope)) return at;
  }
  return std::nullopt;
}

// Lines are stored from 0 and shown from 1, while the column is shown as stored.
std::string PositionText(CellPosition at) {
  return "Line: " + std::to_string(at.line + 1) + "Cell: " + std::to_string(at.column);
}

}  // namespace orvek::ladder
