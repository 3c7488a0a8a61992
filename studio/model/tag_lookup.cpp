/*
 * Answers whether an address or a name is already taken and whether a run of registers fits the
 * panel's memory. The address searches compare nodes by address and port instead of by id, so tags
 * of two node entries with the same pair collide. Both name checks go through IsNameFree and
 * differ only in whether a prefix letter is given. Nothing here changes the model, but the
 * searches return pointers to the tags themselves.
 */
#include "studio/model/tag_lookup.h"

#include "platform/os/text.h"
#include "studio/model/drivers.h"
#include "studio/model/text_order.h"

namespace orvek::model {

namespace {

Tag* Find(const Application& app, const TagAddress& wanted, TagId skip, bool compareWidth) {
  const NetworkNode* node = app.nodes.Find(wanted.node);
  // An unknown node gives null, which a caller cannot tell from a free address.
  if (node == nullptr) return nullptr;
  for (Tag& tag : app.tags) {
    if (tag.id == skip || tag.kind != wanted.kind || tag.address != wanted.address ||
        tag.byteSelect != wanted.byteSelect || tag.bitNumber != wanted.bitNumber) {
      continue;
    }
    // Width matters for registers only; bits and coils are already told apart by kind and bit
    // number.
    if (compareWidth && wanted.kind == DataKind::Register && tag.byteCount != wanted.byteCount) {
      continue;
    }
    const NetworkNode* other = app.GetTagNode(tag);
    if (other != nullptr && other->address == node->address && other->port == node->port) {
      return &tag;
    }
  }
  return nullptr;
}

/// The last register of each area of the panel's memory, by its letter. The retentive area holds
/// R0000 to R1999 on the panel, though its definition file offers tags only up to R1399, so a run
/// of registers from such a tag may reach beyond R1399.
std::optional<unsigned> LastPanelRegister(char letter) {
  switch (letter) {
    case 'C':
      return 177;
    case 'D':
      return 999;
    case 'J':
      return 312;
    case 'L':
    case 'U':
      return 6;
    case 'R':
      return 1999;
    case 'T':
      return 127;
    default:
      return std::nullopt;
  }
}

}  // namespace

Tag* FindTagByAddress(const Application& app, const TagAddress& wanted, TagId skip) {
  return Find(app, wanted, skip, true);
}

Tag* FindTagByAddressAnyByteCount(const Application& app, const TagAddress& wanted, TagId skip) {
  return Find(app, wanted, skip, false);
}

Tag* FindTagByNodeAndAddress(const Application& app, NodeId id, std::string_view address) {
  const NetworkNode* node = app.nodes.Find(id);
  if (node == nullptr) return nullptr;
  for (Tag& tag : app.tags) {
    const NetworkNode* other = app.GetTagNode(tag);
    // Kind, bit and width play no part, so of several tags with this address text the first in the
    // list is returned.
    if (other != nullptr && other->address == node->address && other->port == node->port &&
        tag.address == address) {
      return &tag;
    }
  }
  return nullptr;
}

bool IsTagAddressInRange(const Application& app, const Tag& tag, unsigned count) {
  const NetworkNode* node = app.GetTagNode(tag);
  // A tag without a node passes too, since there is no panel memory to hold it against.
  if (node == nullptr || node->IsPlc()) return true;
  // Must come before front() and substr(1), which both need at least one character.
  if (tag.address.empty()) return false;
  const unsigned last = LastPanelRegister(tag.registerPrefix.empty() ? tag.address.front()
                                                                     : tag.registerPrefix.front())
                            .value_or(count);
  // The number is read after the first character. R1399 with a count of 100 gives 1499, which is
  // within 1999, so it passes.
  const auto number =
      static_cast<unsigned>(os::LeadingInteger(std::string_view(tag.address).substr(1)));
  return number + count <= last;
}

namespace {

bool IsNameFree(const Application& app, std::string_view name, TagId skip,
                std::optional<char> prefixLetter) {
  for (const Tag& tag : app.tags) {
    if (tag.id == skip || CompareText(tag.name, name) != 0) continue;
    if (prefixLetter) {
      const NetworkNode* node = app.GetTagNode(tag);
      // A tag is passed over only when driver and prefix letter both match; one with an empty
      // prefix still blocks the name.
      if (node != nullptr && node->protocol == drivers::kNamedTags && !tag.registerPrefix.empty() &&
          tag.registerPrefix.front() == *prefixLetter) {
        continue;
      }
    }
    return false;
  }
  return true;
}

}  // namespace

bool IsNewTagNameUnique(const Application& app, std::string_view name, TagId skip) {
  return IsNameFree(app, name, skip, std::nullopt);
}

bool IsNewTagNameUniqueForPrefix(const Application& app, std::string_view name, TagId skip,
                                 char prefixLetter) {
  return IsNameFree(app, name, skip, prefixLetter);
}

Tag* GetTagByIndex(const Application& app, std::size_t index) {
  // A negative index converted to size_t becomes very large and gives null as well.
  return index < app.tags.size() ? &app.tags[index] : nullptr;
}

}  // namespace orvek::model
