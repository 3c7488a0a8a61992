/*
 * Turns tags into block and tag positions and back. The constructor numbers all blocks and tags
 * once, and the look-ups read those maps together with the application's current lists. An object
 * therefore fits only the lists it was built from: after blocks or tags are added, removed or
 * reordered, a new one is needed. The application is held by reference and must outlive it.
 */
#include "studio/model/tag_numbering.h"

#include "formats/older_records.h"

namespace orvek::model {

TagNumbering::TagNumbering(const Application& app) : app_(app) {
  for (const NetworkNode& node : app.nodes) {
    // Numbers start again at 0 in each node, so a block number means something only together with
    // its node.
    std::uint16_t number = 0;
    for (const PlcBlock& block : node.blocks) blockNumbers_[block.id.value] = number++;
  }
  std::unordered_map<std::uint32_t, std::uint8_t> tagsInBlock;
  for (const Tag& tag : app.tags) {
    const auto block = blockNumbers_.find(tag.block.value);
    // A tag without a known block gets no position and does not shift the others.
    if (block == blockNumbers_.end()) continue;
    // The counter starts at 0, so the second tag of a node's third block becomes {2, 1}. It is one
    // byte wide, which keeps positions distinct for up to 256 tags in a block.
    positions_[tag.id.value] = {block->second, tagsInBlock[tag.block.value]++};
  }
}

std::optional<TagPosition> TagNumbering::PositionOf(TagId tag) const {
  const auto found = positions_.find(tag.value);
  if (found == positions_.end()) return std::nullopt;
  return found->second;
}

std::optional<formats::StoredTagReference> TagNumbering::MakeTagReference(TagId id) const {
  const std::optional<TagPosition> position = PositionOf(id);
  const Tag* tag = app_.FindTag(id);
  const NetworkNode* node = tag == nullptr ? nullptr : app_.GetTagNode(*tag);
  if (!position || node == nullptr) return std::nullopt;
  return formats::StoredTagReference{.port = node->port,
                                     .nodeAddress = node->address,
                                     .block = position->block,
                                     .tag = position->tag};
}

std::optional<TagId> TagNumbering::FindTagByReference(Port port, std::uint8_t nodeAddress,
                                                      std::uint16_t block, std::uint8_t tag) const {
  const bool ev3 = app_.IsEv3();
  for (const Tag& candidate : app_.tags) {
    const NetworkNode* node = app_.GetTagNode(candidate);
    // Older models ignore the port, so there the node address alone must tell nodes apart.
    if (node == nullptr || node->address != nodeAddress || (ev3 && node->port != port)) continue;
    const std::optional<TagPosition> position = PositionOf(candidate.id);
    if (position && position->block == block && position->tag == tag) return candidate.id;
  }
  return std::nullopt;
}

std::optional<TagId> TagNumbering::FindTagByFileReference(std::uint8_t nodeByte,
                                                          std::uint16_t block,
                                                          std::uint8_t tag) const {
  // The port given here is not compared, as this branch runs only on older models; the whole byte
  // is the address.
  if (!app_.IsEv3()) return FindTagByReference(Port::Own, nodeByte, block, tag);
  const auto split = formats::SplitOlderNodeByte(nodeByte);
  if (!split) return std::nullopt;
  return FindTagByReference(split->port, split->address, block, tag);
}

std::optional<BlockId> TagNumbering::FindBlockByNumber(NodeId id, std::uint16_t number) const {
  const NetworkNode* node = app_.nodes.Find(id);
  // The bound is checked because the number may come from outside and indexes the list directly.
  if (node == nullptr || number >= node->blocks.size()) return std::nullopt;
  return node->blocks[number].id;
}

std::optional<std::uint16_t> TagNumbering::NumberOf(BlockId block) const {
  const auto found = blockNumbers_.find(block.value);
  if (found == blockNumbers_.end()) return std::nullopt;
  return found->second;
}

}  // namespace orvek::model
