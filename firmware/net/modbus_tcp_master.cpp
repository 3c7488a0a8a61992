#include "firmware/net/modbus_tcp_master.h"

#include "firmware/common/board.h"
#include "firmware/common/modbus_master.h"
#include "firmware/common/plc_comm.h"
#include "firmware/net/controller.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "firmware/net/modbus_tcp.h"
#include "firmware/net/tcp.h"
#include "firmware/net/udp.h"

namespace orvek::firmware::net {

namespace {

namespace event = tcp_event;

/// The request header: transaction, protocol 0 and the length of what follows.
constexpr std::uint16_t kHeaderBytes = kMbapBytes;
/// A request or answer: the header, the unit and up to 253 bytes of function and data.
constexpr std::uint16_t kLargestMessage = kHeaderBytes + 1 + 253;

/// The connection of each node address, `kNoConnection` while it has none.
std::uint16_t connectionOf[256];

/// The request in flight: the engine asks one node at a time. Once sent it stays here, for the
/// repeat that TCP may ask for.
struct Message {
  std::uint8_t bytes[kLargestMessage];
  std::uint16_t length;
};
Message request;
std::uint8_t requestNode = 0;
bool requestSent = false;
std::uint16_t transaction = 0;

/// The answer gathered so far, since a segment may carry part of it.
Message answer;

/// The node whose connection `entry` is, or -1.
int NodeOf(std::uint16_t entry) {
  for (int node = 0; node < 256; ++node) {
    if (connectionOf[node] == entry) return node;
  }
  return -1;
}

/// Whether the node's connection is still the one opened for it.
bool Holds(int node) {
  const std::uint16_t entry = connectionOf[node];
  if (entry >= kTcpConnections) return false;
  const TcpConnectionEntry& connection = TcpConns[entry];
  return (connection.state & kStateMask) != Free && connection.callback == ModbusTcpMasterFunction;
}

/// Opens a connection to the node's address and port; false when no entry is free.
bool Open(int node) {
  const EthernetNode& route = board::EthernetNodes().byAddress[node];
  IsOpenForPLC = node < kTcpPlcConnections ? 1 : 0;
  EthPLCNodeAddress = std::uint8_t(node);
  const std::uint16_t entry = TCPOpen();
  IsOpenForPLC = 0;
  if (entry == kNoConnection) return false;
  Copy(route.ip, PLCIPAddress, 4);
  const std::uint16_t port = std::uint16_t(route.port[0] | route.port[1] << 8);
  TCPBind(entry, route.ip[0], route.ip[1], route.ip[2], route.ip[3],
          port != 0 ? port : kModbusTcpServerPort);
  TCPReceive(entry, ModbusTcpMasterFunction);
  connectionOf[node] = entry;
  answer.length = 0;
  // Without the node's hardware address this only asks for it; TCP sends the SYN again.
  TCPConnect(entry);
  return true;
}

/// The request, from the callback of its node's connection, which TCP then sends.
void SendRequest() {
  TCPSend(request.bytes, request.length);
  requestSent = true;
}

/// An answer whose header matches the request, as the serial master reads it: the unit as node,
/// the function and its data, and the checksum of the serial frame.
void TakeAnswer() {
  if (answer.length < kHeaderBytes) return;
  const std::uint16_t length = Get16(answer.bytes + 4);
  // A length that no answer has is not waited for.
  if (length > kLargestMessage - kHeaderBytes) {
    answer.length = 0;
    return;
  }
  if (answer.length < kHeaderBytes + length) return;
  const bool matches = Get16(answer.bytes) == transaction && Get16(answer.bytes + 2) == 0 &&
                       length >= 2 && answer.bytes[kHeaderBytes] == requestNode;
  answer.length = 0;
  if (!matches || !requestSent) return;
  std::uint8_t frame[modbus::kMostFrame];
  Copy(answer.bytes + kHeaderBytes, frame, length);
  const std::size_t framed = modbus::AppendCrc(frame, length);
  ServComPlc3(std::span<const std::uint8_t>(frame, framed));
}

}  // namespace

void StartModbusTcpMaster(PlcPort& port) {
  for (std::uint16_t& entry : connectionOf) entry = kNoConnection;
  requestSent = false;
  answer.length = 0;
  SetDriverTexts(port.number, "MODBUS TCP PLC on port3", "Driver Version 132.00A");
  port.driver = &modbus::kMasterDriver;
  port.tables = &TablesOf(port.number);
  port.transmit = SendModbusTcpRequest;
  LoadEthernetPlcNodes(port);
  StartPolling(port);
}

bool SendModbusTcpRequest(PlcPort&, std::span<const std::uint8_t> frame) {
  // The serial frame: node, function and data, and two bytes of checksum, which TCP does without.
  if (frame.size() < 4 || frame.size() - 2 > kLargestMessage - kHeaderBytes) return false;
  const int node = frame[0];
  const auto pdu = std::uint16_t(frame.size() - 2);
  // The request and its connection are the Ethernet interrupt's too.
  MaskEthernetInterrupts();
  IsEthernetISR = 1;
  transaction = std::uint16_t(transaction + 1);
  Put16(request.bytes, transaction);
  Put16(request.bytes + 2, 0);
  Put16(request.bytes + 4, pdu);
  Copy(frame.data(), request.bytes + kHeaderBytes, pdu);
  request.length = std::uint16_t(kHeaderBytes + pdu);
  requestNode = std::uint8_t(node);
  requestSent = false;
  answer.length = 0;
  bool sent = true;
  const std::uint8_t state = Holds(node) ? TcpConns[connectionOf[node]].state : std::uint8_t(Free);
  if (state == Established) {
    requestSent = TCPSendNow(connectionOf[node], request.bytes, request.length) == 0;
    sent = requestSent;
  } else {
    // No connection, one that closes, one whose last request still waits for the node's
    // acknowledgement, or one whose SYN went unanswered (or waited for the node's hardware
    // address) for as long as an answer may take: the request goes on a new connection, which
    // sends it once it stands. The old entry is dropped without a word; the node's next segment
    // to it meets a reset.
    if (state != Free) TcpConns[connectionOf[node]].state = Free;
    connectionOf[node] = kNoConnection;
    sent = Open(node);
  }
  IsEthernetISR = 0;
  UnmaskEthernetReceive();
  return sent;
}

void ModbusTcpMasterFunction() {
  board::ToggleWdi();
  const int node = NodeOf(tcpconn);
  if (node < 0) return;
  if (Tcpflags & (event::kAbort | event::kGivenUp)) {
    connectionOf[node] = kNoConnection;
    return;
  }
  if (Tcpflags & event::kClose) {
    // The node closes: the next request opens a connection again.
    connectionOf[node] = kNoConnection;
    return;
  }
  const bool ours = node == requestNode;
  if (Tcpflags & event::kResend) {
    if (ours && requestSent) TCPSend(request.bytes, request.length);
    return;
  }
  if (Tcpflags & event::kData) {
    // A late answer on another node's connection is not this request's.
    for (std::uint16_t i = 0; ours && i < DataLen && answer.length < kLargestMessage; ++i) {
      answer.bytes[answer.length++] = TCPAPPDATA()[i];
    }
    if (ours) TakeAnswer();
  }
  // Connected, acknowledged or polled: the request that waited for the connection goes now.
  if (ours && !requestSent && !(TcpConns[tcpconn].state & kOutstanding)) SendRequest();
}

}  // namespace orvek::firmware::net
