// The PLCs that the panel talks to, the panel's own node, and the serial settings of their ports.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/node_records.h"
#include "formats/tag_reference.h"
#include "studio/model/indexed_list.h"
#include "studio/model/plc_block.h"

namespace orvek::model {

using formats::NodeType;
using formats::Port;

using NodeId = Id<struct NodeKind>;

inline constexpr int kMaxNodeNameLength = 15;
inline constexpr int kMaxPlcModels = 25;
inline constexpr int kMaxPlcModelNameLength = 49;
/// The definition file of the panel's own node.
inline constexpr std::string_view kOwnNodeDefinition = "..\\plc\\0000_001.PLC";
inline constexpr std::string_view kOwnNodeName = "Operator Panel";
/// The highest address that the older node dialog proposes.
inline constexpr int kHighestProposedNodeAddress = 128;

/// The serial settings of a PLC port, shared by all the nodes of that port.
struct PortSettings {
  std::uint8_t baudRate = 0;  ///< 0 4800, 1 9600, 2 19.2K, 3 38.4K, 4 57.6K, 5 115.2K, 6 187.5K.
  std::uint8_t parity = 0;    ///< 0 None, 1 Even, 2 Odd.
  std::uint8_t dataBits = 0;  ///< 0 seven, 1 eight.
  std::uint8_t stopBits = 0;  ///< 0 one, 1 two.
  std::uint8_t powerOnDelaySeconds = 0;

  /// What a port has when the defaults file names nothing for its driver.
  static constexpr PortSettings Standard() { return {1, 0, 1, 0, 0}; }
  bool operator==(const PortSettings&) const = default;
};

/// The timing that the node dialogs give a new node.
struct NodeTiming {
  std::uint32_t interFrameDelayMs = 10;   ///< 0 to 3000.
  std::uint32_t responseTimeoutMs = 800;  ///< 10 to 6000.
  std::uint8_t retryCount = 3;            ///< 0 to 5.

  bool operator==(const NodeTiming&) const = default;
};
NodeTiming DefaultNodeTiming(std::uint8_t protocol);

/// One PLC connection, or the panel itself (the node of type `Own`, which has port 0 and carries
/// the panel's own address on each port).
struct NetworkNode {
  NodeId id;
  NodeType type = NodeType::Plc;
  /// A PLC's address on its port. The own node: the panel's address on COM1.
  std::uint8_t address = 0;
  std::uint8_t modelIndex = 1;  ///< Counted from 1 in `modelNames`.
  /// The length of the start address of each of the node's blocks, as a digit.
  char registerLength = '5';
  /// The driver's special values. On the own node: the panel's address on COM2, on port 3, and 0.
  /// For the Modbus drivers the three bytes are the node's communication tag: see `ModbusTag`.
  std::array<std::uint8_t, 3> special = {};
  std::string name;            ///< At most 15 characters.
  std::string definitionFile;  ///< Such as "..\\plc\\0009_001.plc".
  std::string plcName;         ///< The driver's name in the catalogue.
  std::vector<std::string> modelNames;
  Port port = Port::Own;
  PortSettings portSettings;  ///< A copy of its port's, made when the application is compiled.
  std::array<std::uint8_t, 4> ipAddress = {};  ///< Port 3: the PLC, first octet first.
  std::uint32_t tcpPort = 0;                   ///< Port 3: the PLC's.
  NodeTiming timing;
  std::array<std::uint32_t, 5> driveWordsA = {};  ///< Driver 158: three control and two status.
  std::array<std::uint32_t, 4> driveWordsB = {};  ///< Driver 170.
  std::uint8_t networkNumber = 0;                 ///< Drivers 180 and 181.
  std::uint8_t pcNumber = 0;
  std::uint32_t moduleIoNumber = 0;
  std::uint8_t moduleStationNumber = 0;
  std::uint8_t protocol = 0;  ///< The driver number; 0 for the own node.
  /// Ordered by start address.
  IndexedList<PlcBlock> blocks;

  bool IsOwn() const { return type == NodeType::Own; }
  bool IsPlc() const { return type != NodeType::Own; }
  /// The name of the chosen model; empty when the index is out of the list.
  std::string_view ModelName() const;

  /// The panel's own address on a port (own node only).
  std::uint8_t OwnAddressOn(Port port) const;
};

/// The communication tag that a Modbus-type node's special values describe.
struct ModbusTag {
  static constexpr std::uint8_t kBroadcast = formats::PlcDescriptor::kBroadcast;
  static constexpr std::uint8_t kMultipleWrite = formats::PlcDescriptor::kMultipleWrite;
  static constexpr std::uint8_t kRegisterTypeMask = 0x3F;

  /// 1 coil, 2 input, 3 input register, 4 holding register; 0 none.
  std::uint8_t registerType = 0;
  std::uint16_t number = 0;

  static ModbusTag Of(const NetworkNode& node);
  /// The digit with which the addresses of that register type begin; 0 for none.
  char Digit() const;
};

/// The own node that a new application has.
NetworkNode MakeOwnNode();

/// Inserts a block in the order of start addresses, after those of an equal start.
PlcBlock& InsertBlockSorted(NetworkNode& node, PlcBlock block);

/// The application's nodes, ordered by address; nodes of equal address stay in insertion order.
class NodeList : public IndexedList<NetworkNode> {
 public:
  /// Inserts after every node whose address is not above the new one's.
  NetworkNode& InsertNode(NetworkNode node);
  /// Sorts again after addresses changed; stable.
  void SortNodesByAddress();

  NetworkNode* FindOwnPanelNode() const;
  NetworkNode* FindFirstPlcNode() const;
  /// The first PLC node on a port.
  NetworkNode* FindPlcNodeOnPort(Port port) const;
  /// On EV3-or-later models a node is found by address and port, on the older ones by address.
  NetworkNode* FindNodeByAddress(std::uint8_t address, Port port, bool ev3) const;
  /// The number of nodes before the first of that port and address.
  std::size_t GetNodeListPosition(const NetworkNode& node) const;

  bool PortHasNodes(Port port) const;
  int CountNodesOnPort(Port port) const;
  int HighestAddressOnPort(Port port) const;
  /// The highest address plus 1, or 0 when that is above 128.
  int NextNodeAddress() const;

  /// The node that owns a block, or null.
  NetworkNode* OwnerOf(BlockId block) const;
  PlcBlock* FindBlock(BlockId block) const;

  // The uniqueness checks of the node dialogs. True when the value is free.
  bool IsNodeAddressUnusedOnPort(std::uint8_t address, Port port) const;
  bool IsNodeNameUnusedOnPort(std::string_view name, Port port) const;
  bool NodeAddressUsedOnPort(std::uint8_t address, Port port) const;
  /// The older dialog's: any node of that address counts on models without ports.
  bool IsNodeAddressUnused(std::uint8_t address, Port port, bool ev3, NodeId skip = {}) const;
  bool IsNodeNameUnused(std::string_view name, NodeId skip = {}) const;

  bool IsDriverOnPort(std::uint8_t driver, Port port) const;
  bool AnyNodeUsesDriver(std::uint8_t driver) const;
  /// True when no node is on the port or its driver can share the line with others.
  bool PortAllowsMultidrop(Port port) const;

  /// Every node of a port gets that port's settings; the compile does this.
  void CopyPortSettingsToNodes(const std::array<PortSettings, 2>& settings);
  /// The settings of the last node of each port; a port without nodes keeps its value.
  void CopyPortSettingsFromNodes(std::array<PortSettings, 2>& settings) const;
};

}  // namespace orvek::model
