// The eight builds of the 285/545 line: the 545's colour and the 285's grey panel, upright or on
// its side, with the standard or the f flash layout. Each is a row over the one library.
#pragma once

#include <cstdint>

#include "firmware/common/panel_layouts.h"
#include "firmware/common/variant.h"
#include "formats/flash_map.h"

namespace orvek::firmware::board285 {

/// What the LCD controller is given.
struct LcdVariant {
  std::uint32_t clockDivider;
  std::uint32_t timing0;
  std::uint32_t timing1;
  std::uint32_t timing2;
  std::uint32_t control;
  std::uint32_t powerWait;  ///< Loop rounds before the panel's power goes on.
};

inline constexpr LcdVariant kColourLcd = {2, 0x0101044C, 0x000100EF, 0x00770003, 0x7, 100000};
inline constexpr LcdVariant kGreyLcd = {1, 0x0505014C, 0x000100EF, 0x004F0005, 0x15, 400000};

/// Where the calibration shows its two texts and its two crosses, for the first and the second
/// cross.
struct CalibrationPlaces {
  TextPlace mode[2];
  TextPlace prompt[2];
  raster::Point cross[2];
};

inline constexpr CalibrationPlaces kUprightCalibration = {
    .mode = {{5, 20, formats::FontSize::Font5x7}, {5, 20, formats::FontSize::Font5x7}},
    .prompt = {{10, 6, formats::FontSize::Font5x7}, {5, 36, formats::FontSize::Font5x7}},
    .cross = {{40, 40}, {200, 280}}};
inline constexpr CalibrationPlaces kTurnedCalibration = {
    .mode = {{15, 10, formats::FontSize::Font5x7}, {15, 10, formats::FontSize::Font5x7}},
    .prompt = {{30, 2, formats::FontSize::Font5x7}, {2, 28, formats::FontSize::Font5x7}},
    .cross = {{280, 40}, {40, 200}}};

/// What the board support of a build sets up beside the shared record.
struct BoardVariant {
  LcdVariant lcd;
  const CalibrationPlaces& calibration;
};

/// The build's board record: each firmware defines it beside `ThisBuild`.
const BoardVariant& ThisBoard();

/// What sets one build of the line apart from the others.
struct LineBuild {
  const char* name;
  bool colour;   ///< The 545; else the 285's 16 greys.
  bool upright;  ///< The application sees 240 × 320; the "m" builds 320 × 240.
  bool fLayout;  ///< The other flash layout.
};

constexpr Variant Line285(const LineBuild& build) {
  const bool upright = build.upright;
  return {
      .name = build.name,
      .flash = build.fLayout ? &formats::kLine285FLayoutFlashMap : &formats::kLine285FlashMap,
      .acceptedOrientation =
          upright ? formats::Orientation::Vertical : formats::Orientation::Horizontal,
      .input = Input::Touch,
      // The upright 285 lies the other way on some boards (see `InitScreen`).
      .display = {.screen = upright ? raster::Size{240, 320} : raster::Size{320, 240},
                  .frame = {320, 240},
                  .rotation = upright ? raster::Rotation::Clockwise : raster::Rotation::None,
                  .format = build.colour ? PixelFormat::Palette8 : PixelFormat::Grey4,
                  .colours = build.colour ? MessageColours{0x2A, 0x1A} : MessageColours{0, 0xF0}},
      // The scan reports the crosses at (280, 200) and (40, 40) of the landscape glass.
      .touch = upright ? TouchVariant{.span = {240, 160},
                                      .firstCross = {40, 40},
                                      .secondCross = {200, 280},
                                      .calibrationOrigin = {280, 200},
                                      .crossMoves = false}
                       : TouchVariant{.span = {240, 160},
                                      .firstCross = {280, 40},
                                      .secondCross = {40, 200},
                                      .calibrationOrigin = {280, 200},
                                      .crossMoves = false},
      .messages = SmallFlashMessages(upright ? MismatchLines::Two : MismatchLines::OneWithBlank),
      .tables = kPanelTables,
      .usb = false,
      .ethernetStartUp = false,
      .ethernetDownload = false,
      .rs485 = true,
      .plcResultPorts = 2,
      .printBuffer = upright ? raster::Size{40, 40} : raster::Size{53, 30},
      .logger = true,
      .screenSaverPassword = false,
      .pcLink = {.networkSettings = false},
      .status = SmallFlashStatus(upright, false),
      .refusesOnlyTheOther = true,
  };
}

inline constexpr Variant kFw545 = Line285({"fw545", true, true, false});
inline constexpr Variant kFw545f = Line285({"fw545f", true, true, true});
inline constexpr Variant kFw545m = Line285({"fw545m", true, false, false});
inline constexpr Variant kFw545mf = Line285({"fw545mf", true, false, true});
inline constexpr Variant kFw285 = Line285({"fw285", false, true, false});
inline constexpr Variant kFw285f = Line285({"fw285f", false, true, true});
inline constexpr Variant kFw285m = Line285({"fw285m", false, false, false});
inline constexpr Variant kFw285mf = Line285({"fw285mf", false, false, true});

inline constexpr BoardVariant kColourBoard = {kColourLcd, kUprightCalibration};
inline constexpr BoardVariant kColourTurnedBoard = {kColourLcd, kTurnedCalibration};
inline constexpr BoardVariant kGreyBoard = {kGreyLcd, kUprightCalibration};
inline constexpr BoardVariant kGreyTurnedBoard = {kGreyLcd, kTurnedCalibration};

}  // namespace orvek::firmware::board285
