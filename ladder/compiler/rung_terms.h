// The contact side of every rung as C expressions: a condition for each cell, with every parallel
// path folded into the top line of its branch.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ladder/block/block_store.h"
#include "ladder/compiler/compile_report.h"

namespace orvek::ladder {

/// The conditions that a compile writes into the C of a block.
struct RungTerms {
  /// The first line of each rung, in order, and after them the line of END.
  std::vector<int> rungStarts;
  /// By line, up to the line of END: the condition of each cell, true while the cell passes
  /// power. Empty for a cell that passes none, "1" for one that passes it on unchanged.
  std::vector<std::array<std::string, kColumnCount>> conditions;
  /// A rung could not be folded without changing its meaning.
  bool unsolved = false;

  int RungCount() const { return rungStarts.empty() ? 0 : static_cast<int>(rungStarts.size()) - 1; }
  std::string& Condition(int column, int line) { return conditions[line][column]; }
  /// Empty for a line beyond END, which a box of a damaged block may reach.
  const std::string& Condition(int column, int line) const;
  /// The conditions of columns `first` to `last` of a line, joined by " && ".
  std::string Joined(int line, int first, int last) const;
};

/// True for the codes that begin a rung in the output column.
bool StartsRung(const LadderCell& outputCell);

/// Builds the conditions of a block that has END. A rung that can not be folded, or whose folding
/// would change what it means, is reported once as an unsolved branch.
RungTerms BuildCellTerms(const LadderBlockStore& block, CompileReport& report);

}  // namespace orvek::ladder
