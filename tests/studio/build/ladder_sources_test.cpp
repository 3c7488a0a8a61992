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
  const os::Command command{
      .program = "arm-none-eabi-gcc",
      .arguments = {"-mcpu=arm7tdmi", "-Os", "-std=gnu11", "-fcommon", "-fno-strict-aliasing",
                    "-include", "stdlib.h", "-Wall", "-Wno-unused-variable",
                    "-Wno-unused-but-set-variable", "-Werror", "-c", source, "-o", source + ".o"},
      .workingFolder = folder};
  const auto outcome = test::Must(os::RunProgram(command));
  return outcome.exitCode == 0 ? "" : outcome.output;
}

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

TEST(LadderSources, EveryFamilyAndKindCompilesForThePanel) {
  for (const auto family :
       {ProcessorFamily::Lh7a400, ProcessorFamily::Sharp, ProcessorFamily::Oki}) {
    for (const auto kind : {WriteKind::Download, WriteKind::Simulation}) {
      for (const bool logic : {false, true}) {
        LadderSourceSettings settings = WithLogic(family, kind);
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

}  // namespace
}  // namespace orvek::build
