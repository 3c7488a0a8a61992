// The builds of the h-series I/O units that this firmware makes: the linked h140 image.
#pragma once

#include "firmware/common/variant.h"
#include "formats/board_oki.h"

namespace orvek::firmware::boardh {

inline constexpr TextPlace kLine0 = {0, 0, formats::FontSize::Font5x7};
inline constexpr TextPlace kLine1 = {0, 1, formats::FontSize::Font5x7};
inline constexpr TextPlace kLine2 = {0, 2, formats::FontSize::Font5x7};

/// 32 nodes a port at addresses 0 to 31, 256 registers and 128 blocks of a poll list.
inline constexpr TableSizes kTables = {
    .nodesPerPort = 32, .tagsPerPort = 256, .blocksPerPort = 128};

/// The tick's reload of the linked image, one count short of the firmware objects' 276.
inline constexpr TickVariant kImageTick = {.reload = 275, .control = 0x59};
/// The image serves only the PC link for this long at start, in ticks.
inline constexpr std::uint32_t kImageStartDelay = 0x21500;

inline constexpr Variant kFwh140img = {
    .name = "fwh140img",
    .flash = &formats::kOkiFlashMap,
    .acceptedOrientation = formats::Orientation::Horizontal,
    .input = Input::Keypad,
    .display = {.screen = {128, 64}, .frame = {128, 64}, .format = PixelFormat::Mono1},
    .touch = {},
    .messages = {.mismatchFirst = kLine0,
                 .mismatchSecond = kLine1,
                 .mismatchSecondText = "Please download application and",
                 .missingFirst = kLine0,
                 .missingSecond = kLine1,
                 .transferFirst = kLine0,
                 .transferSecond = kLine1,
                 .erase = kLine2},
    .tables = kTables,
    .usb = false,
    .ethernetStartUp = false,
    .ethernetDownload = false,
    .rs485 = false,
    .plcResultPorts = 2,
    .printBuffer = {21, 8},
    .logger = false,
    .pcLink = {.otherCommands = false, .uploadSilence = 500},
    .powerDown = formats::oki::power_down::kRuleC,
    .tick = kImageTick,
    .startDelay = kImageStartDelay,
    .plc = {.settingsPerPort = true,
            .sendingSteps = 0,
            .clockInBcd = true,
            .probeAllAfterPcLink = true},
};

}  // namespace orvek::firmware::boardh
