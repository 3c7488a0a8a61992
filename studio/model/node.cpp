/*
 * Builds nodes and blocks and answers questions about the node list by scanning it from the front.
 * Nodes are inserted and sorted by address, and lookups return the first match, so the order
 * decides which node answers. Changing an address in place does not reorder the list;
 * SortNodesByAddress does. Some queries see all nodes and others only PLC nodes or the panel's own
 * node, so similar names are not interchangeable.
 */
#include "studio/model/node.h"

#include <algorithm>

#include "studio/model/drivers.h"
#include "studio/model/text_order.h"

namespace orvek::model {

namespace {

/// The drivers that own their line alone.
constexpr std::uint8_t kPointToPointDrivers[] = {3, 8, 18, 19, 23, 37, 52, 77, 116};

// The port plays no part, so nodes with equal addresses on different ports tie.
bool ByAddress(const NetworkNode& a, const NetworkNode& b) { return a.address < b.address; }

}  // namespace

NodeTiming DefaultNodeTiming(std::uint8_t protocol) {
  if (protocol == drivers::kS7)
    return {.interFrameDelayMs = 10, .responseTimeoutMs = 1000, .retryCount = 1};
  return {};
}

// The index counts from 1: 2 gives modelNames[1], and 0 or an index past the end gives an empty
// name. The view points into the node's own strings.
std::string_view NetworkNode::ModelName() const {
  if (modelIndex < 1 || modelIndex > modelNames.size()) return {};
  return modelNames[modelIndex - 1u];
}

// Meant for the panel's own node, which can have a different address on each port. ModbusTag::Of
// reads the same `special` bytes in another sense.
std::uint8_t NetworkNode::OwnAddressOn(Port onPort) const {
  switch (onPort) {
    case Port::Com2:
      return special[0];
    case Port::Ethernet:
      return special[1];
    default:
      return address;
  }
}

// The number is stored low byte first: 0x2C in special[1] and 0x01 in special[2] give 0x012C, or
// 300.
ModbusTag ModbusTag::Of(const NetworkNode& node) {
  return {.registerType = static_cast<std::uint8_t>(node.special[0] & kRegisterTypeMask),
          .number = static_cast<std::uint16_t>(node.special[1] | node.special[2] << 8)};
}

// Type 2 gives '1' but type 3 gives '3', so the digit can't be computed from the type. An unknown
// type gives the null character, not '0'.
char ModbusTag::Digit() const {
  switch (registerType) {
    case 1:
      return '0';
    case 2:
      return '1';
    case 3:
      return '3';
    case 4:
      return '4';
    default:
      return 0;
  }
}

NetworkNode MakeOwnNode() {
  NetworkNode node;
  node.type = NodeType::Own;
  node.name = kOwnNodeName;
  node.definitionFile = kOwnNodeDefinition;
  node.modelIndex = 1;
  node.registerLength = '5';
  // The single empty name makes modelIndex 1 a valid index.
  node.modelNames = {""};
  node.port = Port::Own;
  return node;
}

// A block whose start compares equal to existing ones goes behind them. The returned reference is
// to the stored block.
PlcBlock& InsertBlockSorted(NetworkNode& node, PlcBlock block) {
  const auto at = node.blocks.UpperBound(block, [](const PlcBlock& a, const PlcBlock& b) {
    return CompareText(a.start, b.start) < 0;
  });
  return node.blocks.Insert(at, std::move(block));
}

// Keeps the order by address; among equal addresses the new node comes last. With 1, 3 and 5
// present, another 3 lands just before the 5.
NetworkNode& NodeList::InsertNode(NetworkNode node) {
  return Insert(UpperBound(node, ByAddress), std::move(node));
}

void NodeList::SortNodesByAddress() { StableSort(ByAddress); }

NetworkNode* NodeList::FindOwnPanelNode() const {
  for (NetworkNode& node : *this) {
    if (node.IsOwn()) return &node;
  }
  return nullptr;
}

NetworkNode* NodeList::FindFirstPlcNode() const {
  for (NetworkNode& node : *this) {
    if (node.IsPlc()) return &node;
  }
  return nullptr;
}

NetworkNode* NodeList::FindPlcNodeOnPort(Port port) const {
  for (NetworkNode& node : *this) {
    if (node.IsPlc() && node.port == port) return &node;
  }
  return nullptr;
}

// On EV3 models an address identifies a node only together with its port; on the others the port
// is ignored.
NetworkNode* NodeList::FindNodeByAddress(std::uint8_t address, Port port, bool ev3) const {
  for (NetworkNode& node : *this) {
    if (node.address == address && (!ev3 || node.port == port)) return &node;
  }
  return nullptr;
}

// Compares port and address, not identity, so a copy of a node will do. When nothing matches, the
// result is the number of nodes, one past the last position.
std::size_t NodeList::GetNodeListPosition(const NetworkNode& wanted) const {
  std::size_t position = 0;
  for (const NetworkNode& node : *this) {
    if (node.port == wanted.port && node.address == wanted.address) return position;
    ++position;
  }
  return position;
}

bool NodeList::PortHasNodes(Port port) const {
  return port != Port::Own &&
         std::any_of(begin(), end(), [&](const NetworkNode& node) { return node.port == port; });
}

int NodeList::CountNodesOnPort(Port port) const {
  return static_cast<int>(std::count_if(
      begin(), end(), [&](const NetworkNode& node) { return node.IsPlc() && node.port == port; }));
}

int NodeList::HighestAddressOnPort(Port port) const {
  int highest = 0;
  for (const NetworkNode& node : *this) {
    if (node.port == port) highest = std::max<int>(highest, node.address);
  }
  return highest;
}

// Goes one above the highest address on any port and does not fill gaps: 1, 2 and 9 propose 10, if
// the limit allows it. 0 means that there is nothing to propose.
int NodeList::NextNodeAddress() const {
  int highest = 0;
  for (const NetworkNode& node : *this) highest = std::max<int>(highest, node.address);
  const int next = highest + 1;
  return next > kHighestProposedNodeAddress ? 0 : next;
}

NetworkNode* NodeList::OwnerOf(BlockId block) const {
  for (NetworkNode& node : *this) {
    if (node.blocks.Contains(block)) return &node;
  }
  return nullptr;
}

PlcBlock* NodeList::FindBlock(BlockId block) const {
  if (!block) return nullptr;
  for (const NetworkNode& node : *this) {
    if (PlcBlock* found = node.blocks.Find(block)) return found;
  }
  return nullptr;
}

// The panel also occupies an address on the port, taken from OwnAddressOn and not from its
// `address` field.
bool NodeList::IsNodeAddressUnusedOnPort(std::uint8_t address, Port port) const {
  for (const NetworkNode& node : *this) {
    if (node.IsPlc() && node.port == port && node.address == address) return false;
    if (node.IsOwn() && node.OwnAddressOn(port) == address) return false;
  }
  return true;
}

// The panel's name is taken on every port, a name of another node only on its own port.
bool NodeList::IsNodeNameUnusedOnPort(std::string_view name, Port port) const {
  for (const NetworkNode& node : *this) {
    if (node.name != name) continue;
    if (node.IsOwn() || node.port == port) return false;
  }
  return true;
}

// Not the inverse of IsNodeAddressUnusedOnPort: it compares the plain address of any kind of node
// and does not consult OwnAddressOn.
bool NodeList::NodeAddressUsedOnPort(std::uint8_t address, Port port) const {
  return std::any_of(begin(), end(), [&](const NetworkNode& node) {
    return node.port == port && node.address == address;
  });
}

// `skip` leaves out the node being edited, so that its present address does not count as a
// conflict with itself.
bool NodeList::IsNodeAddressUnused(std::uint8_t address, Port port, bool ev3, NodeId skip) const {
  for (const NetworkNode& node : *this) {
    if (node.id == skip) continue;
    if (node.address == address && (!ev3 || node.port == port)) return false;
  }
  return true;
}

bool NodeList::IsNodeNameUnused(std::string_view name, NodeId skip) const {
  return std::none_of(begin(), end(), [&](const NetworkNode& node) {
    return node.id != skip && node.name == name;
  });
}

// Asks only the first PLC node on the port, so it relies on the nodes of a port sharing one
// driver.
bool NodeList::IsDriverOnPort(std::uint8_t driver, Port port) const {
  const NetworkNode* node = FindPlcNodeOnPort(port);
  return node != nullptr && node->protocol == driver;
}

bool NodeList::AnyNodeUsesDriver(std::uint8_t driver) const {
  return std::any_of(begin(), end(), [&](const NetworkNode& node) {
    return node.IsPlc() && node.protocol == driver;
  });
}

// A port without PLC nodes allows it, since no driver claims the line yet.
bool NodeList::PortAllowsMultidrop(Port port) const {
  const NetworkNode* node = FindPlcNodeOnPort(port);
  if (node == nullptr) return true;
  return std::find(std::begin(kPointToPointDrivers), std::end(kPointToPointDrivers),
                   node->protocol) == std::end(kPointToPointDrivers);
}

void NodeList::CopyPortSettingsToNodes(const std::array<PortSettings, 2>& settings) {
  for (NetworkNode& node : *this) {
    if (node.port == Port::Com1) node.portSettings = settings[0];
    if (node.port == Port::Com2) node.portSettings = settings[1];
  }
}

// If nodes on one port differ, the last in the list wins. A port without nodes leaves its entry
// unchanged.
void NodeList::CopyPortSettingsFromNodes(std::array<PortSettings, 2>& settings) const {
  for (const NetworkNode& node : *this) {
    if (node.port == Port::Com1) settings[0] = node.portSettings;
    if (node.port == Port::Com2) settings[1] = node.portSettings;
  }
}

}  // namespace orvek::model
