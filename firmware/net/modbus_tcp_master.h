// The panel as a Modbus TCP master on the Ethernet port: the port engine polls the port's nodes as
// it polls a serial port's, with the same requests and judgements as the Modbus RTU master; here
// each request goes to its node over a TCP connection of the node's own, behind the protocol's
// header, and the answer comes back as the serial master would have received it.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/plc_engine.h"

namespace orvek::firmware::net {

/// The port a node's record leaves at 0.
inline constexpr std::uint16_t kModbusTcpServerPort = 502;

/// Starts port 3 as Modbus TCP master: its texts, its nodes from the application and the poll,
/// which probes every node first. The connections open as the first requests go out.
void StartModbusTcpMaster(PlcPort& port);

/// Sends a request that the engine built as a serial frame (node, function, data, checksum) to
/// its node: over the node's connection when it stands, else once it is opened. From the main
/// thread; false when no connection can be had for the node.
bool SendModbusTcpRequest(PlcPort& port, std::span<const std::uint8_t> frame);

/// The node connections' callback.
void ModbusTcpMasterFunction();

}  // namespace orvek::firmware::net
