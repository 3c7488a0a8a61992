// Where a tag goes among its node's blocks: an existing block that covers its register, or a new
// block made for it.
#pragma once

#include <span>

#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/model/plc_definition.h"

namespace orvek::model {

/// What a new block for the tag would be, or the existing block it joins.
struct BlockPlacement {
  BlockId join;       ///< Set when the tag joins this block.
  PlcBlock newBlock;  ///< Otherwise the block to make.
};

/// Decides for a tag about to be added at `address` (its register, and "_" with the bit for a bit
/// of a register) of a register type of the node. `moving` is the tag being changed, if any.
BlockPlacement PlaceTag(const Application& app, const NetworkNode& node, const RegisterType& type,
                        const Tag& tag, TagId moving = {});

/// Adds a tag where `PlaceTag` puts it, making the block if need be.
Tag& AddTagInPlace(Application& app, NetworkNode& node, const RegisterType& type, Tag tag);
/// Changes a tag in place and moves it to the block of its new address; a block left without
/// tags goes. The tag keeps its identity, so what refers to it follows. `types` are the register
/// types of the node's model: the blocks that the search passes get their prefixes from them anew,
/// so that a block read without its prefix, or with a stale one, is found by its start address.
/// Without them only the blocks that lack a prefix get the changed type's where theirs is that.
Status ChangeTagInPlace(Application& app, TagId id, const RegisterType& type, Tag changed,
                        std::span<const RegisterType> types = {});

}  // namespace orvek::model
