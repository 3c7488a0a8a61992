#include "studio/model/block_placement.h"

#include <algorithm>

#include "studio/model/address.h"
#include "studio/model/drivers.h"
#include "studio/model/text_order.h"

namespace orvek::model {

namespace {

/// The blocks of these drivers may take their largest size where the rule would give 1.
bool KeepsLargestSize(std::uint8_t driver) {
  return driver == drivers::kModbusRtuMaster || driver == drivers::kModbus67 ||
         driver == drivers::kModbus170;
}

/// These drivers' blocks of files and special registers take no further tags.
bool HasSeparateSpecialBlocks(std::uint8_t driver) {
  return driver == 27 || driver == drivers::kDh485;
}

/// The part whose values count the registers of a block.
std::size_t SizingPart(const RegisterType& type) {
  if (type.parts.size() <= 1) return 0;
  if (type.parts.size() == 2 && type.parts[1].IsFixed()) return 0;
  return 1;
}

/// The registers from the address to the end of the type's range, in the sizing part.
std::int64_t AddressesLeft(const RegisterType& type, std::string_view address) {
  if (type.parts.empty()) return 0;
  const std::size_t index = SizingPart(type);
  const AddressPart& part = type.parts[index];
  char radix = part.radix == 'X' ? 'D' : part.radix;
  if (radix == 'P' || (index == 1 && radix == 'Q')) return 0;
  const std::string text = SplitTagAddress(type, address).parts[index];
  const std::int64_t value = ReadPart(radix, text);
  std::int64_t last = ReadPart(radix, part.last);
  if (index == 0 && part.HasSecondRange() && value > last) last = ReadPart(radix, part.secondLast);
  return last - value + 1;
}

bool Before(std::string_view a, std::string_view b) { return CompareText(a, b) < 0; }

/// Timers and counters of the multi-part types keep several registers under one number, told
/// apart by a letter near the end of the address; their blocks are found by that letter.
bool GroupsBySubRegister(const RegisterType& type, const PlcBlock& startingBlock) {
  constexpr std::uint8_t kUngroupedSize = 49;
  return (type.prefix == "T" || type.prefix == "C" || type.prefix == "CT") &&
         (type.parts.size() == 2 || type.parts.size() == 3) && startingBlock.size != kUngroupedSize;
}

/// The block's start names the same register within a timer or counter as the address: the last
/// character with two parts; with three, part 1 and the character before the last.
bool SameSubRegister(const PlcBlock& block, std::string_view address, const AddressParts& edited,
                     std::size_t parts) {
  const std::string_view start = block.start;
  const std::size_t fromEnd = parts == 2 ? 1 : 2;
  if (start.size() < fromEnd + 1 || address.size() < start.size()) return false;
  const std::size_t at = start.size() - fromEnd;
  if (start[at] != address[at]) return false;
  if (parts == 2) return true;
  const std::string_view part1 = edited.parts[0];
  return start.substr(1, part1.size()) == part1;
}

/// A change finds blocks by prefixes taken from the definition anew: files of older versions
/// store blocks without them. Without the model's types, only a missing prefix that the changed
/// type itself accounts for is filled in.
void RefreshPrefix(PlcBlock& block, const RegisterType& type, std::span<const RegisterType> types) {
  if (!types.empty()) {
    if (auto prefix = GetPrefix(types, block.start, std::nullopt)) block.registerPrefix = *prefix;
  } else if (block.registerPrefix.empty() && IsAddressOfTypeByLetter(type, block.start)) {
    block.registerPrefix = type.prefix;
  }
}

struct Candidate {
  const PlcBlock* block = nullptr;
  std::string end;
};

/// The block next to which a tag at `registerAddress` (its key `key`) would lie.
Candidate FindCandidate(const Application& app, NetworkNode& node, const RegisterType& type,
                        const std::string& registerAddress, const std::string& key,
                        const Tag* moving, std::span<const RegisterType> types) {
  const AddressParts edited = SplitTagAddress(type, registerAddress);
  auto start = node.blocks.begin();
  for (; start != node.blocks.end(); ++start) {
    if (moving != nullptr && start != node.blocks.begin()) RefreshPrefix(*start, type, types);
    if (start->registerPrefix == type.prefix) break;
  }
  if (start == node.blocks.end()) return {};
  if (HasSeparateSpecialBlocks(node.protocol) && !start->start.empty() &&
      (start->start.front() == 'F' || start->start.front() == 'S')) {
    return {};
  }
  const auto skipped = [&](const PlcBlock& block) {
    return moving != nullptr && moving->block == block.id && app.tags.CountIn(block.id) == 1;
  };
  if (GroupsBySubRegister(type, *start)) {
    for (auto at = start; at != node.blocks.end(); ++at) {
      if (at->registerPrefix != type.prefix || skipped(*at) ||
          !SameSubRegister(*at, registerAddress, edited, type.parts.size())) {
        continue;
      }
      std::string end = ComputeBlockEndAddress(type, *at, edited);
      if (!Before(end, registerAddress)) return {&*at, std::move(end)};
    }
  }
  Candidate candidate;
  for (auto at = start; at != node.blocks.end(); ++at) {
    if (skipped(*at)) continue;
    candidate = {&*at, ComputeBlockEndAddress(type, *at, edited)};
    if (registerAddress == candidate.end || Before(key, candidate.end)) break;
  }
  return candidate;
}

BlockPlacement Place(const Application& app, NetworkNode& node, const RegisterType& type,
                     const Tag& tag, const Tag* moving, std::span<const RegisterType> types = {}) {
  const std::string& registerAddress = tag.address;
  const std::string key = tag.AddressKey();
  const int largest = std::max(1, type.MaxBlockSize());
  const bool fourBytes = tag.byteCount == 4;
  const Candidate candidate = FindCandidate(app, node, type, registerAddress, key, moving, types);
  const bool samePrefix =
      candidate.block != nullptr && candidate.block->registerPrefix == type.prefix;

  bool joins =
      samePrefix && !Before(candidate.end, registerAddress) && !Before(key, candidate.block->start);
  // The text order can put the register next to a block of another register of its type.
  joins =
      joins && OffsetOfAddress(type, candidate.block->start, candidate.block->size, registerAddress)
                   .has_value();
  if (type.parts.size() == 1 && type.IsCoilType()) joins = false;
  if (fourBytes && largest == 1) joins = false;
  if (joins) return {.join = candidate.block->id};

  const std::int64_t left = AddressesLeft(type, registerAddress);
  std::int64_t size = 16;
  if (samePrefix && Before(key, candidate.block->start)) {
    const char radix = type.parts.empty() ? 'D' : type.parts[0].radix;
    const std::size_t prefix = type.prefix.size();
    const std::int64_t gap =
        ReadPart(radix, std::string_view(candidate.block->start)
                            .substr(std::min(prefix, candidate.block->start.size()))) -
        ReadPart(
            radix,
            std::string_view(registerAddress).substr(std::min(prefix, registerAddress.size())));
    size = gap <= largest ? gap : std::min<std::int64_t>(largest, left);
  } else if (left > 0) {
    // After the candidate, or with none: as far as the range goes.
    size = std::min<std::int64_t>(largest, left);
  }
  if (largest == 1) size = 1;
  if (size <= 0) size = 1;
  if (size > largest) {
    size = moving != nullptr || KeepsLargestSize(node.protocol) ? largest : 1;
  }
  return {.newBlock = PlcBlock{.start = registerAddress,
                               .size = static_cast<std::uint8_t>(std::min<std::int64_t>(size, 255)),
                               .registerType = type.flag,
                               .name = "block",
                               .registerPrefix = type.prefix}};
}

/// A four-byte tag's second register lies in its block too.
void FitFourByteTag(const RegisterType& type, PlcBlock& block, const Tag& tag) {
  if (tag.byteCount != 4) return;
  if (type.MaxBlockSize() <= 1) {
    block.size = std::max<std::uint8_t>(block.size, 2);
  } else if (tag.address ==
                 ComputeBlockEndAddress(type, block, SplitTagAddress(type, tag.address)) &&
             block.size < 255) {
    ++block.size;
  }
}

}  // namespace

BlockPlacement PlaceTag(const Application& app, const NetworkNode& node, const RegisterType& type,
                        const Tag& tag, TagId moving) {
  // Placing only reads the blocks, but may set a missing prefix where a change walks them.
  return Place(app, const_cast<NetworkNode&>(node), type, tag, app.FindTag(moving));
}

Tag& AddTagInPlace(Application& app, NetworkNode& node, const RegisterType& type, Tag tag) {
  const BlockPlacement placement = Place(app, node, type, tag, nullptr);
  PlcBlock& block = placement.join ? *node.blocks.Find(placement.join)
                                   : InsertBlockSorted(node, placement.newBlock);
  tag.node = node.id;
  tag.block = block.id;
  tag.registerPrefix = type.prefix;
  FitFourByteTag(type, block, tag);
  return app.tags.InsertTagSorted(std::move(tag), app.nodes);
}

Status ChangeTagInPlace(Application& app, TagId id, const RegisterType& type, Tag changed,
                        std::span<const RegisterType> types) {
  Tag* tag = app.FindTag(id);
  if (tag == nullptr) return {};
  NetworkNode* node = app.GetTagNode(*tag);
  if (node == nullptr) return {};
  const BlockId previous = tag->block;
  changed.id = id;
  changed.node = node->id;
  changed.registerPrefix = type.prefix;
  const BlockPlacement placement = Place(app, *node, type, changed, tag, types);
  PlcBlock& block = placement.join ? *node->blocks.Find(placement.join)
                                   : InsertBlockSorted(*node, placement.newBlock);
  changed.block = block.id;
  FitFourByteTag(type, block, changed);
  *tag = std::move(changed);
  if (previous != tag->block && app.tags.CountIn(previous) == 0) node->blocks.Erase(previous);
  app.tags.SortTagList(app.nodes);
  return {};
}

}  // namespace orvek::model
