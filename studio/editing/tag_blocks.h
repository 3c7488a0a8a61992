// The blocks of a node as the tag blocks dialog makes, changes and deletes them: how large a block
// may be from its start, which blocks overlap, and what each refusal says.
#pragma once

#include <string>
#include <vector>

#include "platform/os/status.h"
#include "studio/model/address_book.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The addresses from the typed start to the end of the range of the type's varying part.
int CountAddressesToRangeEnd(const model::RegisterType& type, const model::AddressParts& start);
/// The most registers a block may have from that start.
int BlockSizeLimit(const model::RegisterType& type, const model::AddressParts& start);

/// How many tags lie in the block.
int CountTagsInBlock(const model::Application& app, model::BlockId block);

/// The list's row of a block: start, size, name and tag count.
std::string BlockRow(const model::Application& app, const model::PlcBlock& block);

/// A block as the dialog's fields give it; `changing` is the block it replaces, if any.
struct BlockFields {
  std::string start;
  int size = 1;
  std::string name;
  model::BlockId changing;
};

/// True when the block would share an address with another block of the same register type.
bool IsBlockOverlapping(const model::NetworkNode& node, const model::AddressBook& addresses,
                        const model::RegisterType& type, const BlockFields& fields);

/// Refuses to open a block for change that holds tags.
Status CheckBlockChangeable(const model::Application& app, model::BlockId block);

/// Makes the block, or replaces the one being changed, sorted by its start; refuses an overlap
/// and an empty name.
Result<model::BlockId> SaveBlock(model::Application& app, model::NetworkNode& node,
                                 const model::AddressBook& addresses,
                                 const model::RegisterType& type, const BlockFields& fields);

/// Refuses a block that holds tags; otherwise the block goes.
Status CheckBlockDeletable(const model::Application& app, model::BlockId block);

}  // namespace orvek::editing
