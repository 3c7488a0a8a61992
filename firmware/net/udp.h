// The panel's UDP: sockets that clients open, bind, give a callback and send through, and the
// delivery of each received datagram, in place in `BUFFER`, to the socket of its port.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

namespace orvek::firmware::net {

inline constexpr std::uint16_t kUdpSockets = 264;
/// Sockets 0 to 32 belong to the Ethernet PLC port, one a node address.
inline constexpr std::uint16_t kUdpPlcSockets = 33;
inline constexpr std::uint16_t kNoSocket = 0xFFFF;

/// Called with the socket and, from `UDPConnect`, its value; for a datagram the value is 0 and
/// the payload lies at `BUFFER`+42 (`DataLen` bytes).
using UdpCallback = void (*)(std::uint16_t socket, std::uint16_t value);

enum class UdpState : std::uint8_t { Free = 0, Opened = 1, Connected = 2 };

struct UdpSocketEntry {
  std::uint8_t remoteAddress[4];
  std::uint16_t remotePort;  ///< In network order, as in the datagram.
  std::uint16_t localPort;
  UdpState state;
  UdpCallback callback;
  std::uint16_t life;
};

/// How `UDPSend` addresses the datagram.
inline constexpr std::uint8_t kSendBroadcast = 255;
inline constexpr std::uint8_t kSendToSocket = 1;

extern UdpSocketEntry UdpConns[kUdpSockets];
/// The socket being served; the callbacks read it.
extern std::uint16_t _udpconn_;
/// Set by the Ethernet PLC port: the next `UDPOpen` takes the socket of `EthPLCNodeAddress`.
extern std::uint8_t IsOpenForPLC;
extern std::uint8_t EthPLCNodeAddress;

void UDPInit();
std::uint16_t UDPOpen();
void UDPBind(std::uint16_t socket, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3,
             std::uint8_t a4, std::uint16_t remotePort);
void UDPSetSrcPort(std::uint16_t socket, std::uint16_t port);
void UDPReceive(std::uint16_t socket, UdpCallback callback);
void UDPConnect(std::uint16_t socket, std::uint16_t value);
void UDPListen(std::uint16_t port, UdpCallback callback);
/// Sends `length` bytes of `data` from the socket: to the broadcast address, to the socket's
/// remote address, or (any other mode) to the destination already in `BUFFER`.
std::uint8_t UDPSend(std::uint16_t socket, const std::uint8_t* data, std::uint16_t length,
                     std::uint8_t mode);
void ProcessUDPPacket();
/// Socket ageing: each busy socket's life, freed when it was already 0.
void AgeUdpSockets();

}  // namespace orvek::firmware::net
