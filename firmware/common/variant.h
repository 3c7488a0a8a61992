// What one firmware build is: a row of data that the shared library reads, never a set of #ifdefs.
#pragma once

#include <cstdint>

#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "formats/panel_font.h"
#include "formats/power_down.h"
#include "raster/cell_surface.h"
#include "raster/frame_surface.h"
#include "raster/geometry.h"

namespace orvek::firmware {

enum class Input : std::uint8_t { Keypad, Touch, TouchAndKeypad, KeypadWithLeds };

constexpr bool HasTouch(Input input) {
  return input == Input::Touch || input == Input::TouchAndKeypad;
}
constexpr bool HasKeypad(Input input) { return input != Input::Touch; }
/// Whether the product running is a keypad model, whose keys are its only input. A build runs
/// only the products of its own kind of input (the tables of builds pair them so: the keypad 720
/// has a build of its own beside its touch siblings'), so the build answers for the product, and
/// the firmware keeps no table of products.
constexpr bool IsKeypadModel(Input input) { return !HasTouch(input); }

/// `Mono1`: 1 bit a pixel in bands of 8 rows; `Characters`: a character display.
enum class PixelFormat : std::uint8_t { Rgb16, Palette8, Grey4, Mono1, Characters };

/// The colours of the firmware's own texts, and the background that its screens clear to.
struct MessageColours {
  raster::Colour ink = 240;
  raster::Colour paper = 26;
};

struct DisplayVariant {
  raster::Size screen;  ///< As the application sees it.
  raster::Size frame;   ///< As the display's rows lie in memory.
  raster::Rotation rotation = raster::Rotation::None;
  PixelFormat format = PixelFormat::Rgb16;
  MessageColours colours = {};
  /// The printing message shows over a screen that is only printed; a grey board shows it only
  /// when its board setting mounts it upright. Without it such a screen stays as it was.
  bool printOnlyMessage = true;
  /// On a character display: whether the firmware's own texts run on past the last column at the
  /// next line, the lines counted again from the top, or are cut there.
  raster::CellWrap textWrap = raster::CellWrap::Drop;
  /// On a character display: only the objects made of characters are drawn, every other kind is
  /// left out; else every kind is drawn with the display's primitives, a bar in whole cells.
  bool characterObjectsOnly = true;
};

/// Where the calibration asks for its two touches, and what they convert to.
struct TouchVariant {
  raster::Size span;                ///< Pixels between the two crosses.
  raster::Point firstCross;         ///< Drawn first, bottom left as the raw readings count.
  raster::Point secondCross;        ///< Drawn second, top right.
  raster::Point calibrationOrigin;  ///< Subtracted from the scaled second reading.
  bool crossMoves = true;           ///< The cross travels from the first place to the second.
};

/// Where the firmware's own texts go. Column and row count character cells of the font.
struct TextPlace {
  std::uint8_t column;
  std::uint8_t row;
  formats::FontSize font;
};

/// A text of the firmware's own at its place.
struct PlacedText {
  TextPlace place;
  const char* text = nullptr;
};

/// A notice that the screen engine draws over the screen, a line or a few.
struct Notice {
  PlacedText lines[3];
};

struct MessageLayout {
  TextPlace mismatchFirst;
  TextPlace mismatchSecond;
  const char* mismatchSecondText;
  /// Where the second line goes on in a third, or null.
  const char* mismatchThirdText = nullptr;
  TextPlace mismatchThird = {};
  TextPlace missingFirst;  ///< "No ladder found", "No setup loaded." and "No fonts found".
  TextPlace missingSecond;
  bool missingClears = true;
  const char* noLadderText = "No ladder found";
  /// The missing-application screen first turns both serial ports back to the PC link.
  bool missingResetsPorts = false;
  TextPlace transferFirst;  ///< The download and upload screens.
  TextPlace transferSecond;
  TextPlace erase;
  /// The missing-application screen's second line, where it is not message 6.
  const char* downloadApplicationText = nullptr;
  /// The upload's lines go where the transfer lines do, not at column 2 of lines 3 and 4; the
  /// first is this text where it is not message 9.
  bool uploadAtTransferLines = false;
  const char* uploadText = nullptr;
  /// The upload's lines stand at the top left, lines 0 and 1, whatever the transfer lines are.
  bool uploadFromTop = false;
  /// A download is told on the screen before the board goes to the boot loader; where not, the
  /// screen stays as it stood.
  bool announcesDownloads = true;
  Notice screenNotDefined = {{{{4, 2, formats::FontSize::Font10x14}, "Screen not defined "}}};
  Notice printing = {{{{4, 2, formats::FontSize::Font10x14}, "Printing in progress"}}};
};

/// The screens of the PLC start: the check screen while the ports start, then each master port's
/// result with the lists of its nodes. Two of each are for port 1 (and 3), then port 2.
struct StatusLayout {
  using PlacedText = firmware::PlacedText;
  /// "Establishing PLC Communication" and "Please wait ... ", in two lines to four.
  PlacedText checkLines[4];
  TextPlace driverLines[2][3];
  /// A port without any answer: up to four lines, each a text or the driver's third line.
  struct ErrorLine {
    TextPlace place;
    const char* text = nullptr;
    bool driverLine = false;
    /// Which of the driver's three lines.
    std::uint8_t driverEntry = 2;
    /// The lines before this one stay for the pause, then the screen is cleared.
    bool afterPause = false;
  };
  ErrorLine errorLines[3][6];
  /// Where the product code lists a port's driver texts (`Driver1`, `Driver2`, as many as their
  /// counts say), they stand a line each in place of its driver's lines: under a failure's lines
  /// from `listedDriverFailureRow` down, else from the row of the first driver line.
  struct ListedDriver {
    const char* const* texts = nullptr;
    const unsigned char* count = nullptr;
  };
  ListedDriver listedDrivers[2] = {};
  std::uint8_t listedDriverFailureRow = 0;
  /// The node lists: under the driver's lines, which the list of absent nodes repeats; else on a
  /// screen of their own from the top left.
  bool listsUnderDriverLines;
  TextPlace heading;
  const char* presentHeadings[3];
  const char* absentHeadings[3];
  /// A second heading line, on the row below, for the lists that have one.
  const char* presentSecondLines[3] = {};
  const char* absentSecondLines[3] = {};
  /// How a list's numbers go on when a line is full: cell by cell, two lines lower, the screen
  /// cleared past the bottom; or a whole number at a time, on the next line, with a pause before
  /// the screen is cleared past the bottom.
  enum class NumberWrap : std::uint8_t { Cells, WholeNumbers };
  NumberWrap presentWrap = NumberWrap::Cells;
  NumberWrap absentWrap = NumberWrap::Cells;
  /// Port 3's list of absent nodes goes onto the screen as it stands, over its list of present
  /// nodes.
  bool port3AbsentOverPresent = false;
  /// Port 3's list of present nodes is the standard layout's, whatever the other ports' are.
  bool port3PresentStandard = false;
  /// The text units: a port whose PLC has this code (0 for none) names itself in its failure's
  /// lines and its lists' second heading line, and port 2 shows its driver's third line only
  /// when port 1's PLC has it.
  std::uint8_t namedPortPlc = 0;
  ErrorLine namedPortErrors[2][3] = {};
  const char* namedPortSecondLines[2] = {};
  /// The column past which a list's number goes on to the next line; 0 where the screen's width
  /// decides.
  std::uint8_t numbersUpToColumn = 0;
  /// The power-up screen shows the unit's line before "by" and the maker's.
  bool powerUpUnitLine = true;
};

inline constexpr StatusLayout kStandardStatus = [] {
  constexpr auto kFont = formats::FontSize::Font10x14;
  constexpr TextPlace kLines[] = {{5, 4, kFont}, {5, 6, kFont}, {5, 8, kFont}};
  return StatusLayout{
      .checkLines = {{kLines[0], "Establishing PLC Communication"},
                     {kLines[1], "Please wait ... "}},
      .driverLines = {{kLines[0], kLines[1], kLines[2]}, {kLines[0], kLines[1], kLines[2]}},
      .errorLines = {{{kLines[0], "PLC Communication Error at Port1"},
                      {kLines[1], "Check Power & cable"},
                      {kLines[2], nullptr, true}},
                     {{kLines[0], "PLC Communication Error at Port2"},
                      {kLines[1], "Check Power & cable"},
                      {kLines[2], nullptr, true}},
                     {{kLines[0], "PLC Communication Error at Port3"},
                      {kLines[1], " Check Power & cable"},
                      {kLines[2], nullptr, true}}},
      .listsUnderDriverLines = true,
      .heading = {5, 10, kFont},
      .presentHeadings = {"Node numbers present on Port1:", "Node number present on Port2:",
                          "Node numbers present on port3:"},
      .absentHeadings = {"Node numbers not present on Port1:", "Node numbers not present on Port2:",
                         "Node numbers not present on port3:"},
  };
}();

/// The tables that a board has room for, which the smallest boards bound.
struct TableSizes {
  std::uint16_t nodesPerPort;
  std::uint16_t tagsPerPort;
  std::uint16_t blocksPerPort;
};

/// How the board's tick timer is set: 100 us a tick with the standard clock.
struct TickVariant {
  std::uint16_t reload = 0;
  std::uint8_t control = 0;
};

/// The PC link as the build serves it.
struct PcLinkVariant {
  /// Whether the network-settings and logger-erase commands are answered beside the downloads
  /// and the upload.
  bool otherCommands = true;
  /// Whether the network-settings command is among them: only a board with Ethernet has use for it.
  bool networkSettings = true;
  /// The PC's silence after which an upload gives up, in 10-ms steps.
  std::uint16_t uploadSilence = 1000;
};

/// How the PLC ports of the build differ from the 760's.
struct PlcVariant {
  /// One set of line settings a port: the port's last node decides its retries, its gap and its
  /// time-out for every node.
  bool settingsPerPort = false;
  /// 10-ms steps added to each time-out for the sending of the request itself.
  std::uint8_t sendingSteps = 5;
  /// The clock goes to the PLC in packed BCD, as the clock chip holds it (hour 23 as 0x23).
  bool clockInBcd = false;
  /// A port back from the PC link probes every node again, not only the next one.
  bool probeAllAfterPcLink = false;
  /// The start reads the Melsec routes of the application; fw760k has none.
  bool readsMelsec = true;
  /// The Ethernet port's nodes of driver 183 probe their first register, as the other Modbus-type
  /// drivers' do.
  bool ethernetProbeOf183 = true;
  /// When the application sets no re-attach interval for the Ethernet port, its first probe of
  /// the failed nodes comes after these seconds, the later ones after the default; 0: the
  /// default from the first.
  std::uint16_t firstEthernetReattachSeconds = 0;
  /// A screen change has the Ethernet port probe its nodes again before it reads their blocks.
  bool ethernetProbesAfterScreenChange = false;
};

/// How a keypad build numbers the keys of its matrix. Key = line x `columns` + `firstKey` + the
/// column's index.
struct KeyMap {
  std::uint8_t columns = 0;  ///< 0: no matrix, or one that the board scans itself.
  std::uint8_t firstKey = 1;
  /// The return lines read as one value that stands for a set of columns: 32 for the first, 4
  /// for the second, 0 for both; other values are taken as they are.
  bool codedColumns = false;
  /// The scan lines that the board's matrix scan drives; 0 where the board does not scan.
  std::uint8_t scanLines = 0;
};

/// Registers `first` to `first` + `count` - 1 of an area.
struct RegisterRange {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
  constexpr bool Holds(unsigned n) const { return n >= first && n - first < count; }
};

struct Variant {
  const char* name;
  const formats::FlashMap* flash;
  formats::Orientation acceptedOrientation;
  Input input;
  DisplayVariant display;
  TouchVariant touch;
  MessageLayout messages;
  TableSizes tables;
  bool usb;
  bool ethernetStartUp;         ///< Brings the Ethernet controller up and shows its screen.
  bool ethernetDownload;        ///< The missing-area screens also listen on Ethernet.
  bool rs485;                   ///< Switches the line drivers' direction itself.
  std::uint8_t plcResultPorts;  ///< Ports whose PLC start is shown: 2 or 3.
  raster::Size printBuffer;     ///< Columns by rows of the screen print.
  bool logger;
  /// A clear of the logger's memory empties the key buffers too. The builds with 4 MB of flash
  /// leave them as they are.
  bool loggerClearEmptiesKeys = flash->flashSize > formats::kSmallFlashMap.flashSize;
  /// A screen-saver password, asked for on the login screen; without it the main loop treats that
  /// screen as any other.
  bool screenSaverPassword = true;
  /// The key that wakes the darkened screen also has the screen drawn anew.
  bool screenSaverRedraws = false;
  PcLinkVariant pcLink = {};
  /// Whether and how the board saves its retentive data in flash at power-down.
  formats::PowerDownRule powerDown = {};
  TickVariant tick = {};
  /// Ticks for which start-up serves only the PC link before it checks the application.
  std::uint32_t startDelay = 0;
  PlcVariant plc = {};
  StatusLayout status = kStandardStatus;
  KeyMap keys = {};
  /// Retentive registers that tasks and block copies leave as they are, since the board keeps
  /// data of its own there.
  RegisterRange keptRetentive = {};
  /// The build runs an application of any orientation byte but the other orientation's, where
  /// the 760's builds run only their own.
  bool refusesOnlyTheOther = false;
  /// A wrong password on a keypad model, a 230 or the 210 shows its message; else the invalid
  /// key's beep alone tells it.
  bool keypadsTellWrongPassword = true;
};

/// Whether an application's orientation byte suits the build.
constexpr bool OrientationSuits(const Variant& build, formats::Orientation orientation) {
  if (!build.refusesOnlyTheOther) return orientation == build.acceptedOrientation;
  const auto other = build.acceptedOrientation == formats::Orientation::Vertical
                         ? formats::Orientation::Horizontal
                         : formats::Orientation::Vertical;
  return orientation != other;
}

/// The build that runs: each firmware defines it, and so does the fake board of the tests.
const Variant& ThisBuild();

/// The shared texts' colours and the background that the firmware's screens clear to.
inline raster::Colour MessageInk() { return ThisBuild().display.colours.ink; }
inline raster::Colour MessagePaper() { return ThisBuild().display.colours.paper; }

}  // namespace orvek::firmware
