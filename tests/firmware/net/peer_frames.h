// Frames of a peer on the panel's network, as the host tests of the stack build them: checksums
// right, fields in network order.
#pragma once

#include <cstdint>
#include <vector>

#include "firmware/net/frame.h"
#include "firmware/net/ip.h"
#include "tests/firmware/net/frame_queue.h"

namespace orvek::firmware::net::test::peer {

using Bytes = std::vector<std::uint8_t>;
using test::Frame;

inline const Bytes kPanelMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
inline const Bytes kPeerMac = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x01};
inline const Bytes kPanel = {192, 0, 2, 10}, kPeer = {192, 0, 2, 1};

// The Internet checksum's sum before its complement: 16-bit words, high byte first, with the
// carries added back in. An odd last byte counts as a high byte: 12 34 56 gives 0x1234 + 0x5600 =
// 0x6834. A starting value brings in parts that lie elsewhere.
inline std::uint16_t Sum(const Bytes& bytes, std::size_t from, std::size_t count,
                         std::uint32_t sum = 0) {
  for (std::size_t i = 0; i < count; i += 2) {
    sum += std::uint32_t(bytes[from + i] << 8) | (i + 1 < count ? bytes[from + i + 1] : 0);
  }
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return std::uint16_t(sum);
}

// Overwrites in place, so both bytes must already exist.
inline void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = std::uint8_t(value >> 8);
  bytes[at + 1] = std::uint8_t(value);
}
inline void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, std::uint16_t(value >> 16));
  Put16(bytes, at + 2, std::uint16_t(value));
}
inline std::uint16_t Get16(const Bytes& bytes, std::size_t at) {
  return std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
}
inline std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t(Get16(bytes, at)) << 16 | Get16(bytes, at + 2);
}

/// An IPv4 frame from the peer (or `from`) to the panel with `payload`, its checksums right.
inline Frame Datagram(std::uint8_t protocol, Bytes payload, const Bytes& to = kPanel,
                      const Bytes& from = kPeer) {
  Frame frame(kPanelMac);
  frame.insert(frame.end(), kPeerMac.begin(), kPeerMac.end());
  // The IPv4 type, then a header of version 4 and five words (0x45), with a time to live of 64.
  // The total length and the checksum stay zero until they are filled in below.
  frame.insert(frame.end(), {0x08, 0x00, 0x45, 0, 0, 0, 0, 1, 0, 0, 64, protocol, 0, 0});
  frame.insert(frame.end(), from.begin(), from.end());
  frame.insert(frame.end(), to.begin(), to.end());
  Put16(frame, 16, std::uint16_t(20 + payload.size()));
  // Computed last, over the finished header, while its own field is still zero.
  Put16(frame, 24, std::uint16_t(~Sum(frame, 14, 20)));
  const std::size_t at = frame.size();
  frame.insert(frame.end(), payload.begin(), payload.end());
  // Where the checksum lies in TCP, UDP and, for the rest, ICMP. The payload must come with that
  // field zero, as Segment leaves it.
  const std::size_t checksum = protocol == kProtocolTcp ? 16 : protocol == kProtocolUdp ? 6 : 2;
  std::uint32_t sum = 0;
  // TCP and UDP also sum the addresses, the protocol and the length; ICMP does not.
  if (protocol != kProtocolIcmp) {
    sum = Sum(frame, 26, 8) + protocol + std::uint32_t(payload.size());
  }
  Put16(frame, at + checksum, std::uint16_t(~Sum(frame, at, payload.size(), sum)));
  return frame;
}

inline Bytes Segment(std::uint16_t port, std::uint32_t sequence, std::uint32_t acknowledgement,
                     std::uint8_t flags, const Bytes& data = {}, const Bytes& options = {},
                     std::uint16_t from = 40000) {
  Bytes segment(20);
  Put16(segment, 0, from);
  Put16(segment, 2, port);
  Put32(segment, 4, sequence);
  Put32(segment, 8, acknowledgement);
  // The header's length in 32-bit words, in the upper four bits: four option bytes give 24 / 4 =
  // 6, stored as 0x60. Options must therefore come in multiples of four bytes.
  segment[12] = std::uint8_t((20 + options.size()) / 4 << 4);
  segment[13] = flags;
  Put16(segment, 14, 8192);
  segment.insert(segment.end(), options.begin(), options.end());
  segment.insert(segment.end(), data.begin(), data.end());
  return segment;
}

// The bits of the TCP header's flag byte, combined with |.
enum Flags : std::uint8_t { kFin = 1, kSyn = 2, kRst = 4, kPsh = 8, kAck = 16 };

}  // namespace orvek::firmware::net::test::peer
