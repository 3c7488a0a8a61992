// The pulse output's profile, run on this machine against a fake firmware.
#include <gtest/gtest.h>

#include "platform/os/process.h"
#include "studio/fblocks/pulse_output_source.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

// Sets the elapsed time by hand instead of letting it pass, so each call samples the profile at a
// chosen point: the start, halfway up, the top, the plateau, its end, halfway down and past the
// end. For the pulse count, D0030 holds 0x0100 and D0031 holds 0x0002, which join low register
// first into 0x20100.
constexpr const char* kFirmware = R"(#include <stdio.h>
unsigned char Data_Reg_Arry[2000],Sys_Reg_Arry[256],OutputCoil[14],InputCoil[14],InternalCoil[626];
unsigned char HSPWM_RunBit,HSPWM_STOP_RunBit,HSPWM_Channel_Config;
unsigned short HSPWM_TempDecTime[2];
float HSPWM_TotalTime[2];
unsigned int HSPWM_Channel1_NoOfPulses,HSPWM_Channel2_NoOfPulses;
void HSPWM_Hardware_Config(void) {}
void HSPWM_Hardware_Channel_Config(unsigned short Freq,unsigned short Duty,unsigned char Channel) {
  printf("%u/%u/%u ", Freq, Duty, Channel);
}
void HSPWM_Init(void);
void HSPWM_Channel1_Frequency(void);
int main(void) {
  const float times[] = {0, 5, 10, 12, 15, 20, 30};
  unsigned k;
  HSPWM_Init();
  InternalCoil[1] = 32;
  Data_Reg_Arry[20] = 30; /* D0010 names D0030 and D0031. */
  Data_Reg_Arry[61] = 1;
  Data_Reg_Arry[62] = 2;
  for (k = 0; k < sizeof times / sizeof times[0]; ++k) {
    HSPWM_TotalTime[0] = times[k];
    HSPWM_Channel1_Frequency();
  }
  printf("config %u pulses %X\n", HSPWM_Channel_Config, HSPWM_Channel1_NoOfPulses);
  return 0;
}
)";

// Selector 0 puts a function to use and 1 leaves it out, so only the pulse train of the first
// channel runs. Enable bit 13 is the 32 that the firmware sets in InternalCoil[1].
model::PulseOutputConfig Train() {
  model::PulseOutputConfig config;
  config.pwmSelectors = {1, 1};
  config.trainSelectors = {0, 1};
  config.trainEnableBits[0] = {0, 13};
  config.accelerationTimes[0] = {1, 10};
  config.decelerationTimes[0] = {1, 10};
  config.maximumFrequencies[0] = {1, 1000};
  config.minimumFrequencies[0] = {1, 100};
  config.maximumFrequencyTimes[0] = {1, 5};
  config.pulseCounts[0] = {2, 10};
  return config;
}

// The ramp up ends at 10, the plateau at 15 and the ramp down at 25. The ramps do not mirror each
// other: halfway up gives 500, half of the maximum, while halfway down gives 550, midway between
// 1000 and 100. At time 0 the minimum of 100 applies.
TEST(GeneratePulseOutputSource, RampsUpHoldsAndRampsDown) {
  const test::TemporaryFolder folder;
  ASSERT_OK(os::ReplaceFile(folder / "HSFreqPulseOut.c", GeneratePulseOutputSource(Train())));
  ASSERT_OK(os::ReplaceFile(folder / "firmware.c", kFirmware));
  const auto compile = test::Must(
      os::RunProgram({.program = "cc",
                      .arguments = {"-fsanitize=address,undefined", "-fno-sanitize-recover=all",
                                    "HSFreqPulseOut.c", "firmware.c", "-o", "profile"},
                      .workingFolder = folder.Get()}));
  ASSERT_EQ(compile.exitCode, 0) << compile.output;
  const auto run =
      test::Must(os::RunProgram({.program = folder / "profile", .workingFolder = folder.Get()}));
  // The plateau lasts up to the end of its time, and the pulse count is taken through D0010.
  EXPECT_EQ(run.output,
            "100/50/1 500/50/1 1000/50/1 1000/50/1 1000/50/1 550/50/1 100/50/1 config 2 pulses "
            "20100\n");
}

TEST(GeneratePulseOutputSource, WritesEveryFunctionWhateverIsSelected) {
  const test::TemporaryFolder folder;
  model::PulseOutputConfig none;
  none.pwmSelectors = {1, 1};
  none.trainSelectors = {1, 1};
  // Covers a default configuration, one with nothing selected, and one with a single train.
  for (const model::PulseOutputConfig& config : {model::PulseOutputConfig{}, none, Train()}) {
    const std::string source = GeneratePulseOutputSource(config);
    EXPECT_EQ(build::test::CompileSource(folder.Get(), "HSFreqPulseOut.c", source), "") << source;
  }
  const std::string empty = GeneratePulseOutputSource(none);
  EXPECT_EQ(empty.find("\tHSPWM_Hardware_Config();"), std::string::npos);
  // An unused channel still gets its function, with an empty body, so that a firmware call to it
  // links.
  EXPECT_NE(empty.find("void HSPWM_Channel2_Frequency(void)\n{\n}\n"), std::string::npos);
  const std::string both = GeneratePulseOutputSource({});
  EXPECT_NE(
      both.find("HSPWM_Channel_Config | 1;\n\tHSPWM_Channel_Config=HSPWM_Channel_Config | 16;"),
      std::string::npos);
}

}  // namespace
}  // namespace orvek::fblocks
