// Gives a panel new network settings over its PC link: the network-settings command, the
// handshake when the firmware answers it, and the settings frame for the boot loader, which
// writes them into the flash.
#pragma once

#include "formats/network_settings.h"
#include "platform/os/status.h"
#include "studio/transfer/session.h"

namespace orvek::transfer {

/// The text of every failure is the status line's.
Status SendNetworkSettings(TransferSession& session, const formats::NetworkSettingsBlock& block);

}  // namespace orvek::transfer
