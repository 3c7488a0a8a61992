// The name client: resolves the configured host name (the mail server's) to an IPv4 address,
// asking the first name server and then the second.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

extern "C" {
/// The port-3 delay: the port-3 driver's delay task counts `Com3Timespan` down every tick of
/// 100 us and clears `Com3Delay` at 0.
extern volatile unsigned char Com3Delay;
extern volatile unsigned short Com3Timespan;
}

namespace orvek::firmware::net {

inline constexpr unsigned kServerNameLength = 14;

/// The host name to resolve.
extern char SERVERNAME[kServerNameLength + 1];
/// The address found.
extern IpAddress DNSIPReply;

/// 0 when an answer came (the address is in `DNSIPReply`), 1 when neither server answered.
std::uint8_t GetIPFromDNS();

}  // namespace orvek::firmware::net
