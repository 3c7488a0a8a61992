// What the firmware of the 760 line leaves for the boot loader when it jumps to address 0. The two
// values lie in the board's scratch registers, which keep their contents over the jump.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvek::formats {

/// Scratch register 0 holds the `PcLinkCommand` that the boot loader is to serve, or one of these.
/// For anything but a download command the boot loader starts the firmware again.
inline constexpr std::uint32_t kHandOverNothing = 0x00;
/// A PC asked for a download over Ethernet: the boot loader answers the connection whose SYN lies
/// in the `EthernetHandOver`.
inline constexpr std::uint32_t kHandOverEthernetDownload = 0x55;

/// Scratch register 1: where the PC is waiting.
enum class HandOverPort : std::uint32_t { Com1 = 0x11, Com2 = 0x22, Usb = 0x33 };

/// What the firmware leaves in RAM for an Ethernet download: the start of the frame that carried
/// the PC's SYN (Ethernet, IP and TCP headers with their first options), then the panel's
/// addresses, each in network order.
struct EthernetHandOver {
  static constexpr std::size_t kFrameBytes = 70;

  std::uint8_t frame[kFrameBytes];
  std::uint8_t address[4];
  std::uint8_t subnetMask[4];
  std::uint8_t gateway[4];
};
static_assert(sizeof(EthernetHandOver) == 82 && offsetof(EthernetHandOver, address) == 0x46);

}  // namespace orvek::formats
