#include "ladder/editing/instruction_search.h"

namespace orvek::ladder {

std::vector<CellPosition> FindInstruction(const LadderBlockStore& block, Code code, bool all) {
  std::vector<CellPosition> found;
  for (int line = 0; line < kLineCount; ++line) {
    for (int column = kFirstColumn; column <= kOutputColumn; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      if (cell.code != code || !cell.StartsElement()) continue;
      found.push_back({column, line});
      if (!all) return found;
    }
  }
  return found;
}

std::string PositionText(CellPosition at) {
  return "Line: " + std::to_string(at.line + 1) + "Cell: " + std::to_string(at.column);
}

}  // namespace orvek::ladder
