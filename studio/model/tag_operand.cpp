/*
 * Converts tags to the operands that name them (letter, selector, number and location) and back. A
 * panel tag's number is its register number, while a PLC tag's is usually an offset into the used
 * blocks laid end to end, with the global blocks before a screen's on EV3. EncodeTagOperand builds
 * that offset and DecodeTagOperand walks it back, so a change to the counting in one needs the
 * same change in the other. PLC operands and most decoded ones also add a row to listing_.
 */
#include "studio/model/tag_operand.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/model/drivers.h"

namespace orvek::model {

namespace {

using formats::OperandLetter;
using formats::TagReference;

/// A driver whose tags of one block are counted tag by tag, not by register.
constexpr std::uint8_t kDriverTagCounted = 29;

bool IsSlaveDriver(std::uint8_t protocol) {
  return protocol == drivers::kModbusRtuSlave || protocol == drivers::kModbusTcpSlave;
}

// The enum's value is the character code itself, which is why Listed and DecodeTagOperand can cast
// it back to a char.
OperandLetter Letter(char c) { return static_cast<OperandLetter>(c); }

/// The panel's own memory: the letter by the address's first character and the tag's width.
std::pair<OperandLetter, std::uint8_t> PanelLetter(const Tag& tag) {
  // An empty address gives 0 and so ends in the default branch, with the letters of the data
  // registers.
  const char first = tag.address.empty() ? 0 : tag.address.front();
  const std::uint8_t bytes = tag.byteCount;
  switch (first) {
    case 'R':
      // Width 0 stands for a bit. The selector holds the bit number for bits, the byte select for
      // single bytes and 0 for wider tags.
      if (bytes == 0) return {Letter('r'), tag.bitNumber};
      if (bytes == 1) return {Letter('Q'), tag.byteSelect};
      if (bytes == 2) return {Letter('R'), 0};
      if (bytes == 4) return {Letter('M'), 0};
      return {OperandLetter::None, 0};
    case 'S':
    case 's':
      // Only the bit letter keeps 'S' and 's' apart; bytes and words of both share the letter 'S'.
      if (bytes == 0) return {Letter(first == 'S' ? 'N' : 's'), tag.bitNumber};
      if (bytes == 1) return {Letter('S'), tag.byteSelect};
      if (bytes == 2 || bytes == 4) return {Letter('S'), 0};
      return {OperandLetter::None, 0};
    case 'B':
      // For 'B', 'X' and 'Y' the width is not looked at: the operand is a bit in any case.
      return {Letter('h'), tag.bitNumber};
    case 'X':
      return {Letter('x'), tag.bitNumber};
    case 'Y':
      return {Letter('y'), tag.bitNumber};
    case 'C':
      // Counters get 'K' because 'C' already stands for a bit of a data register.
      return {Letter('K'), 0};
    case 'T':
    case 'J':
    case 'U':
    case 'L':
      return {Letter(first), 0};
    default:
      switch (bytes) {
        case 0:
          return {Letter('C'), tag.bitNumber};
        case 1:
          return {Letter('B'), tag.byteSelect};
        case 2:
          return {Letter('W'), 0};
        case 4:
          return {Letter('D'), 0};
        case 8:
          return {Letter('F'), 0};
        default:
          return {OperandLetter::None, 0};
      }
  }
}

/// A PLC's data: the letter by the tag's width.
std::pair<OperandLetter, std::uint8_t> PlcLetter(const Tag& tag) {
  // The lower-case letters are what sends an operand into the PLC branch when it is decoded;
  // capitals name panel memory.
  switch (tag.byteCount) {
    case 0:
      return {Letter('c'), tag.bitNumber};
    case 1:
      return {Letter('b'), tag.byteSelect};
    case 2:
      return {Letter('w'), 0};
    case 4:
      return {Letter('d'), 0};
    case 8:
      return {Letter('f'), 0};
    default:
      return {OperandLetter::None, 0};
  }
}

Port PortOf(const Application& app, BlockId id) {
  const NetworkNode* node = app.nodes.OwnerOf(id);
  // A block that no node owns counts as being on the panel's own port.
  return node == nullptr ? Port::Own : node->port;
}

int SizeOf(const Application& app, BlockId id) {
  const PlcBlock* block = app.nodes.FindBlock(id);
  // A block that is not found adds no words, so it does not move the ones after it.
  return block == nullptr ? 0 : block->size;
}

/// The global blocks of a port, which come before a screen's in the port's table.
int GlobalWordsOnPort(const Application& app, std::span<const BlockId> global, Port port) {
  int words = 0;
  for (const BlockId id : global) {
    // An id that appears twice in the list is counted twice.
    if (PortOf(app, id) == port) words += SizeOf(app, id);
  }
  return words;
}

/// The width that a PLC letter's look-up compares.
int PlcLetterWidth(char letter) {
  switch (letter) {
    case 'b':
      return 1;
    case 'c':
      return 0;
    case 'd':
      return 4;
    default:
      return 2;
  }
}

}  // namespace

int ParseTagAddressNumber(std::string_view address) {
  if (address.size() < 2) return 0;
  // Skips one letter, or two when the second is 'R': "D0123" gives 123 and "ER0012" gives 12. The
  // size test above keeps address[1] and substr within the text.
  const std::size_t skip = address[1] == 'R' ? 2 : 1;
  // The operand's number has 16 bits, so 70000 becomes 65535 instead of wrapping to 4464.
  return static_cast<int>(
      std::clamp<std::int64_t>(os::LeadingInteger(address.substr(skip)), 0, 0xFFFF));
}

TagOperands::TagOperands(const Application& app, const AddressBook& addresses)
    : app_(app), addresses_(addresses), global_(GlobalUsedBlocks(app)) {}

const BlockList& TagOperands::ScreenBlocks(const Screen& screen) {
  // The list is worked out at the first request and kept under the screen's address. Blocks that
  // the screen comes to use later are not seen by this object.
  const auto found = screens_.find(&screen);
  if (found != screens_.end()) return found->second;
  return screens_.emplace(&screen, ScreenUsedBlocks(app_, screen)).first->second;
}

std::optional<TagReference> TagOperands::EncodeTagOperand(TagId id, const Screen* screen) {
  const Tag* tag = app_.FindTag(id);
  const NetworkNode* node = tag == nullptr ? nullptr : app_.GetTagNode(*tag);
  // Covers both an id that is not in the list and a tag without a node.
  if (node == nullptr) return std::nullopt;
  TagReference reference;
  // A panel operand carries the register number directly: no block is looked up, the screen plays
  // no part and no row is added to listing_.
  if (node->IsOwn()) {
    const auto [letter, selector] = PanelLetter(*tag);
    reference.letter = letter;
    reference.selector = selector;
    reference.number = static_cast<std::uint16_t>(ParseTagAddressNumber(tag->address));
    reference.location = Port::Own;
    return reference;
  }

  const bool ev3 = app_.IsEv3();
  auto [letter, selector] = PlcLetter(*tag);
  // A bit of a register needs a letter of its own here: the decoder turns 'c' into an address
  // beginning with 0 and 'e' into one beginning with 4.
  if (ev3 && tag->byteCount == 0 && tag->IsBitOfRegister() && IsSlaveDriver(node->protocol)) {
    letter = Letter('e');
  }
  // Without a screen the operand counts through the global blocks.
  const BlockList& blocks = screen != nullptr ? ScreenBlocks(*screen) : global_;
  int offset = 0;
  if (node->protocol == kDriverTagCounted) {
    return EncodeScreenTagOperand(*tag, *node, letter, selector, screen);
  } else {
    // A word tag in a double word block is written as 'd', with the selector telling which half.
    // FindPlcTagByOperandV turns that back into a 2-byte tag with byte select 0 or 1.
    if (ev3 && tag->byteCount == 2 && node->protocol == drivers::kWordHalves) {
      const PlcBlock* block = app_.GetTagBlock(*tag);
      const RegisterType* type =
          block == nullptr ? nullptr : addresses_.TypeOfBlock(node->id, *block);
      if (type != nullptr && type->flag == '4') {
        letter = Letter('d');
        selector = tag->byteSelect == 0 ? formats::TagReference::kLowWordOnly
                                        : formats::TagReference::kHighWordOnly;
      }
    }
    bool found = false;
    for (const NetworkNode& owner : app_.nodes) {
      for (const PlcBlock& block : owner.blocks) {
        // The walk follows the order of nodes and their blocks and only asks the used list how
        // often each block occurs. A block listed twice takes its size twice; an unused one takes
        // none.
        const auto uses = std::count(blocks.begin(), blocks.end(), block.id);
        for (std::ptrdiff_t use = 0; use < uses && !found; ++use) {
          if (block.id == tag->block) {
            const int position = addresses_.PositionInBlock(app_, *tag);
            // A tag outside its block would read another tag's value.
            if (position < 0) return std::nullopt;
            // With used blocks of 10 and 20 words on the same port, a tag at position 3 of the
            // second gets 10 + 3 = 13.
            offset += position;
            found = true;
          } else if (!ev3 || owner.port == node->port) {
            // On EV3 each port has its own table, so blocks of other ports are left out; older
            // models count all ports in one.
            offset += block.size;
          }
        }
        if (found) break;
      }
      if (found) break;
    }
  }
  // A screen's blocks follow the global ones of the same port: with 20 global words, offset 13
  // becomes 33. The decoder takes the same amount off again.
  if (ev3 && screen != nullptr) offset += GlobalWordsOnPort(app_, global_, node->port);
  // Must stay last, since it replaces the offset: these drivers are addressed by register number,
  // so "400012" gives 12. The walk above still has an effect, because it refuses a tag outside its
  // block.
  if (ev3 && IsSlaveDriver(node->protocol)) offset = ParseTagAddressNumber(tag->address);
  return Listed(*tag, *node, letter, selector, offset, screen);
}

TagReference TagOperands::EncodeScreenTagOperand(const Tag& tag, const NetworkNode& node,
                                                 OperandLetter letter, std::uint8_t selector,
                                                 const Screen* screen) {
  // These drivers count the tags of the port in list order; the bits of one word share it.
  const BlockList& blocks = screen != nullptr ? ScreenBlocks(*screen) : global_;
  // The step is the size in bytes of the last counted tag. It is added only when the next one is
  // reached, so a tag's own size never moves its own offset.
  int offset = 0;
  int step = 0;
  const Tag* previous = nullptr;
  for (const Tag& other : app_.tags) {
    const NetworkNode* otherNode = app_.GetTagNode(other);
    if (otherNode == nullptr || otherNode->port != node.port) continue;
    if (std::find(blocks.begin(), blocks.end(), other.block) != blocks.end()) {
      offset += step / 2;
      // Bits and single bytes take a whole word, like a 2-byte tag.
      step = other.byteCount <= 1 ? 2 : other.byteCount;
      // Takes one word back within a block. Two bits in the same block give 0 and then 0 + 1 - 1 =
      // 0, so they share the offset; a bit in another used block right after them gets 1.
      if (previous != nullptr && previous->block == other.block) offset -= 1;
    }
    // Leaves only after the tag's own turn, when the sizes before it have been added.
    if (other.id == tag.id) break;
    // Set for every tag on the port, even one whose block is not used, so such a tag between two
    // of the same block prevents the subtraction.
    previous = &other;
  }
  if (app_.IsEv3() && screen != nullptr) offset += GlobalWordsOnPort(app_, global_, node.port);
  return Listed(tag, node, letter, selector, offset, screen);
}

TagReference TagOperands::Listed(const Tag& tag, const NetworkNode& node, OperandLetter letter,
                                 std::uint8_t selector, int number, const Screen* screen) {
  TagReference reference;
  // Keeps the low 16 bits of the offset.
  reference.number = static_cast<std::uint16_t>(number);
  reference.letter = letter;
  reference.selector = selector;
  reference.location = node.port;
  // The row shows screen, node address, tag address, letter, low byte, high byte and selector. The
  // number 300 appears as 044 and 001; a screen number of 0 means the operand belongs to no
  // screen.
  listing_ +=
      os::Format("%05u %03d %9s %c %03d %03d %03d\n", screen ? screen->number : 0u, node.address,
                 tag.address.c_str(), static_cast<char>(letter), reference.number.Get() & 0xFF,
                 reference.number.Get() >> 8, reference.selector);
  return reference;
}

namespace {

const Tag* FindPanelTagByOperand(const Application& app, std::string_view text, char letter,
                                 std::uint8_t selector) {
  for (const Tag& tag : app.tags) {
    const NetworkNode* node = app.GetTagNode(tag);
    // The text must equal the stored address exactly, including its leading zeros.
    if (node == nullptr || !node->IsOwn() || tag.address != text) continue;
    switch (letter) {
      case 'B':
      case 'D':
      case 'F':
      case 'M':
      case 'Q':
      case 'W': {
        // Tags of different widths can share an address, so the width implied by the letter has to
        // match as well as the byte select.
        const int width = letter == 'B' || letter == 'Q'   ? 1
                          : letter == 'D' || letter == 'M' ? 4
                                                           : 2;
        if (tag.byteCount == width && tag.kind == DataKind::Register &&
            tag.byteSelect == selector) {
          return &tag;
        }
        break;
      }
      case 'C':
      case 'N':
      case 'h':
      case 'r':
      case 's':
      case 'x':
      case 'y':
        // Width 0 marks a bit; without that test a register whose bit number happens to equal the
        // selector would match too.
        if (tag.bitNumber == selector && tag.byteCount == 0) return &tag;
        break;
      case 'R':
        // A word of the retentive memory: not the byte or double word at the same address.
        if (tag.kind == DataKind::Register && tag.byteCount == 2) return &tag;
        break;
      case 'J':
      case 'K':
      case 'L':
      case 'S':
      case 'T':
      case 'U':
        // These letters say nothing about the width, so the first register at the address is
        // taken.
        if (tag.kind == DataKind::Register) return &tag;
        break;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

const Tag* FindPlcTag(const Application& app, const NetworkNode& node, BlockId block,
                      std::string_view text, char letter, std::uint8_t selector, bool wordHalves) {
  int width = PlcLetterWidth(letter);
  std::optional<std::uint8_t> select;
  // Only these two selectors ask for a half; a 'd' with another selector still names a 4-byte tag.
  if (wordHalves && letter == 'd' && (selector == 2 || selector == 3)) {
    width = 2;
    select = selector == 2 ? 0 : 1;
  }
  for (const Tag& tag : app.tags) {
    // Unlike the Modbus search, this one needs the very node and block that the offset led to, so
    // equal addresses elsewhere cannot match.
    if (tag.node != node.id || tag.block != block || tag.address != text) continue;
    if (tag.byteCount != width) continue;
    switch (letter) {
      case 'B':
      case 'D':
      case 'F':
      case 'R':
      case 'W':
      case 'b':
      case 'd':
      case 'f':
      case 'w':
        // For a half word the byte select worked out above replaces the raw selector, which would
        // be 2 or 3 and not 0 or 1.
        if (tag.kind == DataKind::Register && tag.byteSelect == select.value_or(selector)) {
          return &tag;
        }
        break;
      case 'C':
      case 'c':
      case 's':
        if (tag.bitNumber == selector) return &tag;
        break;
      case 'r':
        if (tag.kind != DataKind::Register) return &tag;
        break;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

/// The tag of a node's block that a decoded operand names.
const Tag* FindPlcTagByOperand(const Application& app, const NetworkNode& node, BlockId block,
                               std::string_view text, char letter, std::uint8_t selector) {
  return FindPlcTag(app, node, block, text, letter, selector, false);
}

/// The same for the drivers whose double words are read by halves: 'd' with selector 2 or 3 names
/// the low or the high word, a tag of 2 bytes.
const Tag* FindPlcTagByOperandV(const Application& app, const NetworkNode& node, BlockId block,
                                std::string_view text, char letter, std::uint8_t selector) {
  return FindPlcTag(app, node, block, text, letter, selector, true);
}

const Tag* FindModbusTagByOperand(const Application& app, const NetworkNode& node,
                                  std::string_view text, char letter, std::uint8_t selector) {
  for (const Tag& tag : app.tags) {
    const NetworkNode* owner = app.GetTagNode(tag);
    // Nodes are compared by address and port, and the block is not asked for, since a slave's
    // operand holds the register number and no block offset.
    if (owner == nullptr || owner->address != node.address || owner->port != node.port ||
        tag.address != text) {
      continue;
    }
    switch (letter) {
      case 'C':
      case 'c':
        if (tag.bitNumber == selector) return &tag;
        break;
      case 'e':
        // Kind is tested here because a whole register at the same address can have the same bit
        // number, for instance 0.
        if (tag.kind == DataKind::RegisterBit && tag.bitNumber == selector) return &tag;
        break;
      case 'w':
        if (tag.byteCount == 2 && tag.kind == DataKind::Register && tag.byteSelect == selector) {
          return &tag;
        }
        break;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

// Undoes PanelLetter: several letters lead to one address letter because they also carry the
// width. 'Q', 'R' and 'M' with number 12 all give "R0012". Null means that the letter names no
// panel memory, and the decoder then tries the PLC letters.
const char* PanelAddressFormat(char letter) {
  switch (letter) {
    case 'B':
    case 'C':
    case 'D':
    case 'W':
      return "D%04u";
    case 'J':
      return "J%04u";
    case 'K':
      return "C%04u";
    case 'L':
      return "L%04u";
    case 'M':
    case 'P':
    case 'Q':
    case 'R':
    case 'r':
      return "R%04u";
    case 'N':
    case 'S':
      return "S%04u";
    case 'T':
      return "T%04u";
    case 'U':
      return "U%04u";
    case 'h':
      return "B%04u";
    case 's':
      return "s%04u";
    case 'x':
      return "X%04u";
    case 'y':
      return "Y%04u";
    default:
      return nullptr;
  }
}

/// A block of the driver that counts tags, whose start names a data register.
bool IsCountedDataBlock(const NetworkNode& node, const PlcBlock& block) {
  // The size test comes first because the characters at 1 and 2 are read.
  return node.protocol == kDriverTagCounted && block.start.size() > 2 &&
         (block.start[1] == 'D' || block.start[2] == 'D');
}

}  // namespace

// Uses the block lists handed in, not the ones kept for encoding. They must be in the order in
// which the numbers were counted, or an offset leads to another block. An operand that leads to no
// tag gives no value.
std::optional<TagId> TagOperands::DecodeTagOperand(TagReference reference, const Screen* screen,
                                                   std::span<const BlockId> blocks,
                                                   std::span<const BlockId> globalBlocks,
                                                   std::uint8_t fileRevision) {
  const bool ev3 = app_.IsEv3();
  char letter = static_cast<char>(reference.letter);
  Port location = reference.location;
  if (fileRevision < 8) {
    // Before revision 8 the top bit of the letter holds the port: 0xF7 means Com2 with the letter
    // 'w' (0x77). The bit has to be removed before any letter is compared.
    location = (static_cast<std::uint8_t>(letter) & 0x80) != 0 ? Port::Com2 : Port::Com1;
    letter = static_cast<char>(static_cast<std::uint8_t>(letter) & 0x7F);
  }
  // Comes after the revision step, so that on older models it overrides the port taken from the
  // letter as well.
  if (!ev3) location = Port::Own;
  const unsigned number = reference.number;
  const std::uint8_t selector = reference.selector;
  const unsigned screenNumber = screen != nullptr ? screen->number : 0;

  const Tag* found = nullptr;
  const NetworkNode* foundNode = nullptr;
  if (const char* format = PanelAddressFormat(letter)) {
    const NetworkNode* own = app_.nodes.FindOwnPanelNode();
    if (own == nullptr) return std::nullopt;
    const std::string text = os::Format(format, number);
    found = FindPanelTagByOperand(app_, text, letter, selector);
    foundNode = own;
  } else if (letter == 'b' || letter == 'c' || letter == 'd' || letter == 'e' || letter == 'f' ||
             letter == 'w') {
    if (ev3) {
      // The driver found on the operand's port decides how the number is read: as a register
      // number for a slave, as an offset for the others.
      const NetworkNode* slave = app_.nodes.FindPlcNodeOnPort(location);
      if (slave != nullptr && IsSlaveDriver(slave->protocol) &&
          (letter == 'c' || letter == 'e' || letter == 'w')) {
        // The letter 'w' with number 12 gives "400012", and 'c' gives "000012".
        const std::string text = os::Format(letter == 'c' ? "0%05u" : "4%05u", number);
        const Tag* tag = FindModbusTagByOperand(app_, *slave, text, letter, selector);
        // A miss ends the search here; the number must not be tried as a block offset. A hit
        // returns without adding a row to listing_.
        if (tag == nullptr) return std::nullopt;
        return tag->id;
      }
    }
    // Signed, because taking off the global words may lead below 0, which is tested after the
    // walk.
    int remaining = static_cast<int>(number);
    if (ev3 && screen != nullptr) {
      for (const BlockId id : globalBlocks) {
        if (PortOf(app_, id) == location) remaining -= SizeOf(app_, id);
      }
    }
    const PlcBlock* hit = nullptr;
    const NetworkNode* hitNode = nullptr;
    // Two counts run side by side: total is the end of the blocks passed so far, compared with the
    // fixed wanted, and remaining becomes the position inside the block that is hit. For blocks of
    // 10 and 20 words and number 13, total goes 10, then 30, and remaining is 3.
    int total = 0;
    const int wanted = remaining;
    for (const BlockId id : blocks) {
      const NetworkNode* node = app_.nodes.OwnerOf(id);
      const PlcBlock* block = app_.nodes.FindBlock(id);
      // An id without a node or block takes no room in the count.
      if (node == nullptr || block == nullptr) continue;
      const bool samePort = !ev3 || node->port == location;
      const bool counted = IsCountedDataBlock(*node, *block);
      if (counted) {
        if (node->port == location) total += 2;
      } else if (samePort) {
        total += block->size;
      }
      // Tested before remaining is lowered, so that on a hit it still counts from the start of
      // this block. The comparison is strict: offset 10 after a block of 10 words belongs to the
      // next one.
      if (total > wanted) {
        hit = block;
        hitNode = node;
        break;
      }
      if (counted) {
        remaining = 0;
      } else if (samePort) {
        remaining -= block->size;
      }
    }
    // Refuses a number past the last block, and one smaller than the global words before a
    // screen's blocks.
    if (hit == nullptr || remaining < 0) return std::nullopt;
    // For the driver that counts tags the number does not give a position inside the block, so its
    // first address is used.
    if (hitNode->protocol == kDriverTagCounted) remaining = 0;
    // A copy, so that a missing prefix can be filled in for the address without changing the
    // model.
    PlcBlock block = *hit;
    if (block.registerPrefix.empty()) {
      block.registerPrefix = GetPrefix(addresses_.TypesOf(hitNode->id), block.start, std::nullopt)
                                 .value_or(std::string());
    }
    const std::string text = addresses_.AddressInBlock(*hitNode, block, remaining);
    // For this driver 'd' with selector 2 or 3 must lead back to the 2-byte tag that the encoder
    // wrote as half of a double word.
    found = hitNode->protocol == drivers::kWordHalves
                ? FindPlcTagByOperandV(app_, *hitNode, hit->id, text, letter, selector)
                : FindPlcTagByOperand(app_, *hitNode, hit->id, text, letter, selector);
    foundNode = hitNode;
  } else {
    return std::nullopt;
  }
  if (found == nullptr) return std::nullopt;
  // The columns are those of the encoder's rows, padded with blanks instead of zeros. The letter
  // is shown without the port bit of older files.
  listing_ += os::Format("%5u %3d %9s %c %3d %3d %3d\n", screenNumber, foundNode->address,
                         found->address.c_str(), letter, reference.number.Get() & 0xFF,
                         reference.number.Get() >> 8, selector);
  return found->id;
}

}  // namespace orvek::model
