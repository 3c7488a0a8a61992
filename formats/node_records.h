// The node section, which describes the PLCs with their blocks and tags, and the block lists, which
// say what the panel polls. See docs/formats/application.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/little_endian.h"
#include "formats/record_run.h"
#include "formats/tag_reference.h"

namespace orvek::formats {

enum class DataKind : char { Coil = '1', Register = '2', RegisterBit = '3' };

enum class TagAccess : char { ReadOnly = '0', WriteOnly = '1', ReadWrite = '2' };

/// The address text follows, with a zero after it when its length is odd.
struct TagRecord {
  Le16 length;            ///< Bytes after this field.
  std::uint8_t type = 0;  ///< 1 for a coil's address, 2 for a register's.
  DataKind dataKind = DataKind::Register;
  TagAccess access = TagAccess::ReadWrite;
  std::uint8_t bitNumber = 0;
  std::uint8_t byteCount = 0;   ///< 0 for a coil or a bit of a register.
  std::uint8_t byteSelect = 0;  ///< 1 when a one-byte tag is the high byte.

  std::size_t Size() const { return sizeof(length) + length; }

  std::string_view Address() const {
    std::size_t count = Size() - sizeof(TagRecord);
    if (count != 0 && EndOf(*this)[count - 1] == 0) --count;
    return TextAt(EndOf(*this), count);
  }
};
static_assert(kIsRecordOf<TagRecord, 8>);

/// Follows a block's start address.
struct BlockLayout {
  std::uint8_t words = 0;
  std::uint8_t tagCount = 0;
  char registerType = '2';  ///< '1' for coils; '2' and above for registers.
};
static_assert(kIsRecordOf<BlockLayout, 3>);

/// A run of addresses that the panel reads in one request. There follow: a zero when the start
/// address's length is odd, the start address, the `BlockLayout`, and the tag records.
struct BlockRecord {
  Le16 length;  ///< Bytes after this field, the tag records included.
  std::uint8_t addressLength = 0;

  std::size_t Size() const { return sizeof(length) + length; }

  /// Empty, with no layout and no tags, when the address would reach past the record.
  std::string_view StartAddress() const {
    if (!HoldsLayout()) return {};
    return TextAt(EndOf(*this) + addressLength % 2, addressLength);
  }
  const BlockLayout& Layout() const {
    static constexpr BlockLayout kNone{.registerType = 0};
    return HoldsLayout() ? RecordAt<BlockLayout>(EndOf(*this) + MadeEven(addressLength)) : kNone;
  }
  RecordRun<TagRecord> Tags() const {
    if (!HoldsLayout()) return {};
    return {EndOf(Layout()), StartOf(*this) + Size()};
  }

 private:
  bool HoldsLayout() const {
    return sizeof(BlockRecord) + MadeEven(addressLength) + sizeof(BlockLayout) <= Size();
  }
};
static_assert(kIsRecordOf<BlockRecord, 3>);

enum class NodeType : std::uint8_t { Own = 0, Plc = 1, PlcWithSpecialData = 2 };

/// The numbers of the protocol drivers that both the PC and the panel treat specially.
inline constexpr std::uint8_t kPlcModbusRtuMaster = 9;
inline constexpr std::uint8_t kPlcModbusRtuSlave = 39;
inline constexpr std::uint8_t kPlcModbusTcpSlave = 131;
/// The universal serial driver: the panel's ASCII functions run its port.
inline constexpr std::uint8_t kPlcAsciiCommunication = 116;
/// Asked one register a request; the PC's word tags of its class-4 registers name one half of a
/// double word.
inline constexpr std::uint8_t kPlcSingleRegister = 86;
/// The Melsec drivers, whose nodes carry the network and station numbers.
inline constexpr std::uint8_t kPlcMelsecEthernet = 180;
inline constexpr std::uint8_t kPlcMelsecSerial = 181;

/// A node's driver and its settings for that driver.
struct PlcDescriptor {
  /// Bits of `special1` for the Modbus drivers.
  static constexpr std::uint8_t kBroadcast = 0x80;
  static constexpr std::uint8_t kMultipleWrite = 0x40;
  static constexpr std::uint8_t kProbeTypeMask = 0x07;

  std::uint8_t plcCode = 0;
  std::uint8_t model = 0;
  char registerLength = '0';  ///< The length of the node's block addresses, as a digit.
  std::uint8_t special1 = 0;  ///< On the own node: the panel's address on port 2.
  std::uint8_t special2 = 0;
  std::uint8_t special3 = 0;

  /// Modbus: the register, counted from 1, that is read to see whether the node is there.
  constexpr std::uint16_t ProbeAddress() const {
    return static_cast<std::uint16_t>(special2 | special3 << 8);
  }
};
static_assert(kIsRecordOf<PlcDescriptor, 6>);

enum class Parity : std::uint8_t { None = 0, Even = 1, Odd = 2 };

inline constexpr std::array<std::uint32_t, 8> kPrinterBaudRates = {1200,  2400,  4800,  9600,
                                                                   19200, 38400, 57600, 115200};
/// A node's baud code counts from this entry of `kPrinterBaudRates`: 0 is 4800.
inline constexpr std::uint8_t kFirstNodeBaudRate = 2;

struct SerialLink {
  std::uint8_t baudRate = 0;
  Parity parity = Parity::None;
  std::uint8_t dataBits = 0;  ///< 0 for seven, 1 for eight.
  std::uint8_t stopBits = 0;  ///< 0 for one, 1 for two.
  std::uint8_t retryCount = 0;
  Le16 interFrameDelayMs;
  Le16 responseTimeoutMs;
  std::uint8_t powerOnDelaySeconds = 0;
};
static_assert(kIsRecordOf<SerialLink, 10>);

struct EthernetLink {
  std::uint8_t ipAddress[4] = {};
  Le16 tcpPort;
  Le16 interFrameDelayMs;
  Le16 responseTimeoutMs;
};
static_assert(kIsRecordOf<EthernetLink, 10>);

/// A PLC, or the panel itself. Its block records follow.
struct NodeRecord {
  Le32 length;  ///< Bytes after this field, the blocks and their tags included.
  NodeType type = NodeType::Own;
  Port port = Port::Own;
  Le16 address;  ///< On the own node: the panel's address on port 1.
  PlcDescriptor plc;
  Le16 blockCount;
  union {
    SerialLink serial = {};
    EthernetLink ethernet;  ///< On port 3.
  };

  std::size_t Size() const { return sizeof(length) + length; }
  RecordRun<BlockRecord> Blocks() const { return {EndOf(*this), StartOf(*this) + Size()}; }
};
static_assert(kIsRecordOf<NodeRecord, 26>);
static_assert(offsetof(NodeRecord, plc) == 8 && offsetof(NodeRecord, serial) == 16);

/// The used blocks of one node in a block list. Their 16-bit numbers follow.
struct BlockGroup {
  Port port = Port::Own;
  Le16 nodeAddress;
  Le16 count;  ///< Never 0.
  std::uint8_t zero = 0;

  std::size_t Size() const { return sizeof(BlockGroup) + count * sizeof(Le16); }
  std::span<const Le16> Blocks() const { return ArrayAt<Le16>(EndOf(*this), count); }
};
static_assert(kIsRecordOf<BlockGroup, 6>);

}  // namespace orvek::formats
