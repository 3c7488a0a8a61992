/*
 * Builds a 760 project with the ARM tools against a small imitation of an installed model folder,
 * and checks the images, the clean-up and the refusals. The fixture compiles stub sources into the
 * object names that the build looks for and adds the source tree's function block data and runtime
 * files. Its tests generate the sources of a nearly empty project, pass them to BuildFirmware with
 * that folder and its Drivers subfolder, and then look at the status and at what is left on disk.
 * The last test needs neither folder nor tools, since it compares only script names and processor
 * families.
 */
#include "studio/build/firmware_build.h"

#include <gtest/gtest.h>

#include "studio/build/counter_sources.h"
#include "studio/fblocks/ascii_source.h"
#include "studio/fblocks/block_sources.h"
#include "studio/fblocks/product_info_source.h"
#include "studio/fblocks/pulse_output_source.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

using test::CompileSource;
using test::Failures;
using test::PanelToolchain;

// What the 760 line's model folder holds, reduced to the symbols that the build's sources and
// scripts use.
constexpr const char* kFirstObject =
    "void Reset_Handler(void) {}\nconst char *MSG[32], *MSG_USB[4];\n"
    "unsigned char ROW_UNIT,ROW_COM,COL_UNIT,COL_COM,FONT_UNIT,FONT_COMP,ROW_BY,COL_BY,FONT_BY;\n";
// These stubs become board.o, which SetUp merges with the function block data into 760three.o.
// They have empty bodies because the build only links them and nothing here runs them.
constexpr const char* kBoard =
    "void InitExInt(char a, char b, char c) {}\nvoid EnExInt(unsigned char a, unsigned char b) {}\n"
    "void DisExInt(unsigned char a) {}\nvoid InitTimer3(void) {}\nvoid DisTimer3(void) {}\n"
    "void (*ExecuteLogic)(unsigned char, unsigned char *);\n"
    "unsigned char preset_flag[6][5];\nunsigned int CurrentRateVal[5], PrevRateVal[5];\n";
// Puts one function in the .iwram section, so that the links have code for that section to place.
constexpr const char* kSecondObject =
    "__attribute__((section(\".iwram\"))) int FastCode(int x) { return x + 1; }\n";
// Compiled twice, as Datareg.c and as LadderDatareg.c, so each object name defines the same
// register arrays. kCoils is used in the same way for TUKCOIL.c and LadderTukcoil.c.
constexpr const char* kRegisters =
    "unsigned char CounterRegister[712], Data_Reg_Arry[2000], Sys_Reg_Arry[256];\n"
    "unsigned char TimerRegister[256];\n";
constexpr const char* kCoils =
    "unsigned char InternalCoil[626], OutputCoil[14], InputCoil[14], SystemCoil[14];\n"
    "volatile unsigned char SLV_REN;\n";

// Each test gets a new fixture object and so a new folder, which lets a test overwrite or remove
// installed files without touching the others.
class FirmwareBuild : public testing::Test {
 protected:
  // A failed ASSERT ends SetUp, and GoogleTest then skips the test body, so no test runs on a
  // half-made model folder. The order matters: board.o must exist before the linker merges it.
  void SetUp() override {
    const Path& model = folder.Get();
    for (const auto& [name, text] : {std::pair{"760one.c", kFirstObject},
                                     {"760two.c", kSecondObject},
                                     {"board.c", kBoard},
                                     {"Datareg.c", kRegisters},
                                     {"TUKCOIL.c", kCoils},
                                     {"LadderDatareg.c", kRegisters},
                                     {"LadderTukcoil.c", kCoils},
                                     {"Emptyloggerprinting.c", "int Printing;\n"},
                                     {"EmptyEventlogger.c", "int Events;\n"}}) {
      ASSERT_EQ(CompileSource(model, name, text), "");
    }
    // The third object carries the board's routines and the function blocks' data.
    const Path data =
        orvek::test::SourceFolder() / "firmware" / "fblocks" / "function_block_data.cpp";
    // The source is named by its full path while the tool works in the model folder, so data.o
    // lands beside board.o.
    ASSERT_EQ(Failures({.program = "arm-none-eabi-g++",
                        .arguments = {"-mcpu=arm7tdmi", "-Os", "-std=gnu++20", "-I",
                                      orvek::test::SourceFolder().string(), "-c", data.string(),
                                      "-o", "data.o"},
                        .workingFolder = model}),
              "");
    // With -r the linker joins the two objects into one that can be linked again, so references
    // that neither resolves are left for the build's own links.
    ASSERT_EQ(Failures({.program = "arm-none-eabi-ld",
                        .arguments = {"-r", "board.o", "data.o", "-o", "760three.o"},
                        .workingFolder = model}),
              "");
    const Path runtime = orvek::test::SourceFolder() / "firmware" / "ladder-runtime";
    ASSERT_OK(os::CopyFile(runtime / "MonitorFunctions.c", model / "MonitorFunctions.c"));
    ASSERT_OK(os::CopyFile(runtime / "ImmediateIO.c", model / "ImmediateIO.c"));
    // ImmediateIO.c is compiled here because the build takes its object from the installation.
    // MonitorFunctions.c stays a source, since the build compiles that one itself.
    ASSERT_EQ(Failures(PanelToolchain().Compile(model, "ImmediateIO.c")), "");
    ASSERT_OK(os::MakeFolder(drivers));
    for (const char* name : {"77701a", "77702a", "77703a"}) {
      // A typedef defines no symbol, so these objects satisfy the driver list in settings without
      // adding code to the link.
      ASSERT_EQ(CompileSource(drivers, std::string(name) + ".c", "typedef int Empty;\n"), "");
    }
  }

  /// The sources of a 760 project without blocks; a few are stand-ins.
  std::vector<GeneratedFile> EmptyProjectSources(std::string blockCode = "") {
    LadderSourceSettings ladder{.family = ProcessorFamily::Lh7a400,
                                .eepromFamily = ProcessorFamily::Lh7a400,
                                .wordCounters = true};
    ladder::LibraryBlocks library;
    // With no code the project has no ladder block at all. Otherwise Main must be both in the
    // task's list and in the library, under the same name, for its code to come with the generated
    // sources.
    if (!blockCode.empty()) {
      ladder.taskBlocks = {"Main"};
      library.push_back({.name = "Main"});
      library.back().block.capture.code = blockCode;
    }
    std::vector<GeneratedFile> sources = GenerateLadderSources(ladder, library).files;
    sources.push_back(
        {"Product_Info.c", fblocks::GenerateProductInfoSource({.product = 523}, false)});
    sources.push_back({"ASCIIComm.c", *fblocks::GenerateAsciiCommSource({.product = 523})});
    sources.push_back({"PID.c", fblocks::GeneratePidSource({})});
    sources.push_back({"Channel16.c", fblocks::GenerateLinearizationSource({})});
    sources.push_back({"TimePropPWM.c", fblocks::GenerateTimePropPwmSource({})});
    sources.push_back({"TotalizerInfo.c", fblocks::GenerateTotalizerSource({}, false, false)});
    sources.push_back({"HSFreqPulseOut.c", fblocks::GeneratePulseOutputSource({})});
    for (GeneratedFile& file : *GenerateCounterSources({}, 523)) sources.push_back(std::move(file));
    return sources;
  }

  // The driver names are those of the objects that SetUp compiles into the Drivers folder; the two
  // lists have to change together.
  const FirmwareBuildSettings settings{
      .product = 523, .modelCode = "760", .drivers = {"77701a.o", "77702a.o", "77703a.o"}};
  orvek::test::TemporaryFolder folder;
  // Members are initialised in the order of their declaration, so folder has to stand before this
  // path that is built from it.
  const Path drivers = folder / "Drivers";
};

// Keeps only the latest report, which is enough to see whether the build ended on its last step.
class CountingProgress : public BuildProgress {
 public:
  void StepDone(std::size_t done, std::size_t total, std::string_view) override {
    last = done;
    steps = total;
  }
  std::size_t last = 0, steps = 0;
};

TEST_F(FirmwareBuild, MakesTheImagesOfAnEmptyProjectAndRemovesWhatItWrote) {
  CountingProgress progress;
  ASSERT_OK(BuildFirmware(settings, EmptyProjectSources(), PanelToolchain(), folder.Get(), drivers,
                          &progress));
  EXPECT_EQ(progress.last, progress.steps);
  // Both counters start at 0 and would be equal had no step been reported, so the comparison above
  // proves something only together with this bound.
  EXPECT_GT(progress.steps, 10U);
  EXPECT_TRUE(os::FileExists(folder / kFirmwareImage));
  const Bytes ladder = orvek::test::Must(os::ReadFile(folder / kLadderImage));
  // The image is its code and data alone, with no gap to a section placed far away.
  EXPECT_GT(ladder.size(), 1000U);
  EXPECT_LT(ladder.size(), 16000U);
  // The ladder's entry must be linked at this fixed address. The symbol is read from MainLadder.o,
  // which remains after the build, unlike the sources and scripts checked below.
  EXPECT_EQ(test::SymbolAddress(folder / "MainLadder.o", "ExecuteLogic"), 0x00400000U);
  for (const char* generated :
       {"Ladder.c", "ExecuteLogic.c", "PID.c", "link.txt", "ladder_link.txt"}) {
    EXPECT_FALSE(os::FileExists(folder / generated)) << generated;
  }
}

TEST_F(FirmwareBuild, AFailingToolStopsTheBuildWithItsMessageAndLeavesNoImage) {
  // Images of an earlier build are planted so that the failing build has something to remove;
  // otherwise their absence at the end would prove nothing.
  ASSERT_OK(os::ReplaceFile(folder / kLadderImage, "an earlier image"));
  ASSERT_OK(os::ReplaceFile(folder / kSecondLadderImage, "an older one"));
  // The block's line calls an undeclared function and has no closing semicolon, so Ladder.c does
  // not compile. A null progress is accepted here.
  const Status failed = BuildFirmware(settings, EmptyProjectSources("\tNoSuchHelper(1)\n"),
                                      PanelToolchain(), folder.Get(), drivers, nullptr);
  EXPECT_TRUE(orvek::test::RefusalText(failed).starts_with("Compiling Ladder.c failed:\n"));
  EXPECT_NE(orvek::test::RefusalText(failed).find("NoSuchHelper"), std::string::npos);
  for (const char* image : {kFirmwareImage, kLadderImage, kSecondLadderImage}) {
    EXPECT_FALSE(os::FileExists(folder / image)) << image;
  }

  // This covers a tool that can not be started at all, as opposed to one that runs and reports an
  // error; the message has to name the program.
  Toolchain missing = PanelToolchain();
  missing.compiler = "arm-none-eabi-gcc-that-is-not-there";
  EXPECT_NE(orvek::test::RefusalText(BuildFirmware(settings, EmptyProjectSources(), missing,
                                                   folder.Get(), drivers, nullptr))
                .find("arm-none-eabi-gcc-that-is-not-there could not be started"),
            std::string::npos);
}

TEST_F(FirmwareBuild, NamesTheFirmwareObjectsThatAreNotInstalled) {
  // What the scripts place, what the links take and what is compiled from the installation.
  for (const std::string name :
       {"760three.o", "LadderDatareg.o", "ImmediateIO.o", "MonitorFunctions.c"}) {
    const Path file = folder / name;
    // The content is kept so that the file can be put back at the end of the round. Each build
    // then lacks exactly one file, and the whole refusal text can be compared.
    const Bytes held = os::ReadFile(file).ValueOr({});
    ASSERT_OK(os::RemoveFile(file));
    EXPECT_EQ(
        orvek::test::RefusalText(BuildFirmware(settings, EmptyProjectSources(), PanelToolchain(),
                                               folder.Get(), drivers, nullptr)),
        "The firmware of model 760 is not installed: " + name + " is missing from " +
            folder.Get().string() + ", so no firmware can be built for it.");
    ASSERT_OK(os::ReplaceFile(file, held));
  }
}

TEST(FirmwareBuildScripts, EachModelGroupWritesItsMaps) {
  struct Case {
    model::ProductId product;
    std::vector<std::string> files;
  };
  // The vectors are compared element by element, so the order of the scripts counts as well as
  // their names. Product 506 has an empty list: no script is made for it.
  const Case cases[] = {
      {523, {"link.txt", "ladder_link.txt"}},
      {821, {"ladder_linkA.txt", "link.txt", "FirmwarelinkA.txt", "ladder_link.txt"}},
      {881, {"ladder_linkA.txt", "link.txt", "ladder_link.txt"}},
      {701, {"link.txt"}},
      {506, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> files;
    for (const ScriptJob& job : ScriptJobs(c.product)) files.push_back(job.file);
    EXPECT_EQ(files, c.files) << c.product;
  }
  EXPECT_EQ(FamilyOf(523), ProcessorFamily::Lh7a400);
  EXPECT_EQ(FamilyOf(641), ProcessorFamily::Sharp);
  EXPECT_EQ(FamilyOf(881), ProcessorFamily::Oki);
  EXPECT_TRUE(HasReadyMadeFirmware(705));
}

}  // namespace
}  // namespace orvek::build
