#include "studio/build/unit_build.h"

#include <gtest/gtest.h>

#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(UnitBuild, AnEmptyProjectOfThe760LineBuildsAgainstTheInstalledFirmware) {
  const orvek::test::TemporaryHome home;
  // The power-on screen's texts and layout are the firmware's to define.
  const Path first = home.Resolve("..\\Tuk\\Object\\760\\760one.o");
  const Path third = home.Resolve("..\\Tuk\\Object\\760\\760three.o");
  if (!test::SymbolAddress(first, "MSG_USB") && !test::SymbolAddress(third, "MSG_USB")) {
    GTEST_SKIP() << "The installed 760 firmware does not define MSG_USB and the layout bytes yet.";
  }
  model::Application app;
  app.productId = 523;
  std::vector<os::Notice> notices;
  const Status built = BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices);
  EXPECT_OK(built);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Firmware.abs"));
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Ladder.bin"));
}

TEST(UnitBuild, RefusesWhatItCannotBuildYet) {
  const orvek::test::TemporaryHome home;
  model::Application app;
  app.productId = 881;
  std::vector<os::Notice> notices;
  EXPECT_EQ(orvek::test::RefusalText(FirmwareSources(app, home, {}, notices)),
            "The firmware of models with their own I/O can not be built yet.");
  app.productId = 523;
  app.List(model::ApplicationList::PowerOn)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Absent"});
  EXPECT_EQ(orvek::test::RefusalText(FirmwareSources(app, home, {}, notices)),
            "The ladder block Absent is not in the library, so the firmware can not be built.");
}

}  // namespace
}  // namespace orvek::build
