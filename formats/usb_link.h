// The USB cable between Orvek32 and an emulated panel: a local packet socket on which each
// message is one packet, its first byte the kind. The panel's end plays the PC's USB stack: it
// enumerates the device and carries the bulk packets. See docs/emulator.md.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvek::formats::usblink {

enum class Message : std::uint8_t {
  // From the client.
  Out = 'O',  ///< The bytes of an OUT packet for endpoint 2 follow.
  In = 'I',   ///< A read waits for the next IN packet of endpoint 1.
  // From the panel.
  Ready = 'R',   ///< The device is configured; its product text (string 2) follows.
  Packet = 'P',  ///< The bytes of an IN packet follow, the answer to one `In`.
  Gone = 'G',    ///< The device has left the bus; the connection ends.
};

/// The most bytes of a bulk packet; a longer write goes as several.
inline constexpr std::size_t kPacketBytes = 64;
/// The largest message: its kind and a packet, or the product text.
inline constexpr std::size_t kLargestMessage = 1 + 80;

}  // namespace orvek::formats::usblink
