// The builds of the 760 line that this firmware makes: touch, no USB, no Ethernet start-up.
#pragma once

#include "firmware/common/variant.h"

namespace orvek::firmware::board760 {

inline constexpr MessageLayout kLargeFlashMessages = {
    .mismatchFirst = {5, 2, formats::FontSize::Font10x14},
    .mismatchSecond = {5, 3, formats::FontSize::Font10x14},
    .mismatchSecondText = "Please download application and firmware.",
    .missingFirst = {5, 4, formats::FontSize::Font10x14},
    .missingSecond = {5, 6, formats::FontSize::Font10x14},
    .missingClears = true,
    .transferFirst = {5, 4, formats::FontSize::Font10x14},
    .transferSecond = {5, 6, formats::FontSize::Font10x14},
    .erase = {2, 3, formats::FontSize::Font5x7},
};

/// Every node address of a port, 4096 registers and 256 blocks of a poll list.
inline constexpr TableSizes kTables = {
    .nodesPerPort = 256, .tagsPerPort = 4096, .blocksPerPort = 256};

inline constexpr Variant kFw760tx = {
    .name = "fw760tx",
    .flash = &formats::kLargeFlashMap,
    .acceptedOrientation = formats::Orientation::Horizontal,
    .input = Input::Touch,
    .display = {.screen = {800, 600}, .frame = {800, 600}},
    .touch = {.span = {720, 520},
              .firstCross = {40, 560},
              .secondCross = {760, 40},
              .calibrationOrigin = {760, 560},
              .crossMoves = true},
    .messages = kLargeFlashMessages,
    .tables = kTables,
    .usb = false,
    .ethernetStartUp = false,
    .ethernetDownload = false,
    .rs485 = false,
    .plcResultPorts = 2,
    .printBuffer = {133, 75},
    .logger = true,
};

inline constexpr Variant kFw760txp = {
    .name = "fw760txp",
    .flash = &formats::kLargeFlashMap,
    .acceptedOrientation = formats::Orientation::Vertical,
    .input = Input::Touch,
    .display = {.screen = {600, 800}, .frame = {800, 600}, .rotation = raster::Rotation::Clockwise},
    .touch = {.span = {720, 520},
              .firstCross = {560, 760},
              .secondCross = {40, 40},
              .calibrationOrigin = {760, 560},
              .crossMoves = false},
    .messages = kLargeFlashMessages,
    .tables = kTables,
    .usb = false,
    .ethernetStartUp = false,
    .ethernetDownload = false,
    .rs485 = false,
    .plcResultPorts = 2,
    .printBuffer = {100, 100},
    .logger = true,
};

}  // namespace orvek::firmware::board760
