// The builds of the 230 line and the h-series I/O units: the linked h140 image, and the firmware
// objects of each unit, each a row of data over the one library.
#pragma once

#include <cstddef>
#include <span>

#include "firmware/common/board.h"
#include "firmware/common/variant.h"
#include "firmware/h/units.h"
#include "formats/board_oki.h"
#include "raster/cell_surface.h"

namespace orvek::firmware::boardh {

inline constexpr TextPlace kLine0 = {0, 0, formats::FontSize::Font5x7};
inline constexpr TextPlace kLine1 = {0, 1, formats::FontSize::Font5x7};
inline constexpr TextPlace kLine2 = {0, 2, formats::FontSize::Font5x7};

/// The screen engine's notices on the units' small screens: at the top left, a line for each
/// part.
inline constexpr Notice kScreenNotDefined = {{{kLine0, "Screen not"}, {kLine1, "defined "}}};
inline constexpr Notice kPrinting = {{{kLine0, "Printing in"}, {kLine1, "progress "}}};

/// The no-ladder, no-setup and upload screens at column 2 on lines 3 and 4 of the graphic
/// screens, the orientation wait and the notices from the top left. A download goes to the boot
/// loader without a screen of its own.
constexpr MessageLayout WaitScreens(TextPlace first, TextPlace second) {
  return {.mismatchFirst = kLine0,
          .mismatchSecond = kLine1,
          .mismatchSecondText = "Please download application and",
          .mismatchThirdText = "firmware.",
          .mismatchThird = kLine2,
          .missingFirst = first,
          .missingSecond = second,
          .noLadderText = "No ladder found,",
          .missingResetsPorts = true,
          .transferFirst = first,
          .transferSecond = second,
          .erase = kLine2,
          .announcesDownloads = false,
          .screenNotDefined = kScreenNotDefined,
          .printing = kPrinting};
}
inline constexpr MessageLayout kGraphicMessages =
    WaitScreens({2, 3, formats::FontSize::Font5x7}, {2, 4, formats::FontSize::Font5x7});
/// The h05 puts its no-ladder and no-setup lines at column 0.
inline constexpr MessageLayout kH05Messages = [] {
  MessageLayout layout = kGraphicMessages;
  layout.missingFirst = {0, 3, formats::FontSize::Font5x7};
  layout.missingSecond = {0, 4, formats::FontSize::Font5x7};
  return layout;
}();
/// The character displays use their first two lines.
inline constexpr MessageLayout kTextMessages = WaitScreens(kLine0, kLine1);

/// The port engine's tables on each port.
inline constexpr TableSizes kTables = {.nodesPerPort = formats::oki::port_tables::kNodes,
                                       .tagsPerPort = formats::oki::port_tables::kTags,
                                       .blocksPerPort = formats::oki::port_tables::kBlocks};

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
    .messages = kGraphicMessages,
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
    .keptRetentive = {.first = formats::oki::board_data::kCalibrationCopy / 2,
                      .count = formats::oki::board_data::kCalibrationWords},
    .keypadsTellWrongPassword = false,
};

/// The linked image's unit: the h140's board start, the vertical byte refused, no display.
inline constexpr UnitVariant kH140Image = {
    .hardware = kH140Hardware,
    .tick = {.passThroughSilence = false, .sampleAnalogInputs = false, .timeInSlots = false}};
/// The h140 firmware objects' unit, which has the graphic display.
inline constexpr UnitVariant kH140 = {
    .hardware = kH140ObjectsHardware, .bandDisplay = true, .flagsLineErrors = true};

/// The firmware objects' tick: 276 counts of the 2.76-MHz timer clock, 100 us. The 230 line, the
/// h05 and the h50 start it with the other control value; the older h10 build has the image's.
inline constexpr TickVariant kObjectTick = {.reload = 276, .control = 0x59};
inline constexpr TickVariant k230Tick = {.reload = 276, .control = 0x58};

/// One set of line settings a port, the last node's, and no time added for the sending.
inline constexpr PlcVariant kUnitPlc = {.settingsPerPort = true, .sendingSteps = 0};

/// A 1-bit display: its texts dark on light.
constexpr DisplayVariant Graphic(int width, int height) {
  return {.screen = {width, height},
          .frame = {width, height},
          .format = PixelFormat::Mono1,
          .colours = {.ink = 0, .paper = 1}};
}
/// A character display: the application places its characters in cells of 12 x 16 pixels, as
/// the editor lays the screen out; the frame counts the display's characters and lines.
constexpr DisplayVariant TextDisplay(int columns, int lines) {
  return {
      .screen = {columns * raster::kTextDisplayCell.width, lines * raster::kTextDisplayCell.height},
      .frame = {columns, lines},
      .format = PixelFormat::Characters};
}

/// The PLC start screens of a graphic unit, in the small font from the top left: the check lines,
/// a port's failure and its driver's two lines (port 2 four lines lower), and the node lists, each
/// on a screen of its own under a heading of one or two lines.
struct UnitStatusTexts {
  const char* check[2];
  const char* errors[2];
  const char* present[2];
  const char* presentSecond[2];
  const char* absent[2];
  const char* absentSecond[2];
};

constexpr StatusLayout UnitStatus(const UnitStatusTexts& texts) {
  const auto at = [](std::uint8_t row) { return TextPlace{0, row, formats::FontSize::Font5x7}; };
  StatusLayout layout = {
      .checkLines = {{at(1), texts.check[0]}, {at(2), texts.check[1]}},
      .driverLines = {{at(1), at(2), at(3)}, {at(5), at(6), at(7)}},
      .listsUnderDriverLines = false,
      .heading = at(0),
      .presentHeadings = {texts.present[0], texts.present[1], texts.present[0]},
      .absentHeadings = {texts.absent[0], texts.absent[1], texts.absent[0]},
      .presentSecondLines = {texts.presentSecond[0], texts.presentSecond[1]},
      .absentSecondLines = {texts.absentSecond[0], texts.absentSecond[1]},
      .presentWrap = StatusLayout::NumberWrap::WholeNumbers,
      .absentWrap = StatusLayout::NumberWrap::WholeNumbers,
  };
  for (int port = 0; port < 2; ++port) {
    const std::uint8_t row = port == 0 ? 1 : 5;
    layout.errorLines[port][0] = {at(row), texts.errors[port]};
    layout.errorLines[port][1] = {at(static_cast<std::uint8_t>(row + 1)), " Check Power & cable"};
    layout.errorLines[port][2] = {at(static_cast<std::uint8_t>(row + 2)), nullptr, true, 1};
  }
  return layout;
}

inline constexpr StatusLayout k230Status = UnitStatus({
    .check = {"Establishing PLC communication", "Please wait ... "},
    .errors = {"*PLC Comm Error at Port1", "*PLC Comm Error at Port2"},
    .present = {"Node numbers present on port1:", "Node numbers present on port2:"},
    .absent = {"Node no. not present on port1:", "Node no. not present on port2:"},
});
}  // namespace orvek::firmware::boardh

extern "C" {
/// The upright 230's driver texts of ports 1 and 2, which the product code lists, and how many.
extern const char* Driver1[10];
extern const char* Driver2[10];
extern unsigned char Msg_Cnt1, Msg_Cnt2;
}

namespace orvek::firmware::boardh {

/// The upright 230's narrow screen: its check and failure lines a word or two each, and its
/// driver's own list of texts under them.
inline constexpr StatusLayout kUpright230Status = [] {
  StatusLayout layout = k230Status;
  const auto at = [](std::uint8_t row) { return TextPlace{0, row, formats::FontSize::Font5x7}; };
  layout.checkLines[0] = {at(1), "Checking "};
  layout.checkLines[1] = {at(2), "PLC"};
  layout.checkLines[2] = {at(3), "Please"};
  layout.checkLines[3] = {at(4), "wait ... "};
  for (int port = 0; port < 2; ++port) {
    layout.errorLines[port][0] = {at(1), "PLC Comm "};
    layout.errorLines[port][1] = {at(2), "Error at "};
    layout.errorLines[port][2] = {at(3), port == 0 ? "Port1" : "Port2"};
    layout.errorLines[port][3] = {at(4), "Check ,"};
    layout.errorLines[port][4] = {at(5), "Power & "};
    layout.errorLines[port][5] = {at(6), "cable"};
    for (int line = 0; line < 3; ++line) {
      layout.driverLines[port][line] = at(static_cast<std::uint8_t>(1 + line));
    }
  }
  layout.listedDrivers[0] = {Driver1, &Msg_Cnt1};
  layout.listedDrivers[1] = {Driver2, &Msg_Cnt2};
  layout.listedDriverFailureRow = 7;
  return layout;
}();
inline constexpr StatusLayout kH140Status = UnitStatus({
    .check = {"Establishing PLC comm", "Please wait ... "},
    .errors = {"PLC Comm Error: Port1", "PLC Comm Error: Port2"},
    .present = {"Node numbers present", "Node numbers present"},
    .presentSecond = {"on port1:", "on port2:"},
    .absent = {"Node no. not present", "Node no. not present"},
    .absentSecond = {"on port1:", "on port2:"},
});
inline constexpr StatusLayout kH05Status = UnitStatus({
    .check = {"Establishing PLC comm", "Please wait ... "},
    .errors = {"*PLC Comm Error:Port1", "*PLC Comm Error:Port2"},
    .present = {"Node numbers present", "Node numbers present"},
    .presentSecond = {"on port1:", "on port2:"},
    .absent = {"Node numbers not", "Node numbers not"},
    .absentSecond = {"present on port1:", "present on port2:"},
});

/// The PLC start screens of the text units, from line 0: the check lines, a port's failure and
/// its driver's lines, and each node list on a screen of its own under a heading of two lines, its
/// numbers going on to the next line past `lastColumn`.
struct TextUnitStatusTexts {
  const char* check[2];
  StatusLayout::ErrorLine errors[2][3];
  const char* present[2];
  const char* presentSecond[2];
  const char* absent[2];
  const char* absentSecond[2];
  std::uint8_t lastColumn;
};

constexpr StatusLayout TextUnitStatus(const TextUnitStatusTexts& texts) {
  StatusLayout layout = {
      .checkLines = {{kLine0, texts.check[0]}, {kLine1, texts.check[1]}},
      .driverLines = {{kLine0, kLine1, kLine2}, {kLine0, kLine1, kLine2}},
      .listsUnderDriverLines = false,
      .heading = kLine0,
      .presentHeadings = {texts.present[0], texts.present[1], texts.present[0]},
      .absentHeadings = {texts.absent[0], texts.absent[1], texts.absent[0]},
      .presentSecondLines = {texts.presentSecond[0], texts.presentSecond[1]},
      .absentSecondLines = {texts.absentSecond[0], texts.absentSecond[1]},
      .presentWrap = StatusLayout::NumberWrap::WholeNumbers,
      .absentWrap = StatusLayout::NumberWrap::WholeNumbers,
      .numbersUpToColumn = texts.lastColumn,
  };
  for (int port = 0; port < 2; ++port) {
    for (int line = 0; line < 3; ++line) layout.errorLines[port][line] = texts.errors[port][line];
  }
  return layout;
}

/// The driver's second line in a port's failure: message 21, or 24 on port 2.
constexpr StatusLayout::ErrorLine DriverSecondLine(TextPlace place, bool afterPause = false) {
  return {.place = place, .driverLine = true, .driverEntry = 1, .afterPause = afterPause};
}

/// The PLC whose port the h50 names "PLC Port" or "SERIAL Port" on its start screens.
inline constexpr std::uint8_t kH50NamedPortPlc = 58;

inline constexpr StatusLayout kH50Status = [] {
  StatusLayout layout = TextUnitStatus({
      .check = {"Checking PLC", "Please wait.."},
      .errors = {{{kLine0, "PLC Comm Error:Port1"},
                  {kLine1, "Check Power & cable"},
                  DriverSecondLine(kLine2)},
                 {{kLine0, "PLC Comm Error:Port2"},
                  {kLine1, "Check Power & cable"},
                  DriverSecondLine(kLine2)}},
      .present = {"Node numbers present", "Node numbers present"},
      .presentSecond = {"on port1:", "on port2:"},
      .absent = {"Node no. not present", "Node no. not present"},
      .absentSecond = {"on port1:", "on port2:"},
      .lastColumn = 18,
  });
  layout.namedPortPlc = kH50NamedPortPlc;
  layout.namedPortErrors[0][0] = {kLine0, "PLC Comm Error:"};
  layout.namedPortErrors[0][1] = {kLine1, "PLC Port"};
  layout.namedPortErrors[0][2] = {kLine2, "Check Power & cable"};
  layout.namedPortErrors[1][0] = {kLine0, "PLC Comm Error:"};
  layout.namedPortErrors[1][1] = {kLine1, "SERIAL Port"};
  layout.namedPortErrors[1][2] = {kLine2, "Check Power & cable"};
  layout.namedPortSecondLines[0] = "on PLC Port:";
  layout.namedPortSecondLines[1] = "on SERIAL Port:";
  return layout;
}();

inline constexpr StatusLayout kH10Status = [] {
  StatusLayout layout = TextUnitStatus({
      .check = {"Checking PLC", "Please wait ... "},
      .errors = {{{kLine0, "PLC Comm1 Err"},
                  {kLine1, "Check Pwr/cable"},
                  DriverSecondLine(kLine0, true)},
                 {{kLine0, "PLC Comm2 Err"},
                  {kLine1, "Check Pwr/cable"},
                  DriverSecondLine(kLine0, true)}},
      .present = {"Node numbers", "Node numbers"},
      .presentSecond = {"present on port1", "present on port2"},
      .absent = {"Node no. not ", "Node no.  not "},
      .absentSecond = {"present on port1", "present on port2"},
      .lastColumn = 14,
  });
  layout.powerUpUnitLine = false;
  return layout;
}();

/// The text units' wait screens on their first two lines; the upload's too.
constexpr MessageLayout TextUnitMessages(const char* downloadApplication, const char* upload) {
  MessageLayout layout = kTextMessages;
  layout.downloadApplicationText = downloadApplication;
  layout.uploadAtTransferLines = true;
  layout.uploadText = upload;
  return layout;
}

/// A firmware-object build: the image's texts and tables with the unit's own screen, input,
/// power-down rule and print cells.
constexpr Variant UnitBuild(const char* name, const formats::FlashMap& flash,
                            formats::Orientation accepted, Input input, DisplayVariant display,
                            formats::PowerDownRule powerDown, raster::Size printBuffer,
                            KeyMap keys = {}, std::uint32_t startDelay = 0) {
  Variant build = kFwh140img;
  build.name = name;
  build.flash = &flash;
  build.acceptedOrientation = accepted;
  build.input = input;
  build.display = display;
  build.messages = display.format == PixelFormat::Characters ? kTextMessages : kGraphicMessages;
  build.printBuffer = printBuffer;
  build.powerDown = powerDown;
  build.tick = kObjectTick;
  build.startDelay = startDelay;
  build.plc = kUnitPlc;
  build.keys = keys;
  // The image only beeps at a wrong password; the firmware objects' keypad units tell it.
  build.keypadsTellWrongPassword = true;
  // The h140's graphic units have its PLC start screens; the others set their own.
  if (display.format == PixelFormat::Mono1 && display.screen.width == 128)
    build.status = kH140Status;
  return build;
}

namespace rule = formats::oki::power_down;
using formats::Orientation;
inline constexpr const formats::FlashMap& kCommon = formats::kOkiFlashMap;

/// The keys of each keypad unit: four, eight, three or two columns a scan line. Only the 230
/// line's keypad unit has its matrix scanned by this board support so far, on three lines.
inline constexpr KeyMap kScannedFourColumns = {.columns = 4, .scanLines = 3};
inline constexpr KeyMap kFourColumns = {.columns = 4};
inline constexpr KeyMap kEightColumns = {.columns = 8};
inline constexpr KeyMap kThreeColumns = {.columns = 3};
inline constexpr KeyMap kCodedColumns = {.columns = 2, .firstKey = 10, .codedColumns = true};

constexpr Variant WithTick(Variant build, TickVariant tick) {
  build.tick = tick;
  return build;
}

inline constexpr Variant kFw230c = [] {
  Variant build = UnitBuild("fw230c", kCommon, Orientation::Horizontal, Input::Touch,
                            Graphic(192, 64), rule::kRuleA, {32, 8});
  build.status = k230Status;
  build.tick = k230Tick;
  return build;
}();
inline constexpr Variant kFw230 = [] {
  Variant build = UnitBuild("fw230", kCommon, Orientation::Vertical, Input::Touch, Graphic(64, 192),
                            rule::kRuleA, {10, 24});
  build.status = kUpright230Status;
  // Ten columns do not hold "Printing in".
  build.messages.printing = {{{kLine0, "Printing"}, {kLine1, "in"}, {kLine2, "progress "}}};
  build.tick = k230Tick;
  return build;
}();
/// The 230's keypad unit speaks as the touch units do, at their places: its character display
/// runs a text on at the next line past column 15 and counts the lines modulo 4, so that line 4
/// is its top line again.
inline constexpr Variant kFw230k = [] {
  Variant build = UnitBuild("fw230k", kCommon, Orientation::Horizontal, Input::KeypadWithLeds,
                            TextDisplay(16, 4), rule::kRuleB, {16, 4}, kScannedFourColumns);
  build.display.textWrap = raster::CellWrap::NextLine;
  build.display.characterObjectsOnly = false;
  build.messages = kGraphicMessages;
  build.messages.uploadText = "Sending app.";
  build.messages.uploadFromTop = true;
  build.status = k230Status;
  build.tick = k230Tick;
  return build;
}();
inline constexpr Variant kFwh05 = [] {
  Variant build = UnitBuild("fwh05", kCommon, Orientation::Horizontal, Input::Keypad,
                            Graphic(128, 64), rule::kRuleD, {21, 8}, kFourColumns);
  build.messages = kH05Messages;
  build.status = kH05Status;
  build.tick = k230Tick;
  return build;
}();
inline constexpr Variant kFwh140b =
    UnitBuild("fwh140b", kCommon, Orientation::Horizontal, Input::KeypadWithLeds, Graphic(128, 64),
              rule::kRuleC, {21, 8}, kEightColumns);
inline constexpr Variant kFwh140 =
    UnitBuild("fwh140", formats::kOkiLargeApplicationFlashMap, Orientation::Horizontal,
              Input::KeypadWithLeds, Graphic(128, 64), rule::kRuleC, {21, 8}, kEightColumns);
inline constexpr Variant kFwh140c =
    UnitBuild("fwh140c", kCommon, Orientation::Horizontal, Input::KeypadWithLeds, Graphic(128, 64),
              rule::kRuleB, {21, 8}, kCodedColumns);
inline constexpr Variant kFwh140d =
    UnitBuild("fwh140d", kCommon, Orientation::Horizontal, Input::Keypad, Graphic(128, 64),
              rule::kRuleC, {21, 8}, {}, kImageStartDelay);
inline constexpr Variant kFwh50 = [] {
  Variant build =
      WithTick(UnitBuild("fwh50", kCommon, Orientation::Horizontal, Input::KeypadWithLeds,
                         TextDisplay(20, 4), rule::kRuleC, {20, 4}, kEightColumns),
               k230Tick);
  build.messages = TextUnitMessages("Download application", nullptr);
  build.status = kH50Status;
  return build;
}();
constexpr Variant H10Build(const char* name, formats::PowerDownRule powerDown, KeyMap keys) {
  Variant build = UnitBuild(name, kCommon, Orientation::Horizontal, Input::KeypadWithLeds,
                            TextDisplay(16, 2), powerDown, {16, 2}, keys);
  build.messages = TextUnitMessages("Download appli.", "Sending app.");
  build.status = kH10Status;
  return build;
}
inline constexpr Variant kFwh10 = H10Build("fwh10", rule::kRuleB, kEightColumns);
inline constexpr Variant kFwh10b = H10Build("fwh10b", rule::kRuleB, kEightColumns);
inline constexpr Variant kFwh10c = H10Build("fwh10c", rule::kRuleB, kFourColumns);
inline constexpr Variant kFwh10d = H10Build("fwh10d", rule::kRuleE, kThreeColumns);
inline constexpr Variant kFwh10e = H10Build("fwh10e", rule::kRuleE, kThreeColumns);
/// The h10 build with the older revision of the port engine, which copies the clock to the PLC in
/// packed BCD as the h140 image does.
inline constexpr Variant kFwh10f = [] {
  Variant build = WithTick(H10Build("fwh10f", rule::kRuleE, kFourColumns), kImageTick);
  build.plc.clockInBcd = true;
  return build;
}();

inline constexpr UnitVariant kTouch230 = {.hardware = kTouch230Hardware,
                                          .tick = k230TickSteps,
                                          .touch = true,
                                          .calibrationTexts = true,
                                          .bandDisplay = true};
inline constexpr UnitVariant kUpright230 = {.hardware = kTouch230Hardware,
                                            .tick = k230TickSteps,
                                            .refusedOrientation = 0,
                                            .ownTexts = &kUpright230Texts,
                                            .touch = true,
                                            .bandDisplay = true};
inline constexpr UnitVariant kKeys230 = {.hardware = k230Hardware,
                                         .tick = kKeys230TickSteps,
                                         .cellMap = formats::oki::characters::CellMap::KeypadLines};
inline constexpr UnitVariant kH05 = {.hardware = kH05Hardware,
                                     .tick = {.restartsTimer = false},
                                     .retentiveSystemRegisters = true,
                                     .bandDisplay = true,
                                     .flagsLineErrors = true};
inline constexpr UnitVariant kHeadlessH140 = {.hardware = kH140ObjectsHardware,
                                              .headless = true,
                                              .bandDisplay = true,
                                              .flagsLineErrors = true};
inline constexpr UnitVariant kH50 = {.hardware = kH50Hardware, .flagsLineErrors = true};
inline constexpr UnitVariant kH10 = {.hardware = kH10Hardware, .tick = kQuietPassThrough};
using formats::oki::LedWiring;
inline constexpr UnitVariant kH10b = {.hardware = WithLeds(kH10Hardware, LedWiring::TwoRowsHigh),
                                      .tick = kQuietPassThrough};
inline constexpr UnitVariant kH10c = {
    .hardware = WithLeds(kLateH10Hardware, LedWiring::TwoRowsHigh), .tick = kQuietPassThrough};
using formats::oki::IoWiring;
inline constexpr UnitVariant kH10d = {
    .hardware =
        WithWiring(WithLeds(kLateH10Hardware, LedWiring::TwoLow), IoWiring::SmallLatchAndPortC),
    .tick = kQuietPassThrough};
inline constexpr UnitVariant kH10e = {
    .hardware =
        WithWiring(WithLeds(kLateH10Hardware, LedWiring::TwoLow), IoWiring::SmallLatchOnly, 7),
    .tick = kQuietPassThrough};
/// The older h10 gives its printer twice the time for a character.
inline constexpr UnitVariant kOlderH10 = {
    .hardware =
        WithWiring(WithLeds(kLateH10Hardware, LedWiring::None), IoWiring::SmallLatchAndPortC),
    .tick = {.passThroughSilence = false, .printPace = 100},
    .olderLoop = true};

/// A build's print map, its print buffer's cells and no more, which the build's row gives the
/// board as `board::PrintMemory`.
template <const Variant& kBuild>
std::span<std::uint8_t> PrintMapOf() {
  static std::uint8_t
      map[std::size_t(kBuild.printBuffer.width) * std::size_t(kBuild.printBuffer.height)];
  return map;
}

}  // namespace orvek::firmware::boardh
