// The ladder compiler: a block and a range profile in, a report and C text out.
// See docs/ladder-compiler.md.
#pragma once

#include <string>

#include "ladder/block/block_store.h"
#include "ladder/block/range_profile.h"
#include "ladder/compiler/compile_report.h"

namespace orvek::ladder {

struct CompiledBlock {
  CompileReport report;
  /// The text of "Ladder.c": the statements of the block, without a function around them. Empty
  /// unless the compile succeeded.
  std::string code;
};

/// Checks a block without generating its code. Every operand that passes its check is rewritten
/// into its normal form and listed for tag comments; nothing else of the block changes.
CompileReport CheckLadderBlock(LadderBlockStore& block, const LadderRangeProfile& profile);

/// Checks a block in the same way and, when no error was found, generates its code.
CompiledBlock CompileLadderBlock(LadderBlockStore& block, const LadderRangeProfile& profile);

}  // namespace orvek::ladder
