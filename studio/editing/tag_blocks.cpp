/*
 * Works out how large a block of registers may be, whether it collides with another block of its
 * node, and whether its tags forbid a change. SaveBlock ties these together: it runs its checks
 * first and touches the node only when they have passed, so a refusal leaves the blocks as they
 * were. Tags point to their block by id, which is why a block that holds tags is neither replaced
 * nor reported as deletable.
 */
#include "studio/editing/tag_blocks.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::editing {
namespace {

Refusal Error(std::string_view text) { return Refusal{std::string(text), "Error"}; }
Refusal Note(std::string_view text) { return Refusal{std::string(text), "Information"}; }

/// The type's address `offset` registers on, written out in full so that addresses of one type
/// compare as texts.
std::string Normalised(const model::RegisterType& type, std::string_view address) {
  return model::ComposeTagAddress(type, model::SplitTagAddress(type, address));
}

}  // namespace

int CountAddressesToRangeEnd(const model::RegisterType& type, const model::AddressParts& start) {
  if (type.parts.empty()) return 1;
  const std::size_t varying = type.VaryingPart();
  const model::AddressPart& part = type.parts[varying];
  const char radix = part.radix;
  const bool known = std::string_view("DEFHIJOPQ").find(radix) != std::string_view::npos;
  if (!known) return 1;
  // `start` must hold a part at the varying index, since the look-up is not checked.
  const std::int64_t typed = model::ReadPart(radix, start.parts[varying]);
  std::int64_t difference = model::ReadPart(radix, part.last) - typed;
  // Every second octal value of 'Q' is an address.
  if (radix == 'Q') difference /= 2;
  // Both ends count, hence the + 1: typed 95 with a last value of 99 gives 5. For 'Q' a difference
  // of 14 is halved to 7 and gives 8. A start beyond the end still gives 1.
  return static_cast<int>(std::max<std::int64_t>(difference + 1, 1));
}

int BlockSizeLimit(const model::RegisterType& type, const model::AddressParts& start) {
  const int maximum = type.MaxBlockSize();
  // A maximum of 0 or less sets no limit of its own. A maximum of 64 with 5 addresses left gives
  // 5; a maximum of 0 with 1000 left gives 255.
  const int toEnd = CountAddressesToRangeEnd(type, start);
  // A block's size is one byte of its record.
  return std::clamp(maximum > 0 ? std::min(maximum, toEnd) : toEnd, 1, 255);
}

int CountTagsInBlock(const model::Application& app, model::BlockId block) {
  return static_cast<int>(std::count_if(app.tags.begin(), app.tags.end(),
                                        [&](const model::Tag& tag) { return tag.block == block; }));
}

std::string BlockRow(const model::Application& app, const model::PlcBlock& block) {
  return os::Format("\t%s\t%03d\t%s\t%d", block.start.c_str(), block.size, block.name.c_str(),
                    CountTagsInBlock(app, block.id));
}

bool IsBlockOverlapping(const model::NetworkNode& node, const model::AddressBook& addresses,
                        const model::RegisterType& type, const BlockFields& fields) {
  const std::string first = Normalised(type, fields.start);
  // The last address is inclusive, hence size - 1; a size below 1 is treated as 1, so that the
  // offset is never negative.
  const std::string last =
      Normalised(type, model::AddressAtOffset(type, fields.start, std::max(fields.size, 1) - 1));
  const auto within = [](const std::string& address, const std::string& low,
                         const std::string& high) { return low <= address && address <= high; };
  for (const model::PlcBlock& block : node.blocks) {
    if (block.id == fields.changing || block.registerPrefix != type.prefix) continue;
    const model::RegisterType* other = addresses.TypeOfBlock(node.id, block);
    if (other == nullptr || *other != type) continue;
    const std::string otherFirst = Normalised(type, block.start);
    const std::string otherLast = Normalised(
        type, model::AddressAtOffset(type, block.start, std::max<int>(block.size, 1) - 1));
    // The first two tests miss a new block that encloses the other: for 10 to 30 around 15 to 20,
    // neither 10 nor 30 lies within, but 15 lies within 10 to 30.
    if (within(first, otherFirst, otherLast) || within(last, otherFirst, otherLast) ||
        within(otherFirst, first, last) || within(otherLast, first, last)) {
      return true;
    }
  }
  return false;
}

Status CheckBlockChangeable(const model::Application& app, model::BlockId block) {
  if (CountTagsInBlock(app, block) > 0) {
    return Note("Tags are defined for this block hence can not be changed");
  }
  return {};
}

Status CheckBlockDeletable(const model::Application& app, model::BlockId block) {
  if (CountTagsInBlock(app, block) > 0) {
    return Note("Tags are defined for this block hence can not be deleted");
  }
  return {};
}

Result<model::BlockId> SaveBlock(model::Application& app, model::NetworkNode& node,
                                 const model::AddressBook& addresses,
                                 const model::RegisterType& type, const BlockFields& fields) {
  if (fields.size < 1 ||
      fields.size > BlockSizeLimit(type, model::SplitTagAddress(type, fields.start))) {
    return Error("The block size lies outside its range.");
  }
  // The block being replaced is still in the node here; IsBlockOverlapping skips it through
  // `changing`, so a block may be resized over its own addresses.
  if (IsBlockOverlapping(node, addresses, type, fields)) {
    return Refusal{"This Block is overlapping other block, hence not valid.", "Error"};
  }
  // Trimmed before the cut, so leading blanks do not use up the 10 characters: "  Motor pump 1"
  // becomes "Motor pump".
  const std::string name = std::string(os::Trim(fields.name)).substr(0, 10);
  if (name.empty()) return Error("Name of the block is not entered.");
  if (fields.changing) {
    ORVEK_TRY(CheckBlockChangeable(app, fields.changing));
    node.blocks.Erase(fields.changing);
  }
  model::PlcBlock block;
  block.start = fields.start;
  // The cast loses nothing, as BlockSizeLimit has held the size to 255 at most.
  block.size = static_cast<std::uint8_t>(fields.size);
  block.registerType = type.flag;
  block.name = name;
  block.registerPrefix = type.prefix;
  // Callers should go on with the returned id, not with `changing`, whose block has been erased.
  return model::InsertBlockSorted(node, std::move(block)).id;
}

}  // namespace orvek::editing
