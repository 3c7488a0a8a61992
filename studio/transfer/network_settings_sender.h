// Gives a panel new network settings over its PC link: the network-settings command, the
// handshake when the firmware answers it, and the settings frame for the boot loader, which
// writes them into the flash.
#pragma once

#include <optional>
#include <string_view>

#include "formats/network_settings.h"
#include "platform/os/status.h"
#include "studio/transfer/session.h"

namespace orvek::transfer {

/// The text of every failure is the status line's.
Status SendNetworkSettings(TransferSession& session, const formats::NetworkSettingsBlock& block);

/// The settings block of what the user typed: each address as four numbers up to 255 with dots
/// between, the download port from 1 to 65534. Empty when one of them is not.
std::optional<formats::NetworkSettingsBlock> ParseNetworkSettings(std::string_view address,
                                                                  std::string_view mask,
                                                                  std::string_view gateway,
                                                                  std::string_view downloadPort,
                                                                  formats::AddressMode mode);

}  // namespace orvek::transfer
