// The time-proportional PWM channels, run on this machine against a fake firmware.
#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "studio/fblocks/block_sources.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

// Bit n of a coil array is bit n % 8 of byte n / 8, so Y0010 is tested as OutputCoil[1] & 4 and
// B0020 as InternalCoil[2] & 16. The enable bit is set before the first PWM_Call. Ticks count from
// 1, which lets firstOn use 0 for not yet seen, and ticks 1001 to 1100 span exactly one short
// cycle.
constexpr const char* kFirmware = R"(#include <stdio.h>
unsigned char Data_Reg_Arry[2000], OutputCoil[14], InputCoil[14], InternalCoil[626];
void PWM_Call(void);
void PWM_Ramp_Time(void);
int main(void) {
  long tick, on = 0, firstOn = 0;
  InternalCoil[0] = 1;
  PWM_Call();
  for (tick = 1; tick <= 70000 + 140; ++tick) {
    PWM_Ramp_Time();
    PWM_Call();
    if ((OutputCoil[1] & 4) && !firstOn) firstOn = tick;
    if (tick > 1000 && tick <= 1100 && (InternalCoil[2] & 16)) ++on;
  }
  printf("long cycle on from tick %ld; short cycle on %ld of 100 ticks\n", firstOn, on);
  return 0;
}
)";

TEST(GenerateTimePropPwmSource, CountsLongCyclesAndKeepsTheDuty) {
  // Channel 0: a cycle of 700 x 100 ticks at full duty, switching Y0010. Channel 1: 100 ticks at
  // half duty on B0020, started by the same enable bit.
  model::TimePropPwmTable table{.count = 2};
  table.enableBits = {model::Operand{0, 0}, model::Operand{0, 0}};
  table.cycleTimes = {model::Operand{1, 700}, model::Operand{1, 1}};
  table.dutyCycles = {model::Operand{1, 4095}, model::Operand{1, 2048}};
  // The first number of an output operand picks the coil kind: 1 with 10 is Y0010, 0 with 20 is
  // B0020.
  table.outputBits = {model::Operand{1, 10}, model::Operand{0, 20}};
  const auto source = GenerateTimePropPwmSource(table);
  const test::TemporaryFolder folder;
  EXPECT_EQ(build::test::CompileSource(folder.Get(), "TimePropPWM.c", source), "") << source;
  ASSERT_OK(os::ReplaceFile(folder / "firmware.c", kFirmware));
  // CompileSource has to leave TimePropPWM.c in this folder for cc to find. A sanitizer error ends
  // the program before its closing printf, so it fails the output comparison.
  const auto compile = test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-fsanitize=address,undefined", "-fno-sanitize-recover=all",
                                    "TimePropPWM.c", "firmware.c", "-o", "pwm"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "pwm", .workingFolder = folder.Get()}));
  // The long output first switches on after 70000 whole ticks. A 16-bit tick count would have
  // wrapped at 65536.
  EXPECT_EQ(run.output, "long cycle on from tick 70001; short cycle on 49 of 100 ticks\n");
}

}  // namespace
}  // namespace orvek::fblocks
