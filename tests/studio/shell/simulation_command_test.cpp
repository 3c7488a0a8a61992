#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "studio/build/simulation.h"
#include "studio/shell/main_window.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::studio {
namespace {

TEST(OffLineSimulation, StartsNothingForAProjectThatCanNotBeSimulated) {
  const test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  MainWindow window(home, prompts);
  window.Session().StartNew(
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, ""));
  model::Application& app = *window.Session().App();
  EXPECT_TRUE(window.ActionOf(kOffLineSimulationCommand)->isEnabled());
  window.Run(kOffLineSimulationCommand);
  EXPECT_EQ(prompts.TakeShown(),
            std::vector<std::string>{"Screen is not defined, hence can not run simulation mode."});

  model::Screen first;
  first.number = 1;
  app.screens.InsertScreenSorted(std::move(first));
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Broken"});
  window.Run(kOffLineSimulationCommand);
  EXPECT_EQ(prompts.Last(), "Can not open downloadable file.");
  prompts.TakeShown();

  // A block whose code does not compile is named with the compiler's message.
  ladder::LadderLibraryEntry broken{.name = "Broken"};
  broken.block.blockFile = ladder::WriteBlockFile({});
  broken.block.capture.code = "\tNoSuchHelper(1);\n";
  ASSERT_TRUE(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                  .SaveBlockToLibrary(broken));
  window.Run(kOffLineSimulationCommand);
  const std::vector<std::string> shown = prompts.TakeShown();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_NE(shown[0].find("NoSuchHelper"), std::string::npos) << shown[0];
  EXPECT_FALSE(os::FileExists(build::SimulationFiles(home).firmware));
  EXPECT_TRUE(home.Has("LBlockInfo.bin"));
}

TEST(OffLineSimulation, AWindowClosedDuringTheBuildClosesOnceTheBuildIsDone) {
  const test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  MainWindow window(home, prompts);
  window.Session().StartNew(
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, ""));
  model::Screen first;
  first.number = 1;
  window.Session().App()->screens.InsertScreenSorted(std::move(first));
  // Delivered while the build keeps the window painted, as a close from the window manager is.
  QCoreApplication::postEvent(&window, new QCloseEvent);
  window.Run(kOffLineSimulationCommand);
  EXPECT_TRUE(window.Session().IsOpen()) << "the project stays while the build uses it";
  prompts.WillAnswer(os::Answer::No);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.Session().IsOpen()) << "the close comes once the build is done";
}

TEST(OffLineSimulation, IsGreyForTheModelThatHasNoSimulation) {
  const test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  MainWindow window(home, prompts);
  window.Session().StartNew(
      model::NewApplication(826, formats::Orientation::Horizontal, {2026, 12, 28}, ""));
  EXPECT_FALSE(window.ActionOf(kOffLineSimulationCommand)->isEnabled());
}

}  // namespace
}  // namespace orvek::studio
