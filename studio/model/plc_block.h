// A run of consecutive registers of one register type of one node, which the panel reads from the
// PLC in one request. Every tag lies in a block of its node.
#pragma once

#include <cstdint>
#include <string>

#include "studio/model/indexed_list.h"

namespace orvek::model {

using BlockId = Id<struct BlockKind>;

inline constexpr int kMaxAddressLength = 29;
/// A block whose tag count reaches this is refused by the compile.
inline constexpr int kMaxTagsPerBlock = 255;

struct PlcBlock {
  BlockId id;
  std::string start;      ///< The address of its first register.
  std::uint8_t size = 1;  ///< In registers.
  /// '1' for a coil block, '2' for a register block; the system tags' blocks use '4' and '6'.
  char registerType = '2';
  std::string name;            ///< "block" when the tag dialog made it; at most 10 characters.
  std::string registerPrefix;  ///< Of its register type, such as "D", "4" or "MW"; may be empty.

  bool operator==(const PlcBlock&) const = default;
};

}  // namespace orvek::model
