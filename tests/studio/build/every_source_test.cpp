// Every generated source of a project that configures each block compiles for the panels.
#include <gtest/gtest.h>

#include <cstring>

#include "studio/build/counter_sources.h"
#include "studio/build/firmware_build.h"
#include "studio/fblocks/ascii_source.h"
#include "studio/fblocks/block_sources.h"
#include "studio/fblocks/product_info_source.h"
#include "studio/fblocks/pulse_output_source.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

// Gives each kind of block at least one setting, so that the sources compiled here are not those
// of an empty project. Indexes are zero-based: direction 11 is that of the twelfth and last PID
// loop in a count of 12.
model::FunctionBlocks EveryBlock() {
  model::FunctionBlocks blocks;
  model::HscChannel& counter = blocks.highSpeedCounters.channels[1];
  counter.function = model::HscChannel::CountedByInterrupt;
  counter.counterEnabled = 1;
  counter.rateEnabled = 1;
  counter.alarmEnabled = 1;
  counter.alarmType = 1;
  counter.highLimitKind = 1;
  blocks.highSpeedCounters.channels[2].interruptEnabled = 1;
  // The copy takes five bytes with its terminator, so the array that holds the name must have room
  // for them.
  std::strcpy(blocks.highSpeedCounters.channels[2].interruptBlock.data(), "Fast");
  blocks.pid.count = 12;
  blocks.pid.directions[11] = 1;
  blocks.linearization.count = 1;
  blocks.linearization.modes[0] = 1;
  blocks.timeProportionalPwm.count = 12;
  blocks.totalizers.count = 12;
  blocks.totalizers.outputs[3] = {1, 4};
  blocks.pulseOutputs.pulseCounts[1] = {2, 10};
  return blocks;
}

TEST(EverySource, CompilesForEachProcessorFamily) {
  const model::FunctionBlocks blocks = EveryBlock();
  // One folder serves all three products, so longcalls.h is written once, before the first
  // compilation.
  const orvek::test::TemporaryFolder folder;
  // The installation's header of the code that runs from fast RAM.
  ASSERT_OK(
      os::ReplaceFile(folder / "longcalls.h",
                      "#define CODE_IN_IWRAM __attribute__((section(\".iwram\"), long_call))\n"));
  // One product for each processor family: 523 is Lh7a400, 641 is Sharp and 881 is Oki.
  for (const model::ProductId product : {523U, 641U, 881U}) {
    // True for 523 and false for 641 and 881, so the totalizer source is compiled with both values
    // of its last argument.
    const bool words = FamilyOf(product) == ProcessorFamily::Lh7a400;
    std::vector<GeneratedFile> files = *GenerateCounterSources(blocks.highSpeedCounters, product);
    files.push_back({"PID.c", fblocks::GeneratePidSource(blocks.pid)});
    files.push_back({"Channel16.c", fblocks::GenerateLinearizationSource(blocks.linearization)});
    files.push_back(
        {"TimePropPWM.c", fblocks::GenerateTimePropPwmSource(blocks.timeProportionalPwm)});
    files.push_back(
        {"TotalizerInfo.c", fblocks::GenerateTotalizerSource(blocks.totalizers, false, words)});
    files.push_back({"HSFreqPulseOut.c", fblocks::GeneratePulseOutputSource(blocks.pulseOutputs)});
    // The same settings go to both ports, and both are flagged as ASCII ports.
    model::AsciiPortConfig port;
    port.executeBlockEnabled = 1;
    files.push_back({"ASCIIComm.c",
                     *fblocks::GenerateAsciiCommSource(
                         {.product = product, .ports = {port, port}, .asciiPort = {true, true}})});
    files.push_back({"Product_Info.c",
                     fblocks::GenerateProductInfoSource(
                         {.product = product, .inputCount = 4, .inputCalibration = true}, false)});
    for (const GeneratedFile& file : files) {
      // CompileSource gives back the failure text, so an empty string is a pass. EXPECT lets the
      // remaining files and products compile after a failure, and the message tells which pair
      // failed.
      EXPECT_EQ(test::CompileSource(folder.Get(), file.name, file.text), "")
          << product << " " << file.name;
    }
  }
}

}  // namespace
}  // namespace orvek::build
