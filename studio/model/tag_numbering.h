// The numbers by which the image names a tag's position: its block within its node, and the tag
// within its block. They are derived from the lists whenever they are needed.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "formats/tag_reference.h"
#include "studio/model/application.h"

namespace orvek::model {

struct TagPosition {
  std::uint16_t block = 0;  ///< Counted from 0 in the node's block list.
  std::uint8_t tag = 0;     ///< Counted from 0 among the block's tags, in tag list order.
  bool operator==(const TagPosition&) const = default;
};

class TagNumbering {
 public:
  explicit TagNumbering(const Application& app);

  /// None for a tag that is not in the list or has no block.
  std::optional<TagPosition> PositionOf(TagId tag) const;
  /// The six bytes of the position form: port, node address, 0, block, tag.
  std::optional<formats::StoredTagReference> MakeTagReference(TagId tag) const;

  /// The tag at a position; none when there is none, so that a file that names a missing tag
  /// can be refused.
  std::optional<TagId> FindTagByReference(Port port, std::uint8_t nodeAddress, std::uint16_t block,
                                          std::uint8_t tag) const;
  /// The same with the node byte of the older files: on EV3 and later models the address in bits
  /// 0 to 5 and the port in bits 6 and 7 (bit 7 for port 2); the whole byte on the older ones.
  std::optional<TagId> FindTagByFileReference(std::uint8_t nodeByte, std::uint16_t block,
                                              std::uint8_t tag) const;

  /// The block of a node at a position of its block list.
  std::optional<BlockId> FindBlockByNumber(NodeId node, std::uint16_t number) const;
  std::optional<std::uint16_t> NumberOf(BlockId block) const;

 private:
  const Application& app_;
  std::unordered_map<std::uint32_t, TagPosition> positions_;
  std::unordered_map<std::uint32_t, std::uint16_t> blockNumbers_;
};

}  // namespace orvek::model
