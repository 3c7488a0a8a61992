// The hardware counters that the counting tests of the units with fast inputs set up, and the
// registers and bits those tests read.
#pragma once

#include "studio/model/function_blocks.h"

namespace orvek::firmware::test {

/// X1 counts up on C0101: reset while X5 is on to 10 (an input that every unit with fast inputs
/// has, the h05 beside analog channels too), its preset output Y3 at 20, its rate into D0300 over
/// one second. X2 counts down on C0102: reset by B0900 to the value in D0400, its
/// preset output B0910 at the value in D0402. X3 counts in quadrature with X4 on C0110: its
/// direction in B0920, its preset output B0921 at 5.
model::HscChannelTable CountingChannels();

inline constexpr int kUpCounter = 101;
inline constexpr int kDownCounter = 102;
inline constexpr int kPairCounter = 110;
/// The data registers on the counters' numbers, which no counter may touch.
inline constexpr int kRegistersUnderCounters[] = {101, 102, 103, 110, 111};

}  // namespace orvek::firmware::test
