// Where an instruction stands in a block, for the search window.
#pragma once

#include <string>
#include <vector>

#include "ladder/editing/placement.h"

namespace orvek::ladder {

/// The first cell of every element of that instruction, line by line and left to right; only the
/// first one unless `all`.
std::vector<CellPosition> FindInstruction(const LadderBlockStore& block, Code code, bool all);

/// How the search window lists a position: "Line: 5Cell: 3" for line index 4, column 3.
std::string PositionText(CellPosition at);

}  // namespace orvek::ladder
