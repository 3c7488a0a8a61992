// The structural check of the rungs of a block: open circuits, missing operands and outputs
// shorted to the left bus.
#pragma once

#include "ladder/block/block_store.h"
#include "ladder/compiler/compile_report.h"

namespace orvek::ladder {

/// Reports the faults of the lines up to END, whose line is given.
void CheckRungStructure(const LadderBlockStore& block, int endLine, CompileReport& report);

}  // namespace orvek::ladder
