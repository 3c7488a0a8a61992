// The DHCP client, which takes the panel's address, mask, gateway and name servers once at
// start-up when the network settings ask for it. The lease is not renewed: the address stays in
// use until the next start.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

namespace orvek::firmware::net {

/// 1 while an exchange runs: the lower layers then take datagrams for any address, let long
/// broadcasts in, send from 0.0.0.0 and to the broadcast hardware address.
extern volatile std::uint8_t DHCPSendflag;
/// The name servers that the server gave, or zeros.
extern IpAddress DNSIPAddress1, DNSIPAddress2;

/// 0 when the server acknowledged an address, which then is the panel's; 1 when no
/// acknowledgement came within 1000 timer periods, and the panel keeps the addresses of its
/// network settings.
std::uint8_t GetIPFromDHCP();
/// The exchange's part of the Ethernet timer: retries and the overall time-out.
void DhcpTimerTick();

}  // namespace orvek::firmware::net
