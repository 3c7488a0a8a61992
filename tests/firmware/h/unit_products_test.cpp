// Orvek32 builds the firmware and the ladder image of each product of the 230 line and the I/O
// units from their model folders, and the images with the project's application run on the
// emulated Oki board.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_oki.h"
#include "formats/flash_map.h"
#include "formats/ladder_memory_map.h"
#include "studio/build/unit_build.h"
#include "studio/model/application.h"
#include "studio/model/product.h"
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
  Path elf;
};

BuiltProduct Build(const orvek::test::TemporaryHome& home, const Product& product) {
  build::test::StoreCompiledBlock(home, "Count", {"/B99 ADD-W(D50,K1,D50)"});
  model::Application app =
      model::NewApplication(product.id, product.orientation, {2026, 12, 29, 9, 0, 0}, "");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Count"});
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
  return images;
}

class UnitProduct : public ::testing::TestWithParam<Product> {};

TEST_P(UnitProduct, BuildsThroughOrvek32AndRunsItsLadderOnTheBoard) {
  const orvek::test::TemporaryHome home;
  const BuiltProduct images = Build(home, GetParam());
  ASSERT_FALSE(images.firmware.empty());
  ASSERT_FALSE(images.ladder.empty());
  const OkiModel& model = *FindOkiModel(GetParam().board);
  orvek::test::TemporaryFolder state;
  BoardOki panel(model, StateFolder(state.Get()));
  Held host;
  panel.SetHost(&host);
  panel.PowerUp();
  ASSERT_FALSE(panel.Run(Milliseconds(1)));
  InstallImage(panel.Flash(), model.flash->firmware, images.firmware);
  InstallImage(panel.Flash(), model.flash->ladder, images.ladder);
  InstallImage(panel.Flash(), model.flash->application, images.application);
  panel.StartProcessor(model.flash->firmware.start);
  const auto& stop = panel.Run(Milliseconds(4000));
  ASSERT_FALSE(stop) << stop->Describe();
  const auto registers = build::test::SymbolAddress(images.elf, "Data_Reg_Arry");
  ASSERT_TRUE(registers);
  std::uint16_t count = 0;
  std::memcpy(&count, &panel.InternalRam()[*registers + 100 - board::kInternalRamBase], 2);
  EXPECT_GE(count, 1) << "the global list ran the ladder block";
}

INSTANTIATE_TEST_SUITE_P(Products, UnitProduct, ::testing::Values(Product{512}, Product{509}),
                         [](const ::testing::TestParamInfo<Product>& info) {
                           return std::to_string(info.param.id);
                         });

}  // namespace
}  // namespace orvek::emulator::oki
