// Each firmware-object build of the 230 line and the I/O units, linked as a unit without function
// blocks runs it, on the emulated Oki board: its waits, its flash layout, its start and its board.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/board_oki.h"
#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "formats/ladder_memory_map.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;

class HeldHost : public BoardHost {
 public:
  void Enter() override { ++entries; }
  int entries = 0;
};

class Recorder : public SerialPeer {
 public:
  void Transmitted(std::uint8_t byte, const SerialFrame&) override { bytes.push_back(byte); }
  std::deque<std::uint8_t> bytes;
};

/// A ladder image that records in RAM each command but the timer tick.
constexpr std::uint32_t kLadderRecord = 0x50000500;
constexpr std::uint32_t kLadder[] = {
    0xE59F1008,  // ldr r1, [pc, #8]       the record
    0xE3500002,  // cmp r0, #2
    0x15810000,  // strne r0, [r1]
    0xE12FFF1E,  // bx lr
    kLadderRecord,
};
/// One that records as that one does, but holds the main loop for good in its analog output step.
constexpr std::uint32_t kHoldingLadder[] = {
    0xE59F1010,  // ldr r1, [pc, #16]      the record
    0xE3500002,  // cmp r0, #2
    0x15810000,  // strne r0, [r1]
    0xE3500006,  // cmp r0, #6
    0x0AFFFFFE,  // beq .
    0xE12FFF1E,  // bx lr
    kLadderRecord,
};
constexpr std::uint32_t kNothingYet = 0xA5A5A5A5;
constexpr std::uint32_t kNoKeyCode = 0xFFFFFFFF;

struct Build {
  const char* name;
  const formats::FlashMap* flash = &formats::kOkiFlashMap;
  /// Ticks for which the start serves only the PC link.
  bool startDelay = false;
  /// The orientation byte that the build refuses.
  std::uint8_t refused = 1;
  /// The port D lines that the board start (or, on the keypad unit, its key scan) makes outputs,
  /// beside the clock chip's enable, and those of them that it drives high; on the 230 line, the
  /// buzzer line of port C too.
  std::uint16_t portD = 0;
  std::uint16_t portDHigh = 0;
  bool line230 = false;
  /// Its LEDs stand in rows, which the tick drives in turn on port D's lines.
  bool ledRows = false;
  /// The board that it runs on: one with its graphic display where it has one.
  const char* board = "h140img";
};

const Build kBuilds[] = {
    // The touch units' controller select, line 4, idles high.
    {.name = "fw230c", .portD = 0x10, .portDHigh = 0x10, .line230 = true, .board = "230c"},
    {.name = "fw230",
     .refused = 0,
     .portD = 0x10,
     .portDHigh = 0x10,
     .line230 = true,
     .board = "230"},
    {.name = "fw230k", .portD = 0x0F, .portDHigh = 0x0F, .line230 = true, .board = "230k"},
    {.name = "fwh05", .board = "h05"},
    {.name = "fwh140b", .portD = 0x0F, .portDHigh = 0x0F, .board = "h140b"},
    {.name = "fwh140",
     .flash = &formats::kOkiLargeApplicationFlashMap,
     .portD = 0x0F,
     .portDHigh = 0x0F,
     .board = "h140"},
    {.name = "fwh140c", .portD = 0x0F, .portDHigh = 0x0F, .board = "h140c"},
    {.name = "fwh140d", .startDelay = true, .portD = 0x0F, .portDHigh = 0x0F, .board = "h140c"},
    {.name = "fwh50", .portD = 0x3F, .portDHigh = 0x0F, .ledRows = true, .board = "h50"},
    {.name = "fwh10", .portD = 0x03, .portDHigh = 0x03, .board = "h10"},
    {.name = "fwh10b", .portD = 0x3F, .ledRows = true, .board = "h10b"},
    {.name = "fwh10c", .portD = 0x3F, .ledRows = true, .board = "h10b"},
    {.name = "fwh10d", .portD = 0x03, .portDHigh = 0x03, .board = "h10"},
    {.name = "fwh10e", .portD = 0x03, .portDHigh = 0x03, .board = "h10"},
    {.name = "fwh10f", .portD = 0x03, .portDHigh = 0x03, .board = "h10"},
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class UnitBoard : public ::testing::Test {
 public:
  explicit UnitBoard(const Build& build) : build_(build) {
    panel_ = std::make_unique<BoardOki>(*FindOkiModel(build.board), StateFolder(folder_.Get()));
    panel_->SetHost(&host_);
    panel_->Port1().Connect(&port1_);
    panel_->Port2().Connect(&port2_);
    panel_->PowerUp();
    Run(1);
    const std::vector<std::uint8_t> image =
        ReadFile(std::string(ORVEK_UNIT_BUILDS) + "/" + build_.name + ".bin");
    EXPECT_FALSE(image.empty()) << build_.name;
    std::ranges::copy(image, panel_->Flash().Contents().begin() + 0x8000);
    std::memcpy(&panel_->InternalRam()[kLadderRecord - board::kInternalRamBase], &kNothingYet, 4);
  }

  void Run(PanelTime time) { ASSERT_FALSE(panel_->Run(time)) << panel_->Stopped()->Describe(); }
  void Start() {
    panel_->StartProcessor(0x8000);
    Run(Milliseconds(50));
  }
  /// Past the start delay of the builds that have one, and the power-on screens of the others.
  void StartRunning() {
    Start();
    Run(build_.startDelay ? Milliseconds(14300) : Milliseconds(2500));
  }
  void Download(const formats::FlashArea& area, const std::vector<std::uint8_t>& bytes) {
    auto flash = panel_->Flash().Contents();
    std::ranges::copy(bytes, flash.begin() + area.start);
    formats::AreaTrailer trailer;
    trailer.length = static_cast<std::uint32_t>(bytes.size());
    trailer.check = formats::CheckByte(bytes);
    std::memcpy(&flash[area.TrailerAddress()], &trailer, sizeof trailer);
  }
  /// The recording ladder (or another), and an empty application with this orientation byte,
  /// where the build's flash map puts them.
  void Install(std::uint8_t orientation, std::span<const std::uint32_t> words = kLadder) {
    std::vector<std::uint8_t> ladder(words.size_bytes());
    std::memcpy(ladder.data(), words.data(), words.size_bytes());
    Download(build_.flash->ladder, ladder);
    std::vector<std::uint8_t> application(256, 0);
    application[0x4F] = orientation;
    Download(build_.flash->application, application);
  }
  std::deque<std::uint8_t> Exchange(int port, std::vector<std::uint8_t> bytes) {
    Recorder& peer = port == 1 ? port1_ : port2_;
    peer.bytes.clear();
    for (const std::uint8_t byte : bytes) {
      if (port == 1) {
        panel_->Port1().Receive(byte);
      } else {
        panel_->Port2().Receive(byte);
      }
    }
    Run(Milliseconds(20));
    return peer.bytes;
  }
  std::uint32_t RamWord(std::uint32_t address) {
    std::uint32_t word;
    std::memcpy(&word, &panel_->InternalRam()[address - board::kInternalRamBase], 4);
    return word;
  }
  std::uint32_t LastCommand() { return RamWord(kLadderRecord); }
  /// Runs the application of the accepted orientation on the touch calibration record that the
  /// boot loader keeps.
  void RunCalibrated(std::span<const std::uint16_t> calibration) {
    std::memcpy(&panel_->Flash().Contents()[board::touch::kCalibration], calibration.data(),
                calibration.size_bytes());
    Install(build_.refused == 1 ? 0 : 1);
    StartRunning();
  }
  /// What the unit's screen shows, a character a cell or a pixel.
  std::string Glass() {
    std::string shown;
    if (const CharacterDisplay* characters = panel_->Characters()) {
      for (int line = 0; line < characters->Lines(); ++line) shown += characters->Line(line) + "\n";
      return shown;
    }
    const BandDisplay& display = *panel_->Display();
    for (int y = 0; y < display.Rows(); ++y) {
      for (int x = 0; x < display.Columns(); ++x) shown += display.Dark(x, y) ? '#' : '.';
      shown += '\n';
    }
    return shown;
  }
  std::uint32_t Register(std::uint32_t address) {
    std::uint32_t value = 0;
    EXPECT_TRUE(panel_->Io().Read(address - board::gpio::kBase, 4, value));
    return value;
  }

  const Build& build_;
  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  Recorder port1_, port2_;
  std::unique_ptr<BoardOki> panel_;
};

class UnitBuild : public UnitBoard, public ::testing::WithParamInterface<Build> {
 protected:
  UnitBuild() : UnitBoard(GetParam()) {}
};

TEST_P(UnitBuild, ABlankUnitWaitsOnThePcLinkOfBothPortsAndHandsADownloadOver) {
  Start();
  EXPECT_EQ(Exchange(1, {0x99}), (std::deque<std::uint8_t>{0x9B}));
  EXPECT_EQ(Exchange(2, {0x88}), (std::deque<std::uint8_t>{0x8A}));
  EXPECT_TRUE(Exchange(1, {0x66, 0x44}).empty()) << "no logger and no network on these units";
  EXPECT_EQ(LastCommand(), kNothingYet) << "no ladder ran";
  const int entries = host_.entries;
  const std::string shown = Glass();
  Exchange(2, {0x77, 'T', 'E', 'V', 'O'});
  EXPECT_EQ(host_.entries, entries + 1);
  EXPECT_EQ(Glass(), shown) << "the screen stands as it stood while the boot loader takes over";
  EXPECT_EQ(panel_->InternalRam()[board::hand_over::kRequest - board::kInternalRamBase], 0x77);
  EXPECT_EQ(panel_->InternalRam()[board::hand_over::kPort - board::kInternalRamBase], 2);
}

TEST_P(UnitBuild, RunsItsLadderFromItsOwnFlashLayoutOnceItsApplicationIsThere) {
  const std::uint8_t accepted = GetParam().refused == 1 ? 0 : 1;
  Install(accepted);
  Start();
  EXPECT_EQ(LastCommand(), 0u) << "the ladder's start";
  if (GetParam().startDelay) {
    Run(Milliseconds(13400));
    EXPECT_EQ(LastCommand(), 0u) << "only the PC link is served in the start delay";
    EXPECT_EQ(Exchange(1, {0x77}), (std::deque<std::uint8_t>{0x79}));
  }
  Run(GetParam().startDelay ? Milliseconds(900) : Milliseconds(2500));
  // Each pass writes the analog outputs and then reads the inputs: either may be the last.
  const std::uint32_t last = LastCommand();
  EXPECT_TRUE(last == 5 || last == 6) << last << ": the main loop runs";
  EXPECT_TRUE(panel_->Dog().Running());
}

// The 230 line's tick retriggers the watchdog: its main loop held past the watchdog's period goes
// on. The I/O units' tick leaves that to the loop, and the watchdog restarts them.
TEST_P(UnitBuild, WithItsMainLoopHeldRunsOnOnlyWhereItsTickRetriggersTheWatchdog) {
  Install(GetParam().refused == 1 ? 0 : 1, kHoldingLadder);
  StartRunning();
  ASSERT_EQ(LastCommand(), 6u) << "held in the analog output step";
  const int entries = host_.entries;
  Run(Milliseconds(2 * board::watchdog::kPeriodMilliseconds));
  EXPECT_EQ(host_.entries, GetParam().line230 ? entries : entries + 1);
}

TEST_P(UnitBuild, RefusesTheApplicationOfTheOtherOrientationAndWaitsForADownload) {
  Install(GetParam().refused);
  StartRunning();
  EXPECT_EQ(LastCommand(), 0u) << "no main loop";
  EXPECT_EQ(Exchange(1, {0xEE}), (std::deque<std::uint8_t>{0xF0}));
}

TEST_P(UnitBuild, StartsTheLinesOfItsOwnBoard) {
  Install(GetParam().refused == 1 ? 0 : 1);
  StartRunning();
  using board::gpio::Address;
  using board::gpio::Port;
  constexpr std::uint32_t kClockEnable = 1u << board::line::kClockEnable;
  const std::uint32_t portD = Register(Address(Port::D, board::gpio::kMode));
  EXPECT_EQ(portD & 0x3F, GetParam().portD);
  EXPECT_EQ(portD & kClockEnable, kClockEnable);
  if (!GetParam().ledRows) {
    EXPECT_EQ(Register(Address(Port::D, board::gpio::kOutput)) & GetParam().portD,
              GetParam().portDHigh);
  }
  constexpr std::uint32_t kBuzzer = 1u << board::line::kBuzzerOff;
  const bool buzzerLine = (Register(Address(Port::C, board::gpio::kMode)) & kBuzzer) != 0;
  EXPECT_EQ(buzzerLine, GetParam().line230);
  if (GetParam().line230) {
    EXPECT_NE(Register(Address(Port::C, board::gpio::kOutput)) & kBuzzer, 0u) << "silent";
    // Only the keypad unit has LEDs, on lines 0 to 3.
    EXPECT_EQ(Register(Address(Port::D, board::gpio::kOutput)) & 0x0F & ~GetParam().portD, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, UnitBuild, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& info) {
                           return std::string(info.param.name);
                         });

/// The 230 line's key matrix on the board's lines: a pressed key joins its scan line, port B
/// line 0 to 2, to its return line, port D line 4 to 6 or port B line 5.
class KeyMatrix {
 public:
  explicit KeyMatrix(Gpio& gpio) : gpio_(gpio) {
    gpio_.Listen([this](GpioPort, std::uint16_t) { Update(); });
  }
  void Press(int key) {
    pressed_.push_back(key);
    Update();
  }

 private:
  static constexpr struct {
    GpioPort port;
    unsigned line;
  } kReturns[] = {
      {board::gpio::D, 4}, {board::gpio::D, 5}, {board::gpio::D, 6}, {board::gpio::B, 5}};

  void Update() {
    if (updating_) return;
    updating_ = true;
    for (unsigned column = 0; column < 4; ++column) {
      bool low = false;
      for (const int key : pressed_) {
        const unsigned line = unsigned(key - 1) / 4;
        low = low || (unsigned(key - 1) % 4 == column && !gpio_.Level(board::gpio::B, line));
      }
      gpio_.SetInput(kReturns[column].port, kReturns[column].line, !low);
    }
    updating_ = false;
  }

  Gpio& gpio_;
  std::vector<int> pressed_;
  bool updating_ = false;
};

/// The address of a variable of a build, as `nm -C` lists it.
std::uint32_t BuildSymbol(const char* build, const std::string& name) {
  std::ifstream file(std::string(ORVEK_UNIT_BUILDS) + "/" + build + ".symbols");
  std::string line;
  while (std::getline(file, line)) {
    if (line.size() > 11 && line.substr(11) == name) {
      return static_cast<std::uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16));
    }
  }
  return 0;
}

class KeypadUnit : public UnitBoard {
 public:
  KeypadUnit() : UnitBoard(kBuilds[2]) {}
  void TestBody() override {}
};

TEST(KeypadUnitKeys, AKeyHeldForFourScansIsPostedOnceAndTwoOfOneLineGiveTwoBytes) {
  KeypadUnit unit;
  ASSERT_STREQ(unit.build_.name, "fw230k");
  KeyMatrix keys(unit.panel_->Io());
  unit.Install(0);
  unit.StartRunning();
  const std::uint32_t buffer = BuildSymbol("fw230k", "orvek::firmware::KeyBuffer");
  ASSERT_NE(buffer, 0u);
  keys.Press(5);
  unit.Run(Milliseconds(25));
  EXPECT_EQ(unit.RamWord(buffer), kNoKeyCode) << "not before four scans agree";
  unit.Run(Milliseconds(30));
  EXPECT_EQ(unit.RamWord(buffer), 5u);
  keys.Press(7);
  unit.Run(Milliseconds(60));
  EXPECT_EQ(unit.RamWord(buffer + 4), 5u | 7u << 8) << "two keys of line 1";
}

class H05Unit : public UnitBoard {
 public:
  H05Unit() : UnitBoard(kBuilds[3]) {}
  void TestBody() override {}
};

/// The screen of a graphic unit as its display shows it, a character a pixel, for messages.
std::string Rows(const BandDisplay& display, int top, int bottom, int width) {
  std::string text;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) text += display.Dark(x, y) ? '#' : '.';
    text += '\n';
  }
  return text;
}

/// A graphic unit without a ladder: its build and where its message starts.
struct DisplayCase {
  int build;
  int x, y;  ///< The first message line's top left.
};

class AnyUnit : public UnitBoard {
 public:
  using UnitBoard::UnitBoard;
  void TestBody() override {}
};

TEST(GraphicUnits, ShowTheirWaitScreenOnTheirDisplay) {
  for (const DisplayCase c : {DisplayCase{0, 12, 24}, DisplayCase{1, 0, 8}, DisplayCase{3, 0, 24},
                              DisplayCase{4, 12, 24}}) {
    AnyUnit unit(kBuilds[c.build]);
    const char* board = kBuilds[c.build].board;
    unit.Start();
    unit.Run(Milliseconds(200));
    const BandDisplay& display = *unit.panel_->Display();
    EXPECT_TRUE(display.On()) << board;
    int dark = 0, outside = 0;
    for (int y = 0; y < display.Rows(); ++y) {
      for (int x = 0; x < display.Columns(); ++x) {
        if (!display.Dark(x, y)) continue;
        ++dark;
        if (y < c.y || x < c.x) ++outside;
      }
    }
    EXPECT_GT(dark, 100) << board << "\n" << Rows(display, c.y, c.y + 16, display.Columns());
    EXPECT_EQ(outside, 0) << board << ": nothing above or left of the message";
  }
}

/// The lines of a text unit's character display, one under the other.
std::string Lines(const CharacterDisplay& display) {
  std::string text;
  for (int line = 0; line < display.Lines(); ++line) text += display.Line(line) + "\n";
  return text;
}

// The text units place their wait screens on their first two lines, a character a cell of their
// own display: the h10 without a ladder, the h50 with its ladder but without an application.
TEST(TextUnits, ShowTheirWaitScreensOnTheirCharacterDisplay) {
  {
    AnyUnit unit(kBuilds[9]);
    ASSERT_STREQ(unit.build_.name, "fwh10");
    unit.Start();
    unit.Run(Milliseconds(200));
    const CharacterDisplay& display = *unit.panel_->Characters();
    EXPECT_TRUE(display.On());
    EXPECT_EQ(Lines(display), "No ladder found,\nDownload ladder \n");
  }
  {
    // The 230's keypad unit speaks at the touch units' places, column 2 of lines 3 and 4: its
    // display runs a text on at the next line past column 15, and line 4 is its top line.
    AnyUnit unit(kBuilds[2]);
    ASSERT_STREQ(unit.build_.name, "fw230k");
    unit.Start();
    unit.Run(Milliseconds(200));
    const CharacterDisplay& display = *unit.panel_->Characters();
    EXPECT_EQ(Lines(display),
              "d,Download ladde\nr               \n                \n"
              "  No ladder foun\n");
  }
  AnyUnit unit(kBuilds[8]);
  std::vector<std::uint8_t> ladder(sizeof kLadder);
  std::memcpy(ladder.data(), kLadder, sizeof kLadder);
  unit.Download(kBuilds[8].flash->ladder, ladder);
  unit.Start();
  unit.Run(Milliseconds(200));
  const CharacterDisplay& display = *unit.panel_->Characters();
  EXPECT_EQ(display.Line(0), "No setup loaded.    ");
  EXPECT_EQ(display.Line(1), "Download application");
  EXPECT_EQ(display.Line(2), std::string(20, ' '));
}

// The 230's keypad unit shows an upload at the top of its four lines: "Sending app." and the
// PC port's message under it.
TEST(TextUnits, TheKeypad230ShowsAnUploadOnItsFirstTwoLines) {
  AnyUnit unit(kBuilds[2]);
  ASSERT_STREQ(unit.build_.name, "fw230k");
  unit.Install(1);  // the orientation that it refuses: it waits on the PC link
  unit.StartRunning();
  unit.Exchange(1, {0xBB, 'T', 'E', 'V', 'O'});
  unit.Run(Milliseconds(200));
  const CharacterDisplay& display = *unit.panel_->Characters();
  EXPECT_EQ(display.Line(0), "Sending app.    ") << Lines(display);
  EXPECT_EQ(display.Line(1).substr(0, 12), "on IBM port.") << Lines(display);
}

TEST(H05Contrast, IsSentFromItsRetentiveByteAndALargeOneAsTheDefault) {
  for (const auto& [stored, sent] : {std::pair{0x12, 0x12}, std::pair{0x40, 0x28}}) {
    H05Unit unit;
    unit.panel_->SerialEeprom().Contents()[4000] = std::uint8_t(stored);
    unit.Install(0);
    unit.StartRunning();
    EXPECT_EQ(unit.panel_->Display()->Contrast(), sent) << stored;
    const std::vector<std::uint8_t>& commands = unit.panel_->Display()->Commands();
    const auto at = std::find(commands.begin(), commands.end(), 0x81);
    ASSERT_NE(at, commands.end());
    EXPECT_EQ(*(at + 1), sent);
  }
}

TEST(H05RetentiveRegisters, AreLoadedFromTheEepromAtStart) {
  H05Unit unit;
  ASSERT_STREQ(unit.build_.name, "fwh05");
  auto& eeprom = unit.panel_->SerialEeprom().Contents();
  for (int i = 0; i < 14; ++i) eeprom[4000 + i] = std::uint8_t(0x11 * (i + 1));
  unit.Install(0);
  unit.StartRunning();
  const std::uint32_t registers =
      board::kLadderMemory + offsetof(formats::LadderMemoryMap, Sys_Reg_Arry);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(unit.panel_->InternalRam()[registers + 242 + i - board::kInternalRamBase],
              std::uint8_t(0x11 * (i + 1)))
        << i;
  }
}

// The h05 makes its input lines inputs again before each read: input 0's line on port B, made an
// output that drives it high, reads the terminal once more.
TEST(H05Inputs, AreMadeInputsBeforeEachRead) {
  H05Unit unit;
  unit.Install(0);
  unit.StartRunning();
  board::InputPin pin;
  std::memcpy(&pin, &unit.panel_->Flash().Contents()[board::board_data::kInputTable], sizeof pin);
  using board::gpio::Address;
  using board::gpio::Port;
  ASSERT_EQ(pin.address, Address(Port::B, board::gpio::kInput));
  for (const std::uint32_t reg : {board::gpio::kOutput, board::gpio::kMode}) {
    const std::uint32_t address = Address(Port::B, reg);
    ASSERT_TRUE(unit.panel_->Io().Write(address - board::gpio::kBase, 4,
                                        unit.Register(address) | pin.mask));
  }
  unit.panel_->SetDigitalInput(0, true);
  unit.Run(Milliseconds(1000));
  EXPECT_EQ(unit.Register(Address(Port::B, board::gpio::kMode)) & pin.mask, 0u);
  const std::uint32_t coils = board::kLadderMemory + offsetof(formats::LadderMemoryMap, InputCoil);
  EXPECT_EQ(unit.panel_->InternalRam()[coils - board::kInternalRamBase] & 1, 1) << "X0000 is on";
}

// A 230 board without an input table has no inputs: its loop leaves the input coils as they are.
TEST(Unit230Inputs, WithoutAnInputTableTheInputCoilsStayAsTheyAre) {
  AnyUnit unit(kBuilds[0]);
  ASSERT_STREQ(unit.build_.name, "fw230c");
  auto flash = unit.panel_->Flash().Contents();
  std::fill_n(flash.begin() + board::board_data::kInputTable, 16 * sizeof(board::InputPin), 0xFF);
  unit.Install(0);
  unit.StartRunning();
  const std::uint32_t coils = board::kLadderMemory + offsetof(formats::LadderMemoryMap, InputCoil);
  unit.panel_->Bus().Write8(coils, 0x5A);
  unit.panel_->Bus().Write8(coils + 1, 0xA5);
  unit.panel_->SetDigitalInput(0, true);
  unit.panel_->SetDigitalInput(1, true);
  // A pass of the empty application's loop waits out its "screen not defined" message.
  unit.Run(Milliseconds(3000));
  EXPECT_EQ(unit.panel_->Bus().Read8(coils), 0x5A);
  EXPECT_EQ(unit.panel_->Bus().Read8(coils + 1), 0xA5);
}

// The units whose LEDs stand in rows show each row in turn, a tick each: every LED keeps what
// `LED_0` says.
TEST(UnitLeds, RowsOfLedsShowEveryBitOfTheirByte) {
  for (const int build : {8, 10, 11}) {
    AnyUnit unit(kBuilds[build]);
    SCOPED_TRACE(unit.build_.name);
    unit.Install(0);
    unit.StartRunning();
    const std::uint32_t leds = BuildSymbol(unit.build_.name, "orvek::firmware::LED_0");
    ASSERT_NE(leds, 0u);
    ASSERT_EQ(unit.panel_->Leds(), 8u);
    for (const std::uint8_t lit : {0x81, 0x5A, 0x00}) {
      unit.panel_->InternalRam()[leds - board::kInternalRamBase] = lit;
      unit.Run(Milliseconds(5));
      for (unsigned n = 0; n < 8; ++n) EXPECT_EQ(unit.panel_->LedLit(n), (lit >> n & 1) != 0) << n;
    }
  }
}

// The 230's touch screen on its later controller: a touch held over many slots is posted once,
// as (x << 16) | y scaled by the calibration that the boot loader keeps at 0x7F800; a touch
// after its release is posted again.
TEST(Unit230Touch, AHeldTouchIsPostedOnceAtItsCalibratedPlace) {
  AnyUnit unit(kBuilds[0]);
  ASSERT_STREQ(unit.build_.name, "fw230c");
  // Spans of 125 and 24 without offsets: the places are the controller's readings / 8.
  const std::uint16_t calibration[] = {125, 0, 24, 0, 4};
  unit.RunCalibrated(calibration);
  const std::uint32_t buffer = BuildSymbol("fw230c", "orvek::firmware::KeyBuffer");
  ASSERT_NE(buffer, 0u);
  BitTouchController& touch = *unit.panel_->TouchScreen();
  touch.Press(200 * 8, 150 * 8);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(unit.RamWord(buffer), 200u << 16 | 150u);
  EXPECT_EQ(unit.RamWord(buffer + 4), kNoKeyCode) << "held, not posted again";
  touch.Release();
  unit.Run(Milliseconds(100));
  touch.Press(40 * 8, 300 * 8);
  unit.Run(Milliseconds(100));
  EXPECT_EQ(unit.RamWord(buffer + 4), 40u << 16 | 300u);
}

// While the MPI driver runs, the tick takes its 10-ms step every 25 ticks, as that driver's
// clock asks, on the 230 and on an I/O unit alike.
TEST(UnitTick, TakesItsStepEvery25TicksWhileTheMpiDriverRuns) {
  for (const Build& build : {kBuilds[0], kBuilds[4]}) {
    AnyUnit unit(build);
    unit.Install(0);
    unit.StartRunning();
    // The 10-ms steps follow the tick's two counters in the time base.
    const std::uint32_t steps = BuildSymbol(build.name, "orvek::firmware::boardh::timeBase") + 8;
    const std::uint32_t mpi = BuildSymbol(build.name, "MPIonComm1");
    ASSERT_NE(mpi, 0u) << build.name;
    const auto stepsIn200ms = [&] {
      const std::uint32_t before = unit.RamWord(steps);
      unit.Run(Milliseconds(200));
      return unit.RamWord(steps) - before;
    };
    EXPECT_NEAR(stepsIn200ms(), 20u, 1u) << build.name;
    unit.panel_->InternalRam()[mpi - board::kInternalRamBase] = 1;
    EXPECT_NEAR(stepsIn200ms(), 80u, 1u) << build.name;
  }
}

// The MPI driver's clock, as that driver leaves it on a unit: the PC link's send stays at the
// highest level, and a download request restores the standard clock and port 2's PC-link rate
// before the boot loader takes over.
TEST(UnitMpiClock, SendsAtTheHighestLevelAndADownloadLeavesIt) {
  for (const Build& build : {kBuilds[0], kBuilds[4]}) {
    AnyUnit unit(build);
    unit.Start();
    const std::uint32_t mpi = BuildSymbol(build.name, "MPIonComm1");
    ASSERT_NE(mpi, 0u) << build.name;
    std::uint8_t& flag = unit.panel_->InternalRam()[mpi - board::kInternalRamBase];
    const auto word = [&](std::uint32_t address) {
      std::uint32_t value = 0;
      unit.panel_->Peek(address, {reinterpret_cast<std::uint8_t*>(&value), 4});
      return value;
    };
    const auto port1Level = [&] { return word(board::interrupts::kLevels1) >> 4 & 7; };
    for (const auto& [set, level] : {std::pair{0, 1u}, std::pair{1, 7u}}) {
      flag = std::uint8_t(set);
      EXPECT_EQ(unit.Exchange(1, {0x99}), (std::deque<std::uint8_t>{0x9B})) << build.name;
      EXPECT_EQ(port1Level(), level) << build.name << " with the flag " << set;
    }
    // As the driver leaves them: its clock, and port 2 at its rate.
    unit.panel_->Bus().Write32(board::serial::kClockGear, 0x10);
    unit.panel_->Bus().Write32(board::serial::kBase + board::serial::kBaudReload, 0xD0);
    unit.panel_->Bus().Write32(board::serial::kBase + board::serial::kControl, 0x0E);
    const int entries = unit.host_.entries;
    unit.Exchange(1, {'T', 'E', 'V', 'O'});
    EXPECT_EQ(unit.host_.entries, entries + 1) << build.name;
    EXPECT_EQ(flag, 0) << build.name;
    EXPECT_EQ(word(board::serial::kClockGear), board::serial::kStandardClockSet) << build.name;
    EXPECT_EQ(word(board::serial::kBase + board::serial::kBaudReload), 0xFAu) << build.name;
    EXPECT_EQ(word(board::serial::kBase + board::serial::kControl), 0x08u) << build.name;
  }
}

// The later controller's X reading counts once the one before it lies within 2 of it: readings
// that step by 2 follow the finger, readings that step by 3 leave the last one that counted. X is
// read every other slot, so a reading held for 20 ms is read once.
TEST(Unit230Touch, AReadingCountsOnlyWhenTheOneBeforeItAgreesWithinTwo) {
  AnyUnit unit(kBuilds[0]);
  const std::uint16_t calibration[] = {125, 0, 24, 0, 4};
  unit.RunCalibrated(calibration);
  const std::uint32_t accepted =
      BuildSymbol("fw230c", "orvek::firmware::boardh::(anonymous namespace)::xAccepted");
  ASSERT_NE(accepted, 0u);
  const auto acceptedX = [&] { return unit.RamWord(accepted) & 0xFFFF; };
  BitTouchController& touch = *unit.panel_->TouchScreen();
  for (const auto& [step, follows] : {std::pair{2, true}, std::pair{3, false}}) {
    touch.Press(100 * 8, 150 * 8);
    unit.Run(Milliseconds(100));
    ASSERT_EQ(acceptedX(), 100u);
    // 100 + step, 100, 100 + step, ...: each reading a step from the one before, the last stepped.
    for (int i = 1; i <= 5; ++i) {
      touch.Press(std::uint16_t((100 + step * (i % 2)) * 8), 150 * 8);
      unit.Run(Milliseconds(20));
    }
    EXPECT_EQ(acceptedX() != 100u, follows) << "readings " << 100 << " and " << 100 + step;
    touch.Release();
    unit.Run(Milliseconds(100));
  }
}

// What the window's mouse does on a 230's glass: with the calibration that a unit's own crosses
// left, a press placed on a pixel of the screen is posted at that pixel.
TEST(Unit230Touch, APressPlacedOnAPixelIsPostedThereWhateverTheCalibration) {
  AnyUnit unit(kBuilds[0]);
  // The record of points A (61, 110) and B (405, 340) read at the crosses: offsets -16 and -10.
  const std::uint16_t calibration[] = {344, 0xFFF0, 230, 0xFFF6, 4};
  unit.RunCalibrated(calibration);
  const std::uint32_t buffer = BuildSymbol("fw230c", "orvek::firmware::KeyBuffer");
  ASSERT_NE(buffer, 0u);
  BitTouchController& touch = *unit.panel_->TouchScreen();
  const std::uint16_t stored[4] = {calibration[0], calibration[1], calibration[2], calibration[3]};
  std::uint32_t entry = buffer;
  for (const auto& [x, y] : {std::pair{20, 12}, std::pair{150, 50}, std::pair{100, 33}}) {
    touch.PressAt(x, y, stored);
    unit.Run(Milliseconds(100));
    EXPECT_EQ(unit.RamWord(entry), std::uint32_t(x) << 16 | std::uint32_t(y)) << x << ", " << y;
    touch.Release();
    unit.Run(Milliseconds(100));
    entry += 4;
  }
}

// A new board leaves its factory calibrated: without a calibration of the user's, a press on
// any pixel of its glass, the corners among them, is posted at that pixel, on the 230 of either
// orientation. The emulated glass reads what the stored record maps onto the pixel touched, so
// this shows the record there and the firmware's mapping exact to the corners, not the glass.
TEST(Unit230Touch, ANewBoardsGlassReachesEveryCornerOfItsScreen) {
  for (const Build& build : {kBuilds[0], kBuilds[1]}) {
    AnyUnit unit(build);
    const BandDisplay& display = *unit.panel_->Display();
    unit.Install(build.refused == 0 ? 1 : 0);
    unit.StartRunning();
    const std::uint32_t buffer = BuildSymbol(build.name, "orvek::firmware::KeyBuffer");
    ASSERT_NE(buffer, 0u);
    const int right = display.Columns() - 1, bottom = display.Rows() - 1;
    std::uint32_t entry = buffer;
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{right, 0}, std::pair{0, bottom}, std::pair{right, bottom}}) {
      ASSERT_TRUE(unit.panel_->TouchAt(x, y));
      unit.Run(Milliseconds(100));
      EXPECT_EQ(unit.RamWord(entry), std::uint32_t(x) << 16 | std::uint32_t(y))
          << build.name << " at " << x << ", " << y;
      unit.panel_->LiftTouch();
      unit.Run(Milliseconds(100));
      entry += 4;
    }
  }
}

// A touch held at the start asks for the calibration: crosses A and B give the spans and offsets
// that map them to (38, 21) and (163, 45); the restart hands them to the boot loader, which keeps
// them at 0x7F800 for the next start. Points that give no span, or a
// reversed one, change nothing and restart nothing.
TEST(Unit230Touch, TheCalibrationMapsItsCrossesAndTheBootLoaderKeepsIt) {
  struct Case {
    std::uint16_t ax, ay, bx, by;
    std::uint16_t kept[4];
  };
  constexpr std::uint16_t kBefore[] = {125, 0, 24, 0};
  for (const Case c : {Case{100, 100, 400, 300, {300, 3, 200, 0xFFF7}},
                       Case{100, 100, 100, 300, {125, 0, 24, 0}},     // XB = XA
                       Case{100, 300, 400, 300, {125, 0, 24, 0}},     // YB = YA
                       Case{400, 300, 100, 100, {125, 0, 24, 0}}}) {  // B left of and below A
    AnyUnit unit(kBuilds[0]);
    const std::uint16_t before[] = {125, 0, 24, 0, 4};
    auto flash = unit.panel_->Flash().Contents();
    std::memcpy(&flash[board::touch::kCalibration], before, sizeof before);
    unit.Download(formats::kOkiFlashMap.firmware,
                  ReadFile(std::string(ORVEK_UNIT_BUILDS) + "/fw230c.bin"));
    unit.Install(0);
    BootLoader loader(*unit.panel_);
    // Each entry into the boot loader counted on its way there.
    struct CountingHost : BoardHost {
      explicit CountingHost(BootLoader& loader) : loader(loader) {}
      void Enter() override {
        ++entries;
        loader.Enter();
      }
      BootLoader& loader;
      int entries = 0;
    } host(loader);
    unit.panel_->SetHost(&host);
    BitTouchController& touch = *unit.panel_->TouchScreen();
    const auto hold = [&](std::uint16_t x, std::uint16_t y) {
      touch.Press(std::uint16_t(x * 8), std::uint16_t(y * 8));
      unit.Run(Milliseconds(300));
      touch.Release();
      unit.Run(Milliseconds(300));
    };
    touch.Press(200 * 8, 200 * 8);
    unit.Start();
    unit.Run(Milliseconds(300));
    touch.Release();
    unit.Run(Milliseconds(300));
    if (c.bx != c.ax) firmware::test::SaveDisplay(*unit.panel_, "unit_230c_calibration");
    hold(c.ax, c.ay);
    // B is let go once the boot loader has kept the calibration, before the next start looks.
    touch.Press(std::uint16_t(c.bx * 8), std::uint16_t(c.by * 8));
    for (int step = 0; step < 60 && flash[board::touch::kCalibration] == before[0]; ++step) {
      unit.Run(Milliseconds(5));
    }
    touch.Release();
    unit.Run(Milliseconds(3000));
    std::uint16_t kept[4];
    std::memcpy(kept, &flash[board::touch::kCalibration], sizeof kept);
    EXPECT_EQ(std::vector<std::uint16_t>(kept, kept + 4),
              std::vector<std::uint16_t>(c.kept, c.kept + 4));
    if (std::equal(c.kept, c.kept + 4, kBefore)) {
      EXPECT_EQ(host.entries, 0) << "no restart for points " << c.ax << ", " << c.bx;
      continue;
    }
    const std::uint32_t buffer = BuildSymbol("fw230c", "orvek::firmware::KeyBuffer");
    touch.Press(c.ax * 8, c.ay * 8);
    unit.Run(Milliseconds(200));
    EXPECT_EQ(unit.RamWord(buffer), 38u << 16 | 21u) << "A after the restart";
    touch.Release();
    unit.Run(Milliseconds(200));
    touch.Press(c.bx * 8, c.by * 8);
    unit.Run(Milliseconds(200));
    EXPECT_EQ(unit.RamWord(buffer + 4), 163u << 16 | 45u) << "B after the restart";
  }
}

/// A 230 board with the earlier boot loader, which reads the first touch controller, and the
/// calibration bytes that its boot loader keeps.
void CarryEarlierBootLoader(UnitBoard& unit, const std::array<std::uint8_t, 5>& calibration) {
  auto flash = unit.panel_->Flash().Contents();
  std::memset(&flash[board::board_data::kBootMarker], 0xFF, 4);
  std::ranges::copy(calibration, flash.begin() + board::touch::kCalibration);
}

/// A finger where the first controller reads `x` and `y`.
void PressFirst(UnitBoard& unit, int x, int y) {
  unit.panel_->FirstTouchScreen()->Touch({x, 255 - y});
}

// The first controller, on the serial unit with 8-bit readings: a touch held over many slots is
// posted once, scaled by the byte calibration at 0x7F800; a release and a new touch post again.
TEST(Unit230FirstTouch, AHeldTouchIsPostedOnceAtItsCalibratedPlace) {
  AnyUnit unit(kBuilds[0]);
  ASSERT_STREQ(unit.build_.name, "fw230c");
  // Spans of 175 and 40 without offsets: the places are the readings themselves.
  CarryEarlierBootLoader(unit, {175, 0, 40, 0, 4});
  ASSERT_TRUE(unit.panel_->EarlierBootLoader());
  unit.Install(0);
  unit.StartRunning();
  const std::uint32_t buffer = BuildSymbol("fw230c", "orvek::firmware::KeyBuffer");
  ASSERT_NE(buffer, 0u);
  PressFirst(unit, 200, 150);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(unit.RamWord(buffer), 200u << 16 | 150u);
  EXPECT_EQ(unit.RamWord(buffer + 4), kNoKeyCode) << "held, not posted again";
  unit.panel_->LiftTouch();
  unit.Run(Milliseconds(100));
  // Beyond 235 the screen counts as not touched.
  PressFirst(unit, 240, 100);
  unit.Run(Milliseconds(100));
  EXPECT_EQ(unit.RamWord(buffer + 4), kNoKeyCode);
  unit.panel_->LiftTouch();
  unit.Run(Milliseconds(100));
  // What the window's mouse does: a press placed on a pixel is posted there.
  ASSERT_TRUE(unit.panel_->TouchAt(40, 30));
  unit.Run(Milliseconds(100));
  EXPECT_EQ(unit.RamWord(buffer + 4), 40u << 16 | 30u);
}

// A touch held at the middle at the start asks for the first controller's calibration: crosses
// at (5, 48) and (180, 8) give the bytes that map A to (8, 11) and B to (183, 51), and the boot
// loader keeps them at 0x7F800 for the next start.
TEST(Unit230FirstTouch, TheCalibrationMapsItsCrossesAndTheBootLoaderKeepsIt) {
  AnyUnit unit(kBuilds[0]);
  CarryEarlierBootLoader(unit, {175, 0, 40, 0, 4});
  auto flash = unit.panel_->Flash().Contents();
  unit.Download(formats::kOkiFlashMap.firmware,
                ReadFile(std::string(ORVEK_UNIT_BUILDS) + "/fw230c.bin"));
  unit.Install(0);
  BootLoader loader(*unit.panel_);
  PressFirst(unit, 130, 190);
  unit.Start();
  unit.Run(Milliseconds(300));
  unit.panel_->LiftTouch();
  unit.Run(Milliseconds(300));
  firmware::test::SaveDisplay(*unit.panel_, "unit_230c_first_calibration");
  PressFirst(unit, 30, 160);
  unit.Run(Milliseconds(300));
  unit.panel_->LiftTouch();
  unit.Run(Milliseconds(300));
  PressFirst(unit, 200, 220);
  for (int step = 0; step < 60 && flash[board::touch::kCalibration] == 175; ++step) {
    unit.Run(Milliseconds(5));
  }
  unit.panel_->LiftTouch();
  unit.Run(Milliseconds(3000));
  EXPECT_EQ(std::vector<std::uint8_t>(&flash[board::touch::kCalibration],
                                      &flash[board::touch::kCalibration] + 5),
            (std::vector<std::uint8_t>{170, 22, 60, 95, 4}));
  const std::uint32_t buffer = BuildSymbol("fw230c", "orvek::firmware::KeyBuffer");
  PressFirst(unit, 30, 160);
  unit.Run(Milliseconds(200));
  EXPECT_EQ(unit.RamWord(buffer), 8u << 16 | 11u) << "A after the restart";
  unit.panel_->LiftTouch();
  unit.Run(Milliseconds(100));
  PressFirst(unit, 200, 220);
  unit.Run(Milliseconds(200));
  EXPECT_EQ(unit.RamWord(buffer + 4), 183u << 16 | 51u) << "B after the restart";
}

// Pass-through that the application asks for on port 1 lets the PC link in on that port after
// 3 s of its silence, on the units whose tick counts that silence; the h10s and the 230 keypad
// unit keep the port joined.
TEST(UnitPassThrough, OpensThePcLinkAfterTheSilenceWhereTheTickCountsIt) {
  const struct {
    std::size_t build;
    bool counts;
  } cases[] = {{0, true}, {2, false}, {4, true}, {9, false}};
  for (const auto& c : cases) {
    AnyUnit unit(kBuilds[c.build]);
    ASSERT_EQ(std::string(unit.build_.name) == "fw230k" || std::string(unit.build_.name) == "fwh10",
              !c.counts);
    unit.Install(unit.build_.refused == 1 ? 0 : 1);
    unit.StartRunning();
    const std::uint32_t request =
        board::kLadderMemory + offsetof(formats::LadderMemoryMap, Sys_Reg_Arry) + 224;
    unit.panel_->Bus().Write8(request, 1);
    // A pass of the empty application waits out its "screen not defined" message.
    unit.Run(Milliseconds(6000));
    const std::deque<std::uint8_t> answer = unit.Exchange(1, {0x99});
    if (c.counts) {
      EXPECT_EQ(answer, (std::deque<std::uint8_t>{0x9B})) << unit.build_.name;
    } else {
      EXPECT_TRUE(answer.empty()) << unit.build_.name;
    }
  }
}

// Pass-through that the application asks for with the PC on port 1 relays the PC's bytes to the
// device on port 2 and the device's answer back. Port 2's serial block interrupts once for each
// byte sent and has no enable to ask for the first: the relay still starts with the PC's first
// byte.
TEST(UnitPassThrough, RelaysThePcsBytesToTheDevicePortAndItsAnswerBack) {
  for (const std::size_t build : {std::size_t{0}, std::size_t{4}}) {
    AnyUnit unit(kBuilds[build]);
    unit.Install(0);
    unit.StartRunning();
    const std::uint32_t request =
        board::kLadderMemory + offsetof(formats::LadderMemoryMap, Sys_Reg_Arry) + 224;
    unit.panel_->Bus().Write8(request, 1);
    // The next pass of the empty application's loop, after its "screen not defined" message,
    // joins the ports; the PC's silence has 3 s from there.
    const std::uint32_t joined = BuildSymbol(unit.build_.name, "orvek::firmware::passThrough");
    for (int step = 0; step < 100 && unit.panel_->Bus().Read8(joined) == 0; ++step) {
      unit.Run(Milliseconds(100));
    }
    ASSERT_EQ(unit.panel_->Bus().Read8(joined), 1) << unit.build_.name;
    unit.port2_.bytes.clear();
    EXPECT_TRUE(unit.Exchange(1, {0x01, 0x03, 0x00, 0x00, 0x00, 0x01}).empty());
    unit.Run(Milliseconds(100));
    EXPECT_EQ(unit.port2_.bytes, (std::deque<std::uint8_t>{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}))
        << unit.build_.name;
    unit.port1_.bytes.clear();
    EXPECT_TRUE(unit.Exchange(2, {0x01, 0x03, 0x02, 0x12, 0x34}).empty());
    unit.Run(Milliseconds(100));
    EXPECT_EQ(unit.port1_.bytes, (std::deque<std::uint8_t>{0x01, 0x03, 0x02, 0x12, 0x34}))
        << unit.build_.name;
  }
}

// The touch controller measures the battery at the start and every 1,000 evaluations after; the
// loop puts it into system register 7 and sets system coil 10 while it is 21 or less. The keypad
// unit measures none and leaves both alone.
TEST(Unit230Battery, TheLoopReportsTheMeasuredBatteryAndItsLowCoil) {
  const struct {
    std::size_t build;
    std::uint16_t reading;  ///< 12 bits; the firmware keeps the top 7, scaled by 200 / 256.
    std::uint16_t reported;
    bool low;
  } cases[] = {{0, 27 << 5, 21, true}, {0, 0x0FFF, 99, false}, {2, 0, 0, false}};
  for (const auto& c : cases) {
    AnyUnit unit(kBuilds[c.build]);
    if (BitTouchController* touch = unit.panel_->TouchScreen()) touch->SetBattery(c.reading);
    unit.Install(0);
    unit.StartRunning();
    // A pass of the empty application's loop waits out its "screen not defined" message.
    unit.Run(Milliseconds(3000));
    const std::uint32_t registers =
        board::kLadderMemory + offsetof(formats::LadderMemoryMap, Sys_Reg_Arry);
    const std::uint32_t coils =
        board::kLadderMemory + offsetof(formats::LadderMemoryMap, SystemCoil);
    const std::uint16_t reported = static_cast<std::uint16_t>(
        unit.panel_->Bus().Read8(registers + 14) | unit.panel_->Bus().Read8(registers + 15) << 8);
    EXPECT_EQ(reported, c.reported) << unit.build_.name << " " << c.reading;
    EXPECT_EQ((unit.panel_->Bus().Read8(coils + 1) >> 2 & 1) != 0, c.low)
        << unit.build_.name << " " << c.reading;
  }
}

// The 230 line's buzzer, on port C line 4, answers an invalid key with three sounds of 60 ms,
// 60 ms apart, which the application's beeper coils allow.
TEST(Unit230Buzzer, SoundsThreeTimesForAnInvalidKey) {
  AnyUnit unit(kBuilds[0]);
  ASSERT_STREQ(unit.build_.name, "fw230c");
  unit.Install(0);
  unit.StartRunning();
  const std::uint32_t invalid = BuildSymbol("fw230c", "orvek::firmware::InValKey");
  ASSERT_NE(invalid, 0u);
  const auto ram = [&](std::uint32_t address) -> std::uint8_t& {
    return unit.panel_->InternalRam()[address - board::kInternalRamBase];
  };
  constexpr std::uint32_t kCoils =
      board::kLadderMemory + offsetof(formats::LadderMemoryMap, SystemCoil);
  ram(kCoils + 1) |= 0x02;  // s0009, the beeper
  ram(kCoils + 2) |= 0x02;  // s0017, the invalid-key beep
  ram(invalid) = 1;
  std::vector<int> sounds;
  int sounding = 0;
  for (int ms = 0; ms < 500; ++ms) {
    unit.Run(Milliseconds(1));
    if (!unit.panel_->Io().Level(GpioPort::C, 4)) {
      ++sounding;
    } else if (sounding != 0) {
      sounds.push_back(sounding);
      sounding = 0;
    }
  }
  ASSERT_EQ(sounds.size(), 3u);
  for (const int length : sounds) EXPECT_NEAR(length, 60, 11);
  EXPECT_EQ(ram(invalid), 0);

  // The beep counts apart from the waits: an upload that an invalid key's beep accompanies still
  // waits its 5 s for the PC before the unit restarts.
  ram(invalid) = 1;
  unit.Run(Milliseconds(5));
  ASSERT_FALSE(unit.panel_->Io().Level(GpioPort::C, 4)) << "the beep sounds";
  const int entries = unit.host_.entries;
  unit.Exchange(1, {0xBB, 'T', 'E', 'V', 'O'});
  unit.Run(Seconds(1));
  EXPECT_EQ(unit.host_.entries, entries) << "still waiting for the PC";
  unit.Run(Seconds(5));
  EXPECT_EQ(unit.host_.entries, entries + 1) << "the PC's silence restarts the unit";
}

// A power failure saves the retentive counters, which the next start brings back: also on the
// touch 230s, whose rule for saving reads the power-good input, low once the supply fails, so
// that the start decides for the whole run.
TEST(UnitPowerDown, APowerFailureKeepsTheRetentiveCounters) {
  for (const int build : {0, 1, 2, 4}) {
    AnyUnit unit(kBuilds[build]);
    SCOPED_TRACE(unit.build_.name);
    unit.Install(unit.build_.refused == 0 ? 1 : 0);
    unit.StartRunning();
    const std::uint32_t c0130 = board::kLadderMemory + formats::kRetentiveCounterStart + 4 * 2;
    unit.panel_->Bus().Write32(c0130, 1234);
    unit.panel_->PowerFail();
    unit.Run(BoardOki::kHoldUp);
    EXPECT_NE(unit.panel_->Flash().Contents()[board::power_down::kSector], 0xFF) << "saved";
    unit.panel_->PowerUp();
    unit.Run(1);
    unit.StartRunning();
    EXPECT_EQ(unit.panel_->Bus().Read32(c0130), 1234u);
  }
}

}  // namespace
}  // namespace orvek::emulator::oki
