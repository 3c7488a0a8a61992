// The name client: resolves the configured host name (the mail server's) to an IPv4 address,
// asking the first name server and then the second.
#pragma once

#include <cstdint>

#include "firmware/common/board.h"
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

/// Waits for `done` or the end of `ticks` of the port-3 delay (100 us each), as the name and mail
/// clients wait for an answer: whether `done` came.
template <typename Done>
bool WaitPortDelay(std::uint16_t ticks, Done done) {
  Com3Timespan = ticks;
  Com3Delay = 1;
  while (!done() && Com3Delay == 1) {
    board::ToggleWdi();
    board::Idle();
  }
  return done();
}

}  // namespace orvek::firmware::net
