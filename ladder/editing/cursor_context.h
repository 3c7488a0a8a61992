// What the editor tells about the cell under the cursor: its help page and the range of the
// operand that the cell holds.
#pragma once

#include <string_view>

#include "ladder/block/block_store.h"

namespace orvek::ladder {

inline constexpr std::string_view kIndexHelpPage = "index.htm";

struct CursorContext {
  std::string_view helpPage = kIndexHelpPage;
  /// The key of the range profile whose text the status bar shows; empty for none.
  std::string_view rangeKey;
};

CursorContext CursorContextOf(const LadderCell& cell);

}  // namespace orvek::ladder
