// Orvek32's firmware build of the 285/545 products with their own I/O: the f builds linked from
// the model folders 545 and 285, and run on their emulated boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "studio/build/firmware_build.h"
#include "studio/build/toolchain.h"
#include "studio/fblocks/analog_section.h"
#include "studio/model/application.h"
#include "tests/firmware/285/panel_screen.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

std::string ReadText(const Path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

model::Application Project(model::ProductId product, bool upright) {
  model::Application app;
  app.productId = product;
  app.orientation = upright ? formats::Orientation::Vertical : formats::Orientation::Horizontal;
  return app;
}

/// The unit's three identification lines, where the installation's unit parameters place them:
/// its firmware's version, the power-on message and the maker.
std::vector<test::Text> Identification(bool upright) {
  using formats::FontSize;
  if (upright) {
    return {{5, 5, "V1.00", FontSize::Font7x14},
            {5, 8, "Orvek operator panel", FontSize::Font7x14},
            {12, 11, "Orvek", FontSize::Font7x14}};
  }
  return {{3, 2, "V1.00", FontSize::Font10x14},
          {3, 5, "Orvek operator panel", FontSize::Font10x14},
          {10, 8, "Orvek", FontSize::Font10x14}};
}

/// Runs the images with an application of the product on a new board of the model: the unit
/// shows its identification before the application starts.
void ShowsItsIdentification(const orvek::test::TemporaryHome& home, const test::PanelImages& images,
                            model::ProductId product, const char* model, bool upright) {
  const std::vector<std::uint8_t> application =
      test::ApplicationImage(home, model::NewApplication(product,
                                                         upright ? formats::Orientation::Vertical
                                                                 : formats::Orientation::Horizontal,
                                                         {2026, 12, 29}, ""));
  orvek::test::TemporaryFolder state;
  emulator::line285::Board285 board(*emulator::line285::FindModel285(model),
                                    emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  emulator::InstallImage(board.Flash(), board.FlashLayout().firmware, images.firmware);
  emulator::InstallImage(board.Flash(), board.FlashLayout().ladder, images.ladder);
  emulator::InstallImage(board.Flash(), board.FlashLayout().application, application);
  board.PowerUp();
  EXPECT_TRUE(test::RunUntilShown(board, Identification(upright), 3));
  test::SaveDisplay(board, std::string("identification_") + model);
}

TEST(Line285Build, AnUprightUnitLinksTheVerticalObjectsAndRunsOnItsBoard) {
  orvek::test::TemporaryHome home;
  const test::PanelImages images = test::BuildPanelImages(home, Project(681, true));
  ASSERT_FALSE(images.firmware.empty());
  const std::string map = ReadText(home.Resolve("..\\Tuk\\Object\\545\\map.txt"));
  EXPECT_NE(map.find("545Vone.o"), std::string::npos);
  EXPECT_EQ(map.find("545one.o"), std::string::npos);
  ShowsItsIdentification(home, images, 681, "545f", true);
}

TEST(Line285Build, TheInterruptObjectsRunFromInternalRamNotFromTheLinkLine) {
  orvek::test::TemporaryHome home;
  const test::PanelImages images = test::BuildPanelImages(home, Project(641, false));
  ASSERT_FALSE(images.firmware.empty());
  const std::string map = ReadText(home.Resolve("..\\Tuk\\Object\\285\\map.txt"));
  const std::size_t fast = map.find(".iwram");
  ASSERT_NE(fast, std::string::npos);
  const std::size_t text2 = map.find(".text2", fast);
  const std::string iwram = map.substr(fast, text2 - fast);
  // The script places them; the link line leaves them out.
  build::FirmwareBuildSettings settings{.product = 641, .modelCode = "285"};
  const build::ToolPlan plan =
      build::FirmwareToolPlan(settings, build::Toolchain{}, home.WorkingFolder(), "Drivers");
  const std::vector<std::string>* line = nullptr;
  for (const auto& stage : plan.stages) {
    for (const build::ToolStep& step : stage) {
      if (step.command.program == build::Toolchain{}.linker) line = &step.command.arguments;
    }
  }
  ASSERT_NE(line, nullptr);
  for (const char* object : {"Ext_Int_Handler.o", "ExIntr.o", "ExIntr_HSC.o"}) {
    EXPECT_NE(iwram.find(object), std::string::npos) << object;
    EXPECT_EQ(std::count(line->begin(), line->end(), object), 0) << object;
  }
  ShowsItsIdentification(home, images, 641, "285mf", false);
}

// Each product of the line as File, New makes it, with the analog channels that its variant has
// and no ladder block: its images build, and an f build starts on its board.
TEST(Line285Build, EveryProductBuildsAsANewProjectMakesIt) {
  struct Product {
    model::ProductId id;
    int inputs;
    int outputs;
  };
  const Product products[] = {{513, 0, 0}, {641, 4, 2}, {642, 0, 0}, {643, 4, 0}, {644, 8, 4},
                              {521, 0, 0}, {681, 4, 2}, {682, 0, 0}, {683, 4, 0}, {684, 8, 4}};
  for (const Product& product : products) {
    SCOPED_TRACE(product.id);
    orvek::test::TemporaryHome home;
    model::Application app =
        model::NewApplication(product.id, formats::Orientation::Horizontal, {2026, 12, 29}, "");
    const int variant = static_cast<int>(product.id % 10) % 5;
    model::AnalogModuleConfig& analog = app.functionBlocks.analog;
    analog.variantNumber = variant;
    analog.inputs.count = product.inputs;
    analog.outputs.count = product.outputs;
    analog.inputs.enabled = product.inputs > 0 ? 1 : 0;
    analog.outputs.enabled = product.outputs > 0 ? 1 : 0;
    analog.accepted = 1;
    fblocks::SetDefaultAnalogChannels(analog, product.id, product.inputs, product.outputs, variant);
    const test::PanelImages images = test::BuildPanelImages(home, app);
    EXPECT_FALSE(images.ladder.empty());
    if (product.id > 600) {
      ASSERT_FALSE(images.firmware.empty());
      ShowsItsIdentification(home, images, product.id, product.id > 680 ? "545mf" : "285mf", false);
    }
  }
}

}  // namespace
}  // namespace orvek::firmware
