// Orvek32 builds the firmware and the ladder image of each product of the 230 line and the I/O
// units from their model folders, and the images with the project's application run on the
// emulated Oki board.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <QImage>

#include "emulator/boards/oki/band_display.h"
#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_oki.h"
#include "formats/flash_map.h"
#include "formats/ladder_memory_map.h"
#include "ladder/block/library.h"
#include "studio/build/ladder_operand_tags.h"
#include "studio/build/unit_build.h"
#include "studio/fblocks/analog_section.h"
#include "studio/model/application.h"
#include "studio/model/product.h"
#include "studio/objects/object_factory.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/studio/model/fixtures.h"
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

BuiltProduct Build(const orvek::test::TemporaryHome& home, const Product& product,
                   const model::HscChannelTable& counters = {}, bool plcOnPort1 = false,
                   const std::function<void(model::Application&)>& setUp = {}) {
  build::test::StoreCompiledBlock(home, "Count", {"/B99 ADD-W(D50,K1,D50)"});
  model::Application app =
      model::NewApplication(product.id, product.orientation, {2026, 12, 29, 9, 0, 0}, "");
  app.functionBlocks.highSpeedCounters = counters;
  if (setUp) setUp(app);
  if (plcOnPort1) {
    model::sample::AddPlcNode(app, model::Port::Com1, 1, formats::kPlcModbusRtuMaster, "Pump");
    app.unit.portFunctions[0] = formats::PortFunction::Plc;
  }
  if (product.id != 909) {
    app.List(model::ApplicationList::Global)
        .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Count"});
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
  /// `prepare` sets up the board before its processor starts.
  RunningProduct(const BuiltProduct& images, const char* board,
                 PanelTime start = Milliseconds(4000),
                 const std::function<void(BoardOki&)>& prepare = {})
      : images_(images), model_(*FindOkiModel(board)), panel_(model_, StateFolder(state_.Get())) {
    panel_.SetHost(&host_);
    panel_.PowerUp();
    Run(Milliseconds(1));
    InstallImage(panel_.Flash(), model_.flash->firmware, images.firmware);
    InstallImage(panel_.Flash(), model_.flash->ladder, images.ladder);
    InstallImage(panel_.Flash(), model_.flash->application, images.application);
    if (prepare) prepare(panel_);
    panel_.StartProcessor(model_.flash->firmware.start);
    Run(start);
  }
  void Run(PanelTime time) {
    const auto& stop = panel_.Run(time);
    EXPECT_FALSE(stop) << stop->Describe();
  }
  /// Data register `n` of the shared block.
  std::uint16_t DataRegister(int n) {
    return static_cast<std::uint16_t>(Word("Data_Reg_Arry", 2 * n) & 0xFFFF);
  }
  std::uint32_t Word(const char* symbol, std::uint32_t offset = 0) {
    const auto address = build::test::SymbolAddress(images_.elf, symbol);
    EXPECT_TRUE(address) << symbol;
    std::uint32_t word = 0;
    std::memcpy(&word,
                &panel_.InternalRam()[address.value_or(0) + offset - board::kInternalRamBase], 4);
    return word;
  }
  BoardOki& Panel() { return panel_; }

 private:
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
    // Its ladder area is the small one behind the larger application, and too small for the
    // block's runtime: the image only starts there.
    EXPECT_EQ(build::test::SymbolAddress(images.ladderElf, "ExecuteLogic"), 0x7D800u);
    return;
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

/// The display as a picture, each pixel 2 x 2, dark on a light ground.
void SaveDisplay(const BandDisplay& display, const std::string& name) {
  QImage picture(display.Columns() * 2, display.Rows() * 2, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixel(x, y, display.Dark(x / 2, y / 2) ? qRgb(30, 36, 40) : qRgb(178, 196, 150));
    }
  }
  picture.save(QString::fromStdString(orvek::test::PicturePath(name).string()));
}

int DarkInRows(const BandDisplay& display, int top, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < display.Columns(); ++x) dark += display.Dark(x, y) ? 1 : 0;
  }
  return dark;
}

// A PLC that never answers: the port's failure and its driver's second line, lines 1 to 3.
TEST(UnitStatus, The230ShowsASilentPlcOnPort1) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, Product{512}, {}, true);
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

// A hardware counter on X1, set up through Orvek32: its interrupt counts every falling edge.
TEST(UnitCounter, AHardwareCounterOnX1CountsTheEdgesOfTheInput) {
  const orvek::test::TemporaryHome home;
  model::HscChannelTable counters;
  counters.channels[1] = {.function = model::HscChannel::HardwareCounter,
                          .counterEnabled = 1,
                          .counterType = 0,
                          .counterRegister = 5};
  const BuiltProduct images = Build(home, Product{901}, counters);
  ASSERT_FALSE(images.firmware.empty());
  RunningProduct unit(images, "h140b");
  const std::uint32_t before = unit.Word("Totaliser_Count", 4);
  for (int edge = 0; edge < 7; ++edge) {
    unit.Panel().SetExternalInput(1, false);
    unit.Run(Milliseconds(2));
    unit.Panel().SetExternalInput(1, true);
    unit.Run(Milliseconds(2));
  }
  EXPECT_EQ(unit.Word("Totaliser_Count", 4) - before, 7u);
  EXPECT_EQ(unit.Word("Totaliser_Count", 8), 0u) << "X2 counts nothing";
}

// An h140 project with a ladder block and its analog set-up, built through Orvek32: the unit's
// firmware reads the emulated converter into its registers and drives the analog outputs from
// them.
TEST(UnitAnalog, AnH140BuiltThroughOrvek32ReadsItsConverterAndDrivesItsOutputs) {
  namespace analog = board::analog;
  model::AnalogModuleConfig config;
  fblocks::SetDefaultAnalogChannels(config, 901, 4, 4, 1);
  config.inputs.enabled = 1;
  config.inputs.count = 4;
  config.inputs.letters[0] = 'A';
  config.inputs.ranges[0] = 1;
  config.inputs.numbers[0] = 0;
  config.inputs.enables[0] = 1;
  config.outputs.operand4[2] = {0, 146};
  config.outputs.operand4[3] = {0, 147};
  const orvek::test::TemporaryHome home;
  // Screen 1 shows D0140 as the engineer places a register display on it.
  build::test::StoreCompiledBlock(home, "Shown", {"/B99 MOV-W(D140,D141)"});
  const auto setUp = [&](model::Application& app) {
    app.functionBlocks.analog = config;
    const ladder::LadderBlockStore block = orvek::test::Must(
        ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
            .ExtractLibraryBlock("Shown"));
    EXPECT_OK(build::AddLadderOperandTags(app, build::LadderOperands(block)));
    model::Screen first;
    first.number = 1;
    first.name = "Analog";
    model::Screen* screen = &app.screens.InsertScreenSorted(std::move(first));
    app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
    auto value = objects::MakeObject(formats::ObjectTypeCode::RegisterDisplay);
    value->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
    value->rect = {4, 40, 63, 53};
    for (const model::Tag& tag : app.tags) {
      if (tag.name == "D0140_Ladder") value->valueTag = tag.id;
    }
    screen->InsertObjectIntoScreen(std::move(value));
  };
  const BuiltProduct images = Build(home, Product{901}, {}, false, setUp);
  ASSERT_FALSE(images.firmware.empty());
  ASSERT_FALSE(images.ladder.empty());
  EXPECT_TRUE(build::test::SymbolAddress(images.ladderElf, "LINEARIZE")) << "the analog source";

  // The unit's calibration, written with its board: the 4 to 20 mA input's points at 2 and 20 mA
  // (10 and 100 mV at the converter), the current outputs over the whole of their latch.
  const std::uint16_t low = analog::Count(analog::CurrentMicrovolts(2000));
  const std::uint16_t high = analog::Count(analog::CurrentMicrovolts(20000));
  const auto calibrate = [&](BoardOki& unit) {
    for (unsigned channel = 0; channel < 4; ++channel) {
      const std::uint16_t words[10] = {low, high, low, high, 0, 0, 0, 4095, 0, 4095};
      std::memcpy(&unit.Flash().Contents()[board::board_data::kCalibrationBlock + 20 * channel],
                  words, sizeof words);
    }
    unit.Analog().SetInput(0, analog::CurrentMicrovolts(12000));
    unit.Analog().SetColdJunction(25);
  };
  RunningProduct unit(images, "h140b", Milliseconds(1000), calibrate);
  for (int waited = 0; waited < 16000 && unit.DataRegister(140) == 0; waited += 100) {
    unit.Run(Milliseconds(100));
  }
  EXPECT_EQ(unit.DataRegister(140), 2047) << "12 mA is the middle of 4 to 20 mA";
  EXPECT_GE(unit.DataRegister(50), 1u) << "the global list ran the ladder block";
  unit.Run(Milliseconds(2000));
  SaveDisplay(*unit.Panel().Display(), "unit_h140_analog_12mA");

  unit.Panel().Analog().SetInput(0, analog::CurrentMicrovolts(20000));
  const std::uint16_t outputs[4] = {1000, 2000, 3000, 4000};
  for (int n = 0; n < 4; ++n) {
    const std::uint32_t address =
        board::kLadderMemory + offsetof(formats::LadderMemoryMap, Data_Reg_Arry) + 2 * (144 + n);
    unit.Panel().Bus().Write8(address, outputs[n] & 0xFF);
    unit.Panel().Bus().Write8(address + 1, outputs[n] >> 8);
  }
  // A pass of the main loop converts one input and drives one output.
  const auto driven = [&] {
    for (int n = 0; n < 4; ++n) {
      if (unit.Panel().Analog().Output(n) != outputs[n]) return false;
    }
    return unit.DataRegister(140) == 4095;
  };
  for (int waited = 0; waited < 20000 && !driven(); waited += 100) unit.Run(Milliseconds(100));
  EXPECT_EQ(unit.DataRegister(140), 4095);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(unit.Panel().Analog().Output(n), outputs[n]) << n;
  SaveDisplay(*unit.Panel().Display(), "unit_h140_analog_20mA");
}

INSTANTIATE_TEST_SUITE_P(Products, UnitProduct,
                         ::testing::Values(Product{512, {}, "230c"},
                                           Product{512, formats::Orientation::Vertical, "230"},
                                           Product{504, {}, "h140img"}, Product{508, {}, "h05"},
                                           Product{509}, Product{505, {}, "h140img"},
                                           Product{501, {}, "h140img"}, Product{909, {}, "h140"}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           const bool upright =
                               info.param.orientation == formats::Orientation::Vertical;
                           return std::to_string(info.param.id) + (upright ? "upright" : "");
                         });

}  // namespace
}  // namespace orvek::emulator::oki
