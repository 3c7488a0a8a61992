// The analog totalizers, run on this machine against a fake firmware.
#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "studio/fblocks/block_sources.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

// Registers are two bytes, low byte first, and a total spans two registers, low one first.
// Update_totaliser_values runs before the first AnalogTotaliser so that counting continues from
// the stored totals. D6000 and D7000 would lie at bytes 12000 and 14000 of an array of 2000, so
// the address sanitizer can catch a missing range check.
constexpr const char* kFirmware = R"(#include <stdio.h>
unsigned char Data_Reg_Arry[2000], CounterRegister[712], OutputCoil[14], InputCoil[14];
unsigned char InternalCoil[14];
unsigned short *Access_Counter;
extern unsigned int NewTime;
void Update_totaliser_values(void);
void AnalogTotaliser(void);
static void SetRegister(int n, unsigned v) { Data_Reg_Arry[2*n] = v; Data_Reg_Arry[2*n+1] = v >> 8; }
static unsigned Total(int n) {
  return Data_Reg_Arry[2*n] | Data_Reg_Arry[2*n+1] << 8 | Data_Reg_Arry[2*n+2] << 16 |
         (unsigned)Data_Reg_Arry[2*n+3] << 24;
}
int main(void) {
  long pass;
  InternalCoil[0] = 7;
  SetRegister(0, 3600);
  SetRegister(11, 1);     /* D0010 and D0011 hold 65536, */
  SetRegister(20, 30);    /* and D0020 names D0030, which with D0031 holds 65541. */
  SetRegister(30, 5);
  SetRegister(31, 1);
  SetRegister(40, 6000);  /* The third channel names registers past D0999 for its input and */
  SetRegister(41, 7000);  /* its total: they read 0 and are not written. */
  Update_totaliser_values();
  AnalogTotaliser();
  for (pass = 0; pass < 10000; ++pass) { /* Ten seconds at 1 ms a pass of 100 us ticks. */
    NewTime += 10;
    AnalogTotaliser();
  }
  printf("%u %u\n", Total(10), Total(30));
  return 0;
}
)";

TEST(GenerateTotalizerSource, AddsTinyStepsToLargeTotalsThatItRestores) {
  model::TotalizerTable table{.count = 3};
  table.enableBits[1] = {0, 1};
  table.enableBits[2] = {0, 2};
  // In an input operand 1 marks a register that names another register; in an output operand that
  // mark is 2.
  table.inputs[2] = {1, 41};
  table.outputs[2] = {2, 40};
  table.outputs[0] = {0, 10};
  table.outputs[1] = {2, 20};
  const auto source = GenerateTotalizerSource(table, false, false);
  const test::TemporaryFolder folder;
  EXPECT_EQ(build::test::CompileSource(folder.Get(), "TotalizerInfo.c", source), "") << source;
  // This second form is compiled but not linked or run.
  EXPECT_EQ(
      build::test::CompileSource(
          folder.Get(), "Words.c",
          GenerateTotalizerSource({.count = 1, .outputs = {model::Operand{1, 3}}}, false, true)),
      "");
  ASSERT_OK(os::ReplaceFile(folder / "firmware.c", kFirmware));
  const auto compile = test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-fsanitize=address,undefined", "-fno-sanitize-recover=all",
                                    "TotalizerInfo.c", "firmware.c", "-o", "totals"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "totals", .workingFolder = folder.Get()}));
  // An input of 3600 adds 1 a second, so ten seconds turn 65536 into 65546 and 65541 into 65551.
  // One pass adds 0.001, which a 32-bit float total would lose, because its neighbouring values
  // near 65536 are about 0.0078 apart.
  EXPECT_EQ(run.output, "65546 65551\n");
}

}  // namespace
}  // namespace orvek::fblocks
