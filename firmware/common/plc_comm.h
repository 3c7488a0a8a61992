// PLC communication of the serial ports as the main loop and the tick see it: the start of every
// port's driver from the application's nodes, the per-pass work of the ports, the tick's hooks,
// and the readers of the sections that the drivers and the screen saver take at start-up.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/plc_engine.h"
#include "firmware/common/status_screens.h"

namespace orvek::firmware {

inline constexpr int kSerialPlcPorts = 2;

/// What the start found on each serial port, for the result screens.
struct PlcStart {
  PortStart ports[kSerialPlcPorts];
  std::uint8_t addresses[kSerialPlcPorts][kMostNodes] = {};
};

/// Once at power-up, after the header's port functions are known: puts the ports without a PLC
/// into PC-link mode, waits each PLC port's power-on delay while serving the PC link, starts its
/// driver and lets it probe its nodes once. `result` receives what each port found.
void StartPLCComm(PlcStart& result);

/// Whether a port runs a PLC protocol, as master or as slave.
bool IsPlcPort(int port);

/// The screen saver's user name and password, from the application's login section; the password
/// is enabled when both are given. Once, at start-up, after the saver's settings are read.
void ReadScrSvrPassPtr();
/// Up to 14 characters of the user name and 5 of the password, each ended by a zero.
extern "C" char Scrsvruser_Name[15];
extern "C" char ScrsvrPassword[6];

/// The routes of the Melsec nodes, into the board's tables for them.
void ReadMit_MelsecPtr();

// On every main-loop pass.

/// Marks as refreshed each port that holds nothing up: one without a PLC, and one whose PLC has
/// never answered.
void ForceRefreshFlags();
/// Every port's tag table has been read since the screen changed.
bool PlcPortsRefreshed();
/// Follows the broadcast records' coils and counts.
void ReadBroadCastInfo();
/// The slave ports' answers that wait for the main loop.
void SendModbusSlaveResponses();
/// The attached nodes of each master port, into the system registers.
void LoadNodeStatus();

// The tick's hooks, for each port that runs a PLC protocol.

void PlcPortsTick();
void PlcPortsTenMilliseconds();
void PlcPortsSecond();

}  // namespace orvek::firmware

namespace orvek::firmware::board {

/// Room for a PLC port's node table, as large as the build's table sizes make it.
std::span<PlcNode> PlcNodes(int port);

/// The routes to Melsec nodes that their drivers read: two bytes a node address on ports 1 and 2
/// (`MELSEC_Port1_Info`, `MELSEC_Port2_Info`), five on port 3 (`MELSEC_Node_Arr`). A board without
/// room for them gives empty tables.
struct MelsecTables {
  std::span<std::uint8_t> serial[2];
  std::span<std::uint8_t> ethernet;
};
MelsecTables MelsecRoutes();

}  // namespace orvek::firmware::board
