// The one frame buffer of the network stack. Every received frame is read into it and handled in
// place, and every answer is built over the request in the same bytes; the main loop's senders
// build their frames there too, with the controller's interrupt masked. Multi-byte fields in it
// are in network order.
#pragma once

#include <cstdint>

namespace orvek::firmware::net {

inline constexpr std::uint16_t kBufferSize = 1500;

/// Where each header starts in `BUFFER`.
inline constexpr std::uint16_t kIpAt = 14;
inline constexpr std::uint16_t kArpAt = 14;
inline constexpr std::uint16_t kTransportAt = 34;  ///< TCP, UDP or ICMP.
inline constexpr std::uint16_t kUdpDataAt = 42;
/// TCP data as the stack sends it, behind a header without options; received data with options
/// before it is moved here before the service sees it.
inline constexpr std::uint16_t kTcpDataAt = 54;
inline constexpr std::uint16_t kIpHeaderBytes = 20;
inline constexpr std::uint16_t kTcpHeaderBytes = 20;
inline constexpr std::uint16_t kUdpHeaderBytes = 8;
inline constexpr std::uint16_t kEthernetHeaderBytes = 14;

/// The frame starts two bytes into a word, so that the IP header and all behind it lie on word
/// boundaries: a payload's copies and checksums then move whole words.
struct alignas(4) FrameStore {
  std::uint8_t lead[2];
  std::uint8_t frame[kBufferSize];
};
extern FrameStore frameStore;
inline constexpr std::uint8_t (&BUFFER)[kBufferSize] = frameStore.frame;
/// The bytes of the frame that was received into `BUFFER`.
extern std::uint16_t FrameLength;
/// The length handed between the layers: the payload on the way up, the segment or datagram on
/// the way down.
extern std::uint16_t DataLen;
/// The TCP or UDP payload of the frame being handled.
extern std::uint16_t FrameDataSize;

inline std::uint8_t* TCPAPPDATA() { return BUFFER + kTcpDataAt; }

using IpAddress = std::uint8_t[4];

inline std::uint16_t Get16(const std::uint8_t* at) { return std::uint16_t(at[0] << 8 | at[1]); }
inline void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = std::uint8_t(value >> 8);
  at[1] = std::uint8_t(value);
}
inline std::uint32_t Get32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
         at[3];
}
inline void Put32(std::uint8_t* at, std::uint32_t value) {
  Put16(at, std::uint16_t(value >> 16));
  Put16(at + 2, std::uint16_t(value));
}

/// Copies `count` bytes; the two may overlap when `destination` lies before `source`.
void Copy(const std::uint8_t* source, std::uint8_t* destination, std::uint16_t count);
std::uint16_t LengthOf(const char* text);
bool SameAddress(const std::uint8_t* a, const std::uint8_t* b);
bool IsZeroAddress(const std::uint8_t* address);

}  // namespace orvek::firmware::net
