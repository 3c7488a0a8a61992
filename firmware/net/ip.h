// The network layer: received IPv4 datagrams, the header of every datagram sent, the Internet
// checksum, echo replies and ARP, all in place in `BUFFER`.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

namespace orvek::firmware::net {

inline constexpr std::uint8_t kProtocolIcmp = 1;
inline constexpr std::uint8_t kProtocolTcp = 6;
inline constexpr std::uint8_t kProtocolUdp = 17;

/// The off-network address last asked for through the gateway.
extern IpAddress TempIpAddr;
/// Set when an ARP reply claims the panel's address.
extern volatile std::uint8_t IPconflictflag;
/// Raised by an ARP reply that the mail client, the name client or the Ethernet PLC port waits
/// for.
extern volatile std::uint8_t SMTPARPResRecvd, DNSARPResRecvd, PLCARPResRecvd;
/// The address of the PLC that the Ethernet PLC port talks to.
extern IpAddress PLCIPAddress;

/// 0 when the datagram was handled (and, for TCP, answered), 1 when dropped or TCP sent nothing.
std::uint8_t ProcessIPPacket();
/// Puts the IPv4 header in front of the `DataLen` bytes at `BUFFER`+34, whose addresses the
/// caller has set, and sends the datagram; `DataLen` is then its total length.
std::uint8_t IPSend(std::uint8_t protocol);

/// The ones'-complement sum of `count` bytes in network order, not complemented.
std::uint16_t chksum(const std::uint8_t* data, std::uint16_t count, std::uint32_t sum = 0);
std::uint16_t IpChksum();
/// The sum of the TCP or UDP pseudo header and the `DataLen` bytes of the segment.
std::uint16_t ComputeChksum(std::uint8_t protocol);

void CheckICMP();

/// Always 1: an ARP frame never runs the TCP timer.
std::uint8_t ProcessARPPacket();
void ARPSendReply();
std::uint8_t ARPSendRequest(const std::uint8_t* address);
/// 1 when another station answered for the panel's address within 2000 timer periods.
std::uint8_t CheckIPConflict();

}  // namespace orvek::firmware::net
