// Named addresses in a PLC or in the panel, kept in one list ordered by node and address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/node_records.h"
#include "studio/model/indexed_list.h"
#include "studio/model/node.h"
#include "studio/model/plc_block.h"
#include "studio/model/product.h"

namespace orvek::model {

using formats::DataKind;
using formats::TagAccess;

using TagId = Id<struct TagKind>;

inline constexpr int kMaxTagNameLength = 44;
/// What the tag dialog lets a user type.
inline constexpr int kMaxTypedTagNameLength = 40;
inline constexpr int kMaxRegisterPrefixLength = 4;

struct Tag {
  TagId id;
  /// Carried into the tag record: 1 for the system coils, 2 for the others.
  std::uint8_t typeByte = 2;
  DataKind kind = DataKind::Register;
  TagAccess access = TagAccess::ReadWrite;
  std::uint8_t bitNumber = 0;   ///< For a bit of a register; 0 otherwise.
  std::uint8_t byteCount = 0;   ///< For a register: 1, 2, 4 or 8; 0 otherwise.
  std::uint8_t byteSelect = 0;  ///< For one byte: 1 is the high byte.
  std::string address;          ///< In the driver's notation, such as "D0998" or "400020".
  std::string name;
  std::string registerPrefix;
  NodeId node;
  BlockId block;

  bool IsBitOfRegister() const { return kind == DataKind::RegisterBit; }

  /// The address, and for a bit of a register "_" and the bit in two digits: "400100_05".
  std::string AddressKey() const;
  /// "address ( name )", or "address_bb ( name )" for a bit of a register.
  std::string DisplayText() const;

  bool operator==(const Tag&) const = default;
};

/// Builds a tag as the tag dialog and the default rules do: the bit number only for a bit of a
/// register, the byte count only for a register.
Tag InitTagRecord(DataKind kind, TagAccess access, std::string address, std::uint8_t bitNumber,
                  std::string name, std::uint8_t byteCount, std::uint8_t byteSelect,
                  const NetworkNode& node, std::string registerPrefix, BlockId block);

/// The bytes of a tag's record in the node section after its length field.
std::size_t TagRecordSize(const Tag& tag, ProductId id);
/// The same for a block's record without its tags.
std::size_t BlockRecordSize(const PlcBlock& block, ProductId id);

/// Which kinds a tag list shows: '1' coils and bits of registers, '2' registers, '3' bits of
/// registers, '4' all.
enum class KindFilter : char { Bits = '1', Registers = '2', RegisterBits = '3', Any = '4' };
/// Which accesses a tag list shows.
enum class AccessFilter : char {
  ReadOnly = '0',
  WriteOnly = '1',
  ReadWrite = '2',
  Writable = '3',
  Readable = '4',
};
bool Accepts(KindFilter filter, DataKind kind);
bool Accepts(AccessFilter filter, TagAccess access);

/// The application's tags, ordered by node address, port and address key, so that the tags of
/// one block follow each other in the order their records are stored. A new tag goes after the
/// equal ones.
class TagList : public IndexedList<Tag> {
 public:
  /// The list's one order: node address, then port, then address key compared byte by byte.
  static bool Precedes(const Tag& a, const Tag& b, const NodeList& nodes);

  Tag& InsertTagSorted(Tag tag, const NodeList& nodes);
  /// Orders the list again after tags were appended or nodes changed address or port.
  void SortTagList(const NodeList& nodes);

  bool AnyOn(NodeId node) const;
  int CountIn(BlockId block) const;
};

}  // namespace orvek::model
