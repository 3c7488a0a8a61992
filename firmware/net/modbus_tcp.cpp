#include "firmware/net/modbus_tcp.h"

#include "firmware/common/board.h"
#include "firmware/common/modbus_slave.h"
#include "firmware/net/controller.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"

namespace orvek::firmware::net {

ModbusClient ModMulti_Clients[kModbusClients];
std::uint8_t ModClientNum = 0;
std::uint8_t SaveBuffer = 0;

namespace {

namespace event = tcp_event;

/// Where the request's fields lie in `BUFFER`.
constexpr std::uint16_t kProtocolAt = kTcpDataAt + 2;
constexpr std::uint16_t kLengthAt = kTcpDataAt + 4;
constexpr std::uint16_t kUnitAt = kTcpDataAt + kMbapBytes;
constexpr std::uint16_t kTcpFlagsAt = kTransportAt + 13;
constexpr std::uint16_t kTcpChecksumAt = kTransportAt + 16;
constexpr std::uint8_t kPushAck = 0x18;
/// The shared slave serves one address: the request's unit stands in its answer again.
constexpr std::uint8_t kAnyUnit = 0xFF;

/// The slot after the one last served, where the main loop's next scan begins.
unsigned nextScan = 0;

bool Holds(const ModbusClient& client, std::uint16_t connection) {
  return client.connection == connection && connection < kTcpConnections &&
         (TcpConns[connection].state & kStateMask) != Free &&
         TcpConns[connection].callback == ModbusTCPFunction;
}

ModbusClient* ClientOf(std::uint16_t connection) {
  for (ModbusClient& client : ModMulti_Clients) {
    if (Holds(client, connection)) return &client;
  }
  return nullptr;
}

void Release(ModbusClient& client) {
  client.connection = kNoConnection;
  client.sendAnswer = 0;
  client.answerLength = 0;
}

/// A slot for a new connection: a free one, or one whose connection has gone without a word (the
/// socket ageing frees entries silently).
ModbusClient* TakeSlot(std::uint16_t connection) {
  for (ModbusClient& client : ModMulti_Clients) {
    if (client.connection == connection) Release(client);
  }
  for (ModbusClient& client : ModMulti_Clients) {
    if (client.sendAnswer == 0 && !Holds(client, client.connection)) {
      Release(client);
      client.connection = connection;
      return &client;
    }
  }
  return nullptr;
}

/// Serves the request at `TCPAPPDATA`: at once, or by the main loop for the EEPROM registers.
void Serve(ModbusClient& client) {
  if (client.sendAnswer != 0) return;  // The last answer is still on its way.
  const std::uint16_t pdu = std::uint16_t(DataLen - kMbapBytes - 1);
  if (DataLen < kMbapBytes + 2 || DataLen > kLargestModbusRequest || Get16(BUFFER + kProtocolAt) ||
      Get16(BUFFER + kLengthAt) != pdu + 1) {
    return;
  }
  // The shared slave judges a serial frame: address, PDU and checksum.
  client.request[0] = kAnyUnit;
  Copy(BUFFER + kUnitAt + 1, client.request + 1, pdu);
  const std::size_t length = modbus::AppendCrc(client.request, 1u + pdu);
  const modbus::SlaveOutcome outcome = modbus::ServeRequest(client.request, length, kAnyUnit);
  switch (outcome.kind) {
    case modbus::SlaveOutcome::Answered: {
      const std::uint16_t answered = std::uint16_t(outcome.length - 3);  // No address, no CRC.
      std::uint8_t* data = client.answer;
      Copy(BUFFER + kTcpDataAt, data, 4);
      Put16(data + 4, std::uint16_t(answered + 1));
      data[kMbapBytes] = BUFFER[kUnitAt];
      Copy(client.request + 1, data + kMbapBytes + 1, answered);
      client.answerLength = std::uint16_t(kMbapBytes + 1 + answered);
      TCPSend(client.answer, client.answerLength);
      return;
    }
    case modbus::SlaveOutcome::ForMainLoop:
      client.function = outcome.eeprom.function;
      client.registers = outcome.eeprom.registers;
      client.eepromHigh = std::uint8_t(outcome.eeprom.eepromAddress >> 8);
      client.eepromLow = std::uint8_t(outcome.eeprom.eepromAddress);
      client.frameLength = std::uint16_t(kTcpDataAt + DataLen);
      // The acknowledgement that TCP sends now is the frame that the answer goes out over.
      ModClientNum = std::uint8_t(&client - ModMulti_Clients);
      SaveBuffer = 1;
      return;
    default:
      return;
  }
}

}  // namespace

void StartModbusTcpSlave() {
  for (ModbusClient& client : ModMulti_Clients) Release(client);
  nextScan = 0;
  SaveBuffer = 0;
  Port3IsSlave = 1;
  TCPListen(kModbusTcpPort, ModbusTCPFunction);
}

void ModbusTCPFunction() {
  board::ToggleWdi();
  if (Tcpflags & (event::kAbort | event::kClose | event::kGivenUp)) {
    if (ModbusClient* client = ClientOf(tcpconn)) Release(*client);
    return;
  }
  if (Tcpflags == event::kAccepted) {
    if (TakeSlot(tcpconn) == nullptr) {
      Tcpflags = event::kAbort;  // Five clients are served at most.
      return;
    }
    TcpConns[tcpconn].mainLoopAnswers = 1;
    return;
  }
  ModbusClient* client = ClientOf(tcpconn);
  if (client == nullptr) return;
  if (Tcpflags & event::kResend) {
    if (client->answerLength != 0) TCPSend(client->answer, client->answerLength);
    return;
  }
  if (Tcpflags & event::kAcknowledged) client->answerLength = 0;
  if (Tcpflags & event::kData) Serve(*client);
}

void SaveClientFrame(std::uint16_t frameLength) {
  SaveBuffer = 0;
  if (ModClientNum >= kModbusClients) return;
  ModbusClient& client = ModMulti_Clients[ModClientNum];
  // The request stands behind the headers of its acknowledgement, which goes to the client.
  if (client.frameLength < frameLength || client.frameLength > kSavedFrameRoom) return;
  if (!Holds(client, client.connection) ||
      Get16(BUFFER + kTransportAt + 2) != TcpConns[client.connection].remotePort) {
    return;
  }
  Copy(BUFFER, client.frame, client.frameLength);
  client.answerLengthPlusOne = 0;
  client.sendAnswer = 1;
}

void SendModbusSlaveResponse3() {
  ModbusClient* due = nullptr;
  for (unsigned i = 0; i < kModbusClients && due == nullptr; ++i) {
    ModbusClient& client = ModMulti_Clients[(nextScan + i) % kModbusClients];
    if (client.sendAnswer != 0) due = &client;
  }
  if (due == nullptr) {
    nextScan = 0;
    return;
  }
  nextScan = unsigned(due - ModMulti_Clients + 1) % kModbusClients;
  // The EEPROM's work comes first, with the controller still listening; the answer is built in
  // the request's copy.
  const modbus::EepromRequest request{
      due->function, std::uint16_t(due->eepromHigh << 8 | due->eepromLow), due->registers};
  const std::uint16_t answered = modbus::AnswerEepromRequest(due->request, request);
  const std::uint16_t length = answered >= 3 ? std::uint16_t(answered - 3 + 1) : 0;
  due->answerLengthPlusOne = std::uint16_t(length + 1);
  if (length == 0 || !Holds(*due, due->connection)) {
    due->sendAnswer = 0;
    return;
  }

  DRV3DEL1S = kSlaveAnswerPeriods;
  Drv3Del1S = kSlaveAnswerPeriods;
  Drv3Timeout = 0;
  MaskEthernetInterrupts();
  IsEthernetISR = 1;
  // The panel's last segment to this client: its addresses, ports and numbers hold for the answer.
  Copy(due->frame, BUFFER, due->frameLength);
  due->sendAnswer = 0;
  Put16(BUFFER + kLengthAt, length);
  Copy(due->request + 1, BUFFER + kUnitAt + 1, std::uint16_t(length - 1));
  BUFFER[kTcpFlagsAt] = kPushAck;
  DataLen = std::uint16_t(kTcpHeaderBytes + kMbapBytes + length);
  Put16(BUFFER + kTcpChecksumAt, 0);
  Put16(BUFFER + kTcpChecksumAt, std::uint16_t(~ComputeChksum(kProtocolTcp)));
  // A frame that fails goes again on a fresh packet memory, once by the data link and once more
  // here; then the answer is dropped, and the client asks again. Without the client's hardware
  // address the data link only asks for it, over the frame, which is not sent again.
  const bool known = SearchMacAddress(BUFFER + kIpAt + 16) == 0;
  if (IPSend(kProtocolTcp) != 0 && known) {
    std::uint16_t frame = std::uint16_t(kEthernetHeaderBytes + DataLen);
    if (frame < kShortestFrame) frame = kShortestFrame;
    EthMMUReset();
    TransmitFrame(std::uint16_t((frame + 1) & ~1u));
  }
  TcpConns[due->connection].mainLoopSent = std::uint16_t(kMbapBytes + length);
  IsEthernetISR = 0;
  UnmaskEthernetReceive();
  Drv3Del1S = kSlaveAnswerPeriods;
  Drv3Timeout = 0;
}

}  // namespace orvek::firmware::net
