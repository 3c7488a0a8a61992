/*
 * Builds the off-line simulation of a small project with the real cross toolchain, then checks the
 * files it leaves and the command that starts the emulator on them. Each test works in a temporary
 * installation of its own. The block "Pump" has to be stored in that installation's library before
 * BuildSimulation runs, because the project's global task list refers to it by name only.
 * SimulationFiles gives the paths that a build fills and that a refused build must leave absent.
 */
#include "studio/build/simulation.h"

#include <gtest/gtest.h>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

/// A 760 project whose Modbus node has no driver installed, and which runs a block.
model::Application Project(formats::Orientation orientation) {
  model::Application app = model::NewApplication(523, orientation, {2026, 12, 28}, "");
  model::sample::AddPlcNode(app, model::Port::Com1, 1, 9, "Modbus");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Pump"});
  return app;
}

/// Enough of an application file for the simulation to take its panel part.
Bytes Image() {
  // The first word is the length of the panel part and counts itself: 4 bytes of length and 4 of
  // data make 8. The text after them lies outside that part, so the simulation's application file
  // must come out 8 bytes long.
  ByteWriter out;
  out.U32(8);
  out.U32(0x12345678);
  out.Text("trailer of the PC");
  return out.Finish();
}

TEST(Simulation, RunsTheDownloadsImagesWithEmptyPortDriversOnABoardOfItsOwn) {
  const orvek::test::TemporaryHome home;
  test::StoreCompiledBlock(home, "Pump", {"B0 MOV-W(K1234,D10)"});
  std::vector<os::Notice> notices;
  // Both orientations are built into the same installation, so the files checked after the loop
  // are as the second, horizontal build left them.
  for (const auto orientation :
       {formats::Orientation::Vertical, formats::Orientation::Horizontal}) {
    const model::Application app = Project(orientation);
    ASSERT_OK(BuildSimulation(app, Image(), home, test::PanelToolchain(), nullptr, notices));
  }
  const SimulationFiles files(home);
  for (const Path& file : {files.firmware, files.ladder, files.application}) {
    EXPECT_TRUE(os::FileExists(file)) << file;
  }
  EXPECT_EQ(orvek::test::Must(os::ReadFile(files.application)).size(), 8U);
  // The linked ELF file stands beside the ladder image under the same name with another extension.
  // The raw image has no symbol table to search.
  EXPECT_TRUE(test::SymbolAddress(Path(files.ladder).replace_extension(".elf"), "ExecuteLogic"));

  const os::Command vertical =
      SimulationCommand(Project(formats::Orientation::Vertical), home, "panel-emulator");
  // Only the first five arguments are compared. A vertical panel has its own model name and the
  // extra --vertical, which moves --state from index 2 to index 3.
  const std::vector<std::string> start = {"--model", "760txp", "--vertical", "--state",
                                          (files.folder / "760txp").string()};
  EXPECT_EQ(std::vector(vertical.arguments.begin(), vertical.arguments.begin() + 5), start);
  const os::Command horizontal =
      SimulationCommand(Project(formats::Orientation::Horizontal), home, "panel-emulator");
  EXPECT_EQ(horizontal.arguments[1], "760tx");
  EXPECT_EQ(horizontal.arguments[2], "--state");
}

TEST(Simulation, AFailedBuildLeavesNoEarlierSimulationToStart) {
  const orvek::test::TemporaryHome home;
  test::StoreCompiledBlock(home, "Pump", {"B0 MOV-W(K1234,D10)"});
  const model::Application app = Project(formats::Orientation::Horizontal);
  std::vector<os::Notice> notices;
  ASSERT_OK(BuildSimulation(app, Image(), home, test::PanelToolchain(), nullptr, notices));
  // Saved under the name "Pump", this entry takes the place of the good block. Its block file is
  // written from an empty block, so the second build has nothing it can compile and must name the
  // block in its refusal.
  ladder::LadderLibraryEntry unfinished{.name = "Pump"};
  unfinished.block.blockFile = ladder::WriteBlockFile({});
  ASSERT_OK(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                .SaveBlockToLibrary(unfinished));
  const Status failed =
      BuildSimulation(app, Image(), home, test::PanelToolchain(), nullptr, notices);
  EXPECT_NE(orvek::test::RefusalText(failed).find("'Pump'"), std::string::npos);
  const SimulationFiles files(home);
  for (const Path& file : {files.firmware, files.ladder, files.application}) {
    EXPECT_FALSE(os::FileExists(file)) << file;
  }

  // This project has no node and no block, so the model alone is the reason for the refusal.
  model::Application other =
      model::NewApplication(881, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  EXPECT_EQ(orvek::test::RefusalText(
                BuildSimulation(other, Image(), home, test::PanelToolchain(), nullptr, notices)),
            "Off Line Simulation runs the applications of the 760 models and of the 285 and 545 "
            "models with I/O of their own only.");
}

}  // namespace
}  // namespace orvek::build
