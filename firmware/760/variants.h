// The builds of the 760 line that this firmware makes: the 800 x 600 boards.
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

/// What sets one 800 x 600 build apart from the others.
struct LargeBuild {
  const char* name;
  formats::Orientation orientation;
  Input input;
  bool usb;
  bool ethernet;  ///< Brings the Ethernet controller up, and so listens for downloads on it.
};

/// The 800 x 600 boards, upright or on their side.
constexpr Variant Large(const LargeBuild& build) {
  const bool vertical = build.orientation == formats::Orientation::Vertical;
  return {
      .name = build.name,
      .flash = &formats::kLargeFlashMap,
      .acceptedOrientation = build.orientation,
      .input = build.input,
      .display = vertical ? DisplayVariant{.screen = {600, 800},
                                           .frame = {800, 600},
                                           .rotation = raster::Rotation::Clockwise}
                          : DisplayVariant{.screen = {800, 600}, .frame = {800, 600}},
      .touch = vertical ? TouchVariant{.span = {720, 520},
                                       .firstCross = {560, 760},
                                       .secondCross = {40, 40},
                                       .calibrationOrigin = {760, 560},
                                       .crossMoves = false}
                        : TouchVariant{.span = {720, 520},
                                       .firstCross = {40, 560},
                                       .secondCross = {760, 40},
                                       .calibrationOrigin = {760, 560},
                                       .crossMoves = true},
      .messages = kLargeFlashMessages,
      .tables = kTables,
      .usb = build.usb,
      .ethernetStartUp = build.ethernet,
      .ethernetDownload = build.ethernet,
      .rs485 = false,
      .plcResultPorts = 2,
      .printBuffer = vertical ? raster::Size{100, 100} : raster::Size{133, 75},
      .logger = true,
  };
}

inline constexpr Variant kFw760 =
    Large({"fw760", formats::Orientation::Horizontal, Input::Keypad, true, true});
inline constexpr Variant kFw760p =
    Large({"fw760p", formats::Orientation::Vertical, Input::Keypad, true, true});
inline constexpr Variant kFw760t =
    Large({"fw760t", formats::Orientation::Horizontal, Input::Touch, true, true});
inline constexpr Variant kFw760tp =
    Large({"fw760tp", formats::Orientation::Vertical, Input::Touch, true, true});
inline constexpr Variant kFw760tn =
    Large({"fw760tn", formats::Orientation::Horizontal, Input::Touch, false, true});
inline constexpr Variant kFw760tnp =
    Large({"fw760tnp", formats::Orientation::Vertical, Input::Touch, false, true});
inline constexpr Variant kFw760tx =
    Large({"fw760tx", formats::Orientation::Horizontal, Input::Touch, false, false});
inline constexpr Variant kFw760txp =
    Large({"fw760txp", formats::Orientation::Vertical, Input::Touch, false, false});

}  // namespace orvek::firmware::board760
