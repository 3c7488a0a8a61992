// A serial port on which the panel is a Modbus RTU slave: it collects a master's request until
// 3.5 characters of silence end it, answers from the panel's memory, and leaves the requests on the
// EEPROM registers to the main loop.
#pragma once

#include <cstdint>

#include "firmware/common/modbus_slave.h"

namespace orvek::firmware {

/// A PC on the slave's line starts a download with a command byte alone, then the handshake word,
/// each followed by this much silence: 10-ms steps.
inline constexpr std::uint16_t kPcSilenceSteps = 80;

/// The writers: the receive interrupt (`SlaveByteReceived`), the tick (`SlaveTick`,
/// `SlaveTenMilliseconds`), the transmit interrupt and the main loop (`ServeSlaveFromMainLoop`).
struct SlavePort {
  int number = 2;
  std::uint8_t self = 1;  ///< The panel's node address on the port.
  std::uint8_t frame[modbus::kMostFrame] = {};
  volatile std::uint16_t received = 0;      ///< Receive interrupt; the tick clears it.
  volatile std::uint8_t damaged = 0;        ///< A byte of the request came with an error.
  volatile std::uint16_t silenceTicks = 0;  ///< 100-us ticks until the request counts as ended.
  volatile std::uint8_t serving = 0;        ///< The tick serves the request in `frame`.
  std::uint8_t gapTicks = 18;
  volatile std::uint16_t sendLength = 0;  ///< The answer on the line; 0 while none is.
  volatile std::uint16_t sendIndex = 0;
  /// A request on the EEPROM registers waits for the main loop, which clears it.
  volatile std::uint8_t eepromPending = 0;
  modbus::EepromRequest eeprom;

  // A PC that wants to download: what came since the last long silence.
  volatile std::uint16_t pcSilence = kPcSilenceSteps;  ///< 10-ms steps; each byte reloads it.
  volatile std::uint16_t pcBytes = 0;
  std::uint8_t pcFirst[4] = {};  ///< The first bytes of them.
  std::uint8_t pcCommand = 0;    ///< The command byte answered, waiting for its word.
};

/// The slave sides of ports 1 and 2.
extern SlavePort slavePorts[2];
inline SlavePort& SlavePortOf(int number) { return slavePorts[number == 2 ? 1 : 0]; }

/// Starts a port as Modbus RTU slave: its texts, its address (the panel's own node gives it: its
/// address on port 1, its port-2 byte on port 2), the line of the port's last node, and the port's
/// nodes, marked attached. It serves the area of `SlaveImageOf` when the port has one, else the
/// panel's map. The port's
/// engine record (`PlcPortOf`) must have its room for nodes.
void StartSlave(SlavePort& port);

/// From the receive interrupt.
void SlaveByteReceived(SlavePort& port, std::uint8_t byte, bool error);
/// Every 100 us: the silence that ends a request.
void SlaveTick(SlavePort& port);
/// Every 10 ms: a PC's command byte, alone before a long silence, is answered as the firmware
/// answers it on a PC-link port, and the handshake word that follows hands over to the boot
/// loader (`pclink::IbmComm`). The port then runs at the PC link's speed.
void SlaveTenMilliseconds(SlavePort& port);
/// From the transmit interrupt.
void SlaveTransmitEmpty(SlavePort& port);
/// On every main-loop pass: answers a request on the EEPROM registers.
void ServeSlaveFromMainLoop(SlavePort& port);

}  // namespace orvek::firmware
