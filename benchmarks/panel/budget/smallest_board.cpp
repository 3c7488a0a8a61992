// The smallest boards, as the budget sees them: the I/O units' flash and their small tables, a
// 1-bit display of 128 x 64 pixels, keys, no logger and no network.
#include "firmware/common/variant.h"

namespace orvek::firmware {
namespace {

constexpr formats::FlashMap kFlash = {
    .flashSize = 0x80000,
    .bootLoader = {.start = 0x00000, .size = 0x8000},
    .firmware = {.start = 0x08000, .size = 0x5A000, .hasTrailer = true},
    .ladder = {.start = 0x70000, .size = 0xF800, .hasTrailer = true},
    .application = {.start = 0x10000, .size = 0x50000, .hasTrailer = true},
    .fonts = {.start = 0x62000, .size = 0xE000, .hasTrailer = true},
    .touchCalibration = {.start = 0x7F800, .size = 0x800},
};

constexpr TextPlace kLine0 = {0, 0, formats::FontSize::Font5x7};
constexpr TextPlace kLine1 = {0, 1, formats::FontSize::Font5x7};
constexpr TextPlace kLine2 = {0, 2, formats::FontSize::Font5x7};

constexpr Variant kSmallest = {
    .name = "smallest",
    .flash = &kFlash,
    .acceptedOrientation = formats::Orientation::Horizontal,
    .input = Input::Keypad,
    .display = {.screen = {128, 64}, .frame = {128, 64}, .format = PixelFormat::Grey4},
    .touch = {},
    .messages = {.mismatchFirst = kLine0,
                 .mismatchSecond = kLine1,
                 .mismatchSecondText = "Please download application and firmware.",
                 .missingFirst = kLine0,
                 .missingSecond = kLine1,
                 .transferFirst = kLine0,
                 .transferSecond = kLine1,
                 .erase = kLine2},
    .tables = {.nodesPerPort = 32, .tagsPerPort = 256, .blocksPerPort = 128},
    .usb = false,
    .ethernetStartUp = false,
    .ethernetDownload = false,
    .rs485 = false,
    .plcResultPorts = 2,
    .printBuffer = {21, 8},
    .logger = false,
};

}  // namespace

const Variant& ThisBuild() { return kSmallest; }

}  // namespace orvek::firmware
