// Orvek32 builds the firmware and the ladder image of each product of the 230 line and the I/O
// units from their model folders, and the images with the project's application run on the
// emulated Oki board.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "emulator/boards/oki/band_display.h"
#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/application_header.h"
#include "formats/board_oki.h"
#include "formats/flash_map.h"
#include "formats/ladder_memory_map.h"
#include "formats/modbus_crc.h"
#include "plugins/common/plugin_canvas.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "samples/tank/screen_builder.h"
#include "studio/build/unit_build.h"
#include "studio/editing/screen_rules.h"
#include "studio/editing/tag_operations.h"
#include "studio/model/application.h"
#include "studio/model/product.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/panel_object.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/objects/word_button_objects.h"
#include "studio/pictures/panel_fonts.h"
#include "studio/pictures/picture_library.h"
#include "studio/transfer/sender.h"
#include "tests/firmware/760/support/counting_channels.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/firmware/h/support/unit_sample.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/studio/editing/popup_screens.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;

std::vector<std::uint8_t> ReadBytes(const Path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class Held : public BoardHost {
 public:
  void Enter() override {}
};

struct Product {
  model::ProductId id;
  formats::Orientation orientation = formats::Orientation::Horizontal;
  const char* board = "h140b";
};

/// A project whose global list adds 1 to D0050 with a ladder block, as each product builds it.
struct BuiltProduct {
  std::vector<std::uint8_t> firmware, ladder, application;
  /// The 10 family's revision 1, where the product has one.
  std::vector<std::uint8_t> secondFirmware;
  Path elf, ladderElf;
};

/// What a test's project has beside the ladder block that adds 1 to D0050 in its global list.
struct Project {
  model::HscChannelTable counters = {};
  model::TotalizerTable totalizers = {};
  bool plcOnPort1 = false;
  /// The PLC nodes at addresses 1 and on, where there is a PLC on port 1.
  int plcNodesOnPort1 = 1;
  /// The block's rungs.
  std::vector<std::string> rungs = {"/B99 ADD-W(D50,K1,D50)"};
  /// Screen 1, shown at power-on, which runs the block while it shows.
  bool firstScreen = false;
  /// Screen 1 is the sample's screen (`AddSampleScreen`).
  bool sampleScreen = false;
  /// A popup screen, `kSamplePopup`, with a black box over the sample's top left.
  bool popup = false;
  /// The unit a Modbus RTU slave at address `kSlaveAddress` on this port (1 or 2); 0 for none.
  int slaveOnPort = 0;
  /// A printer on this port (1 or 2) at this baud code, which prints screen 1 when it is entered.
  int printerOnPort = 0;
  std::uint8_t printerBaud = 0;
  /// The pulse outputs, where not the new project's.
  std::optional<model::PulseOutputConfig> pulseOutputs;
  /// All 256 alarms, each recorded in the history every time it comes: alarm n is bit n % 16 of
  /// D(`kFirstAlarmRegister` + n / 16).
  bool alarms = false;
  /// Port 1 is a printer at 19,200 baud, and screen 1 is printed once when it is shown, with a
  /// "Z" in the last cell of the print map beside the sample's texts.
  bool printedScreen = false;
  /// How screen 1 is printed, where `printedScreen`.
  formats::PrintMode printMode = formats::PrintMode::PrintOnceThenDisplay;
};

constexpr std::uint8_t kSlaveAddress = 5;

/// Registers that no function block of these products writes (the h140's analog channels write
/// from D0100 on).
constexpr int kFirstAlarmRegister = 900;

void AddAlarms(model::Application& app) {
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const std::string first = "D0" + std::to_string(kFirstAlarmRegister);
  const model::BlockId block =
      own.blocks.Append({.start = first, .size = 16, .registerPrefix = "D"}).id;
  model::AlarmTable& alarms = app.alarms.emplace(model::AlarmTable::For(app.productId));
  for (unsigned group = 0; group < formats::kAlarmGroups; ++group) {
    const std::string address = "D0" + std::to_string(kFirstAlarmRegister + group);
    alarms.groupTags[group] =
        app.tags
            .InsertTagSorted(
                model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                                     address, 0, "Alarms " + address, 2, 0, own, "D", block),
                app.nodes)
            .id;
  }
  for (int n = 0; n < model::kAlarms; ++n) {
    char text[8];
    std::snprintf(text, sizeof text, "A%03d", n);
    alarms.texts[n] = text;
    alarms.options[n] = 3;  // into the history every time it comes
  }
}

constexpr std::uint16_t kSamplePopup = formats::kFirstPopupScreen + 1;
constexpr raster::Rect kSamplePopupArea{0, 0, 63, 31};

BuiltProduct Build(const orvek::test::TemporaryHome& home, const Product& product,
                   const Project& project = {}) {
  build::test::StoreCompiledBlock(home, "Count", project.rungs);
  model::Application app =
      model::NewApplication(product.id, product.orientation, {2026, 12, 29, 9, 0, 0}, "");
  app.functionBlocks.highSpeedCounters = project.counters;
  app.functionBlocks.totalizers = project.totalizers;
  if (project.pulseOutputs) app.functionBlocks.pulseOutputs = *project.pulseOutputs;
  const bool firstScreen = project.firstScreen;
  for (int node = 1; node <= (project.plcOnPort1 ? project.plcNodesOnPort1 : 0); ++node) {
    model::sample::AddPlcNode(app, model::Port::Com1, static_cast<std::uint8_t>(node),
                              formats::kPlcModbusRtuMaster, "Pump" + std::to_string(node));
    app.unit.portFunctions[0] = formats::PortFunction::Plc;
  }
  if (project.slaveOnPort != 0) {
    const auto port = project.slaveOnPort == 1 ? model::Port::Com1 : model::Port::Com2;
    model::sample::AddPlcNode(app, port, 1, formats::kPlcModbusRtuSlave, "Master");
    app.unit.portFunctions[project.slaveOnPort - 1] = formats::PortFunction::Plc;
    // The own node holds the address on port 1, and in its first special byte on port 2.
    model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
    (project.slaveOnPort == 1 ? own.address : own.special[0]) = kSlaveAddress;
  }
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Count"});
  if (project.sampleScreen) {
    EXPECT_TRUE(firmware::test::AddSampleScreen(app, home));
  }
  if (project.alarms) AddAlarms(app);
  if (project.printedScreen) {
    app.unit.portFunctions[0] = formats::PortFunction::Printer;
    app.unit.printer1 = {.baudRate = 4, .dataBits = 1, .parity = 0, .columns = 80, .lineEnd = 3};
    model::Screen* printed = app.screens.FindScreenByNumber(1);
    EXPECT_NE(printed, nullptr) << "the sample's screen";
    if (printed) {
      printed->printMode = project.printMode;
      // A cell of 6 by 8 pixels a character: the last of 8 rows and of the screen's columns.
      const int columns = model::GeometryOf(app.productId, product.orientation)->width / 6;
      pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
      samples::ScreenBuilder builder(app, *printed, library);
      EXPECT_TRUE(builder.Text({(columns - 1) * 6, 7 * 8}, "Z", {.font = samples::Font::Small}));
      // As the screen's dialog sets them: the map's columns a row, and all its cells.
      printed->printColumns = columns;
      printed->printCharacters = columns * 8;
    }
  }
  if (project.popup) {
    model::Screen popup = orvek::test::PopupScreen(kSamplePopup, kSamplePopupArea);
    pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
    samples::ScreenBuilder builder(app, popup, library);
    EXPECT_TRUE(builder.Box({4, 4, 59, 27}, 0x000000, 0x000000));
    app.screens.InsertScreenSorted(std::move(popup));
  }
  if (firstScreen) {
    app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
    model::Screen first;
    first.number = 1;
    first.name = "Outputs";
    // The block runs on every pass while the screen shows.
    first.List(model::ScreenPhase::WhileShowing)
        .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Count"});
    if (project.printerOnPort != 0) {
      first.printMode = formats::PrintMode::PrintOnceThenDisplay;
      first.printColumns = 4;
      first.printCharacters = 4;
    }
    app.screens.InsertScreenSorted(std::move(first));
  }
  if (project.printerOnPort != 0) {
    app.unit.portFunctions[project.printerOnPort - 1] = formats::PortFunction::Printer;
    (project.printerOnPort == 1 ? app.unit.printer1 : app.unit.printer2) = {
        .baudRate = project.printerBaud, .dataBits = 1, .parity = 0, .columns = 80};
  }
  std::vector<os::Notice> notices;
  const Status built =
      build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices);
  EXPECT_TRUE(built) << built.Why().text;
  BuiltProduct images;
  images.application = build::test::WriteDownloadImage(app, home);
  const std::string folder =
      "..\\Tuk\\Object\\" + std::string(model::GetModelCodeString(product.id)) + "\\";
  images.firmware = ReadBytes(home.Resolve(folder + "Firmware.abs"));
  images.ladder = ReadBytes(home.Resolve(folder + "Ladder.bin"));
  images.elf = home.Resolve(folder + "obj545.o");
  images.ladderElf = home.Resolve(folder + "MainLadder.o");
  images.secondFirmware = ReadBytes(home.Resolve(folder + "FirmwareA.abs"));
  return images;
}

/// The built images on a board of the product's kind, run past their start.
class RunningProduct {
 public:
  /// `wired` may change the board's flash, its pin tables among them, before the firmware starts.
  RunningProduct(const BuiltProduct& images, const char* board,
                 PanelTime start = Milliseconds(4000),
                 const std::function<void(BoardOki&)>& wired = {})
      : images_(images), model_(*FindOkiModel(board)), panel_(model_, StateFolder(state_.Get())) {
    panel_.SetHost(&host_);
    panel_.PowerUp();
    Run(Milliseconds(1));
    InstallImage(panel_.Flash(), model_.flash->firmware, images.firmware);
    InstallImage(panel_.Flash(), model_.flash->ladder, images.ladder);
    InstallImage(panel_.Flash(), model_.flash->application, images.application);
    if (wired) wired(panel_);
    panel_.StartProcessor(model_.flash->firmware.start);
    Run(start);
  }
  void Run(PanelTime time) {
    const auto& stop = panel_.Run(time);
    EXPECT_FALSE(stop) << stop->Describe();
  }
  std::uint32_t Word(const char* symbol, std::uint32_t offset = 0) {
    const auto address = build::test::SymbolAddress(images_.elf, symbol);
    EXPECT_TRUE(address) << symbol;
    std::uint32_t word = 0;
    std::memcpy(&word,
                &panel_.InternalRam()[address.value_or(0) + offset - board::kInternalRamBase], 4);
    return word;
  }
  void SetHalfword(const char* symbol, std::uint32_t offset, std::uint16_t value) {
    const auto address = build::test::SymbolAddress(images_.elf, symbol);
    ASSERT_TRUE(address) << symbol;
    auto ram = panel_.InternalRam();
    const std::size_t at = *address + offset - board::kInternalRamBase;
    ram[at] = std::uint8_t(value);
    ram[at + 1] = std::uint8_t(value >> 8);
  }
  BoardOki& Panel() { return panel_; }
  /// The ladder's data registers and internal coils, in the block that both images share.
  std::uint16_t Register(unsigned n) { return panel_.Bus().Read16(RegisterAddress(n)); }
  void SetRegister(unsigned n, std::uint16_t value) {
    panel_.Bus().Write16(RegisterAddress(n), value);
  }
  bool Coil(unsigned n) { return panel_.Bus().Read8(CoilAddress(n)) >> (n % 8) & 1; }
  void SetCoil(unsigned n, bool on) {
    const std::uint8_t bit = std::uint8_t(1u << (n % 8));
    const std::uint8_t byte = panel_.Bus().Read8(CoilAddress(n));
    panel_.Bus().Write8(CoilAddress(n), on ? byte | bit : byte & ~bit);
  }

 private:
  static std::uint32_t RegisterAddress(unsigned n) {
    return board::kLadderMemory + offsetof(formats::LadderMemoryMap, Data_Reg_Arry) + 2 * n;
  }
  static std::uint32_t CoilAddress(unsigned n) {
    return board::kLadderMemory + offsetof(formats::LadderMemoryMap, InternalCoil) + n / 8;
  }

  const BuiltProduct& images_;
  const OkiModel& model_;
  orvek::test::TemporaryFolder state_;
  BoardOki panel_;
  Held host_;
};

class UnitProduct : public ::testing::TestWithParam<Product> {};

TEST_P(UnitProduct, BuildsThroughOrvek32AndRunsItsLadderOnTheBoard) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam());
  ASSERT_FALSE(images.firmware.empty());
  ASSERT_FALSE(images.ladder.empty());
  RunningProduct unit(images, GetParam().board);
  if (GetParam().id == 909) {
    // Its ladder area is the small one behind the larger application.
    EXPECT_EQ(build::test::SymbolAddress(images.ladderElf, "ExecuteLogic"), 0x7D800u);
  }
  EXPECT_GE(unit.Word("Data_Reg_Arry", 100) & 0xFFFF, 1u) << "the global list ran the ladder block";
  if (GetParam().id != 501) return;
  // Revision 1 of the 10 family runs the same project from its own image.
  ASSERT_FALSE(images.secondFirmware.empty());
  BuiltProduct second = images;
  second.firmware = images.secondFirmware;
  second.elf = images.elf.parent_path() / "obj545A.o";
  RunningProduct revision1(second, GetParam().board);
  EXPECT_GE(revision1.Word("Data_Reg_Arry", 100) & 0xFFFF, 1u);
}

// Each unit drives its outputs as its own board wires them: the h140 through its latch at
// 0xFC000000, the h05 through its pin tables, the h10 through its latch at 0xF4000000 with
// outputs 6 and 7 also on their table lines, the 230 through its entries with outputs 2 to 9 on
// the latch that entry 2 names. Y0000 (by its entry on the 230) and Y0003 follow X0000 through
// the scan; Y0006 follows X0001 through the immediate output of the unit's model folder as well.
class UnitOutputs : public ::testing::TestWithParam<Product> {};

TEST_P(UnitOutputs, FollowTheLadderOnTheLinesOfTheirOwnBoard) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam(),
                                    {.rungs = {"X0000 OUT(Y0000)", "X0000 OUT(Y0003)",
                                               "X0001 I-O/p(Y0006)", "/B99 ADD-W(D50,K1,D50)"},
                                     .firstScreen = true});
  ASSERT_FALSE(images.firmware.empty());
  ASSERT_FALSE(images.ladder.empty());
  RunningProduct unit(images, GetParam().board);
  BoardOki& board = unit.Panel();
  ASSERT_GE(unit.Word("Data_Reg_Arry", 100) & 0xFFFF, 1u) << "the screen runs the block";
  const std::string_view wiring = GetParam().board;
  const bool h10 = wiring == "h10";
  const auto outputs = [&] {
    std::string on;
    for (unsigned n = 0; n < 8; ++n) on += board.OutputOn(n) ? '1' : '0';
    return on;
  };
  EXPECT_EQ(outputs(), "00000000");
  board.SetDigitalInput(0, true);
  board.SetDigitalInput(1, true);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(outputs(), "10010010");
  if (h10) {
    EXPECT_TRUE(board.MirroredOutputOn(6)) << "output 6's table line goes with it";
  }
  // The other unit's latch stays as it came up.
  const bool bigLatch = wiring == "h140b" || wiring == "230c";
  EXPECT_EQ(bigLatch ? board.SmallOutputLatch() : board.OutputLatch(), 0xFF);
  const std::uint32_t coils = board::kLadderMemory + offsetof(formats::LadderMemoryMap, InputCoil);
  EXPECT_EQ(board.Bus().Read8(coils), 0x03);
  // The h10 has no second byte of inputs: it reads all on.
  EXPECT_EQ(board.Bus().Read8(coils + 1), h10 ? 0xFF : 0x00);
  board.SetDigitalInput(1, false);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(outputs(), "10010000");
  if (h10) {
    EXPECT_FALSE(board.MirroredOutputOn(6));
  }
}

// An h05 with analog channels (801) has six digital inputs and six outputs: the last two lines of
// each table are its channels', which neither the scan nor an immediate output drives.
TEST(UnitOutputs, AnAnalogH05ReachesSixOutputsAndNoneBeyond) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, Product{801},
                                    {.rungs = {"X0000 OUT(Y0005)", "X0000 I-O/p(Y0006)",
                                               "X0000 I-O/p(Y0007)", "/B99 ADD-W(D50,K1,D50)"},
                                     .firstScreen = true});
  ASSERT_FALSE(images.firmware.empty());
  ASSERT_FALSE(images.ladder.empty());
  RunningProduct unit(images, "h05");
  BoardOki& board = unit.Panel();
  ASSERT_GE(unit.Word("Data_Reg_Arry", 100) & 0xFFFF, 1u) << "the screen runs the block";
  // The channels hold their lines high; an output switched on would pull its line low.
  const auto line = [&](unsigned entry) {
    const std::uint32_t pin = board::board_data::kOutputTable + 12 * entry;
    return std::pair{board.Bus().Read32(pin), board.Bus().Read32(pin + 4)};
  };
  for (const unsigned entry : {6u, 7u}) {
    const auto [address, off] = line(entry);
    board.Bus().Write32(address, board.Bus().Read32(address) | off);
  }
  board.SetDigitalInput(0, true);
  unit.Run(Milliseconds(300));
  const std::uint32_t coils = board::kLadderMemory + offsetof(formats::LadderMemoryMap, OutputCoil);
  EXPECT_EQ(board.Bus().Read8(coils), 0xE0) << "the ladder sets Y0005 to Y0007";
  EXPECT_TRUE(board.OutputOn(5));
  for (const unsigned entry : {6u, 7u}) {
    const auto [address, off] = line(entry);
    EXPECT_EQ(board.Bus().Read32(address) & off, off) << "the line of output " << entry;
  }
}

// A 230 board without the output latch: output 2's entry names a port line, so outputs 2 to 9
// go through their entries as 0, 1, 10 and 11 do, active low, and nothing reaches the latch.
TEST(UnitOutputs, A230WithoutTheLatchDrivesEachOutputThroughItsEntry) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images =
      Build(home, Product{601, {}, "230c"},
            {.rungs = {"X0000 OUT(Y0000)", "X0000 OUT(Y0002)", "X0000 OUT(Y0009)",
                       "X0001 OUT(Y0005)", "X0001 OUT(Y0011)", "/B99 ADD-W(D50,K1,D50)"},
             .firstScreen = true});
  ASSERT_FALSE(images.firmware.empty());
  ASSERT_FALSE(images.ladder.empty());
  // Outputs 2 to 9 on port C lines 2 to 7, 12 and 13.
  const std::uint32_t portC = board::gpio::Address(board::gpio::Port::C, board::gpio::kOutput);
  const auto unlatched = [&](BoardOki& board) {
    for (unsigned n = board::kFirstLatchedEntry; n <= board::kLastLatchedEntry; ++n) {
      const unsigned line = n < 8 ? n : n + 4;
      const board::OutputPin pin = {portC, 1u << line, ~(1u << line)};
      std::memcpy(&board.Flash().Contents()[board::board_data::kOutputTable + n * sizeof pin], &pin,
                  sizeof pin);
    }
  };
  RunningProduct unit(images, "230c", Milliseconds(4000), unlatched);
  BoardOki& board = unit.Panel();
  ASSERT_GE(unit.Word("Data_Reg_Arry", 100) & 0xFFFF, 1u) << "the screen runs the block";
  // Each output as its entry's line shows it: on where the line is low.
  const auto outputs = [&] {
    std::string on;
    for (unsigned n = 0; n < board::board_data::kOutputs; ++n) {
      board::OutputPin pin;
      std::memcpy(&pin, &board.Flash().Contents()[board::board_data::kOutputTable + n * sizeof pin],
                  sizeof pin);
      on += (board.Bus().Read32(pin.address) & pin.off) == 0 ? '1' : '0';
    }
    return on;
  };
  EXPECT_EQ(outputs(), "000000000000");
  board.SetDigitalInput(0, true);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(outputs(), "101000000100");
  board.SetDigitalInput(1, true);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(outputs(), "101001000101");
  board.SetDigitalInput(0, false);
  unit.Run(Milliseconds(300));
  EXPECT_EQ(outputs(), "000001000001");
  EXPECT_EQ(board.OutputLatch(), 0xFF) << "the latch is never written";
}

// The h05, the h140's firmware objects and the h50 count a byte that came with a parity or a
// framing error as damaged, as they do an overrun, so that a Modbus request with one goes
// unanswered; the other units count only an overrun.
TEST(UnitLineErrors, AByteWithAParityOrFramingErrorSpoilsItsRequestWhereTheUnitSaysSo) {
  struct Row {
    Product product;
    int port;
    std::uint32_t error;
    bool flagged;
  };
  for (const Row& row : {Row{{901}, 1, board::uart::kParityError, true},
                         Row{{901}, 1, board::uart::kFramingError, true},
                         Row{{901}, 2, board::serial::kParityError, true},
                         Row{{901}, 2, board::serial::kFramingError, true},
                         Row{{881, {}, "h50"}, 1, board::uart::kParityError, true},
                         Row{{822, {}, "h10"}, 1, board::uart::kParityError, false},
                         Row{{822, {}, "h10"}, 2, board::serial::kFramingError, false}}) {
    SCOPED_TRACE(std::to_string(row.product.id) + " port " + std::to_string(row.port) + " error " +
                 std::to_string(row.error));
    const orvek::test::TemporaryHome home;
    const BuiltProduct images = Build(home, row.product, {.slaveOnPort = row.port});
    ASSERT_FALSE(images.firmware.empty());
    RunningProduct unit(images, row.product.board);
    BoardOki& board = unit.Panel();
    std::vector<std::uint8_t> answer;
    struct Master : SerialPeer {
      explicit Master(std::vector<std::uint8_t>& bytes) : bytes(bytes) {}
      void Transmitted(std::uint8_t byte, const SerialFrame&) override { bytes.push_back(byte); }
      std::vector<std::uint8_t>& bytes;
    } master(answer);
    if (row.port == 1) {
      board.Port1().Connect(&master);
    } else {
      board.Port2().Connect(&master);
    }
    std::vector<std::uint8_t> request = {kSlaveAddress, 3, 0, 0, 0, 1};
    const std::uint16_t crc = formats::ModbusCrc(request);
    request.insert(request.end(), {std::uint8_t(crc), std::uint8_t(crc >> 8)});
    const auto send = [&](std::uint32_t errorOfThirdByte) {
      answer.clear();
      for (std::size_t i = 0; i < request.size(); ++i) {
        const std::uint32_t errors = i == 2 ? errorOfThirdByte : 0;
        if (row.port == 1) {
          board.Port1().Receive(request[i], errors);
        } else {
          board.Port2().Receive(request[i], errors);
        }
      }
      unit.Run(Milliseconds(100));
      return !answer.empty();
    };
    EXPECT_TRUE(send(0)) << "a sound request is answered";
    EXPECT_EQ(send(row.error), !row.flagged);
    EXPECT_TRUE(send(0)) << "and the next sound one";
  }
}

// A printer that prints runs at the rate of its code in Orvek32's printer list, which counts from
// 1200 baud, two steps below another device's at that code (code 2: 4800 baud), on the 230 line
// and on the I/O units alike. Code 0's divisor, 573, gives 1206 baud of the serial clock.
TEST(UnitPrinter, PrintsAtTheRateThatItsLineGivesItsCode) {
  struct Row {
    Product product;
    int port;
    std::uint8_t code;
    std::uint32_t baud;
  };
  for (const Row& row :
       {Row{{601, {}, "230c"}, 1, 2, 4800}, Row{{601, {}, "230c"}, 2, 2, 4800},
        Row{{601, {}, "230c"}, 1, 4, 19200}, Row{{901}, 1, 2, 4800}, Row{{901}, 1, 0, 1206},
        Row{{508, {}, "h05"}, 2, 2, 4800}, Row{{822, {}, "h10"}, 1, 3, 9600}}) {
    SCOPED_TRACE(std::to_string(row.product.id) + " port " + std::to_string(row.port));
    const orvek::test::TemporaryHome home;
    const BuiltProduct images =
        Build(home, row.product,
              {.firstScreen = true, .printerOnPort = row.port, .printerBaud = row.code});
    ASSERT_FALSE(images.firmware.empty());
    struct Printer : SerialPeer {
      void Transmitted(std::uint8_t, const SerialFrame& frame) override {
        ++bytes;
        baud = frame.baud;
      }
      int bytes = 0;
      std::uint32_t baud = 0;
    } printer;
    RunningProduct unit(images, row.product.board, Milliseconds(1), [&](BoardOki& board) {
      if (row.port == 1) {
        board.Port1().Connect(&printer);
      } else {
        board.Port2().Connect(&printer);
      }
    });
    for (int step = 0; step < 100 && printer.bytes < 4; ++step) unit.Run(Milliseconds(100));
    EXPECT_GE(printer.bytes, 4) << "the screen's four characters";
    EXPECT_EQ(printer.baud, row.baud);
  }
}

// Pulse output 1 of an h140 project, its frequency and duty in D0010 and D0011, runs while B0020
// is on: 1000 Hz at 25 % start the counter at 54536 with its compare at 57285; the main loop gives
// the same settings on every pass, and the channel runs on without a reload, losing no period;
// below 168 Hz the period holds 168 Hz's; a duty above 100 counts as 100; the channel stops with
// its bit.
TEST(UnitPulseOutputs, RunAtTheFrequencyAndDutyOfTheirRegisters) {
  const orvek::test::TemporaryHome home;
  model::PulseOutputConfig pulses = {.pwmSelectors = {0, 1}, .trainSelectors = {1, 1}};
  pulses.pwmEnableBits[0] = {0, 20};
  pulses.pwmFrequencies[0] = {0, 10};
  pulses.pwmDutyCycles[0] = {0, 11};
  const BuiltProduct images =
      Build(home, Product{901}, {.firstScreen = true, .pulseOutputs = pulses});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, "h140b");
  const PulseOutputs& outputs = unit.Panel().Pulses();
  unit.SetRegister(10, 1000);
  unit.SetRegister(11, 25);
  unit.Run(Milliseconds(100));
  EXPECT_FALSE(outputs.Running(1)) << "not before its bit";
  unit.SetCoil(20, true);
  unit.Run(Milliseconds(100));
  ASSERT_TRUE(outputs.Running(1));
  EXPECT_EQ(outputs.Counter(1), 54536);
  EXPECT_EQ(outputs.Compare(1), 57285);
  std::uint64_t periods = outputs.Periods(1);
  unit.Run(Milliseconds(1000));
  EXPECT_NEAR(double(outputs.Periods(1) - periods), 1000, 3) << "1000 Hz";
  EXPECT_EQ(outputs.Starts(1), 1u) << "the same settings, pass after pass, do not reload it";
  EXPECT_EQ(outputs.Periods(1), outputs.Sent(1)) << "so no period was cut";
  // 100 Hz would need more counts than the counter holds: the period holds 168 Hz's.
  unit.SetRegister(10, 100);
  unit.Run(Milliseconds(100));
  EXPECT_EQ(outputs.Starts(1), 2u) << "a new frequency reloads it once";
  periods = outputs.Periods(1);
  unit.Run(Milliseconds(1000));
  EXPECT_NEAR(double(outputs.Periods(1) - periods), 168, 2) << "168 Hz";
  EXPECT_EQ(outputs.Compare(1), std::uint16_t(60 + 65476 * 25 / 100 - 1));
  unit.SetRegister(11, 150);
  unit.Run(Milliseconds(100));
  EXPECT_EQ(outputs.Compare(1), std::uint16_t(60 + 65476 - 1)) << "a duty above 100 counts as 100";
  EXPECT_EQ(outputs.Starts(1), 3u) << "a new duty reloads it once";
  unit.SetCoil(20, false);
  unit.Run(Milliseconds(100));
  EXPECT_FALSE(outputs.Running(1)) << "the channel stops with its bit";
}

// Counted pulse trains on both outputs of an h140 and a 230 project, each run while its bit is on
// (B0020, B0021), its count in two registers from D0030 and D0032 (low word first), ramping up from
// 1000 Hz to 2000 Hz over 2 s of the ramp timer, holding for 2 s, then down to 500 Hz. Each output
// sends exactly its count and stops; the ladder's bit stays on and its registers as they were,
// and the train does not start again until the bit goes off and on, when it sends its count
// afresh from the bottom of its ramp.
class UnitPulseTrains : public ::testing::TestWithParam<Product> {};

TEST_P(UnitPulseTrains, SendTheirCountsThenStopUntilTheirBitsAreSetAgain) {
  const orvek::test::TemporaryHome home;
  model::PulseOutputConfig pulses = {.pwmSelectors = {1, 1}, .trainSelectors = {0, 0}};
  for (unsigned n = 0; n < 2; ++n) {
    pulses.trainEnableBits[n] = {0, std::int32_t(20 + n)};
    pulses.accelerationTimes[n] = {1, 2};
    pulses.maximumFrequencyTimes[n] = {1, 2};
    pulses.decelerationTimes[n] = {1, 2};
    pulses.maximumFrequencies[n] = {1, 2000};
    pulses.minimumFrequencies[n] = {1, 500};
    pulses.pulseCounts[n] = {0, std::int32_t(30 + 2 * n)};
  }
  const BuiltProduct images =
      Build(home, GetParam(), {.firstScreen = true, .pulseOutputs = pulses});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, GetParam().board);
  const PulseOutputs& outputs = unit.Panel().Pulses();
  namespace pulse = board::pulse;
  const pulse::Setting rampStart = pulse::SettingFor(1000, 50);
  const pulse::Setting plateau = pulse::SettingFor(2000, 50);
  const auto runUntilStopped = [&](unsigned channel, PanelTime limit) {
    for (PanelTime ran = 0; ran < limit && outputs.Running(channel); ran += Milliseconds(50)) {
      unit.Run(Milliseconds(50));
    }
  };

  unit.SetRegister(32, 3000);
  unit.SetCoil(21, true);
  unit.SetRegister(30, 6000);
  unit.SetCoil(20, true);
  unit.Run(Milliseconds(100));
  ASSERT_TRUE(outputs.Running(1));
  ASSERT_TRUE(outputs.Running(2));
  EXPECT_EQ(outputs.Counter(1), rampStart.counter) << "the ramp starts at 2000 / 2 Hz";
  EXPECT_EQ(outputs.Compare(1), rampStart.compare) << "half of each period on";
  runUntilStopped(2, Seconds(3));
  EXPECT_EQ(outputs.Sent(2), 3000u) << "output 2's count";
  EXPECT_TRUE(outputs.Running(1)) << "output 1 runs on to its own";
  unit.Run(Milliseconds(500));
  EXPECT_TRUE(outputs.Running(1));
  EXPECT_EQ(outputs.Counter(1), plateau.counter) << "up the ramp to 2000 Hz";
  runUntilStopped(1, Seconds(3));
  EXPECT_FALSE(outputs.Running(1));
  EXPECT_EQ(outputs.Sent(1), 6000u) << "the train's count, not one period more or less";
  unit.Run(Seconds(2));
  EXPECT_EQ(outputs.Sent(1), 6000u) << "it stays stopped";
  EXPECT_EQ(outputs.Sent(2), 3000u);
  EXPECT_TRUE(unit.Coil(20) && unit.Coil(21)) << "the ladder's bits are as the ladder left them";
  EXPECT_EQ(unit.Register(30), 6000);
  EXPECT_EQ(unit.Register(31), 0);

  // The bit off for a pass and on again starts the train afresh.
  unit.SetRegister(30, 1200);
  unit.SetCoil(20, false);
  unit.Run(Milliseconds(100));
  EXPECT_FALSE(outputs.Running(1));
  unit.SetCoil(20, true);
  unit.Run(Milliseconds(100));
  ASSERT_TRUE(outputs.Running(1));
  EXPECT_EQ(outputs.Counter(1), rampStart.counter) << "from the bottom of its ramp";
  runUntilStopped(1, Seconds(3));
  EXPECT_FALSE(outputs.Running(1));
  EXPECT_EQ(outputs.Sent(1) - 6000, 1200u);

  // The bit going off halfway stops the train at the end of its period.
  unit.SetCoil(20, false);
  unit.Run(Milliseconds(100));
  unit.SetRegister(30, 5000);
  unit.SetCoil(20, true);
  unit.Run(Milliseconds(500));
  ASSERT_TRUE(outputs.Running(1));
  unit.SetCoil(20, false);
  unit.Run(Milliseconds(100));
  EXPECT_FALSE(outputs.Running(1));
  EXPECT_LT(outputs.Sent(1) - 7200, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitPulseTrains,
                         ::testing::Values(Product{901}, Product{601, {}, "230c"}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

// The fast inputs that a project's counters use raise their interrupts at their unit's level: 7
// on the 230 line, the h05 and the h140's firmware objects, 6 on the h50 and the h10.
TEST(UnitFastInputs, RaiseTheirInterruptsAtTheLevelOfTheirUnit) {
  struct Row {
    model::ProductId product;
    const char* board;
    std::uint32_t level;
  };
  for (const Row& row : {Row{601, "230c", 7}, Row{508, "h05", 7}, Row{905, "h140b", 7},
                         Row{881, "h50", 6}, Row{822, "h10", 6}}) {
    SCOPED_TRACE(row.product);
    const orvek::test::TemporaryHome home;
    const BuiltProduct images =
        Build(home, Product{row.product},
              {.counters = firmware::test::CountingChannels(), .firstScreen = true});
    ASSERT_FALSE(images.firmware.empty());
    RunningProduct unit(images, row.board);
    for (const std::uint32_t source : board::interrupts::kExternalSources) {
      const std::uint32_t levels =
          unit.Panel().Bus().Read32(board::interrupts::LevelRegister(source));
      EXPECT_EQ(levels >> board::interrupts::LevelShift(source) & 0xF, row.level) << source;
    }
  }
}

// An analog totaliser of an h140 project and of the 230's keypad unit: the tick samples its
// input and counts the time stamp every 10 ms, and the main loop adds the input times the hours
// since its last pass (D0200 = 30,000 for 6 s: about 30,000 x 6 / 3,600, not 100 times that).
class UnitTotaliser : public ::testing::TestWithParam<Product> {};

TEST_P(UnitTotaliser, IntegratesTheInputThatTheTickSamples) {
  const orvek::test::TemporaryHome home;
  Project project = {.firstScreen = true};
  project.totalizers.count = 1;
  project.totalizers.enableBits[0] = {0, 0};
  project.totalizers.inputs[0] = {0, 200};
  project.totalizers.outputs[0] = {0, 210};
  const BuiltProduct images = Build(home, GetParam(), project);
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, GetParam().board);
  BoardOki& board = unit.Panel();
  const std::uint32_t registers =
      board::kLadderMemory + offsetof(formats::LadderMemoryMap, Data_Reg_Arry);
  board.Bus().Write8(registers + 400, 30000 & 0xFF);
  board.Bus().Write8(registers + 401, 30000 >> 8);
  board.Bus().Write8(board::kLadderMemory + offsetof(formats::LadderMemoryMap, InternalCoil), 1);
  unit.Run(Milliseconds(6000));
  const unsigned total = board.Bus().Read8(registers + 420) | board.Bus().Read8(registers + 421)
                                                                  << 8;
  EXPECT_GE(total, 40u);
  EXPECT_LE(total, 60u);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitTotaliser,
                         ::testing::Values(Product{901}, Product{504, {}, "230k"}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

INSTANTIATE_TEST_SUITE_P(Units, UnitOutputs,
                         ::testing::Values(Product{901}, Product{508, {}, "h05"},
                                           Product{822, {}, "h10"}, Product{601, {}, "230c"}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

/// `panes` pictures of `size` side by side, 8 pixels apart, each pixel `scale` x `scale`, dark
/// on a light ground where `dark`(pane, x, y).
template <typename Dark>
void SavePanes(raster::Size size, int panes, int scale, Dark dark, const std::string& name) {
  constexpr int kGap = 8;
  const int width = size.width * scale;
  QImage picture((width + kGap) * panes - kGap, size.height * scale, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 255));
  for (int pane = 0; pane < panes; ++pane) {
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < width; ++x) {
        const bool shaded = dark(pane, x / scale, y / scale);
        picture.setPixel(pane * (width + kGap) + x, y,
                         shaded ? qRgb(30, 36, 40) : qRgb(178, 196, 150));
      }
    }
  }
  picture.save(QString::fromStdString(orvek::test::PicturePath(name).string()));
}

/// The display as a picture, each pixel 2 x 2, dark on a light ground.
void SaveDisplay(const BandDisplay& display, const std::string& name) {
  SavePanes(
      {display.Columns(), display.Rows()}, 1, 2,
      [&](int, int x, int y) { return display.Dark(x, y); }, name);
}

/// A character display's glass as the board shows it, each pixel 2 x 2.
void SaveGlass(const BoardOki& unit, const std::string& name) {
  const LcdPicture glass = unit.Picture();
  SavePanes(
      {glass.width, glass.height}, 1, 2,
      [&](int, int x, int y) {
        return glass.pixels[std::size_t(y * glass.width + x)] == raster::kBlackRgb;
      },
      name);
}

/// The editor's drawing as the display's pictures show it, each pixel 2 x 2.
void SaveEditor(const raster::PixelImage& edited, const std::string& name) {
  SavePanes(
      edited.Extent(), 1, 2, [&](int, int x, int y) { return edited.At(x, y) == 0; }, name);
}

/// The unit's display, left, beside the editor's drawing, each pixel 3 x 3.
void SaveBeside(const BandDisplay& display, const raster::PixelImage& edited,
                const std::string& name) {
  SavePanes(
      {display.Columns(), display.Rows()}, 2, 3,
      [&](int pane, int x, int y) { return pane == 0 ? display.Dark(x, y) : edited.At(x, y) == 0; },
      name);
}

/// Screen 1 of `app` as Orvek32's editor draws it at 1:1, in the fonts that the board carries,
/// its bit buttons and lamps in the state given.
raster::PixelImage EditorDrawing(BoardOki& unit, const model::Application& app,
                                 bool buttonsOn = false) {
  const BandDisplay& display = *unit.Display();
  const raster::ColourModel colours = objects::ColoursOf(app.productId);
  raster::PixelImage image({display.Columns(), display.Rows()}, raster::WhiteOf(colours));
  const std::array<raster::Font, 4> faces =
      firmware::test::BoardFonts(&unit.Flash().Contents()[unit.Model().flash->fonts.start]);
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours, &faces};
  for (const auto& object : app.screens.FindScreenByNumber(1)->objects) {
    if (const auto* button = dynamic_cast<const objects::ButtonObject*>(object.get())) {
      button->DrawState(canvas, buttonsOn, 0);
    } else if (const objects::PanelObject* drawn = objects::AsPanelObject(*object)) {
      drawn->Draw(canvas);
    }
  }
  return image;
}

int DarkIn(const BandDisplay& display, const raster::Rect& area) {
  int dark = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) dark += display.Dark(x, y) ? 1 : 0;
  }
  return dark;
}

/// The pixels where the display and the editor's drawing differ.
int Differences(const BandDisplay& display, const raster::PixelImage& edited) {
  int differ = 0;
  for (int y = 0; y < display.Rows(); ++y) {
    for (int x = 0; x < display.Columns(); ++x) {
      if (display.Dark(x, y) != (edited.At(x, y) == 0)) ++differ;
    }
  }
  return differ;
}

int DarkInRows(const BandDisplay& display, int top, int bottom) {
  return DarkIn(display, {0, top, display.Columns() - 1, bottom - 1});
}

// The sample's screen on each unit beside Orvek32's editor at 1:1: the graphic units show the
// editor's pixels, the text units its texts in the cells where the editor lays them out.
class UnitSample : public ::testing::TestWithParam<Product> {};

TEST_P(UnitSample, ShowsTheScreenAsTheEditorDrawsItAtOneToOne) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam(), {.sampleScreen = true});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, GetParam().board, Milliseconds(5000));
  const std::string name =
      "unit_sample_" + std::to_string(GetParam().id) +
      (GetParam().orientation == formats::Orientation::Vertical ? "_upright" : "");
  SaveGlass(unit.Panel(), name);
  if (const CharacterDisplay* characters = unit.Panel().Characters()) {
    const int columns = characters->Columns();
    EXPECT_EQ(characters->Line(0), "TANK 1" + std::string(columns - 6, ' '));
    EXPECT_EQ(characters->Line(1), "  PUMP" + std::string(columns - 6, ' '));
    return;
  }
  const BandDisplay& display = *unit.Panel().Display();
  model::Application edited =
      model::NewApplication(GetParam().id, GetParam().orientation, {2026, 12, 29, 9, 0, 0}, "");
  ASSERT_TRUE(firmware::test::AddSampleScreen(edited, home));
  const raster::PixelImage image = EditorDrawing(unit.Panel(), edited);
  EXPECT_GT(DarkIn(display, {0, 0, display.Columns() - 1, display.Rows() - 1}), 400)
      << "the screen is shown";
  EXPECT_EQ(Differences(display, image), 0) << name;
  SaveEditor(image, name + "_editor");
}

INSTANTIATE_TEST_SUITE_P(Units, UnitSample,
                         ::testing::Values(Product{512, {}, "230c"},
                                           Product{512, formats::Orientation::Vertical, "230"},
                                           Product{909, {}, "h140"}, Product{508, {}, "h05"},
                                           Product{505, {}, "h50"}, Product{501, {}, "h10"}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           const bool upright =
                               info.param.orientation == formats::Orientation::Vertical;
                           return std::to_string(info.param.id) + (upright ? "upright" : "");
                         });

// The kinds that a 1-bit unit shows as the pictures that Orvek32 renders of them, each placed as
// its tool places it on a screen of its own: the unit shows each as the editor draws it, where an
// image that the unit misreads leaves an empty frame.
struct PictureKind {
  const char* name;
  Status (*place)(model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
                  raster::Point at);
};

/// The bit that the button toggles and that the button and the lamp show, off at start as the
/// editor draws them: the data-entry lock.
model::TagId ShownBit(const model::Application& app) {
  const model::Tag* bit = model::FindPanelTagByAddress(app, "s0032");
  EXPECT_NE(bit, nullptr);
  return bit != nullptr ? bit->id : model::TagId{};
}

/// The register that the word button and lamp show: D0000, 0, their first state.
model::TagId ShownWord(model::Application& app) {
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const model::BlockId block =
      own.blocks.Append({.start = "D0000", .size = 1, .registerPrefix = "D"}).id;
  return firmware::test::AddDataTag(app, block, 0, "Speed");
}

/// Off, "OFF" on a light body; on, a dark one.
const samples::ButtonLook kButtonLook{
    .label = u"Button", .on = u"ON", .off = u"OFF", .onColour = 0x000000, .offColour = 0xFFFFFF};
constexpr raster::Size kButtonSize{48, 42};

Status PlaceRendered(model::Screen& screen, pictures::PictureLibrary& library,
                     model::ProductId product, std::unique_ptr<objects::PanelObject> object) {
  ORVEK_TRY(objects::RenderObjectPictures(*object, library, objects::ColoursOf(product),
                                          screen.background));
  screen.InsertObjectIntoScreen(std::move(object));
  return {};
}

const PictureKind kPictureKinds[] = {
    {"bit_button",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       const model::TagId bit = ShownBit(app);
       const auto toggle =
           editing::BuildTagOperationTask(app, editing::TagOperation::Toggle, bit, {}, "", 0);
       ORVEK_TRY(toggle);
       samples::ScreenBuilder builder(app, screen, library);
       return builder.Button(raster::Rect::At(at, kButtonSize), kButtonLook, {*toggle}, bit);
     }},
    {"bit_lamp",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       samples::ScreenBuilder builder(app, screen, library);
       return builder.Lamp(raster::Rect::At(at, kButtonSize), kButtonLook, ShownBit(app));
     }},
    {"word_button",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       auto button =
           objects::NewPlacedWordButton(app, screen, at, model::ObjectTypeCode::WordButton);
       button->valueTag = ShownWord(app);
       return PlaceRendered(screen, library, app.productId, std::move(button));
     }},
    {"word_lamp",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       auto lamp = objects::NewPlacedWordButton(app, screen, at, model::ObjectTypeCode::WordLamp);
       lamp->valueTag = ShownWord(app);
       return PlaceRendered(screen, library, app.productId, std::move(lamp));
     }},
    {"text_wizard",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       return PlaceRendered(screen, library, app.productId,
                            objects::NewPlacedTextWizard(app, screen, at));
     }},
    // The kinds below stand a column and five rows off the bands, where each column's bytes
    // merge into two bands of the display and the last carries its bits into a third.
    {"picture_off_the_bands",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       // A picture of the library, 13 rows high: its last byte a column holds five rows.
       const raster::ColourModel colours = objects::ColoursOf(app.productId);
       raster::PixelImage image({20, 13}, raster::WhiteOf(colours));
       image.MakeCanvas().Fill({0, 0, 19, 0}, 0);
       image.MakeCanvas().Fill({3, 2, 9, 12}, 0);
       image.MakeCanvas().Fill({12, 6, 19, 12}, 0);
       auto bitmap = std::make_unique<objects::BitmapObject>();
       bitmap->rect = raster::Rect::At({at.x + 1, at.y + 5}, {20, 13});
       const auto index = library.AddPicture(image, model::ObjectTypeCode::Bitmap);
       ORVEK_TRY(index);
       bitmap->pictureIndex = *index;
       const auto entry = library.EntryBytes(*index);
       ORVEK_TRY(entry);
       bitmap->ownCopy = *entry;
       screen.InsertObjectIntoScreen(std::move(bitmap));
       return {};
     }},
    {"bit_lamp_off_the_bands",
     [](model::Application& app, model::Screen& screen, pictures::PictureLibrary& library,
        raster::Point at) -> Status {
       samples::ScreenBuilder builder(app, screen, library);
       return builder.Lamp(raster::Rect::At({at.x + 1, at.y + 5}, kButtonSize), kButtonLook,
                           ShownBit(app));
     }},
};

/// A new project of `product` as File New makes it, with Screen1, as the editor then opens it,
/// shown at power-on: "TANK 7" at its top left and the object that `place` puts at `at`.
Result<model::Application> TankProject(const orvek::test::TemporaryHome& home,
                                       const Product& product, decltype(PictureKind::place) place,
                                       raster::Point at) {
  model::Application app =
      model::NewApplication(product.id, product.orientation, {2026, 12, 29, 9, 0, 0}, "");
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  ORVEK_TRY(objects::CreateNewApplicationScreens(app, library, {}));
  app.screens.InsertScreenSorted(editing::MakeScreen(app, 1, {.number = "1", .name = "Screen1"}));
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  samples::ScreenBuilder builder(app, screen, library);
  ORVEK_TRY(builder.Text({2, 2}, "TANK 7", {.font = samples::Font::Small}));
  ORVEK_TRY(place(app, screen, library, at));
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  return app;
}

class UnitPictures : public ::testing::TestWithParam<Product> {};

TEST_P(UnitPictures, ShowEachPictureDrawnKindAsTheEditorDrawsIt) {
  const orvek::test::TemporaryHome home;
  BuiltProduct images = Build(home, GetParam());
  ASSERT_FALSE(images.firmware.empty());
  const std::string product =
      std::to_string(GetParam().id) +
      (GetParam().orientation == formats::Orientation::Vertical ? "_upright" : "");
  for (const PictureKind& kind : kPictureKinds) {
    SCOPED_TRACE(kind.name);
    Result<model::Application> made = TankProject(home, GetParam(), kind.place, {8, 16});
    ASSERT_TRUE(made);
    model::Application& app = *made;
    images.application = build::test::WriteDownloadImage(app, home);
    RunningProduct unit(images, GetParam().board, Milliseconds(5000));
    const raster::PixelImage edited = EditorDrawing(unit.Panel(), app);
    const BandDisplay& display = *unit.Panel().Display();
    SaveBeside(display, edited, "unit_picture_" + product + "_" + kind.name);
    const objects::PanelObject& object =
        *objects::AsPanelObject(*app.screens.FindScreenByNumber(1)->objects.back());
    const raster::Rect& rect = object.rect;
    EXPECT_GT(DarkIn(display, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}), 0)
        << "more than its frame";
    EXPECT_EQ(Differences(display, edited), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Units, UnitPictures,
    ::testing::Values(Product{512, {}, "230c"}, Product{512, formats::Orientation::Vertical, "230"},
                      Product{509, {}, "h140b"}, Product{909, {}, "h140"}, Product{508, {}, "h05"}),
    [](const ::testing::TestParamInfo<Product>& info) {
      const bool upright = info.param.orientation == formats::Orientation::Vertical;
      return std::to_string(info.param.id) + (upright ? "upright" : "");
    });

// The upright 230 as an engineer tries it: a finger on the bit button of a new board, where the
// window's mouse puts it through the touch controller, runs the button's press task, which
// toggles the beeper's coil s0009, set at the start, and the button shows the picture of the
// coil's new state; a second touch turns it back.
TEST(UnitButtonTouch, ATouchOnTheUpright230sButtonTogglesItsBitAndItsPictureFollows) {
  const orvek::test::TemporaryHome home;
  const Product product{512, formats::Orientation::Vertical, "230"};
  BuiltProduct images = Build(home, product);
  ASSERT_FALSE(images.firmware.empty());
  // A bit button that toggles the beeper's coil.
  const auto placeButton = [](model::Application& app, model::Screen& screen,
                              pictures::PictureLibrary& library, raster::Point at) -> Status {
    const model::Tag* beeper = model::FindPanelTagByAddress(app, "s0009");
    if (beeper == nullptr) return Failure("The project has no s0009.");
    const auto toggle =
        editing::BuildTagOperationTask(app, editing::TagOperation::Toggle, beeper->id, {}, "", 0);
    ORVEK_TRY(toggle);
    samples::ScreenBuilder builder(app, screen, library);
    return builder.Button(raster::Rect::At(at, kButtonSize), kButtonLook, {*toggle}, beeper->id);
  };
  const raster::Rect button = raster::Rect::At({8, 16}, kButtonSize);
  Result<model::Application> made = TankProject(home, product, placeButton, {8, 16});
  ASSERT_TRUE(made);
  model::Application& app = *made;
  images.application = build::test::WriteDownloadImage(app, home);

  // A new board, with the calibration that it leaves its factory with.
  RunningProduct unit(images, product.board, Milliseconds(5000));
  BoardOki& panel = unit.Panel();
  const BandDisplay& display = *panel.Display();
  auto ram = panel.InternalRam();
  const std::size_t coils = board::kLadderMemory - board::kInternalRamBase +
                            offsetof(formats::LadderMemoryMap, SystemCoil);
  const auto beeperOn = [&] { return (ram[coils + 9 / 8] >> 9 % 8 & 1) != 0; };
  const raster::PixelImage off = EditorDrawing(panel, app, false);
  const raster::PixelImage on = EditorDrawing(panel, app, true);
  ASSERT_TRUE(beeperOn()) << "set at the start";
  EXPECT_EQ(Differences(display, on), 0) << "before the touch";
  for (const bool expected : {false, true}) {
    ASSERT_TRUE(
        panel.TouchAt(button.left + button.Width() / 2, button.top + 3 * button.Height() / 4));
    unit.Run(Milliseconds(300));
    panel.LiftTouch();
    unit.Run(Milliseconds(300));
    EXPECT_EQ(beeperOn(), expected) << "the press task toggled s0009";
    EXPECT_EQ(Differences(display, expected ? on : off), 0) << "the picture of the new state";
    SaveBeside(display, expected ? on : off,
               std::string("unit_picture_512_upright_touched_") + (expected ? "on" : "off"));
  }
}

// Touches on a 230 as its scan posts them into the key buffer, each held 300 ms and lifted: the
// button's press, held and release lists count in D0001 to D0003, and a button on a popup opened
// over it counts its presses in D0004. A touch outside every key runs nothing and leaves the
// buffer, so that the next touch finds its key.
struct TouchCase {
  const char* name;
  Product product;
  std::vector<raster::Point> touches;
  bool popup = false;
  std::uint16_t presses = 0, releases = 0, popupPresses = 0;
};

const raster::Rect kTouchedButton = raster::Rect::At({8, 16}, kButtonSize);
const raster::Point kOnButton = {kTouchedButton.left + 24, kTouchedButton.top + 30};
const raster::Point kBesideButton = {kTouchedButton.right + 4, kTouchedButton.bottom + 4};
const Product kUpright230{512, formats::Orientation::Vertical, "230"};
/// A popup of the test's own, past those that File New makes for the touch units' entries.
constexpr std::uint16_t kButtonPopup = formats::kFirstPopupScreen + 50;

const TouchCase kTouchCases[] = {
    {"once", kUpright230, {kOnButton}, false, 1, 1, 0},
    {"twice", kUpright230, {kOnButton, kOnButton}, false, 2, 2, 0},
    {"beside_then_on", kUpright230, {kBesideButton, kOnButton}, false, 1, 1, 0},
    {"on_the_popup", kUpright230, {kOnButton}, true, 0, 0, 1},
    {"once_230c", Product{512, {}, "230c"}, {kOnButton}, false, 1, 1, 0},
};

/// Adds 1 to `tag`.
Result<model::Task> Count(const model::Application& app, model::TagId tag) {
  return editing::BuildTagOperationTask(app, editing::TagOperation::AddNumber, tag, {}, "1", 0);
}

/// The button at `at` whose press, held and release lists count in D0001 to D0003, and a popup
/// whose button at the same place counts its presses in D0004.
Status PlaceCountingButtons(model::Application& app, model::Screen& screen,
                            pictures::PictureLibrary& library, raster::Point at) {
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const model::BlockId block =
      own.blocks.Append({.start = "D0001", .size = 4, .registerPrefix = "D"}).id;
  std::array<model::Task, 4> counts;
  for (int n = 0; n < 4; ++n) {
    const auto count =
        Count(app, firmware::test::AddDataTag(app, block, 1 + n, "Count" + std::to_string(1 + n)));
    ORVEK_TRY(count);
    counts[n] = *count;
  }
  const raster::Rect rect = raster::Rect::At(at, kButtonSize);
  samples::ScreenBuilder builder(app, screen, library);
  ORVEK_TRY(builder.Button(rect, kButtonLook, {counts[0]}));
  screen.objects.back()->VisitTaskLists([&](model::TaskList& list, model::KeyPhase phase, int) {
    if (phase == model::KeyPhase::Pressed) list = {counts[1]};
    if (phase == model::KeyPhase::Release) list = {counts[2]};
  });
  model::Screen popup = orvek::test::PopupScreen(kButtonPopup, {0, 0, 63, 63});
  samples::ScreenBuilder onPopup(app, popup, library);
  ORVEK_TRY(onPopup.Button(rect, kButtonLook, {counts[3]}));
  app.screens.InsertScreenSorted(std::move(popup));
  return {};
}

class UnitTouchKeys : public ::testing::TestWithParam<TouchCase> {};

TEST_P(UnitTouchKeys, RunTheListsOfTheKeyTouchedOnceForEachPressAndRelease) {
  const TouchCase& c = GetParam();
  const orvek::test::TemporaryHome home;
  BuiltProduct images = Build(home, c.product);
  ASSERT_FALSE(images.firmware.empty());
  Result<model::Application> app =
      TankProject(home, c.product, &PlaceCountingButtons, kTouchedButton.TopLeft());
  ASSERT_TRUE(app);
  images.application = build::test::WriteDownloadImage(*app, home);

  RunningProduct unit(images, c.product.board, Milliseconds(5000));
  BoardOki& panel = unit.Panel();
  if (c.popup) {
    auto ram = panel.InternalRam();
    const std::uint32_t memory = board::kLadderMemory - board::kInternalRamBase;
    const std::size_t registers = memory + offsetof(formats::LadderMemoryMap, Sys_Reg_Arry);
    ram[registers + 2 * 23] = std::uint8_t(kButtonPopup);
    ram[registers + 2 * 23 + 1] = std::uint8_t(kButtonPopup >> 8);
    ram[memory + offsetof(formats::LadderMemoryMap, SystemCoil) + 20 / 8] |= 1u << 20 % 8;
    unit.Run(Milliseconds(500));
    SaveDisplay(*panel.Display(), std::string("unit_touch_popup_") + c.name);
  }
  const auto count = [&](int n) {
    return static_cast<std::uint16_t>(unit.Word("Data_Reg_Arry", 2 * (1 + n)) & 0xFFFF);
  };
  for (const raster::Point& touch : c.touches) {
    const std::uint16_t held = count(1);
    ASSERT_TRUE(panel.TouchAt(touch.x, touch.y));
    unit.Run(Milliseconds(300));
    if (touch == kOnButton && !c.popup) {
      EXPECT_GT(count(1), held + 1) << "the held list runs on every pass while it is held";
    }
    panel.LiftTouch();
    unit.Run(Milliseconds(300));
  }
  EXPECT_EQ(count(0), c.presses) << "press";
  EXPECT_EQ(count(2), c.releases) << "release";
  EXPECT_EQ(count(3), c.popupPresses) << "the popup's button";
  if (c.popup) {
    EXPECT_EQ(count(1), 0) << "the screen's button under the popup is not held";
  }
}

INSTANTIATE_TEST_SUITE_P(Units, UnitTouchKeys, ::testing::ValuesIn(kTouchCases),
                         [](const ::testing::TestParamInfo<TouchCase>& info) {
                           return std::string(info.param.name);
                         });

// A wrong password, typed and accepted on the password screen: "Wrong Password" stands at its
// unit's place, a cell of the small font a letter, as far as the glass reaches (the upright 230
// shows "Wrong Pass"); the next digit takes it off and what lay under it comes back. The 230s
// take the keys of the screen's keypad by touch; a keypad unit's keys are posted into its key
// buffer as its scan posts them.
struct PasswordUnit {
  Product product;
  raster::Point at;
};

class UnitWrongPassword : public ::testing::TestWithParam<PasswordUnit> {};

TEST_P(UnitWrongPassword, StandsAtItsPlaceInTheSmallFontsCellsUntilTheNextDigit) {
  const Product& product = GetParam().product;
  const raster::Point at = GetParam().at;
  const orvek::test::TemporaryHome home;
  BuiltProduct images = Build(home, product);
  ASSERT_FALSE(images.firmware.empty());
  model::Application app =
      model::NewApplication(product.id, product.orientation, {2026, 12, 29, 9, 0, 0}, "");
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  ASSERT_TRUE(objects::CreateNewApplicationScreens(app, library, {}));
  model::Screen secret;
  secret.number = 3;
  secret.name = "Secret";
  secret.password = 12;
  app.screens.InsertScreenSorted(std::move(secret));
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(3));
  images.application = build::test::WriteDownloadImage(app, home);
  const model::Screen& passwordScreen = *app.screens.FindScreenByNumber(0);
  const objects::PasswordKeypadObject* keypad = nullptr;
  for (const auto& object : passwordScreen.objects) {
    if (const auto* found = dynamic_cast<const objects::PasswordKeypadObject*>(object.get())) {
      keypad = found;
    }
  }
  const std::optional<objects::PasswordKeypadObject> laid =
      keypad != nullptr ? std::optional(keypad->LaidOut()) : std::nullopt;

  RunningProduct unit(images, product.board, Milliseconds(5000));
  BoardOki& panel = unit.Panel();
  const BandDisplay& display = *panel.Display();
  const auto type = [&](formats::KeyFunction function) {
    if (laid) {
      for (const objects::PasswordKeyCell& cell : laid->keys) {
        if (cell.function != function) continue;
        ASSERT_TRUE(panel.TouchAt((cell.rect.left + cell.rect.right) / 2,
                                  (cell.rect.top + cell.rect.bottom) / 2));
        unit.Run(Milliseconds(300));
        panel.LiftTouch();
        unit.Run(Milliseconds(300));
        return;
      }
    }
    const model::Task wanted = model::Task::Key(function);
    for (const model::KeyTaskLists& key : passwordScreen.keys) {
      const model::TaskList& press = key.List(model::KeyPhase::Press);
      if (press.empty() || press.front().code != wanted.code ||
          press.front().subCode != wanted.subCode) {
        continue;
      }
      // The code at the head of the buffer, then the release over it.
      constexpr const char* kBuffer = "_ZN5orvek8firmware9KeyBufferE";
      unit.SetHalfword(kBuffer, 0, key.keyCode);
      unit.SetHalfword(kBuffer, 2, 0);
      unit.SetHalfword(kBuffer, 16, 1);
      unit.Run(Milliseconds(300));
      unit.SetHalfword(kBuffer, 0, 0xFFFF);
      unit.SetHalfword(kBuffer, 2, 0xFFFF);
      unit.Run(Milliseconds(300));
      return;
    }
    ADD_FAILURE() << "no key " << int(function);
  };
  const raster::Font font = raster::Font::FromImage(
      &panel.Flash().Contents()[panel.Model().flash->fonts.start], formats::FontSize::Font5x7);
  constexpr std::string_view kMessage = "Wrong Password";
  const int right = std::min(display.Columns(), at.x + 6 * int(kMessage.size())) - 1;
  const raster::Rect line{at.x, at.y, right, at.y + font.Height() - 1};
  const auto lineOf = [&](auto dark) {
    std::vector<bool> pixels;
    for (int y = line.top; y <= line.bottom; ++y) {
      for (int x = line.left; x <= line.right; ++x) pixels.push_back(dark(x, y));
    }
    return pixels;
  };
  const auto shown = [&] { return lineOf([&](int x, int y) { return display.Dark(x, y); }); };

  type(formats::DigitKey(1));
  const std::vector<bool> before = shown();
  type(formats::KeyFunction::AcceptPassword);
  SaveDisplay(display, "unit_wrong_password_" + std::string(product.board));
  EXPECT_EQ(shown(), lineOf([&](int x, int y) {
              const int column = (x - at.x) % 6;
              const auto code = static_cast<std::uint8_t>(kMessage[std::size_t((x - at.x) / 6)]);
              return column < font.Width() && (font.Column(code, column) >> (y - at.y) & 1) != 0;
            }));
  type(formats::DigitKey(1));
  EXPECT_EQ(shown(), before) << "taken off with the next digit";
}

INSTANTIATE_TEST_SUITE_P(Units, UnitWrongPassword,
                         ::testing::Values(PasswordUnit{Product{512, {}, "230c"}, {0, 2}},
                                           PasswordUnit{kUpright230, {0, 2}},
                                           PasswordUnit{Product{509}, {0, 16}}),
                         [](const ::testing::TestParamInfo<PasswordUnit>& info) {
                           return std::string(info.param.product.board);
                         });

// System register 23 names a popup and system coil 20 opens it; the popup closes when the coil
// clears, on the 230 and on an h unit alike, and what lay under it is drawn again.
class UnitPopup : public ::testing::TestWithParam<Product> {};

TEST_P(UnitPopup, OpensByCoil20AndRegister23AndClosesWhenTheCoilClears) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam(), {.sampleScreen = true, .popup = true});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, GetParam().board, Milliseconds(5000));
  const BandDisplay& display = *unit.Panel().Display();
  const auto darkInPopup = [&] {
    int dark = 0;
    for (int y = 4; y <= 27; ++y) {
      for (int x = 4; x <= 59; ++x) dark += display.Dark(x, y) ? 1 : 0;
    }
    return dark;
  };
  const int before = darkInPopup();
  ASSERT_LT(before, 56 * 24 / 2) << "the sample's screen under the popup's box";
  auto ram = unit.Panel().InternalRam();
  const std::uint32_t block = board::kLadderMemory - board::kInternalRamBase;
  const std::size_t registers = block + offsetof(formats::LadderMemoryMap, Sys_Reg_Arry);
  const std::size_t coils = block + offsetof(formats::LadderMemoryMap, SystemCoil);
  ram[registers + 2 * 23] = std::uint8_t(kSamplePopup);
  ram[registers + 2 * 23 + 1] = std::uint8_t(kSamplePopup >> 8);
  ram[coils + 20 / 8] |= std::uint8_t(1u << 20 % 8);
  unit.Run(Milliseconds(500));
  SaveDisplay(display, "unit_popup_" + std::to_string(GetParam().id));
  EXPECT_EQ(darkInPopup(), 56 * 24) << "the popup's black box";
  ram[coils + 20 / 8] &= std::uint8_t(~(1u << 20 % 8));
  unit.Run(Milliseconds(500));
  EXPECT_EQ(darkInPopup(), before) << "closed, the screen under it again";
}

INSTANTIATE_TEST_SUITE_P(Units, UnitPopup,
                         ::testing::Values(Product{512, {}, "230c"}, Product{509}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

// The history keeps the units' 30 records in the RAM that their power-down save keeps: 30 alarms
// fill it and system register 4 counts them, the 31st overwrites the oldest record, and the last
// of 256 alarms finds its own record again when it goes off.
class UnitHistory : public ::testing::TestWithParam<Product> {};

TEST_P(UnitHistory, HoldsThirtyRecordsAndTheLastOfTwoHundredFiftySixAlarmsFindsItsOwn) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam(), {.firstScreen = true, .alarms = true});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, GetParam().board);
  const char* ring = "_ZN5orvek8firmware12savedHistoryE";
  constexpr std::uint32_t kRecordBytes = 18, kNumber = 5, kOffTime = 9;
  constexpr std::uint32_t kUnstamped = '?';
  const auto count = [&] { return unit.Word(ring) >> 16; };
  const auto next = [&] { return unit.Word(ring) & 0xFFFF; };
  const auto number = [&](unsigned record) {
    return unit.Word(ring, 4 + record * kRecordBytes + kNumber) & 0xFF;
  };
  const auto offHour = [&](unsigned record) {
    return unit.Word(ring, 4 + record * kRecordBytes + kOffTime) & 0xFF;
  };
  const auto s0004 = [&] { return unit.Word("Sys_Reg_Arry", 2 * 4) & 0xFFFF; };
  const auto raise = [&](unsigned group, std::uint16_t bits) {
    unit.SetHalfword("Data_Reg_Arry", 2 * (kFirstAlarmRegister + group), bits);
  };
  ASSERT_EQ(count(), 0u);

  raise(0, 0xFFFF);
  raise(1, 0x3FFF);
  unit.Run(Milliseconds(1000));
  EXPECT_EQ(count(), 30u);
  EXPECT_EQ(s0004(), 30u) << "system register 4";
  EXPECT_EQ(next(), 0u) << "full: the oldest is next";
  // The scan that the raise fell into may have been part of the way through the alarms.
  std::set<unsigned> recorded;
  for (unsigned record = 0; record < 30; ++record) recorded.insert(number(record));
  EXPECT_EQ(recorded.size(), 30u);
  EXPECT_EQ(*recorded.rbegin(), 29u) << "alarms 0 to 29, each once";
  const unsigned second = number(1);

  raise(1, 0x7FFF);
  unit.Run(Milliseconds(1000));
  EXPECT_EQ(count(), 30u);
  EXPECT_EQ(s0004(), 30u);
  EXPECT_EQ(number(0), 30u) << "the 31st alarm in record 0";
  EXPECT_EQ(number(1), second);

  raise(15, 0x8000);
  unit.Run(Milliseconds(1000));
  ASSERT_EQ(number(1), 255u) << "alarm 255 in record 1";
  EXPECT_EQ(offHour(1), kUnstamped) << "still on";
  raise(15, 0);
  unit.Run(Milliseconds(1000));
  EXPECT_NE(offHour(1), kUnstamped) << "its off time, in its own record";
  EXPECT_EQ(offHour(0), kUnstamped) << "alarm 30 is still on";
}

INSTANTIATE_TEST_SUITE_P(Units, UnitHistory,
                         ::testing::Values(Product{512, {}, "230c"}, Product{509}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

/// What a printer receives, and when each character has arrived on the board's clock.
struct TimedPrinter : SerialPeer {
  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override {
    got += char(byte);
    arrived.push_back(board != nullptr ? board->Now() : 0);
    characterTime = Microseconds(1'000'000ull * frame.Bits() / frame.baud);
  }
  const BoardOki* board = nullptr;
  std::string got;
  std::vector<PanelTime> arrived;
  PanelTime characterTime = 0;
};

// A printed screen goes out a character at a time, each given 5 ms of the tick after it has left;
// the whole of the build's print map, and nothing past it, is the screen's.
class UnitPrinting : public ::testing::TestWithParam<Product> {};

TEST_P(UnitPrinting, GivesThePrinterFiveMillisecondsForEachCharacter) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images =
      Build(home, GetParam(), {.sampleScreen = true, .printedScreen = true});
  ASSERT_FALSE(images.firmware.empty());
  TimedPrinter printer;
  RunningProduct unit(images, GetParam().board, Milliseconds(1),
                      [&](BoardOki& board) { board.Port1().Connect(&printer); });
  printer.board = &unit.Panel();
  unit.Run(Milliseconds(6000));
  ASSERT_GE(printer.arrived.size(), 10u) << printer.got;
  EXPECT_NE(printer.got.find("TANK 1"), std::string::npos) << printer.got;
  // The map's last cell is printed, and what lies behind the map keeps its value: the count of
  // the interrupt holds.
  EXPECT_EQ(printer.got.back(), 'Z') << printer.got;
  EXPECT_EQ(unit.Word("_ZN5orvek8firmware6boardh12_GLOBAL__N_15holdsE"), 0u);
  for (std::size_t i = 1; i < 10; ++i) {
    const PanelTime pause = printer.arrived[i] - printer.arrived[i - 1] - printer.characterTime;
    // 50 ticks of 100 us, the first of them begun before the wait.
    EXPECT_GT(pause, Milliseconds(4) + Microseconds(900)) << i;
    EXPECT_LT(pause, Milliseconds(5) + Microseconds(200)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, UnitPrinting,
                         ::testing::Values(Product{512, {}, "230c"}, Product{509}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

/// Whether a graphic unit's display shows the text in the small built-in font from its pixel
/// (x, y) on, each character in a cell of 6 by 8 and nothing else in those cells.
bool ShowsText(const BandDisplay& display, int x, int y, std::string_view text) {
  const raster::Font font = raster::Font::BuiltIn(formats::FontSize::Font5x7);
  for (std::size_t cell = 0; cell < text.size(); ++cell) {
    for (int column = 0; column < 6; ++column) {
      const std::uint32_t bits =
          column < font.Width() ? font.Column(static_cast<std::uint8_t>(text[cell]), column) : 0;
      const int at = x + static_cast<int>(cell) * 6 + column;
      for (int row = 0; row < 8; ++row) {
        if (at >= display.Columns() || display.Dark(at, y + row) != ((bits >> row & 1) != 0)) {
          return false;
        }
      }
    }
  }
  return true;
}

std::string ProductName(const ::testing::TestParamInfo<Product>& info) {
  const bool upright = info.param.orientation == formats::Orientation::Vertical;
  return std::to_string(info.param.id) + (upright ? "upright" : "");
}

// The screen engine's notices on each unit's own screen: from its top left, a line for each
// part, within the glass of the narrowest.
class UnitNotices : public ::testing::TestWithParam<Product> {};

// A project without the screen that the unit starts on.
TEST_P(UnitNotices, AScreenNotDefinedIsToldOnTheTopTwoLines) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam());
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, GetParam().board);
  SaveGlass(unit.Panel(), "unit_screen_not_defined_" + ProductName({GetParam(), 0}));
  if (const CharacterDisplay* characters = unit.Panel().Characters()) {
    const std::string blank(std::size_t(characters->Columns()), ' ');
    EXPECT_EQ(characters->Line(0), "Screen not" + blank.substr(10));
    EXPECT_EQ(characters->Line(1), "defined " + blank.substr(8));
    return;
  }
  const BandDisplay& display = *unit.Panel().Display();
  EXPECT_TRUE(ShowsText(display, 0, 0, "Screen not"));
  EXPECT_TRUE(ShowsText(display, 0, 8, "defined "));
  EXPECT_EQ(DarkInRows(display, 16, display.Rows()), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitNotices,
                         ::testing::Values(Product{512, {}, "230c"},
                                           Product{512, formats::Orientation::Vertical, "230"},
                                           Product{504, {}, "230k"}, Product{508, {}, "h05"},
                                           Product{509}, Product{505, {}, "h50"},
                                           Product{501, {}, "h10"}),
                         ProductName);

// A screen that is only printed: the notice stands on the graphic units while the printer takes
// the screen, on three lines where ten columns do not hold "Printing in".
class UnitPrintingNotice : public ::testing::TestWithParam<Product> {};

TEST_P(UnitPrintingNotice, StandsOnTheTopLinesWhileTheScreenPrints) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(
      home, GetParam(),
      {.sampleScreen = true, .printedScreen = true, .printMode = formats::PrintMode::PrintOnly});
  ASSERT_FALSE(images.firmware.empty());
  TimedPrinter printer;
  RunningProduct unit(images, GetParam().board, Milliseconds(1),
                      [&](BoardOki& board) { board.Port1().Connect(&printer); });
  for (int step = 0; step < 60 && printer.got.size() < 4; ++step) unit.Run(Milliseconds(100));
  ASSERT_GE(printer.got.size(), 4u) << "the screen prints";
  SaveGlass(unit.Panel(), "unit_printing_" + ProductName({GetParam(), 0}));
  const BandDisplay& display = *unit.Panel().Display();
  const bool upright = GetParam().orientation == formats::Orientation::Vertical;
  if (upright) {
    EXPECT_TRUE(ShowsText(display, 0, 0, "Printing"));
    EXPECT_TRUE(ShowsText(display, 0, 8, "in"));
    EXPECT_TRUE(ShowsText(display, 0, 16, "progress "));
  } else {
    EXPECT_TRUE(ShowsText(display, 0, 0, "Printing in"));
    EXPECT_TRUE(ShowsText(display, 0, 8, "progress "));
  }
}

INSTANTIATE_TEST_SUITE_P(Units, UnitPrintingNotice,
                         ::testing::Values(Product{512, {}, "230c"},
                                           Product{512, formats::Orientation::Vertical, "230"},
                                           Product{508, {}, "h05"}, Product{509}),
                         ProductName);

// A PLC that never answers: the port's failure and its driver's second line, lines 1 to 3.
TEST(UnitStatus, The230ShowsASilentPlcOnPort1) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, Product{512}, {.plcOnPort1 = true});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, "230c", Milliseconds(500));
  const BandDisplay& display = *unit.Panel().Display();
  const auto pixels = [&] {
    std::vector<bool> dark;
    for (int y = 0; y < display.Rows(); ++y) {
      for (int x = 0; x < display.Columns(); ++x) dark.push_back(display.Dark(x, y));
    }
    return dark;
  };
  // The check screen while the port starts, then the port's result in its place.
  const auto twoLines = [&] {
    return DarkInRows(display, 8, 16) > 100 && DarkInRows(display, 16, 24) > 100;
  };
  int step = 0;
  for (; step < 80 && !twoLines(); ++step) unit.Run(Milliseconds(100));
  ASSERT_TRUE(twoLines()) << "no check screen";
  const std::vector<bool> check = pixels();
  for (; step < 120 && (pixels() == check || !twoLines()); ++step) unit.Run(Milliseconds(100));
  ASSERT_NE(pixels(), check) << "no result screen";
  SaveDisplay(display, "unit_230c_silent_plc");
  EXPECT_EQ(DarkInRows(display, 0, 8), 0);
  EXPECT_GT(DarkInRows(display, 24, 32), 20) << "the driver's line";
}

// The upright 230 says the same a word or two a line: its failure on lines 1 to 6, then the
// driver's texts that its product code lists, from line 7 down.
TEST(UnitStatus, TheUpright230ShowsASilentPlcAWordALineAndItsDriversTexts) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images =
      Build(home, Product{512, formats::Orientation::Vertical, "230"}, {.plcOnPort1 = true});
  ASSERT_FALSE(images.firmware.empty()) << "an upright project with a PLC links";
  RunningProduct unit(images, "230", Milliseconds(500));
  const BandDisplay& display = *unit.Panel().Display();
  // The check screen's four lines, then the failure's six and the driver's under them.
  int step = 0;
  for (; step < 80 && DarkInRows(display, 56, 64) == 0; ++step) unit.Run(Milliseconds(100));
  SaveDisplay(display, "unit_230_silent_plc");
  for (int line = 1; line <= 7; ++line) {
    EXPECT_GT(DarkInRows(display, 8 * line, 8 * line + 8), 10) << "line " << line;
  }
  EXPECT_EQ(DarkInRows(display, 0, 8), 0);
}

// The 230's keypad unit speaks at the touch units' places on its four lines of 16, each text
// running on at the next line: the check lines, then the failure and the driver's second line.
TEST(UnitStatus, TheKeypad230ShowsASilentPlcOnItsCharacterDisplay) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, Product{504, {}, "230k"}, {.plcOnPort1 = true});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, "230k", Milliseconds(1));
  const CharacterDisplay& display = *unit.Panel().Characters();
  std::vector<std::string> screens;
  for (int step = 0; step < 200; ++step) {
    unit.Run(Milliseconds(50));
    std::string shown;
    for (int line = 0; line < display.Lines(); ++line) shown += display.Line(line) + "|";
    if (screens.empty() || screens.back() != shown) screens.push_back(shown);
    if (shown.find("*PLC Comm Error ") != std::string::npos) break;
  }
  std::string all;
  for (const std::string& screen : screens) all += screen + "\n";
  const auto seen = [&](const std::string& part) { return all.find(part) != std::string::npos; };
  EXPECT_TRUE(seen("|Establishing PLC|Please wait ... |")) << all;
  EXPECT_TRUE(seen("|*PLC Comm Error | Check Power & c|")) << all;
}

/// Modbus nodes on port 1 that answer every read with zeros and every write with its echo.
class AnsweringNodes : public SerialPeer {
 public:
  AnsweringNodes(BoardOki& panel, std::vector<std::uint8_t> nodes)
      : panel_(panel), nodes_(std::move(nodes)) {
    panel.Port1().Connect(this);
  }
  ~AnsweringNodes() override { panel_.Port1().Connect(nullptr); }
  void Transmitted(std::uint8_t byte, const SerialFrame&) override {
    request_.push_back(byte);
    if (request_.size() < 8) return;
    const std::vector<std::uint8_t> request = std::move(request_);
    request_.clear();
    if (std::find(nodes_.begin(), nodes_.end(), request[0]) == nodes_.end()) return;
    const std::uint8_t function = request[1];
    const unsigned count = unsigned(request[4] << 8 | request[5]);
    std::vector<std::uint8_t> answer(request.begin(), request.begin() + 2);
    if (function <= 4) {
      const unsigned bytes = function <= 2 ? (count + 7) / 8 : 2 * count;
      answer.push_back(std::uint8_t(bytes));
      answer.resize(answer.size() + bytes, 0);
    } else {
      answer.assign(request.begin(), request.begin() + 6);
    }
    const std::uint16_t crc = formats::ModbusCrc(answer);
    answer.push_back(std::uint8_t(crc));
    answer.push_back(std::uint8_t(crc >> 8));
    for (const std::uint8_t out : answer) panel_.Port1().Receive(out);
  }

 private:
  BoardOki& panel_;
  std::vector<std::uint8_t> nodes_;
  std::vector<std::uint8_t> request_;
};

// An h10 whose nodes 1 and 3 answer and node 2 does not: the check screen, then each list of nodes
// under its two heading lines. The heading fills line 1, so its numbers begin a new page, each
// after a blank that the page's start takes.
TEST(UnitStatus, TheH10ListsItsNodesUnderTheirHeadingsEachNumberOnANewPage) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, Product{501}, {.plcOnPort1 = true, .plcNodesOnPort1 = 3});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, "h10", Milliseconds(1));
  AnsweringNodes nodes(unit.Panel(), {1, 3});
  const CharacterDisplay& display = *unit.Panel().Characters();
  std::vector<std::string> screens;
  for (int step = 0; step < 400; ++step) {
    unit.Run(Milliseconds(50));
    const std::string shown = display.Line(0) + "|" + display.Line(1);
    if (screens.empty() || screens.back() != shown) {
      screens.push_back(shown);
      if (shown.starts_with("1 3 ")) SaveGlass(unit.Panel(), "unit_h10_nodes_present");
      if (shown.starts_with("Node numbers    |")) SaveGlass(unit.Panel(), "unit_h10_heading");
    }
  }
  const auto seen = [&](const std::string& first, const std::string& second) {
    const std::string wanted = first + std::string(16 - first.size(), ' ') + "|" + second +
                               std::string(16 - second.size(), ' ');
    const auto at = std::find(screens.begin(), screens.end(), wanted);
    return at == screens.end() ? -1 : int(at - screens.begin());
  };
  std::string all;
  for (const std::string& screen : screens) all += screen + "\n";
  const int check = seen("Checking PLC", "Please wait ... ");
  const int present = seen("Node numbers", "present on port1");
  const int one = seen("1 3", "");
  const int absent = seen("Node no. not ", "present on port1");
  const int two = seen("2", "");
  EXPECT_GE(check, 0) << all;
  EXPECT_GT(present, check) << all;
  EXPECT_EQ(one, present + 1) << all;
  EXPECT_GT(absent, one) << all;
  EXPECT_EQ(two, absent + 1) << all;
}

// A hardware counter on X1, set up through Orvek32: its interrupt counts every falling edge into
// its counter register.
TEST(UnitCounter, AHardwareCounterOnX1CountsTheEdgesOfTheInput) {
  const orvek::test::TemporaryHome home;
  model::HscChannelTable counters;
  counters.channels[1] = {.function = model::HscChannel::HardwareCounter,
                          .counterEnabled = 1,
                          .counterType = 0,
                          .counterRegister = 5};
  const BuiltProduct images = Build(home, Product{901}, {.counters = counters});
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, "h140b");
  constexpr std::uint32_t kC5 = 4 * 5;
  const std::uint32_t before = unit.Word("CounterRegister", kC5);
  for (int edge = 0; edge < 7; ++edge) {
    unit.Panel().SetExternalInput(1, false);
    unit.Run(Milliseconds(2));
    unit.Panel().SetExternalInput(1, true);
    unit.Run(Milliseconds(2));
  }
  EXPECT_EQ(unit.Word("CounterRegister", kC5) - before, 7u) << "C5, a 32-bit word";
  EXPECT_EQ(unit.Word("Data_Reg_Arry", 2 * 5), 0u) << "D5 and D6 stay";
  EXPECT_EQ(unit.Word("Totaliser_Count", 8), 0u) << "X2 counts nothing";
}

/// The four parts of a download of the built images; the caller chooses which go.
transfer::DownloadRequest PartsOf(const BuiltProduct& images,
                                  const std::vector<std::uint8_t>& fonts) {
  formats::ApplicationHeader header;
  std::memcpy(&header, images.application.data(), sizeof header);
  transfer::DownloadRequest request;
  request.application = transfer::PartImage{.kind = transfer::ImageKind::Application,
                                            .bytes = images.application,
                                            .panelLength = header.common.panelPartLength};
  request.firmware =
      transfer::PartImage{.kind = transfer::ImageKind::Firmware, .bytes = images.firmware};
  request.ladder = transfer::PartImage{.kind = transfer::ImageKind::Ladder, .bytes = images.ladder};
  request.fonts = transfer::PartImage{.kind = transfer::ImageKind::Fonts, .bytes = fonts};
  return request;
}

// Orvek32 sends all four parts over port 1 to a blank board, which waits in its boot loader;
// the firmware then starts and runs the project's ladder.
class UnitDownload : public ::testing::TestWithParam<Product> {};

TEST_P(UnitDownload, AllFourPartsGoOverSerialToABlankBoardAndTheUnitRuns) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam());
  ASSERT_FALSE(images.firmware.empty());
  orvek::test::Must(pictures::BuildPanelFontFile(home.WorkingFolder(), false));
  const std::vector<std::uint8_t> fonts = ReadBytes(home.WorkingFolder() / "OrvekFont.bin");
  ASSERT_FALSE(fonts.empty());

  orvek::test::TemporaryFolder state;
  BoardOki panel(*FindOkiModel(GetParam().board), StateFolder(state.Get()));
  BootLoader loader(panel);
  transfer::test::BoardLink link(panel);
  panel.PowerUp();
  link.Run(std::chrono::milliseconds(200));
  ASSERT_TRUE(panel.ProcessorHeld()) << "a blank board waits in its boot loader";

  formats::ApplicationHeader header;
  std::memcpy(&header, images.application.data(), sizeof header);
  transfer::DownloadRequest request = PartsOf(images, fonts);
  request.options = transfer::kApplicationPart | transfer::kFirmwarePart | transfer::kFontsPart |
                    transfer::kLadderPart;
  orvek::test::RecordingView view;
  transfer::TransferSession session(link, link, view);
  ASSERT_OK(transfer::DownloadParts(
      session,
      {.product = GetParam().id, .memoryCode = formats::MemoryCode(header.unit.memorySizeIndex)},
      request));

  const OkiModel& model = *FindOkiModel(GetParam().board);
  const auto holds = [&](const formats::FlashArea& area, const std::vector<std::uint8_t>& bytes) {
    return std::equal(bytes.begin(), bytes.end(), &panel.Flash().Contents()[area.start]);
  };
  EXPECT_TRUE(holds(model.flash->firmware, images.firmware));
  EXPECT_TRUE(holds(model.flash->ladder, images.ladder));
  EXPECT_TRUE(holds(
      model.flash->application,
      {images.application.begin(), images.application.begin() + header.common.panelPartLength}));
  EXPECT_TRUE(holds(model.flash->fonts, fonts));

  link.Run(std::chrono::seconds(4));
  ASSERT_FALSE(panel.ProcessorHeld()) << "the firmware runs";
  const auto address = build::test::SymbolAddress(images.elf, "Data_Reg_Arry");
  ASSERT_TRUE(address);
  std::uint16_t d50 = 0;
  std::memcpy(&d50, &panel.InternalRam()[*address + 100 - board::kInternalRamBase], 2);
  EXPECT_GE(d50, 1u) << "the global list ran the ladder block";
}

// Downloads follow one another: the first to a blank board, the next to the firmware that the
// first started, which hands each part over to the boot loader, whose flash now has every
// block to erase. Each completes and the unit then runs what it took.
class UnitDownloads : public ::testing::TestWithParam<Product> {};

TEST_P(UnitDownloads, InARowCompleteOnABlankAndOnARunningUnit) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam());
  ASSERT_FALSE(images.firmware.empty());
  orvek::test::TemporaryFolder state;
  const OkiModel& model = *FindOkiModel(GetParam().board);
  BoardOki panel(model, StateFolder(state.Get()));
  BootLoader loader(panel);
  transfer::test::BoardLink link(panel);
  panel.PowerUp();
  link.Run(std::chrono::milliseconds(200));

  formats::ApplicationHeader header;
  std::memcpy(&header, images.application.data(), sizeof header);
  orvek::test::Must(pictures::BuildPanelFontFile(home.WorkingFolder(), false));
  const std::vector<std::uint8_t> fonts = ReadBytes(home.WorkingFolder() / "OrvekFont.bin");
  transfer::DownloadRequest request = PartsOf(images, fonts);
  const transfer::DownloadTarget target{
      .product = GetParam().id, .memoryCode = formats::MemoryCode(header.unit.memorySizeIndex)};
  const auto address = build::test::SymbolAddress(images.elf, "Data_Reg_Arry");
  ASSERT_TRUE(address);
  int parts = 0;
  for (int download = 1; download <= 2; ++download) {
    SCOPED_TRACE("download " + std::to_string(download));
    // The blank board takes the fonts too; the ladder goes with the firmware.
    request.options = transfer::kApplicationPart | transfer::kFirmwarePart |
                      (download == 1 ? transfer::kFontsPart : 0);
    parts += download == 1 ? 4 : 3;
    orvek::test::RecordingView view;
    transfer::TransferSession session(link, link, view);
    ASSERT_OK(transfer::DownloadParts(session, target, request));
    EXPECT_EQ(loader.PartsReceived(), parts) << "application, firmware, ladder";
    // While the boot loader still holds the processor, D50 takes a mark that only a firmware
    // started afresh takes off: the count of the one before cannot stand for the new one's.
    ASSERT_TRUE(panel.ProcessorHeld()) << "the boot loader has the unit";
    const std::size_t d50At = *address + 100 - board::kInternalRamBase;
    constexpr std::uint16_t kLeftBefore = 0xBEEF;
    std::memcpy(&panel.InternalRam()[d50At], &kLeftBefore, 2);
    // Without the fonts' trailer the boot loader starts the firmware after its silence.
    link.Run(std::chrono::seconds(8));
    ASSERT_FALSE(panel.ProcessorHeld()) << "the firmware runs";
    std::uint16_t d50 = 0;
    std::memcpy(&d50, &panel.InternalRam()[d50At], 2);
    EXPECT_GE(d50, 1u) << "the global list ran the ladder block";
    EXPECT_LT(d50, kLeftBefore) << "the firmware started afresh and counts from its start";
  }
  SaveGlass(panel, "unit_second_download_" + std::to_string(GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Products, UnitDownload,
                         ::testing::Values(Product{512, {}, "230c"}, Product{508, {}, "h05"},
                                           Product{509}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

// A touch 230, an h unit and a character unit: three boards and three firmware sizes.
INSTANTIATE_TEST_SUITE_P(Products, UnitDownloads,
                         ::testing::Values(Product{512, formats::Orientation::Vertical, "230"},
                                           Product{509}, Product{505, {}, "h50"}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           const bool upright =
                               info.param.orientation == formats::Orientation::Vertical;
                           return std::to_string(info.param.id) + (upright ? "upright" : "");
                         });

INSTANTIATE_TEST_SUITE_P(
    Products, UnitProduct,
    ::testing::Values(Product{512, {}, "230c"}, Product{512, formats::Orientation::Vertical, "230"},
                      Product{504, {}, "230k"}, Product{508, {}, "h05"}, Product{509},
                      Product{505, {}, "h50"}, Product{501, {}, "h10"}, Product{821, {}, "h10"},
                      Product{909, {}, "h140"}),
    [](const ::testing::TestParamInfo<Product>& info) {
      const bool upright = info.param.orientation == formats::Orientation::Vertical;
      return std::to_string(info.param.id) + (upright ? "upright" : "");
    });

}  // namespace
}  // namespace orvek::emulator::oki
