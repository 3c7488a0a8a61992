// Where an instruction stands in a block, for the search window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/editing/placement.h"

namespace orvek::ladder {

/// The first cell of every element of that instruction, line by line and left to right; only the
/// first one unless `all`.
std::vector<CellPosition> FindInstruction(const LadderBlockStore& block, Code code, bool all);

/// What the Find dialog compares its text with: the operands of the cells, and the comments
/// and synonyms of those operands.
struct FindScope {
  bool device = true;
  bool comment = false;
};

/// The next cell after `after` (from the start without one), line by line and left to right and
/// round again from the start, that holds the text exactly, case and all: as its operand, or as a
/// comment or synonym of its operand. None when no cell of the block does.
std::optional<CellPosition> FindOperandText(const LadderBlockStore& block, std::string_view text,
                                            std::optional<CellPosition> after, FindScope scope);

/// How the search window lists a position: "Line: 5Cell: 3" for line index 4, column 3.
std::string PositionText(CellPosition at);

}  // namespace orvek::ladder
