/*
 * Checks how a unit's firmware and ladder images are built from a project, at two depths.
 * BuildUnitImages is the whole way, judged by the files in the model's folder of a temporary
 * installation, by the symbols of the linked MainLadder.o and by the notices. FirmwareSources and
 * FirmwareSettingsFor are earlier stages, judged by generated file names, chosen drivers or the
 * text of a refusal. A block that is to be built must be in the installation's library first,
 * since a project's task lists hold its name only.
 */
#include "studio/build/unit_build.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "platform/os/files.h"
#include "studio/build/block_code.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(UnitBuild, AnEmptyProjectOfThe760LineBuildsAgainstTheInstalledFirmware) {
  const orvek::test::TemporaryHome home;
  // It runs no block, so a library that can not be read is no reason to refuse it.
  ASSERT_OK(os::ReplaceFile(home.WorkingFolder() / ladder::kLibraryFileName, "broken"));
  // Setting the product is enough here: the other fields keep their defaults, and no task list
  // runs a block.
  model::Application app;
  app.productId = 523;
  std::vector<os::Notice> notices;
  const Status built = BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices);
  EXPECT_OK(built);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Firmware.abs"));
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Ladder.bin"));
}

TEST(UnitBuild, ABlockOfTheGlobalListLinksIntoTheLadderImage) {
  const orvek::test::TemporaryHome home;
  test::StoreCompiledBlock(home, "Pump", {"B0 MOV-W(K1234,D10)"});
  model::Application app;
  app.productId = 523;
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Pump"});
  std::vector<os::Notice> notices;
  EXPECT_OK(BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices));
  const Path image = home.Resolve("..\\Tuk\\Object\\760\\MainLadder.o");
  // The entry is expected at exactly this address, so the check fails if the linker places
  // anything before it.
  EXPECT_EQ(test::SymbolAddress(image, "ExecuteLogic"), 0x00400000U);
  // The block only moves a word, yet Math is in the image: on this model the helpers stay whether
  // or not a block calls them. The test of product 909 below expects the opposite.
  EXPECT_TRUE(test::SymbolAddress(image, "Math"));
}

// The Oki units' ladder areas are small (909's holds 8 KB): their image keeps the helpers that the
// project's blocks call and leaves out those that they do not.
TEST(UnitBuild, AnOkiLadderImageLeavesOutTheHelpersThatNoBlockCalls) {
  const orvek::test::TemporaryHome home;
  test::StoreCompiledBlock(home, "Pump", {"B0 MOV-W(K1234,D10)"});
  model::Application app =
      model::NewApplication(909, formats::Orientation::Horizontal, {2026, 12, 30}, "");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Pump"});
  std::vector<os::Notice> notices;
  EXPECT_OK(BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices));
  const Path image = home.Resolve("..\\Tuk\\Object\\140V0\\MainLadder.o");
  EXPECT_EQ(test::SymbolAddress(image, "ExecuteLogic"), 0x0007D800U);
  // Move is the helper that the block's MOV-W needs. Finding it shows that the link drops only
  // what is not called, so the two absences checked next mean something.
  EXPECT_TRUE(test::SymbolAddress(image, "Move"));
  EXPECT_FALSE(test::SymbolAddress(image, "Math"));
  EXPECT_FALSE(test::SymbolAddress(image, "__aeabi_fdiv")) << "no block divides reals";
}

TEST(UnitBuild, ALadderThatItsAreaCannotHoldIsRefusedWithTheBytesTooMany) {
  const orvek::test::TemporaryHome home;
  std::vector<std::string> rungs;
  // Makes 80 rungs that each add 1 to a register and store the sum 100 registers higher, from "/B0
  // ADD-W(D0,K1,D100)" to "/B79 ADD-W(D79,K1,D179)". The block itself compiles; it is the linked
  // image that outgrows the unit's area.
  for (int rung = 0; rung < 80; ++rung) {
    rungs.push_back("/B" + std::to_string(rung) + " ADD-W(D" + std::to_string(rung) + ",K1,D" +
                    std::to_string(rung + 100) + ")");
  }
  test::StoreCompiledBlock(home, "Large", rungs);
  model::Application app =
      model::NewApplication(909, formats::Orientation::Horizontal, {2026, 12, 30}, "");
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Large"});
  std::vector<os::Notice> notices;
  const Status built = BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices);
  // The reason is read below, which needs a failed status, so the test stops here if the build
  // succeeded.
  ASSERT_FALSE(built);
  // The number of bytes depends on the compiler that is installed, so only the words around it are
  // compared.
  EXPECT_THAT(built.Why().text, testing::StartsWith("The ladder image is "));
  EXPECT_THAT(built.Why().text, testing::HasSubstr(" bytes larger than the unit's ladder area."));
  EXPECT_FALSE(home.Has("..\\Tuk\\Object\\140V0\\Ladder.bin"));
}

TEST(UnitBuild, AFailedBuildLeavesNoImageOfAnEarlierOne) {
  const orvek::test::TemporaryHome home;
  model::Application app;
  app.productId = 523;
  const Path folder = LadderObjectDirectory(home, app);
  ASSERT_OK(os::MakeFolder(folder));
  for (const char* image :
       {kFirmwareImage, kSecondFirmwareImage, kLadderImage, kSecondLadderImage}) {
    ASSERT_OK(os::ReplaceFile(folder / image, "old"));
  }
  // It fails before the toolchain runs.
  app.List(model::ApplicationList::PowerOn)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Absent"});
  std::vector<os::Notice> notices;
  EXPECT_FALSE(BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices));
  for (const char* image :
       {kFirmwareImage, kSecondFirmwareImage, kLadderImage, kSecondLadderImage}) {
    // All four names are checked, the second images included, because a leftover of any of them
    // could be taken for the result of this build.
    EXPECT_FALSE(os::FileExists(folder / image)) << image;
  }
}

TEST(UnitBuild, APrinterPortTakesThePrinterDriverOnlyWhenTheLoggerPrints) {
  const orvek::test::TemporaryHome home;
  model::Application app;
  app.productId = 523;
  // Index 1 is port 2, so the middle name of each case is the one that may change.
  app.unit.portFunctions[1] = formats::PortFunction::Printer;
  struct Case {
    bool prints;
    PortDrivers drivers;
    std::array<std::string, 3> names;
  };
  // The printer driver 13902a.o is expected only when the logger prints and the drivers are those
  // of the nodes. With PortDrivers::Empty port 2 gets 77702a.o, the same name as when nothing
  // prints.
  const Case cases[] = {
      {false, PortDrivers::OfTheNodes, {"77701a.o", "77702a.o", "77703a.o"}},
      {true, PortDrivers::OfTheNodes, {"77701a.o", "13902a.o", "77703a.o"}},
      {true, PortDrivers::Empty, {"77701a.o", "77702a.o", "77703a.o"}},
  };
  for (const Case& test : cases) {
    // The cases share one application, so the tag of the case before must be cleared. A single
    // default print tag is enough to make the logger print.
    app.logger.groups[3].printTags.clear();
    if (test.prints) app.logger.groups[3].printTags.push_back({});
    const auto settings = FirmwareSettingsFor(app, home, test.drivers);
    // A refusal stops the test here, before the settings are read through a status that holds
    // none.
    ASSERT_TRUE(settings) << settings.Why().text;
    for (std::size_t port = 0; port < 3; ++port) {
      EXPECT_EQ(settings->drivers[port], test.names[port]) << test.prints << " port " << port + 1;
    }
  }
}

TEST(UnitBuild, RefusesWhatItCannotBuildYet) {
  const orvek::test::TemporaryHome home;
  model::Application app;
  std::vector<os::Notice> notices;
  for (const model::ProductId product : {826, 502, 921, 701}) {
    app.productId = product;
    EXPECT_EQ(orvek::test::RefusalText(FirmwareSources(app, home, {}, notices)),
              "The firmware of this model can not be built yet.")
        << product;
  }
  // Said so, and not that the node's driver is missing, when the project has a PLC.
  model::sample::AddPlcNode(app, model::Port::Com1, 1, formats::kPlcModbusRtuMaster, "Modbus");
  // The product is still 701, the last of the loop. Both reasons for a refusal are now present,
  // and the one about the model must win.
  EXPECT_EQ(orvek::test::RefusalText(
                BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices)),
            "The firmware of this model can not be built yet.");
  // With a model that can be built, the missing block becomes the reason that is reported.
  app.productId = 523;
  app.List(model::ApplicationList::PowerOn)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Absent"});
  EXPECT_EQ(orvek::test::RefusalText(FirmwareSources(app, home, {}, notices)),
            "The ladder block Absent is not in the library, so the firmware can not be built.");
}

TEST(UnitBuild, TheUnitsRefuseMoreNodesTagsOrBlocksOnAPortThanTheirTablesHold) {
  const orvek::test::TemporaryHome home;
  std::vector<os::Notice> notices;
  // Gives the reason for a refusal, or "(not refused)" when the sources were generated, so that
  // both outcomes can be compared as text.
  const auto refusal = [&](const model::Application& app) {
    return orvek::test::RefusalText(FirmwareSources(app, home, {}, notices));
  };
  model::Application app =
      model::NewApplication(512, formats::Orientation::Horizontal, {2026, 12, 29, 9, 0, 0}, "");
  // The remainder keeps each address within 0 to 31: nodes 1 to 31 keep their number and 32 % 32
  // gives 0. The port is then exactly full, with every address used once.
  for (int address = 1; address <= 32; ++address) {
    model::sample::AddPlcNode(app, model::Port::Com1, static_cast<std::uint8_t>(address % 32),
                              formats::kPlcModbusRtuMaster, "N" + std::to_string(address));
  }
  EXPECT_EQ(refusal(app), "(not refused)");
  // Address 3 is in range, so only the count of 33 can be the reason for this refusal.
  model::sample::AddPlcNode(app, model::Port::Com1, 3, formats::kPlcModbusRtuMaster, "N33");
  EXPECT_EQ(refusal(app),
            "Port 1 has 33 nodes: the firmware of this model serves at most 32 on a port.");

  model::Application high =
      model::NewApplication(509, formats::Orientation::Horizontal, {2026, 12, 29, 9, 0, 0}, "");
  // One node is far below the limit of 32, which leaves its address, the first one past 31, as the
  // only reason.
  model::sample::AddPlcNode(high, model::Port::Com2, 32, formats::kPlcModbusRtuMaster, "Far");
  EXPECT_EQ(refusal(high),
            "Node Far on port 2 has the address 32: the firmware of this model serves the "
            "addresses 0 to 31 only.");
  // The 760 line's tables are larger.
  high.productId = 523;
  // The same project with the same node passes once the product is 523, so the address limit
  // belongs to the model and not to the node.
  EXPECT_EQ(refusal(high), "(not refused)");
}

TEST(UnitBuild, HardwareCountersAreBuiltAndAUnitWithoutFastInputsSaysTheyDoNotRun) {
  const orvek::test::TemporaryHome home;
  model::Application app;
  app.productId = 523;
  // The counter sits on channel index 2 with the channels before it left at their defaults, so the
  // build has to find it past unused ones.
  model::HscChannel& counter = app.functionBlocks.highSpeedCounters.channels[2];
  counter = {.function = model::HscChannel::HardwareCounter,
             .counterEnabled = 1,
             .counterType = 1,
             .counterRegister = 7,
             .directionInput = 4};
  std::vector<os::Notice> notices;
  const auto sources = FirmwareSources(app, home, {}, notices);
  ASSERT_TRUE(sources) << sources.Why().text;
  std::vector<std::string> names;
  // The names are gathered for the search below, which asks only that the four files are among the
  // sources and leaves room for others.
  for (const GeneratedFile& file : *sources) names.push_back(file.name);
  for (const char* name : {"ExIntr.c", "Cntr.c", "HSC_Config_Params.h", "IRQ_Config_Params.h"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  // Drops whatever generating the sources has already reported, so that the count of one below
  // belongs to the full build alone.
  notices.clear();
  EXPECT_OK(BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices));
  // The counters are no reason to refuse the project: the build succeeds and says in a single
  // notice that they do not run.
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_EQ(notices[0].text,
            "This unit has no fast inputs of its own: the high-speed counters and interrupts of "
            "the application are built into its firmware but do not run.");
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Firmware.abs"));
}

TEST(UnitBuild, TheFirmwareRunsTheRungsOfABlockWhateverCodeWasStoredWithThem) {
  // A library whose block carries code edited by hand: a call that its rungs do not make.
  const orvek::test::TemporaryHome home;
  const Path edited = orvek::test::SourceFolder() / "tests/studio/build/data/hand_edited_code.bin";
  // The library file is copied whole instead of being made with StoreCompiledBlock, which would
  // store code that matches the rungs.
  ASSERT_OK(os::CopyFile(edited, home.WorkingFolder() / ladder::kLibraryFileName));
  model::Application app;
  app.productId = 523;
  app.List(model::ApplicationList::Global)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Lamp"});
  std::vector<os::Notice> notices;
  EXPECT_OK(BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices));
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_EQ(notices[0].text, ReplacedCodeNotice("Lamp"));
  EXPECT_NE(notices[0].text.find("'Lamp'"), std::string::npos);
  const Path image = home.Resolve("..\\Tuk\\Object\\760\\MainLadder.o");
  // The notice alone would not prove the replacement. The linked image is searched too, and must
  // not hold the symbol of the edited code.
  EXPECT_FALSE(test::SymbolAddress(image, "HandEditedEntry"));

  // Rungs that do not compile build nothing, whatever code came with them.
  ladder::LadderLibraryEntry empty{.name = "Lamp"};
  empty.block.blockFile = ladder::WriteBlockFile({});
  // The entry has code but no rungs. Were the stored code used, there would be something to build,
  // so the refusal shows that the rungs decide.
  empty.block.capture.code = "\tBitOnOff('1',0,2,'0',1,'0');\n";
  ASSERT_OK(ladder::LadderBlockLibrary(home.WorkingFolder() / ladder::kLibraryFileName)
                .SaveBlockToLibrary(empty));
  EXPECT_EQ(orvek::test::RefusalText(
                BuildUnitImages(app, home, test::PanelToolchain(), nullptr, notices)),
            "The rungs of the ladder block 'Lamp' do not compile, so the firmware can not be "
            "built. Open the block in Tuk and compile it.");
  // The successful build above used the same folder, so the refused one must also have removed its
  // ladder image.
  EXPECT_FALSE(home.Has("..\\Tuk\\Object\\760\\Ladder.bin"));
}

}  // namespace
}  // namespace orvek::build
