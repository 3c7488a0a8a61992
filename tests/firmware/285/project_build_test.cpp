// Orvek32's firmware build of the 285/545 products with their own I/O: the f builds linked from
// the model folders 545 and 285, and run on their emulated boards.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "studio/build/firmware_build.h"
#include "studio/model/application.h"
#include "tests/firmware/285/panel_screen.h"
#include "tests/firmware/760/support/panel_images.h"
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

TEST(Line285Build, AnUprightUnitLinksTheVerticalObjectsAndRunsOnItsBoard) {
  orvek::test::TemporaryHome home;
  const test::PanelImages images = test::BuildPanelImages(home, Project(681, true));
  ASSERT_FALSE(images.firmware.empty());
  const std::string map = ReadText(home.Resolve("..\\Tuk\\Object\\545\\map.txt"));
  EXPECT_NE(map.find("545Vone.o"), std::string::npos);
  EXPECT_EQ(map.find("545one.o"), std::string::npos);

  orvek::test::TemporaryFolder state;
  emulator::line285::Board285 board(*emulator::line285::FindModel285("545f"),
                                    emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  emulator::InstallImage(board.Flash(), board.FlashLayout().firmware, images.firmware);
  emulator::InstallImage(board.Flash(), board.FlashLayout().ladder, images.ladder);
  board.PowerUp();
  EXPECT_TRUE(test::RunUntilShown(
      board,
      {{2, 3, std::string(28, ' ')}, {2, 3, "No setup loaded."}, {2, 4, "Download application."}},
      5));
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
  for (const char* object : {"Ext_Int_Handler.o", "ExIntr.o", "ExIntr_HSC.o"}) {
    EXPECT_NE(iwram.find(object), std::string::npos) << object;
  }
}

}  // namespace
}  // namespace orvek::firmware
