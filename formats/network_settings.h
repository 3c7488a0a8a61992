// The panel's network settings and its hardware address, as they lie in its flash. The boot
// loader writes the settings block from the PC's network-settings frame; the firmware only reads
// it. See docs/formats/flash.md.
#pragma once

#include <cstdint>

#include "formats/flash_map.h"
#include "formats/little_endian.h"

namespace orvek::formats {

/// How the panel takes its address.
enum class AddressMode : std::uint8_t {
  Fixed = 0,  ///< The block's address, checked against the others on the network at start-up.
  Dhcp = 0xFF,
};

/// Addresses in network order: the first byte is the first of the dotted form.
struct NetworkSettingsBlock {
  std::uint8_t address[4] = {};
  std::uint8_t subnetMask[4] = {};
  std::uint8_t gateway[4] = {};
  Le16 downloadPort = 0;  ///< The download service's TCP port; uploads answer on the next.
  std::uint8_t unused[2] = {};
  std::uint8_t addressMode = 0;  ///< An `AddressMode`; other values take the address as it is.
};
static_assert(kIsRecordOf<NetworkSettingsBlock, 17>);

/// The mail client's settings lie in the spare bytes of the settings area, behind the block:
/// zero-terminated texts, each ending within its field; an erased text (0xFF) is empty. The
/// password is kept as the server's login needs it.
struct MailSettings {
  char server[15];       ///< The mail server's host name, up to 14 characters.
  char localDomain[33];  ///< Named in the greeting.
  char from[49];         ///< The sender, in angle brackets.
  char to[49];           ///< The recipient, in angle brackets.
  char subject[33];
  char userName[33];
  char password[33];
};
static_assert(kIsRecordOf<MailSettings, 245>);
inline constexpr std::uint32_t kMailSettingsOffset = 0x20;

/// The PC's new settings, after the boot loader has answered the network-settings command: the
/// block and its `CheckByte`. The boot loader answers `SetupAnswer::Go` once the block is in the
/// flash, `kFrameRefused` for a wrong check.
struct NetworkSettingsFrame {
  NetworkSettingsBlock block;
  std::uint8_t check = 0;
};
static_assert(kIsRecordOf<NetworkSettingsFrame, 18>);

/// The six bytes of the panel's hardware address lie this far into the network settings area.
constexpr std::uint32_t HardwareAddressOffset(const FlashMap& map) {
  return map.networkSettings.size > 0x10000 ? 0x10000 : 0x1800;
}
constexpr std::uint32_t HardwareAddressAt(const FlashMap& map) {
  return map.networkSettings.start + HardwareAddressOffset(map);
}
static_assert(HardwareAddressAt(kLargeFlashMap) == 0x1F90000);
static_assert(HardwareAddressAt(kSmallFlashMap) == 0x3F3800);

}  // namespace orvek::formats
