// The tag dialog's questions about the tag list: is an address or a name taken, and does a run of
// registers fit the panel's memory.
#pragma once

#include <optional>
#include <string_view>

#include "studio/model/application.h"

namespace orvek::model {

/// What the tag dialog is about to define: kind, node, address, bit, byte select and width.
struct TagAddress {
  DataKind kind = DataKind::Register;
  NodeId node;
  std::string_view address;
  std::uint8_t bitNumber = 0;
  std::uint8_t byteSelect = 0;
  std::uint8_t byteCount = 2;
};

/// A tag of the same kind at the same node address, port, address, bit and byte select, and for
/// a register of the same width; `skip` is the tag being edited. Null when there is none.
Tag* FindTagByAddress(const Application& app, const TagAddress& wanted, TagId skip = {});
/// The search of a change for another tag at the address that the edited tag is given.
inline Tag* FindDuplicateTag(const Application& app, const TagAddress& wanted, TagId edited) {
  return FindTagByAddress(app, wanted, edited);
}
/// The same without comparing the width.
Tag* FindTagByAddressAnyByteCount(const Application& app, const TagAddress& wanted,
                                  TagId skip = {});
/// The first tag of a node's address and port with that address text.
Tag* FindTagByNodeAndAddress(const Application& app, NodeId node, std::string_view address);

/// Whether `count` registers from the tag's lie in the panel's memory; a PLC's tags always do.
bool IsTagAddressInRange(const Application& app, const Tag& tag, unsigned count);

/// Whether no other tag has the name; `skip` is the tag being edited.
bool IsNewTagNameUnique(const Application& app, std::string_view name, TagId skip = {});
/// The same, passing over the tags of driver-138 nodes whose register prefix begins with
/// `prefixLetter`, so that the tags of one register type there may share names; tags whose
/// prefix begins with another letter still count.
bool IsNewTagNameUniqueForPrefix(const Application& app, std::string_view name, TagId skip,
                                 char prefixLetter);

/// The tag at a position of the list, counted from 0.
Tag* GetTagByIndex(const Application& app, std::size_t index);

}  // namespace orvek::model
