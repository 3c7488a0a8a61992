// What the firmware of the 760 line leaves for the boot loader when it jumps to address 0. The two
// values lie in the board's scratch registers, which keep their contents over the jump.
#pragma once

#include <cstdint>

namespace orvek::formats {

/// Scratch register 0 holds the `PcLinkCommand` that the boot loader is to serve, or one of these.
/// For anything but a download command the boot loader starts the firmware again.
inline constexpr std::uint32_t kHandOverNothing = 0x00;
inline constexpr std::uint32_t kHandOverEthernetDone = 0x55;

/// Scratch register 1: where the PC is waiting.
enum class HandOverPort : std::uint32_t { Com1 = 0x11, Com2 = 0x22, Usb = 0x33 };

}  // namespace orvek::formats
