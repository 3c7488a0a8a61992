/*
 * Replaces the four channel routines with stubs that note their calls, and checks which of them
 * `HSPWM` runs, and in what order, for a configuration byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "firmware/common/function_blocks.h"

namespace {
std::string calls;
}  // namespace

extern "C" {
void HSPWM_Channel1_Pulse() { calls += "1P "; }
void HSPWM_Channel1_Frequency() { calls += "1F "; }
void HSPWM_Channel2_Pulse() { calls += "2P "; }
void HSPWM_Channel2_Frequency() { calls += "2F "; }
}

TEST(PulseOutputStep, RunsEachChannelsCountedOrFrequencyWorkByItsConfiguration) {
  // The low half is channel 1's, the high half channel 2's: 0x21 gives 1P, then 2F. Where both
  // work bits are set, as in 0x03, the pulse work wins.
  const struct {
    unsigned char config;
    const char* calls;
  } cases[] = {
      {0x00, ""},    {0x01, "1P "}, {0x02, "1F "},    {0x03, "1P "},    {0x10, "2P "},
      {0x20, "2F "}, {0x30, "2P "}, {0x21, "1P 2F "}, {0x12, "1F 2P "}, {0xCC, ""},
  };
  for (const auto& c : cases) {
    calls.clear();
    HSPWM_Channel_Config = c.config;
    HSPWM();
    EXPECT_EQ(calls, c.calls) << int(c.config);
  }
  HSPWM_Channel_Config = 0;
}
