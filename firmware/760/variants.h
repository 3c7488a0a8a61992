// The builds of the 760 line that this firmware makes: the 800 x 600 boards, and the 320 x 240
// boards with the small flash.
#pragma once

#include <cstdint>

#include "firmware/common/panel_layouts.h"
#include "firmware/common/variant.h"

namespace orvek::firmware::board760 {

/// What the LCD controller is given, in the order it is written.
struct LcdSettings {
  std::uint32_t timing0;
  std::uint32_t timing1;
  std::uint32_t timing2;
  std::uint32_t secondBase;
  /// Written before `control` by the panels that are switched on in two steps, else 0.
  std::uint32_t firstControl;
  std::uint32_t control;
};

/// Flash copied into SDRAM before the memory management is switched on.
struct SdramCopy {
  std::uint32_t from;
  std::uint32_t to;  ///< The end, not included.
  std::uint32_t into;
};

/// Where the touch calibration writes its prompts.
struct CalibrationTexts {
  TextPlace hold;   ///< "Hold to Enter Touch-Screen Calibration", blanked when the finger goes.
  TextPlace title;  ///< "TouchScreen Calibration Mode"
  TextPlace firstPrompt;
  TextPlace firstValid;
  TextPlace secondPrompt;
  TextPlace secondValid;
  TextPlace done;  ///< "Calibration Completed.....Restarting !!"
};

inline constexpr CalibrationTexts kLargeCalibrationTexts = {
    .hold = {3, 3, formats::FontSize::Font7x14},
    .title = {3, 3, formats::FontSize::Font7x14},
    .firstPrompt = {2, 65, formats::FontSize::Font5x7},
    .firstValid = {2, 67, formats::FontSize::Font5x7},
    .secondPrompt = {100, 10, formats::FontSize::Font5x7},
    .secondValid = {100, 1, formats::FontSize::Font5x7},
    .done = {3, 5, formats::FontSize::Font7x14}};

/// On the 320 x 240 screens, upright or on their side, between the two crosses and within 240
/// pixels of width.
inline constexpr CalibrationTexts kSmallCalibrationTexts = {
    .hold = {1, 14, formats::FontSize::Font5x7},
    .title = {1, 12, formats::FontSize::Font5x7},
    .firstPrompt = {1, 14, formats::FontSize::Font5x7},
    .firstValid = {1, 16, formats::FontSize::Font5x7},
    .secondPrompt = {1, 14, formats::FontSize::Font5x7},
    .secondValid = {1, 16, formats::FontSize::Font5x7},
    .done = {1, 18, formats::FontSize::Font5x7}};

/// What the board support of a build sets up beside the shared record: the LCD controller and
/// where SDRAM holds the frame, the memory management's table and the calibration on its way.
struct BoardVariant {
  LcdSettings lcd;
  std::uint32_t frame;
  /// fw760g draws into this buffer and `draw_buff` copies it into the frame; 0 where a build draws
  /// into the frame itself.
  std::uint32_t offScreen;
  std::uint32_t translationTable;
  SdramCopy copies[2];
  std::uint8_t copyCount;
  std::uint32_t calibrationStaging;
  const CalibrationTexts* calibrationTexts;
  /// fw760q blanks its frame before the display is set up, whatever SDRAM held, and again after.
  bool clearsFrameFirst = false;
};

/// The build's board record: each firmware defines it beside `ThisBuild`.
const BoardVariant& ThisBoard();

inline constexpr BoardVariant kLargeBoard = {
    .lcd = {0x50818090, 0x177B0A57, 0x31F1801, 0xC2000000, 0, 0x829},
    .frame = 0xC1000000,
    .offScreen = 0,
    .translationTable = 0xC1200000,
    .copies = {{0x000000, 0x200000, 0xC0600000}, {0x400000, 0x600000, 0xC0800000}},
    .copyCount = 2,
    .calibrationStaging = 0xC0C00000,
    .calibrationTexts = &kLargeCalibrationTexts,
};

constexpr BoardVariant SmallBoard(LcdSettings lcd, std::uint32_t offScreen = 0) {
  return {.lcd = lcd,
          .frame = 0xC0600000,
          .offScreen = offScreen,
          .translationTable = 0xC0000000,
          .copies = {{0x000000, 0x200000, 0xC0400000}, {}},
          .copyCount = 1,
          .calibrationStaging = 0xC00C8000,
          .calibrationTexts = &kSmallCalibrationTexts};
}

inline constexpr BoardVariant kFw760qBoard = [] {
  BoardVariant board = SmallBoard({0x26143638, 0x120404EF, 0x13F2009, 0xC0700000, 0, 0x829});
  board.clearsFrameFirst = true;
  return board;
}();
inline constexpr BoardVariant kFw760kBoard =
    SmallBoard({0x26143638, 0x120404EF, 0x13F6009, 0xC0700000, 0, 0x829});
inline constexpr BoardVariant kPaletteBoard =
    SmallBoard({0x44C, 0xEF, 0x77001F, 0xC0700000, 0x7, 0x807});
inline constexpr BoardVariant kGreyBoard =
    SmallBoard({0x505014C, 0x100EF, 0x4F001F, 0xC0700000, 0x15, 0x815});
inline constexpr BoardVariant kBufferedGreyBoard =
    SmallBoard({0x505014C, 0x100EF, 0x4F001F, 0xC0700000, 0x15, 0x815}, 0xC0619000);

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
      .tables = kPanelTables,
      .usb = build.usb,
      .ethernetStartUp = build.ethernet,
      .ethernetDownload = build.ethernet,
      .rs485 = false,
      .plcResultPorts = std::uint8_t(build.ethernet ? 3 : 2),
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

/// What sets one 320 x 240 build apart from the others.
struct SmallBuild {
  const char* name;
  formats::Orientation orientation;
  Input input;
  PixelFormat format;
  /// fw760q lists the present nodes in a layout of its own.
  bool ownPresentLists = false;
};

/// The 320 x 240 boards with 4 MB of flash. A vertical build turns the screen a quarter turn
/// clockwise into the frame; the grey builds' mounting comes from their board setting.
constexpr Variant Small(const SmallBuild& build) {
  const bool vertical = build.orientation == formats::Orientation::Vertical;
  const bool grey = build.format == PixelFormat::Grey4;
  const bool keypadOnly = build.input == Input::KeypadWithLeds;
  return {
      .name = build.name,
      .flash = &formats::kSmallFlashMap,
      .acceptedOrientation = build.orientation,
      .input = build.input,
      .display = {.screen = vertical ? raster::Size{240, 320} : raster::Size{320, 240},
                  .frame = {320, 240},
                  .rotation = vertical ? raster::Rotation::Clockwise : raster::Rotation::None,
                  .format = build.format,
                  .colours = grey ? MessageColours{0, 0xF0} : MessageColours{},
                  // fw760c, fw760c2 and fw760g leave a screen that is only printed as it was.
                  .printOnlyMessage = build.format != PixelFormat::Palette8 && !(grey && vertical)},
      // The crosses stand where the frame's (40, 200) and (280, 40) lie on the screen, upright or
      // turned.
      .touch = vertical ? TouchVariant{.span = {240, 160},
                                       .firstCross = {200, 280},
                                       .secondCross = {40, 40},
                                       .calibrationOrigin = {280, 200},
                                       .crossMoves = false}
                        : TouchVariant{.span = {240, 160},
                                       .firstCross = {40, 200},
                                       .secondCross = {280, 40},
                                       .calibrationOrigin = {280, 200},
                                       .crossMoves = true},
      .messages = SmallFlashMessages(vertical ? MismatchLines::Two : MismatchLines::OneWithBlank),
      .tables = kPanelTables,
      .usb = true,
      .ethernetStartUp = !keypadOnly,
      .ethernetDownload = !keypadOnly,
      .rs485 = build.input != Input::Touch,
      .plcResultPorts = std::uint8_t(keypadOnly ? 2 : 3),
      .printBuffer = vertical ? raster::Size{40, 40} : raster::Size{53, 30},
      .logger = true,
      .screenSaverPassword = false,
      .screenSaverRedraws = keypadOnly,
      .plc = {.readsMelsec = !keypadOnly,
              .ethernetProbeOf183 = !keypadOnly,
              .firstEthernetReattachSeconds = std::uint16_t(keypadOnly ? 10 : 0),
              .ethernetProbesAfterScreenChange = keypadOnly},
      .status = SmallFlashStatus(vertical, build.ownPresentLists),
  };
}

inline constexpr Variant kFw760q = Small(
    {"fw760q", formats::Orientation::Horizontal, Input::TouchAndKeypad, PixelFormat::Rgb16, true});
inline constexpr Variant kFw760k =
    Small({"fw760k", formats::Orientation::Horizontal, Input::KeypadWithLeds, PixelFormat::Rgb16});
inline constexpr Variant kFw760c =
    Small({"fw760c", formats::Orientation::Vertical, Input::Touch, PixelFormat::Palette8});
inline constexpr Variant kFw760c2 =
    Small({"fw760c2", formats::Orientation::Horizontal, Input::Touch, PixelFormat::Palette8});
inline constexpr Variant kFw760g =
    Small({"fw760g", formats::Orientation::Vertical, Input::Touch, PixelFormat::Grey4});
inline constexpr Variant kFw760g2 =
    Small({"fw760g2", formats::Orientation::Horizontal, Input::Touch, PixelFormat::Grey4});

}  // namespace orvek::firmware::board760
