#include "firmware/net/udp.h"

#include "firmware/net/dhcp.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"

namespace orvek::firmware::net {

UdpSocketEntry UdpConns[kUdpSockets];
std::uint16_t _udpconn_ = kNoSocket;
std::uint8_t IsOpenForPLC = 0;
std::uint8_t EthPLCNodeAddress = 0;

namespace {

constexpr unsigned kListeners = 2;
constexpr std::uint16_t kFirstPort = 1024;
constexpr std::uint16_t kWrapPort = 32000;
constexpr std::uint16_t kWrappedPort = 4096;
constexpr std::uint16_t kLife = 30;

struct UdpListenEntry {
  std::uint16_t port;
  UdpCallback callback;
};
UdpListenEntry UdpListenConns[kListeners];
std::uint16_t udplastport = kFirstPort;

constexpr std::uint16_t kSourcePort = kTransportAt;
constexpr std::uint16_t kDestinationPort = kTransportAt + 2;
constexpr std::uint16_t kLength = kTransportAt + 4;
constexpr std::uint16_t kChecksum = kTransportAt + 6;

// Ports are kept as the datagram carries them.
std::uint16_t NetworkPort(std::uint16_t port) { return std::uint16_t(port >> 8 | port << 8); }
std::uint16_t PortAt(std::uint16_t at) { return std::uint16_t(BUFFER[at] | BUFFER[at + 1] << 8); }
void PutPort(std::uint16_t at, std::uint16_t port) {
  BUFFER[at] = std::uint8_t(port);
  BUFFER[at + 1] = std::uint8_t(port >> 8);
}

}  // namespace

void UDPInit() {
  for (UdpSocketEntry& socket : UdpConns) socket = {};
  for (UdpListenEntry& listener : UdpListenConns) listener = {};
  udplastport = kFirstPort;
}

std::uint16_t UDPOpen() {
  std::uint16_t socket = kNoSocket;
  if (IsOpenForPLC) {
    IsOpenForPLC = 0;
    socket = EthPLCNodeAddress < kUdpPlcSockets ? EthPLCNodeAddress : kNoSocket;
  } else {
    for (std::uint16_t i = kUdpPlcSockets; i < kUdpSockets; ++i) {
      if (UdpConns[i].state == UdpState::Free) {
        socket = i;
        break;
      }
    }
  }
  if (socket != kNoSocket) UdpConns[socket].state = UdpState::Opened;
  return socket;
}

void UDPBind(std::uint16_t socket, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3,
             std::uint8_t a4, std::uint16_t remotePort) {
  if (socket >= kUdpSockets) return;
  udplastport = std::uint16_t(udplastport + 1);
  if (udplastport >= kWrapPort) udplastport = kWrappedPort;
  UdpSocketEntry& entry = UdpConns[socket];
  entry.localPort = NetworkPort(udplastport);
  entry.remoteAddress[0] = a1;
  entry.remoteAddress[1] = a2;
  entry.remoteAddress[2] = a3;
  entry.remoteAddress[3] = a4;
  entry.remotePort = NetworkPort(remotePort);
}

void UDPSetSrcPort(std::uint16_t socket, std::uint16_t port) {
  if (socket < kUdpSockets) UdpConns[socket].localPort = NetworkPort(port);
}

void UDPReceive(std::uint16_t socket, UdpCallback callback) {
  if (socket < kUdpSockets) UdpConns[socket].callback = callback;
}

void UDPConnect(std::uint16_t socket, std::uint16_t value) {
  if (socket >= kUdpSockets) return;
  UdpConns[socket].state = UdpState::Connected;
  _udpconn_ = socket;
  if (UdpConns[socket].callback) UdpConns[socket].callback(socket, value);
}

void UDPListen(std::uint16_t port, UdpCallback callback) {
  for (UdpListenEntry& listener : UdpListenConns) {
    if (listener.port == 0) {
      listener = {NetworkPort(port), callback};
      return;
    }
  }
}

std::uint8_t UDPSend(std::uint16_t socket, const std::uint8_t* data, std::uint16_t length,
                     std::uint8_t mode) {
  if (socket >= kUdpSockets || length > kBufferSize - kUdpDataAt) return 1;
  const UdpSocketEntry& entry = UdpConns[socket];
  DataLen = std::uint16_t(length + kUdpHeaderBytes);
  if (DHCPSendflag == 1) {
    for (int i = 0; i < 4; ++i) BUFFER[kIpAt + 12 + i] = 0;
  } else {
    Copy(OrvekIPAddr, BUFFER + kIpAt + 12, 4);
    if (data != BUFFER + kUdpDataAt) Copy(data, BUFFER + kUdpDataAt, length);
  }
  if (mode == kSendBroadcast) {
    for (int i = 0; i < 4; ++i) BUFFER[kIpAt + 16 + i] = 0xFF;
  } else if (mode == kSendToSocket) {
    Copy(entry.remoteAddress, BUFFER + kIpAt + 16, 4);
  }
  PutPort(kSourcePort, entry.localPort);
  PutPort(kDestinationPort, entry.remotePort);
  Put16(BUFFER + kLength, DataLen);
  Put16(BUFFER + kChecksum, 0);
  std::uint16_t checksum = std::uint16_t(~ComputeChksum(kProtocolUdp));
  if (checksum == 0) checksum = 0xFFFF;
  Put16(BUFFER + kChecksum, checksum);
  // The IP header's addresses are set; `IPSend` writes the rest.
  return IPSend(kProtocolUdp);
}

void ProcessUDPPacket() {
  const std::uint16_t port = PortAt(kDestinationPort);
  const std::uint16_t payload = std::uint16_t(DataLen - kUdpHeaderBytes);
  for (std::uint16_t i = 0; i < kUdpSockets; ++i) {
    UdpSocketEntry& entry = UdpConns[i];
    if (entry.state == UdpState::Free || entry.localPort != port) continue;
    DataLen = payload;
    _udpconn_ = i;
    entry.life = kLife;
    if (entry.callback) entry.callback(i, 0);
    return;
  }
  for (const UdpListenEntry& listener : UdpListenConns) {
    if (listener.port == 0 || listener.port != port) continue;
    for (std::uint16_t i = 0; i < kUdpSockets; ++i) {
      UdpSocketEntry& entry = UdpConns[i];
      if (entry.state != UdpState::Free) continue;
      entry.localPort = port;
      entry.callback = listener.callback;
      entry.state = UdpState::Connected;
      entry.remotePort = PortAt(kSourcePort);
      Copy(BUFFER + kIpAt + 12, entry.remoteAddress, 4);
      entry.life = kLife;
      DataLen = payload;
      _udpconn_ = i;
      if (entry.callback) entry.callback(i, 0);
      return;
    }
    return;
  }
}

void AgeUdpSockets() {
  for (UdpSocketEntry& entry : UdpConns) {
    if (entry.state == UdpState::Free) continue;
    if (entry.life == 0) {
      entry = {};
    } else {
      entry.life = std::uint16_t(entry.life - 1);
    }
  }
}

}  // namespace orvek::firmware::net
