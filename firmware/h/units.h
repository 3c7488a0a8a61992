// What the board support and the main loop of a build of the 230 line or the I/O units set up
// beside the shared record: each unit's board start, the orientation byte that it refuses, and
// the steps that its start-up and main loop leave out or add.
#pragma once

#include <cstdint>

#include "formats/board_oki.h"

namespace orvek::firmware::boardh {

/// When the digital I/O is set up in the board start, if the unit's product has I/O blocks.
enum class IoStart : std::uint8_t { None, BeforeClock, AfterClock };

/// The board start of one unit. Port 1 is opened for the PC link before port 2 on every unit.
struct UnitHardware {
  /// The 230 line's start: the boot marker, the touch calibration it chooses and the buzzer line
  /// silenced on port C; its ports stay as they are, and its I/O starts only for a product
  /// whose model byte is 0xFF.
  bool line230 = false;
  /// Port B line 0 as an output, driven high: the beeper silent.
  bool beeperLine = false;
  IoStart io = IoStart::BeforeClock;
  /// How its digital inputs and outputs are wired.
  formats::oki::IoWiring wiring = formats::oki::IoWiring::Latch;
  /// The interrupt level of the external inputs.
  std::uint8_t externalLevel = 6;
  /// The clock chip's bit read drives the data line high before and after it samples it.
  bool clockReadDataHigh = false;
  /// Port D lines made outputs, and those of them driven high.
  std::uint8_t portDOutputs = 0;
  std::uint8_t portDHigh = 0;
  /// The LED rows: their counter starts at row 0, and the LEDs are put out first.
  bool ledRows = false;
  /// How `RefreshLed` shows `LED_0` on port D, every tick.
  formats::oki::LedWiring leds = formats::oki::LedWiring::FourLow;
  bool stopLedGlowing = false;
};

/// Lines that `main` writes itself, at column 0 in the small font from row `firstRow`, where a
/// build has them in place of the shared message screens.
struct OwnLines {
  std::uint8_t firstRow = 0;
  const char* lines[7] = {};
};

struct WaitTexts {
  OwnLines noLadder;
  OwnLines noSetup;
  OwnLines mismatch;
};

/// What a unit's tick does beside the work that every unit's tick shares.
struct TickSteps {
  /// The 10-ms slot counts the silence of pass-through, after which the PC link may come in.
  bool passThroughSilence = true;
  /// The slot ends, after the ladder's timers, by sampling the totaliser's analog inputs.
  bool sampleAnalogInputs = true;
  /// `NewTime` counts 10-ms slots rather than ticks: the firmware objects' generated totaliser
  /// takes its time stamps in slots.
  bool timeInSlots = true;
  /// Each tick sets its timer's run bit again.
  bool restartsTimer = true;
  /// Each tick retriggers the watchdog, so that a main loop held longer than its period does not
  /// restart the unit.
  bool togglesWatchdog = false;
  /// Ticks that the printer is given for each character.
  std::uint8_t printPace = 50;
};

/// The h10s count no pass-through silence.
inline constexpr TickSteps kQuietPassThrough = {.passThroughSilence = false};
/// The 230 line's tick leaves its timer running and retriggers the watchdog; the keypad unit's
/// counts no pass-through silence.
inline constexpr TickSteps k230TickSteps = {.restartsTimer = false, .togglesWatchdog = true};
inline constexpr TickSteps kKeys230TickSteps = {
    .passThroughSilence = false, .restartsTimer = false, .togglesWatchdog = true};

struct UnitVariant {
  UnitHardware hardware;
  TickSteps tick;
  /// The application header's orientation byte that the unit does not run: 1, the vertical
  /// byte, on all but the upright 230 panel, which refuses the horizontal one.
  std::uint8_t refusedOrientation = 1;
  /// Null where the shared message screens speak.
  const WaitTexts* ownTexts = nullptr;
  /// The touch calibration at start and the battery status in the loop.
  bool touch = false;
  /// The calibration says what it waits for, besides its crosses.
  bool calibrationTexts = false;
  /// The h05: its retentive system registers come from the EEPROM, and the loop sends the
  /// display's contrast again when asked.
  bool retentiveSystemRegisters = false;
  /// A unit without a screen of its own: no power-on and driver screens, and no clock, screen,
  /// key or popup step in the loop.
  bool headless = false;
  /// A graphic display behind its controller, which `draw_buff` fills.
  bool bandDisplay = false;
  /// How the character display's controller addresses its cells.
  formats::oki::characters::CellMap cellMap = formats::oki::characters::CellMap::LineBits;
  /// A received byte with a parity or framing error counts as damaged, as an overrun does.
  bool flagsLineErrors = false;
  /// The older loop of one h10 build: the global tasks and the screen wait for the screen number
  /// and the password as the alarm scan does, the print-only return ignores the global tasks,
  /// and there is no pass-through.
  bool olderLoop = false;
};

/// The build's unit record: each firmware defines it beside `ThisBuild`.
const UnitVariant& ThisUnit();

/// The board start of the unit, once, by `main`.
void HardwareInit();

/// The graphic display: switched on once at the start; the h05's contrast from system register
/// byte 242 (0x28 for a byte above 0x3F), sent again when `Change_contrast` asks.
void InitScreen();
void SendContrast();
void ServeContrastRequest();

inline constexpr UnitHardware kH140Hardware = {
    .beeperLine = true, .io = IoStart::AfterClock, .portDOutputs = 0x0F, .portDHigh = 0x0F};
/// The h140's firmware objects raise their external inputs a level higher than the image.
inline constexpr UnitHardware kH140ObjectsHardware = [] {
  UnitHardware hardware = kH140Hardware;
  hardware.externalLevel = 7;
  return hardware;
}();
inline constexpr UnitHardware kH05Hardware = {.io = IoStart::None,
                                              .wiring = formats::oki::IoWiring::Tables,
                                              .externalLevel = 7,
                                              .clockReadDataHigh = true,
                                              .leds = formats::oki::LedWiring::None};
inline constexpr UnitHardware kH50Hardware = {.beeperLine = true,
                                              .io = IoStart::BeforeClock,
                                              .portDOutputs = 0x3F,
                                              .portDHigh = 0x0F,
                                              .ledRows = true,
                                              .leds = formats::oki::LedWiring::TwoRowsLow};
inline constexpr UnitHardware kH10Hardware = {.io = IoStart::AfterClock,
                                              .wiring = formats::oki::IoWiring::SmallLatch,
                                              .portDOutputs = 0x03,
                                              .portDHigh = 0x03,
                                              .ledRows = true,
                                              .stopLedGlowing = true};
inline constexpr UnitHardware kLateH10Hardware = [] {
  UnitHardware hardware = kH10Hardware;
  hardware.stopLedGlowing = false;
  return hardware;
}();
/// An h10 board start with another LED wiring; rows of LEDs take port D's lines 0 to 5.
constexpr UnitHardware WithLeds(UnitHardware hardware, formats::oki::LedWiring leds) {
  hardware.leds = leds;
  if (leds == formats::oki::LedWiring::TwoRowsHigh) hardware.portDOutputs = 0x3F;
  return hardware;
}
constexpr UnitHardware WithWiring(UnitHardware hardware, formats::oki::IoWiring wiring,
                                  std::uint8_t externalLevel = 6) {
  hardware.wiring = wiring;
  hardware.externalLevel = externalLevel;
  return hardware;
}
/// The 230 keypad unit: its four LEDs on port D lines 0 to 3.
inline constexpr UnitHardware k230Hardware = {.line230 = true,
                                              .io = IoStart::BeforeClock,
                                              .wiring = formats::oki::IoWiring::Entries,
                                              .externalLevel = 7};
/// The touch units have no LEDs.
inline constexpr UnitHardware kTouch230Hardware = [] {
  UnitHardware hardware = k230Hardware;
  hardware.leds = formats::oki::LedWiring::None;
  return hardware;
}();

/// The upright 230 panel's own lines, broken for its 64-pixel width.
inline constexpr WaitTexts kUpright230Texts = {
    .noLadder = {.firstRow = 1, .lines = {"No ladder", "found", "Download", "ladder"}},
    .noSetup = {.firstRow = 0, .lines = {"No setup", "loaded.", "Download", "Appl..."}},
    .mismatch = {.firstRow = 0,
                 .lines = {"Orientati- ", "on", "mismatch.", "Please", "download", "appl. and",
                           "firmware."}},
};

}  // namespace orvek::firmware::boardh
