// An h140 project with a ladder block and its analog set-up, built through Orvek32 from the
// unit's model folder: on the emulated Oki board its firmware reads the analog board's converter
// into the project's registers, shows the value on its screen and drives the analog outputs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>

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
#include "studio/model/application.h"
#include "studio/objects/object_factory.h"
#include "tests/studio/build/support/oki_ladder_image.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;
namespace analog = board::analog;

constexpr model::ProductId kH140 = 901;

std::vector<std::uint8_t> ReadBytes(const Path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

/// The first input 4 to 20 mA into D0140, the four current outputs from D0144 to D0147.
model::AnalogModuleConfig CurrentLoopAndFourOutputs() {
  model::AnalogModuleConfig config = build::test::CurrentLoopConfig(kH140);
  config.outputs.operand4[2] = {0, 146};
  config.outputs.operand4[3] = {0, 147};
  return config;
}

/// The project as the engineer makes it: the analog set-up, a block in the global list, and
/// screen 1 with a register display of D0140, shown at power-on.
model::Application Project(const orvek::test::TemporaryHome& home) {
  build::test::StoreCompiledBlock(home, "Count",
                                  {"/B99 ADD-W(D50,K1,D50)", "/B99 MOV-W(D140,D141)"});
  model::Application app =
      model::NewApplication(kH140, formats::Orientation::Horizontal, {2026, 12, 29, 9, 0, 0}, "");
  app.functionBlocks.analog = CurrentLoopAndFourOutputs();
  const ladder::LadderBlockStore block =
      orvek::test::Must(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                            .ExtractLibraryBlock("Count"));
  EXPECT_OK(build::AddLadderOperandTags(app, build::LadderOperands(block)));
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Count"});
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  model::Screen first;
  first.number = 1;
  first.name = "Analog";
  model::Screen& screen = app.screens.InsertScreenSorted(std::move(first));
  auto value = objects::MakeObject(formats::ObjectTypeCode::RegisterDisplay);
  value->font = static_cast<std::uint8_t>(formats::FontSize::Font10x14);
  value->rect = {4, 40, 63, 53};
  for (const model::Tag& tag : app.tags) {
    if (tag.name == "D0140_Ladder") value->valueTag = tag.id;
  }
  EXPECT_TRUE(static_cast<bool>(value->valueTag)) << "the block's operands are the project's tags";
  screen.InsertObjectIntoScreen(std::move(value));
  return app;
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

class Held : public BoardHost {
 public:
  void Enter() override {}
};

TEST(UnitAnalog, AnH140BuiltThroughOrvek32ReadsItsConverterAndDrivesItsOutputs) {
  const orvek::test::TemporaryHome home;
  model::Application app = Project(home);
  std::vector<os::Notice> notices;
  ASSERT_OK(build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));
  const std::vector<std::uint8_t> application = build::test::WriteDownloadImage(app, home);
  const Path folder = home.Resolve("..\\Tuk\\Object\\140\\");
  const std::vector<std::uint8_t> firmware = ReadBytes(folder / "Firmware.abs");
  const std::vector<std::uint8_t> ladder = ReadBytes(folder / "Ladder.bin");
  ASSERT_FALSE(firmware.empty());
  ASSERT_FALSE(ladder.empty());
  EXPECT_TRUE(build::test::SymbolAddress(folder / "MainLadder.o", "LINEARIZE"))
      << "the generated analog source is in the ladder image";

  const OkiModel& model = *FindOkiModel("h140b");
  orvek::test::TemporaryFolder state;
  BoardOki unit(model, StateFolder(state.Get()));
  Held host;
  unit.SetHost(&host);
  unit.PowerUp();
  const auto run = [&](PanelTime time) {
    const auto& stop = unit.Run(time);
    ASSERT_FALSE(stop) << stop->Describe();
  };
  run(Milliseconds(1));
  InstallImage(unit.Flash(), model.flash->firmware, firmware);
  InstallImage(unit.Flash(), model.flash->ladder, ladder);
  InstallImage(unit.Flash(), model.flash->application, application);
  // The unit's calibration, written with its board: the input's points at 2 and 20 mA (10 and
  // 100 mV at the converter), the current outputs over the whole of their latch.
  const std::uint16_t low = analog::Count(analog::CurrentMicrovolts(2000));
  const std::uint16_t high = analog::Count(analog::CurrentMicrovolts(20000));
  for (unsigned channel = 0; channel < 4; ++channel) {
    const std::uint16_t words[10] = {low, high, low, high, 0, 0, 0, 4095, 0, 4095};
    std::memcpy(&unit.Flash().Contents()[board::board_data::kCalibrationBlock + 20 * channel],
                words, sizeof words);
  }
  unit.Analog().SetInput(0, analog::CurrentMicrovolts(12000));
  unit.Analog().SetColdJunction(25);
  unit.StartProcessor(model.flash->firmware.start);

  const auto registerAddress = [](int n) {
    return board::kLadderMemory + offsetof(formats::LadderMemoryMap, Data_Reg_Arry) + 2 * n;
  };
  const auto dataRegister = [&](int n) {
    return static_cast<std::uint16_t>(unit.Bus().Read8(registerAddress(n)) |
                                      unit.Bus().Read8(registerAddress(n) + 1) << 8);
  };
  for (int waited = 0; waited < 16000 && dataRegister(140) == 0; waited += 100) {
    run(Milliseconds(100));
  }
  EXPECT_EQ(dataRegister(140), 2047) << "12 mA is the middle of 4 to 20 mA";
  EXPECT_GE(dataRegister(50), 1u) << "the global list ran the ladder block";
  run(Milliseconds(2000));
  SaveDisplay(*unit.Display(), "unit_h140_analog_12mA");

  unit.Analog().SetInput(0, analog::CurrentMicrovolts(20000));
  const std::uint16_t outputs[4] = {1000, 2000, 3000, 4000};
  for (int n = 0; n < 4; ++n) {
    unit.Bus().Write8(registerAddress(144 + n), outputs[n] & 0xFF);
    unit.Bus().Write8(registerAddress(144 + n) + 1, outputs[n] >> 8);
  }
  // A pass of the main loop converts one input and drives one output.
  const auto driven = [&] {
    for (int n = 0; n < 4; ++n) {
      if (unit.Analog().Output(n) != outputs[n]) return false;
    }
    return dataRegister(140) == 4095;
  };
  for (int waited = 0; waited < 20000 && !driven(); waited += 100) run(Milliseconds(100));
  EXPECT_EQ(dataRegister(140), 4095);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(unit.Analog().Output(n), outputs[n]) << n;
  SaveDisplay(*unit.Display(), "unit_h140_analog_20mA");
}

}  // namespace
}  // namespace orvek::emulator::oki
