// PLC communication as the main loop and the tick see it: the start of every port's driver from
// the application's nodes, the per-pass work of the ports, the tick's hooks, and the readers of
// the sections that the drivers and the screen saver take at start-up.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/plc_engine.h"
#include "firmware/common/status_screens.h"

namespace orvek::firmware {

inline constexpr int kSerialPlcPorts = 2;

/// What the start found on each port, for the result screens.
struct PlcStart {
  PortStart ports[kPlcPorts];
  std::uint8_t addresses[kPlcPorts][kMostNodes] = {};
};

/// Once at power-up, after the header's port functions are known: puts the serial ports without
/// a PLC into PC-link mode, waits each serial PLC port's power-on delay while serving the PC link,
/// starts its driver and lets it probe its nodes once; then the Ethernet port's driver, whose
/// nodes are probed the same way. `result` receives what each port found.
void StartPLCComm(PlcStart& result);

/// Whether a port runs a PLC protocol, as master or as slave.
bool IsPlcPort(int port);

/// The Ethernet port's PLC nodes, for its driver: their addresses in the node section's order,
/// and by node address their IP address, port and timing (`PLCIPAddrArr`).
struct EthernetNode {
  std::uint8_t ip[4];
  std::uint8_t port[2];          ///< Little-endian, as configured.
  std::uint8_t scanDelay[2];     ///< Little-endian: the configured value times 10 (0 counts 10).
  std::uint8_t responseTime[2];  ///< Little-endian: the configured value / 10 (0 counts 1000).
};
static_assert(sizeof(EthernetNode) == 10);
/// Reads the Ethernet port's nodes into the board's room for them, and their number and the last
/// node's timing into `NodesForPort3`, `PLCSCANDELAYCNT` and `PLCRESPONSETIME`. At start-up.
void LoadEthernetNodes();
extern "C" std::uint8_t NodesForPort3;
extern "C" std::uint16_t PLCSCANDELAYCNT;
extern "C" std::uint16_t PLCRESPONSETIME;

/// The screen saver's user name and password, from the application's login section; the password
/// is enabled when both are given. Once, at start-up, after the saver's settings are read.
void ReadScrSvrPassPtr();
/// Up to 14 characters of the user name and 5 of the password, each ended by a zero.
extern "C" char Scrsvruser_Name[15];
extern "C" char ScrsvrPassword[6];

/// The routes of the Melsec nodes, into the board's tables for them.
void ReadMit_MelsecPtr();

// On every main-loop pass.

/// Every pass and in every wait: the master ports whose nodes all failed serve the PC link for a
/// while, then probe again.
void IbmCommunication();
/// The same for the Ethernet port, while it is a PLC master: every pass, in the waits for its
/// requests, and in the start's. A node whose answers never came is given up, and the frame that
/// is due goes out.
void CheckEthComm();
/// The Ethernet port is started as a PLC master.
bool EthernetMasterRuns();
/// The application has the Ethernet port poll PLC nodes: it has nodes there, of a master's driver.
bool EthernetMasterConfigured();
/// The Ethernet port's driver hands each complete answer here, from the network's interrupt: the
/// port's master judges it and starts the next request.
void ServComPlc3(std::span<const std::uint8_t> answer);
/// Marks as refreshed each port that holds nothing up: one without a PLC, and one whose PLC has
/// never answered.
void ForceRefreshFlags();
/// Every port's tag table has been read since the screen changed.
bool PlcPortsRefreshed();
/// Follows the broadcast records' coils and counts.
void ReadBroadCastInfo();
/// The ports that talk the application's own ASCII protocol: the generated code's pass, and the
/// port state it keeps for the port's driver.
void GetAsciiInfo();
/// The slave ports' answers that wait for the main loop.
void SendModbusSlaveResponses();
/// The attached nodes of each master port, into the system registers.
void LoadNodeStatus();

// The tick's hooks, for each port that runs a PLC protocol.

void PlcPortsTick();
void PlcPortsTenMilliseconds();
void PlcPortsSecond();

}  // namespace orvek::firmware

/// The generated ASCII code's request to send a data register as decimal digits, 5 for a word
/// and 10 for a double word, into the port's `TXIntDataBuff`: `offset` is the register's byte in
/// `Data_Reg_Arry`.
extern "C" void IntDataToASCII1(unsigned int offset);
extern "C" void IntDataToASCII2(unsigned int offset);

/// The ladder blocks that the generated ASCII source runs for a port's received frames; absent
/// where the port has none.
extern "C" void EXEC_ASCIICOM1_LADDER() __attribute__((weak));
extern "C" void EXEC_ASCIICOM2_LADDER() __attribute__((weak));

/// The state of a port that talks the ASCII protocol, which its driver reads.
#define ORVEK_ASCII_DRIVER_STATE(X, n)                                      \
  X(unsigned char, FrameLength##n) /* Last byte to send */                  \
  X(unsigned char, NoSend##n)      /* Nothing to send */                    \
  X(unsigned short, RecFrameLength##n)                                      \
  X(unsigned char, CurrRxState##n)                                          \
  X(unsigned char, PrevRxState##n)                                          \
  X(unsigned char, RxEnabled##n)                                            \
  X(unsigned char, CompareCnt##n)                                           \
  X(unsigned char, CommTimeOut##n)    /* The answer's time ran out */       \
  X(unsigned char, AsciiFrameIn##n)   /* A frame came in */                 \
  X(unsigned char, AsciiFirstSent##n) /* The frame's first byte went out */ \
  X(unsigned char, AsciiResting##n)   /* The line rests after a frame */    \
  X(unsigned char, AsciiRxAfresh##n)  /* Reception starts again */
#define ORVEK_DECLARE_ASCII_STATE(type, name) extern "C" volatile type name;
ORVEK_ASCII_DRIVER_STATE(ORVEK_DECLARE_ASCII_STATE, 1)
ORVEK_ASCII_DRIVER_STATE(ORVEK_DECLARE_ASCII_STATE, 2)
#undef ORVEK_DECLARE_ASCII_STATE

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

/// Room for the Ethernet port's nodes: 256 entries by node address, and their addresses in order.
/// A board without an Ethernet port gives none.
struct EthernetPlcRoom {
  std::span<EthernetNode> byAddress;
  std::span<std::uint8_t> addresses;
};
EthernetPlcRoom EthernetNodes();

}  // namespace orvek::firmware::board
