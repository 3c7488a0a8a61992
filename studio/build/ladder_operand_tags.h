// The tags that a project gets for the registers and coils its ladder blocks use, so that screens
// and tasks show and change the same memory.
#pragma once

#include <vector>

#include "ladder/block/block_store.h"
#include "ladder/block/library.h"
#include "ladder/block/operand.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::build {

/// The device operands of a block's cells up to its END, in cell order; constants are none.
std::vector<ladder::Operand> LadderOperands(const ladder::LadderBlockStore& block);

/// Refuses an application without the own node that takes the ladder's tags.
Status CheckLadderTagNode(const model::Application& app);

/// Gives the panel's own node a tag for each operand, "D0012_Ladder", unless a tag of that kind is
/// at the address already. Refuses an application without its own node.
Status AddLadderOperandTags(model::Application& app, const std::vector<ladder::Operand>& operands);

/// Writes "tagFile.tuk" beside the library: the operands of its named block. Refuses a block that
/// the library lacks or whose cells can not be read, and writes nothing then.
Status WriteLadderOperandList(const ladder::LadderBlockLibrary& library, std::string_view name);

/// Gives the project the tags of the operands that "tagFile.tuk" in the folder lists.
Status AddLadderOperandTags(model::Application& app, const Path& folder);

}  // namespace orvek::build
