// The panel's TCP: 256 connections, up to four listening ports, one unacknowledged segment per
// connection, retransmission by asking the service for the data again, and a timer that steps
// after every answered frame and, on a quiet link, from the main loop. Nothing is buffered: a
// service gets received data in place at `TCPAPPDATA` during the interrupt and answers by
// placing its data there (`TCPSend`) before it returns.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

namespace orvek::firmware::net {

inline constexpr std::uint16_t kTcpConnections = 256;
/// Connections 0 to 32 belong to the Ethernet PLC port, one a node address.
inline constexpr std::uint16_t kTcpPlcConnections = 33;
inline constexpr std::uint16_t kNoConnection = 0xFFFF;
inline constexpr std::uint16_t kLargestWindow = 1446;

/// Services read `tcpconn`, `Tcpflags`, `DataLen` and `TCPAPPDATA`, and answer through `TCPSend`
/// and `Tcpflags`.
using TcpCallback = void (*)();

/// Connection states, in the low four bits of an entry's state.
enum TcpState : std::uint8_t {
  Free = 0,
  SynReceived = 1,
  SynSent = 2,
  Established = 3,
  FinWait1 = 4,
  FinWait2 = 5,
  Closing = 6,
  TimeWait = 7,
  LastAck = 8,
};
inline constexpr std::uint8_t kStateMask = 0x0F;
inline constexpr std::uint8_t kOutstanding = 0x10;  ///< A segment is sent and not acknowledged.
inline constexpr std::uint8_t kBlocked = 0x20;      ///< Incoming data is not taken; window 0.

/// Events from the stack, and requests from a service, in `Tcpflags`.
namespace tcp_event {
inline constexpr std::uint8_t kAcknowledged = 0x01;
inline constexpr std::uint8_t kData = 0x02;
inline constexpr std::uint8_t kResend = 0x04;
inline constexpr std::uint8_t kPoll = 0x08;
inline constexpr std::uint8_t kClose = 0x10;  ///< The peer closes, or: close.
inline constexpr std::uint8_t kAbort = 0x20;  ///< Reset or refused, or: abort.
inline constexpr std::uint8_t kAccepted = 0x40;
inline constexpr std::uint8_t kConnected = 0x42;
inline constexpr std::uint8_t kGivenUp = 0x80;
}  // namespace tcp_event

struct TcpConnectionEntry {
  std::uint8_t state;
  std::uint16_t localPort;
  std::uint16_t remotePort;
  std::uint8_t remoteAddress[4];
  std::uint32_t receiveNext;
  std::uint32_t sendNext;
  std::uint32_t expectedAck;  ///< Send next plus the outstanding length.
  std::uint16_t window;       ///< The peer's largest segment, at most 1446.
  std::uint8_t timer;
  std::uint8_t retries;
  TcpCallback callback;
  std::uint16_t life;
  /// Set by a service that also answers from the main loop, past this table: the peer's
  /// acknowledgement then tells where the next byte goes while nothing is outstanding.
  std::uint8_t mainLoopAnswers;
  /// The bytes of the last answer that the service sent from the main loop, which an in-order
  /// segment of the peer may acknowledge.
  std::uint16_t mainLoopSent;
};

extern TcpConnectionEntry TcpConns[kTcpConnections];
extern std::uint16_t tcpconn;
extern std::uint8_t Tcpflags;
extern std::uint32_t iss;
extern std::uint8_t _bTcpTimerCalling;
/// Set by the download service while it uploads: a repeated segment then sends the last frame
/// again (`downloadRepeatSend`).
extern std::uint8_t bDownloadInProgress;
/// Set by the web server while it sends: new connections are refused meanwhile.
extern std::uint8_t HTTP_Busy;
/// The connection that the web server sends on; the socket ageing ends `HTTP_Busy` when it frees
/// that connection, so that a client that vanished does not keep the server from every other.
extern std::uint16_t HTTP_Connection;
/// Set by the Modbus TCP slave: the sockets' idle time-out runs.
extern std::uint8_t Port3IsSlave;
/// Set once start-up has finished.
extern volatile std::uint8_t StartUpComplete;
/// The download service's hooks: a connection to the download port hands the panel to the boot
/// loader, and a repeated segment during an upload sends the last frame again.
extern void (*downloadRestart)();
extern void (*downloadRepeatSend)();

void TCPInit();
void TCPListen(std::uint16_t port, TcpCallback callback);
std::uint16_t TCPOpen();
void TCPBind(std::uint16_t entry, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3,
             std::uint8_t a4, std::uint16_t remotePort);
void TCPReceive(std::uint16_t entry, TcpCallback callback);
/// Sends the SYN: 0 when it went out.
std::uint8_t TCPConnect(std::uint16_t entry);
void TCPSend(const std::uint8_t* data, std::uint16_t length);
/// For a main-loop client, with the controller masked: sends `length` bytes on `entry` at once,
/// as a service's answer goes out. 0 when they went out; 1 when the connection is not established
/// or still waits for the acknowledgement of its last segment, or the send failed.
std::uint8_t TCPSendNow(std::uint16_t entry, const std::uint8_t* data, std::uint16_t length);
/// Takes `count` more bytes of `tcpconn`'s peer as received, which it sends in a segment of their
/// own that is then dropped as a repeat.
void TcpAddRcvNxt(std::uint16_t count);
/// 0 when a segment was sent in answer, 1 otherwise.
std::uint8_t ProcessTCPPacket();
void TCPTimer();
/// The Ethernet timer's socket ageing: every 1000 periods for a Modbus TCP slave.
void SocketAgeingTick();
void fUpdateSocketStatus();

}  // namespace orvek::firmware::net
