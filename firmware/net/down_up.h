// The Ethernet download and upload service. A connection to the download port hands the panel to
// the boot loader, which receives the download itself; the port after it serves uploads of the
// flash areas and of the logged data, and the erasing of the logger. The exchange is lock-step:
// the PC answers every frame with "OK" before the next one goes. While an upload runs the main
// loop only waits on its screen, and the Ethernet interrupt does the transfer.
#pragma once

#include <cstdint>

#include "formats/down_up.h"

namespace orvek::firmware::net {

/// The last start frame, as it came.
extern formats::DownUpStartFrame rFrame;

/// 0 waiting for a start frame, 1 transferring, 2 last frame sent, 3 and 4 ending.
extern volatile std::uint8_t flag_downup;
/// Set by an accepted upload: the main loop then waits on the upload screen.
extern volatile std::uint8_t IsDownloadStart;
/// Set when the upload has ended and the panel is to restart.
extern volatile std::uint8_t EthRestartFlag;

/// Without a word from the PC for this long, the upload screen gives up and the panel restarts.
inline constexpr std::uint32_t kDownUpSilenceTenMs = 3000;

/// Arms both listeners: the download port of the network settings and the port after it.
void InitDownUpServ();
/// Called by TCP on a SYN to the download port: the SYN and the panel's addresses go to the boot
/// loader, which answers the SYN itself. Does not return.
[[noreturn]] void Download_Restart();
/// The connection callback of both ports.
void DownUpTCPFunction();
/// Queues the last answer again, for a segment that the PC repeated.
void DownloadRepeatSend();
/// At the top of every main-loop pass: returns at once unless an upload has been accepted, and
/// never returns when one has.
void CheckEthDownload();

}  // namespace orvek::firmware::net
