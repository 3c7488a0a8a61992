// The panel as a Modbus TCP slave on the Ethernet port: up to five clients on TCP port 502, each
// request served from the same map as the serial slave's. A request on the registers kept in the
// serial EEPROM waits for the main loop, which is the only side slow enough to reach the EEPROM:
// the interrupt acknowledges the request and keeps that frame in the client's slot, and the main
// loop later sends the answer over the same headers.
#pragma once

#include <cstdint>

#include "firmware/common/modbus_rtu.h"
#include "firmware/net/frame.h"

namespace orvek::firmware::net {

inline constexpr std::uint16_t kModbusTcpPort = 502;
inline constexpr unsigned kModbusClients = 5;
/// The header before a request's unit: transaction, protocol and length, two bytes each.
inline constexpr std::uint16_t kMbapBytes = 6;
/// The largest request behind its TCP header: the header and up to 253 bytes of unit and PDU.
inline constexpr std::uint16_t kLargestModbusRequest = kMbapBytes + 253;
/// A saved frame: the Ethernet, IP and TCP headers with the request behind them.
inline constexpr std::uint16_t kSavedFrameRoom = kTcpDataAt + kLargestModbusRequest;

/// A client slot. The interrupt writes it while `sendAnswer` is 0, the main loop reads it while it
/// is 1 and clears it.
struct ModbusClient {
  std::uint16_t connection;  ///< Its TCP entry; `kNoConnection` while the slot is free.
  std::uint8_t frame[kSavedFrameRoom];
  std::uint16_t frameLength;
  volatile std::uint8_t sendAnswer;
  std::uint8_t function;
  std::uint16_t registers;
  std::uint8_t eepromHigh, eepromLow;  ///< The EEPROM byte address of the first register.
  std::uint16_t answerLengthPlusOne;   ///< The unit and the PDU of the answer, plus one.
  /// The request as a serial frame, for the shared slave's answer.
  std::uint8_t request[modbus::kMostFrame];
  /// The last answer sent from the interrupt, kept for a repeat that TCP asks for.
  std::uint8_t answer[kLargestModbusRequest];
  std::uint16_t answerLength;
};

extern ModbusClient ModMulti_Clients[kModbusClients];
/// The slot whose acknowledgement `EtherSendIPFrame` keeps when `SaveBuffer` is 1.
extern std::uint8_t ModClientNum;
extern std::uint8_t SaveBuffer;

/// Listens on port 502 and marks port 3 as a slave; the slots start free.
void StartModbusTcpSlave();
/// The connection's callback.
void ModbusTCPFunction();
/// Keeps the frame about to be sent (`frameLength` bytes of `BUFFER`) in slot `ModClientNum`, and
/// marks its answer due. From `EtherSendIPFrame` while `SaveBuffer` is 1.
void SaveClientFrame(std::uint16_t frameLength);
/// On every main-loop pass: sends at most one answer that waits, slot after slot.
void SendModbusSlaveResponse3();

}  // namespace orvek::firmware::net
