#include "firmware/common/port_tables.h"

#include <atomic>

#include "firmware/common/application_reader.h"
#include "firmware/common/slave_image.h"

namespace orvek::firmware {

PortTables portTables[kPlcPorts];
volatile std::uint8_t UpdatingBlockList = 0;

namespace {

bool IsSlaveCode(std::uint8_t plcCode) {
  return plcCode == formats::kPlcModbusRtuSlave || plcCode == formats::kPlcModbusTcpSlave;
}

PortTables* PollingPort(formats::Port port) {
  const auto index = static_cast<unsigned>(port);
  if (index < 1 || index > kPlcPorts) return nullptr;
  PortTables& tables = portTables[index - 1];
  return tables.slave ? nullptr : &tables;
}

void AddBlocks(formats::RecordRun<formats::BlockGroup> list) {
  for (const formats::BlockGroup& group : list) {
    PortTables* port = PollingPort(group.port);
    if (port == nullptr) continue;
    for (const formats::Le16 block : group.Blocks()) {
      if (port->blockCount >= port->memory.blockList.size()) break;
      port->memory.blockList[port->blockCount++] =
          std::uint32_t{group.nodeAddress} << 16 | block.Get();
    }
  }
}

/// The slots from `first` on hold no value read for the tags that they now stand for.
void MarkUnread(std::span<std::uint8_t> status, std::uint32_t first) {
  for (std::uint32_t slot = first; slot % 8 != 0 && slot / 8 < status.size(); ++slot) {
    status[slot / 8] = static_cast<std::uint8_t>(status[slot / 8] | 1u << slot % 8);
  }
  for (std::size_t byte = (first + 7) / 8; byte < status.size(); ++byte) status[byte] = 0xFF;
}

}  // namespace

const formats::BlockRecord* PollBlock(int port, std::uint32_t entry) {
  const formats::NodeRecord* node =
      FindNode(static_cast<formats::Port>(port), static_cast<std::uint16_t>(entry >> 16));
  if (node == nullptr) return nullptr;
  std::uint32_t index = entry & 0xFFFF;
  for (const formats::BlockRecord& block : node->Blocks()) {
    if (index-- == 0) return &block;
  }
  return nullptr;
}

void InitPortTables() {
  for (int port = 1; port <= kPlcPorts; ++port) {
    TablesOf(port) = PortTables{.memory = board::PortTables(port)};
    // No tag has been read yet: each shows as unread until its block has been.
    MarkUnread(TablesOf(port).memory.tagStatus, 0);
  }
  for (const formats::NodeRecord& node : Nodes()) {
    const auto index = static_cast<unsigned>(node.port);
    if (index < 1 || index > kPlcPorts || !IsSlaveCode(node.plc.plcCode)) continue;
    PortTables& tables = portTables[index - 1];
    // The port's first slave node decides whether it serves the map or an area of its own.
    if (!tables.slave) tables.slaveArea = ServesOwnArea(node);
    tables.slave = true;
  }
}

void UpdateBlockList(const formats::ScreenRecord* screen) {
  UpdatingBlockList = 1;
  // In this order: an engine that ends a pass now publishes nothing of the old list.
  for (PortTables& port : portTables) {
    port.restartDue = 1;
    port.tagTableUpdated = 0;
  }
  // The interrupts see the flags raised before any of the list changes.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (PortTables& port : portTables) port.blockCount = 0;
  AddBlocks(GlobalBlockList());
  for (int number = 1; number <= kPlcPorts; ++number) {
    PortTables& port = TablesOf(number);
    port.globalBlockCount = port.blockCount;
    // The global blocks keep their slots; those after them stand for the new screen's tags now,
    // which show as unread until their blocks come, not as the old screen's values.
    std::uint32_t globalSlots = 0;
    for (std::uint16_t entry = 0; entry < port.globalBlockCount; ++entry) {
      const formats::BlockRecord* block = PollBlock(number, port.memory.blockList[entry]);
      if (block != nullptr) globalSlots += block->Layout().words;
    }
    MarkUnread(port.memory.tagStatus, globalSlots);
  }
  if (screen != nullptr) AddBlocks(screen->BlockList());
  for (PortTables& port : portTables) {
    if (port.slave || port.blockCount == 0) port.tagTableUpdated = 1;
  }
  // And the whole new list before the engines may take it.
  std::atomic_signal_fence(std::memory_order_release);
  UpdatingBlockList = 0;
}

bool TagFailed(const PortTables& port, std::uint32_t slot) {
  const std::span<std::uint8_t> status = port.memory.tagStatus;
  if (slot / 8 >= status.size()) return true;
  return (status[slot / 8] >> slot % 8 & 1) != 0;
}

}  // namespace orvek::firmware
