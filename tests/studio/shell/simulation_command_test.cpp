/*
 * Drives the main window's off-line simulation command from start to end: projects it has to
 * refuse, a close that arrives during the build, a second run that replaces the first, and a model
 * for which the command is disabled. The tests share a fixture holding the home, the scripted
 * prompts and the window, and they set up the project before running the command. Whether a
 * simulation runs is judged from outside, by searching the test's descendant processes and
 * polling, because an emulator comes up and ends at its own pace.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "platform/os/instance.h"
#include "studio/build/simulation.h"
#include "studio/shell/main_window.h"
#include "tests/support/folders.h"
#include "tests/support/own_processes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::studio {
namespace {

/// The emulators that run this home's simulation, by process id.
std::vector<int> RunningSimulations(const os::Installation& home) {
  // The state path stands in the emulator's command line, so searching for it leaves out emulators
  // that run for another home.
  const std::string state = (build::SimulationFiles(home).folder / "760tx").string();
  std::vector<int> found;
  for (const test::Descendant& process : test::RunningDescendants()) {
    if (process.name == "panel-emulator" && process.command.find(state) != std::string::npos) {
      found.push_back(process.id);
    }
  }
  return found;
}

/// Waits until the one simulation that runs hears close requests, and gives its process id.
std::optional<int> ListeningSimulation(const os::Installation& home) {
  // The socket's file bears the name that close requests are sent to. A process that runs before
  // this file exists can not be asked to close yet, so both are awaited.
  const QString socket =
      QDir::tempPath() + "/" +
      QString::fromStdString(os::CloseRequestName(home, build::kSimulationTitle));
  for (int tries = 0; tries < 1000; ++tries) {
    const std::vector<int> running = RunningSimulations(home);
    // Exactly one must be left, as two can overlap while one replaces the other. At 10 ms a try
    // the poll gives up after about ten seconds and returns no value.
    if (running.size() == 1 && QFileInfo::exists(socket)) return running.front();
    QTest::qWait(10);
  }
  return std::nullopt;
}

bool HasEnded(const os::Installation& home, int pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    const std::vector<int> running = RunningSimulations(home);
    // Only the given id has to be gone. Another simulation of the same home may already be running
    // by then.
    if (std::find(running.begin(), running.end(), pid) == running.end()) return true;
    QTest::qWait(10);
  }
  return false;
}

/// A window with a new project of a model, with or without a screen of its own.
class OffLineSimulation : public test::OwnsItsProcesses {
 protected:
  model::Application& NewProject(int productId = 523, bool withScreen = true) {
    window.Session().StartNew(
        model::NewApplication(productId, formats::Orientation::Horizontal, {2026, 12, 28}, ""));
    model::Application& app = *window.Session().App();
    if (withScreen) AddFirstScreen();
    return app;
  }
  void AddFirstScreen() {
    model::Screen first;
    first.number = 1;
    window.Session().App()->screens.InsertScreenSorted(std::move(first));
  }

  // The window is constructed from the two members before it, so they have to be declared first;
  // they are then also destroyed after it.
  const test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  MainWindow window{home, prompts};
};

TEST_F(OffLineSimulation, StartsNothingForAProjectThatCanNotBeSimulated) {
  model::Application& app = NewProject(523, /*withScreen=*/false);
  // A missing screen does not disable the command. The refusal comes as a message once it is run.
  EXPECT_TRUE(window.ActionOf(kOffLineSimulationCommand)->isEnabled());
  window.HandleMainCommand(kOffLineSimulationCommand);
  EXPECT_EQ(prompts.TakeShown(),
            std::vector<std::string>{"Screen is not defined, hence can not run simulation mode."});

  AddFirstScreen();
  // The named block is stored only further down, so this run gets past the screen check and stops
  // at a later step.
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Broken"});
  window.HandleMainCommand(kOffLineSimulationCommand);
  EXPECT_EQ(prompts.Last(), "Can not open downloadable file.");
  prompts.TakeShown();

  // A block whose rungs do not compile is named, whatever code was stored with it.
  ladder::LadderLibraryEntry broken{.name = "Broken"};
  broken.block.blockFile = ladder::WriteBlockFile({});
  broken.block.capture.code = "\tNoSuchHelper(1);\n";
  ASSERT_TRUE(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                  .SaveBlockToLibrary(broken));
  window.HandleMainCommand(kOffLineSimulationCommand);
  const std::vector<std::string> shown = prompts.TakeShown();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_NE(shown[0].find("'Broken'"), std::string::npos) << shown[0];
  EXPECT_FALSE(os::FileExists(build::SimulationFiles(home).firmware));
  EXPECT_TRUE(home.Has("LBlockInfo.bin"));
}

TEST_F(OffLineSimulation, AWindowClosedDuringTheBuildClosesOnceTheBuildIsDone) {
  NewProject();
  // Delivered while the build keeps the window painted, as a close from the window manager is.
  QCoreApplication::postEvent(&window, new QCloseEvent);
  window.HandleMainCommand(kOffLineSimulationCommand);
  EXPECT_TRUE(window.Session().IsOpen()) << "the project stays while the build uses it";
  // The answer is queued before events are processed, because the question comes up while the
  // posted close is being handled.
  prompts.WillAnswer(os::Answer::No);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.Session().IsOpen()) << "the close comes once the build is done";
}

TEST_F(OffLineSimulation, ASecondSimulationEndsTheFirst) {
  NewProject();
  window.HandleMainCommand(kOffLineSimulationCommand);
  const std::optional<int> earlier = ListeningSimulation(home);
  ASSERT_TRUE(earlier) << testing::PrintToString(prompts.TakeShown());
  window.HandleMainCommand(kOffLineSimulationCommand);
  EXPECT_TRUE(HasEnded(home, *earlier)) << "the first simulation is left running";
  const std::optional<int> later = ListeningSimulation(home);
  ASSERT_TRUE(later) << testing::PrintToString(prompts.TakeShown());
  EXPECT_NE(*later, *earlier);

  // The one that runs is the one that hears the request.
  EXPECT_TRUE(os::RequestCloseAndWait(home, build::kSimulationTitle));
  EXPECT_TRUE(HasEnded(home, *later));
  EXPECT_TRUE(prompts.TakeShown().empty());
}

TEST_F(OffLineSimulation, IsGreyForTheModelThatHasNoSimulation) {
  // This project has no screen, but neither has the 523 project whose command is enabled in the
  // first test, so it is the model that makes the difference here.
  NewProject(826, /*withScreen=*/false);
  EXPECT_FALSE(window.ActionOf(kOffLineSimulationCommand)->isEnabled());
}

}  // namespace
}  // namespace orvek::studio
