// The PLC ports' tables, as large as the line's table sizes make them, and the Melsec routes.
#include "firmware/760/variants.h"
#include "firmware/common/panel_layouts.h"
#include "firmware/common/plc_comm.h"

namespace orvek::firmware::board {
namespace {

constexpr TableSizes kSizes = kPanelTables;
static_assert(board760::kFw760tx.tables.tagsPerPort == kSizes.tagsPerPort &&
              board760::kFw760txp.tables.tagsPerPort == kSizes.tagsPerPort);

struct PortStorage {
  std::uint16_t tagTable[kSizes.tagsPerPort];
  std::uint8_t tagStatus[(kSizes.tagsPerPort + 7) / 8];
  std::uint32_t blockList[kSizes.blocksPerPort];
};
PortStorage ports[kPlcPorts];
PlcNode nodes[kPlcPorts][kSizes.nodesPerPort];

}  // namespace
}  // namespace orvek::firmware::board

extern "C" {
std::uint8_t MELSEC_Port1_Info[512];
std::uint8_t MELSEC_Port2_Info[512];
std::uint8_t MELSEC_Node_Arr[1280];
orvek::firmware::EthernetNode PLCIPAddrArr[256];
std::uint8_t Port3NodeAddr[orvek::firmware::kPanelTables.nodesPerPort];
}

namespace orvek::firmware::board {

EthernetPlcRoom EthernetNodes() { return {PLCIPAddrArr, Port3NodeAddr}; }

MelsecTables MelsecRoutes() {
  return {.serial = {MELSEC_Port1_Info, MELSEC_Port2_Info}, .ethernet = MELSEC_Node_Arr};
}

PortMemory PortTables(int port) {
  PortStorage& storage = ports[port - 1];
  return {storage.tagTable, storage.tagStatus, storage.blockList};
}

std::span<PlcNode> PlcNodes(int port) { return nodes[port - 1]; }

}  // namespace orvek::firmware::board
