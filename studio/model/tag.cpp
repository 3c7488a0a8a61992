/*
 * Builds and describes tags, works out the size of their stored records, filters them for lists
 * and keeps them in order. The order rests on the node's address and port, looked up through the
 * node list, and then on the address key, so a change to a node can put the list out of order
 * until it is sorted again.
 */
#include "studio/model/tag.h"

#include <algorithm>

#include "platform/os/text.h"
#include "studio/model/text_order.h"

namespace orvek::model {

std::string Tag::AddressKey() const {
  if (!IsBitOfRegister()) return address;
  // The two digits keep bits in numeric order when keys are compared as text: _02 comes before
  // _14, while a plain _2 would come after it.
  return os::Format("%s_%02d", address.c_str(), bitNumber);
}

std::string Tag::DisplayText() const {
  return os::Format("%s ( %s )", AddressKey().c_str(), name.c_str());
}

// Values that do not fit the kind are dropped to 0, so tags made from different input still
// compare equal. The type byte keeps its default of 2, and a caller that needs another sets it
// afterwards.
Tag InitTagRecord(DataKind kind, TagAccess access, std::string address, std::uint8_t bitNumber,
                  std::string name, std::uint8_t byteCount, std::uint8_t byteSelect,
                  const NetworkNode& node, std::string registerPrefix, BlockId block) {
  Tag tag;
  tag.kind = kind;
  tag.access = access;
  tag.address = std::move(address);
  tag.bitNumber = kind == DataKind::RegisterBit ? bitNumber : 0;
  tag.byteCount = kind == DataKind::Register ? byteCount : 0;
  tag.byteSelect = byteSelect;
  tag.name = std::move(name);
  tag.registerPrefix = std::move(registerPrefix);
  tag.node = node.id;
  tag.block = block;
  return tag;
}

namespace {

/// On the newer ids a record stays even.
std::size_t Evened(std::size_t length, ProductId id) {
  return id > 500 ? length + length % 2 : length;
}

}  // namespace

std::size_t TagRecordSize(const Tag& tag, ProductId id) {
  // For D0998, five characters long, this gives 11 on ids up to 500 and 12 above, where the
  // address is padded to six.
  return Evened(tag.address.size(), id) + 6;
}

std::size_t BlockRecordSize(const PlcBlock& block, ProductId id) {
  return Evened(block.start.size(), id) + 4;
}

bool Accepts(KindFilter filter, DataKind kind) {
  switch (filter) {
    case KindFilter::Bits:
      return kind == DataKind::Coil || kind == DataKind::RegisterBit;
    case KindFilter::Registers:
      return kind == DataKind::Register;
    case KindFilter::RegisterBits:
      return kind == DataKind::RegisterBit;
    case KindFilter::Any:
      return true;
  }
  return false;
}

bool Accepts(AccessFilter filter, TagAccess access) {
  switch (filter) {
    case AccessFilter::Writable:
      return access == TagAccess::WriteOnly || access == TagAccess::ReadWrite;
    case AccessFilter::Readable:
      return access == TagAccess::ReadOnly || access == TagAccess::ReadWrite;
    default:
      // An exact match by character code, which relies on both enums using the same codes.
      // ReadOnly therefore excludes read-write tags, which Readable lets through.
      return static_cast<char>(filter) == static_cast<char>(access);
  }
}

namespace {

int NodeAddressOf(const Tag& tag, const NodeList& nodes) {
  const NetworkNode* node = nodes.Find(tag.node);
  // A tag whose node is missing sorts as address 0, and likewise as port 0, so the order stays
  // defined for it.
  return node == nullptr ? 0 : node->address;
}

int PortOf(const Tag& tag, const NodeList& nodes) {
  const NetworkNode* node = nodes.Find(tag.node);
  return node == nullptr ? 0 : static_cast<int>(node->port);
}

/// Compares byte by byte as unsigned characters.
bool KeyLess(const std::string& a, const std::string& b) {
  // Bytes from 0x80 up sort after ASCII whether or not char is signed. Capitals precede small
  // letters, so S0010 comes before s0000.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

bool TagList::Precedes(const Tag& a, const Tag& b, const NodeList& nodes) {
  const int addressA = NodeAddressOf(a, nodes);
  const int addressB = NodeAddressOf(b, nodes);
  if (addressA != addressB) return addressA < addressB;
  const int portA = PortOf(a, nodes);
  const int portB = PortOf(b, nodes);
  if (portA != portB) return portA < portB;
  return KeyLess(a.AddressKey(), b.AddressKey());
}

Tag& TagList::InsertTagSorted(Tag tag, const NodeList& nodes) {
  // After every tag that the new one does not precede, so that equal tags keep their order.
  const auto at =
      UpperBound(tag, [&](const Tag& a, const Tag& b) { return Precedes(a, b, nodes); });
  return Insert(at, std::move(tag));
}

void TagList::SortTagList(const NodeList& nodes) {
  // A stable sort keeps tags with equal keys in their present order, matching the rule for
  // insertion.
  StableSort([&](const Tag& a, const Tag& b) { return Precedes(a, b, nodes); });
}

bool TagList::AnyOn(NodeId node) const {
  // Compares node ids, so a different node with the same address and port does not count.
  return std::any_of(begin(), end(), [&](const Tag& tag) { return tag.node == node; });
}

int TagList::CountIn(BlockId block) const {
  return static_cast<int>(
      std::count_if(begin(), end(), [&](const Tag& tag) { return tag.block == block; }));
}

}  // namespace orvek::model
