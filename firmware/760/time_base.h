// The 760 board's tick: timer 1, with the shared tick's counters.
#pragma once

#include "firmware/common/time_base.h"

namespace orvek::firmware::board760 {

/// Starts the 100-us tick, and stops it.
void InitTimerInt();
void DisDealyTimer();

}  // namespace orvek::firmware::board760
