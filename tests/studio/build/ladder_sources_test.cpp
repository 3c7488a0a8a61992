/*
 * Checks the C sources generated from a project's ladder settings, both by compiling them for the
 * panel and by searching their text. Settings and a block library go into GenerateLadderSources,
 * which returns the files, the names of stale files and the blocks it did not find; WriteSourceSet
 * puts the files into a folder for the compiler. The remaining tests need no compiler and look at
 * the block list, the escaping of names, the timer table and the differences between the write
 * kinds.
 */
#include "studio/build/ladder_sources.h"

#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

using test::TemporaryFolder;

/// Compiles a generated source for a panel as the firmware build does, warnings as errors.
std::string CompileForPanel(const Path& folder, const std::string& source) {
  // -Wall with -Werror makes a warning fail the compilation; the two -Wno options exempt variables
  // that are set or declared but not used.
  const os::Command command{
      .program = "arm-none-eabi-gcc",
      .arguments = {"-mcpu=arm7tdmi", "-Os", "-std=gnu11", "-fcommon", "-fno-strict-aliasing",
                    "-include", "stdlib.h", "-Wall", "-Wno-unused-variable",
                    "-Wno-unused-but-set-variable", "-Werror", "-c", source, "-o", source + ".o"},
      .workingFolder = folder};
  const auto outcome = test::Must(os::RunProgram(command));
  // Success is the empty string, so that a failed comparison in the test prints the compiler's
  // messages.
  return outcome.exitCode == 0 ? "" : outcome.output;
}

// Settings with a task block, a timer and a counter channel that measures a rate. The block's name
// contains quotes, which must be escaped wherever the generated C has it in a string literal, or
// that source does not compile.
LadderSourceSettings WithLogic(ProcessorFamily family, WriteKind kind) {
  LadderSourceSettings settings{.kind = kind,
                                .family = family,
                                .eepromFamily = family,
                                .wordCounters = family == ProcessorFamily::Lh7a400};
  settings.taskBlocks = {"Main \"pump\""};
  settings.timer = {.enabled = 1,
                    .bit = 13,
                    .physicalOutput = true,
                    .presetKind = 3,
                    .preset = 20,
                    .block = "Main \"pump\""};
  // Library() has no block named Fill, so the sources must also compile when a preset names a
  // block without code.
  settings.channels[1] = {.function = 1,
                          .counterEnabled = true,
                          .rateEnabled = true,
                          .timeSpan = 0,
                          .counterRegister = 3,
                          .presets = {{.fromAbove = "Main \"pump\"", .fromBelow = "Fill"}}};
  return settings;
}

ladder::LibraryBlocks Library() {
  ladder::LibraryBlocks library;
  library.push_back({.name = "Main \"pump\""});
  library.back().block.capture.code = "\tMove('D',0,'D',2,1);\n\tMath('D',0,'D',2,'@',4,1,'3');\n";
  return library;
}

// Three families, two write kinds and logic on or off give twelve source sets, each in a fresh
// folder so that no header of an earlier set is picked up.
TEST(LadderSources, EveryFamilyAndKindCompilesForThePanel) {
  for (const auto family :
       {ProcessorFamily::Lh7a400, ProcessorFamily::Sharp, ProcessorFamily::Oki}) {
    for (const auto kind : {WriteKind::Download, WriteKind::Simulation}) {
      for (const bool logic : {false, true}) {
        LadderSourceSettings settings = WithLogic(family, kind);
        // Replaces the settings as a whole, which also drops the task block, the timer and the
        // channel; only the EEPROM family still follows the loop.
        if (!logic) settings = {.kind = kind, .eepromFamily = family};
        TemporaryFolder folder;
        const LadderSourceSet sources = GenerateLadderSources(settings, Library());
        ASSERT_OK(WriteSourceSet(folder.Get(), sources));
        for (const GeneratedFile& file : sources.files) {
          if (!file.name.ends_with(".c")) continue;
          EXPECT_EQ(CompileForPanel(folder.Get(), file.name), "")
              << file.name << ", family " << int(family) << ", kind " << int(kind) << ", logic "
              << logic;
        }
      }
    }
  }
}

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> FileNames(const LadderSourceSet& sources) {
  std::vector<std::string> names;
  for (const GeneratedFile& file : sources.files) names.push_back(file.name);
  return names;
}

// Traces the order: task blocks A and B, then channel 0 with preset C (A is known already) and
// reset block D. Channel 1 has function 0, so its reset block X is left out although its counter
// is enabled, but its interrupt block E counts. F and G follow from channel 2 and the ASCII
// blocks.
TEST(LadderSources, EveryBlockTheProjectRunsIsCopiedOnceInOrder) {
  LadderSourceSettings settings;
  settings.taskBlocks = {"A", "B"};
  settings.channels[0] = {.function = 1,
                          .counterEnabled = true,
                          .presets = {{.fromAbove = "A", .fromBelow = "C"}},
                          .resetBlock = "D"};
  settings.channels[1] = {.function = 0,
                          .interruptEnabled = true,
                          .counterEnabled = true,
                          .interruptBlock = "E",
                          .resetBlock = "X"};
  settings.channels[2] = {.function = 2, .counterEnabled = true, .resetBlock = "F"};
  settings.asciiBlocks = {"G", "A"};
  // None is the name for no block, so an enabled timer with it adds nothing to the list.
  settings.timer = {.enabled = 1, .block = "None"};
  EXPECT_EQ(LadderBlockNames(settings),
            (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));

  LadderSourceSettings ascii;
  ascii.asciiBlocks = {"G"};
  // One ASCII block is enough to need ladder code, even without a task block.
  EXPECT_TRUE(ascii.NeedsLadderCode());
  EXPECT_FALSE(LadderSourceSettings{}.NeedsLadderCode());
}

TEST(LadderSources, NamesAreLiteralsAndTimersAreListedOnce) {
  const std::vector<LadderBlockCode> blocks = {{.name = "Bad\"\\name", .timers = {5, 31}},
                                               {.name = "Other", .timers = {5, 200}}};
  const std::string program = LadderProgramSource({}, blocks);
  EXPECT_TRUE(Has(program, "strcmp((const char *)BlockName,\"Bad\\\"\\\\name\")==0)"));
  const std::string tick = TimerTickSource({}, blocks);
  // Timer 5 is used by both blocks and listed once. Timer 200 is left out, as the table's 200
  // entries match the numbers 0 to 199.
  EXPECT_TRUE(Has(tick, "const int Timers[200]={5,31};\nint TimerIndex=2;\n"));
  // Without timers the table has no initialiser, and TimerIndex 0 says that it holds no entry.
  EXPECT_TRUE(Has(TimerTickSource({}, {}), "const int Timers[200];\nint TimerIndex=0;\n"));
}

TEST(LadderSources, TheWriteKindDecidesWhichFilesAndRoutinesThereAre) {
  LadderSourceSettings settings{.kind = WriteKind::SavedProject, .converterInterrupt = true};
  EXPECT_TRUE(GenerateLadderSources(settings, {}).files.empty());

  // One task block is enough for a saved project to get its header. The library is empty, so the
  // block is reported as missing, which does not stop the generation.
  settings.taskBlocks = {"Missing"};
  const LadderSourceSet saved = GenerateLadderSources(settings, {});
  EXPECT_EQ(FileNames(saved), std::vector<std::string>{"Ladder.h"});
  EXPECT_EQ(saved.stale, (std::vector<std::string>{"Ladder.c", "tuktimerisr.c"}));
  EXPECT_EQ(saved.missingBlocks, std::vector<std::string>{"Missing"});

  settings.kind = WriteKind::Download;
  const LadderSourceSet download = GenerateLadderSources(settings, {});
  EXPECT_EQ(FileNames(download), (std::vector<std::string>{"ExecuteLogic.c", "Ladder.h", "Ladder.c",
                                                           "tuktimerisr.c", "coilinit.c"}));
  // The indexes follow the order of names compared above: ExecuteLogic.c, Ladder.h, Ladder.c.
  EXPECT_TRUE(Has(download.files[0].text, "ADC_Handler();"));
  EXPECT_TRUE(Has(download.files[1].text, "#define ReadTimerRegister(S) \n"));
  EXPECT_TRUE(Has(download.files[2].text, "WriteLoop:"));

  settings.kind = WriteKind::Simulation;
  const LadderSourceSet simulation = GenerateLadderSources(settings, {});
  EXPECT_FALSE(Has(simulation.files[0].text, "ADC_Handler"));
  // In a download the hook is a macro that expands to nothing; without that macro a simulation's
  // calls reach real functions, as the ones the helper test's driver defines.
  EXPECT_FALSE(Has(simulation.files[1].text, "#define ReadTimerRegister"));
  EXPECT_FALSE(Has(simulation.files[2].text, "WriteLoop:"));
}

}  // namespace
}  // namespace orvek::build
