// The sources of the function blocks that the firmware's main loop and timers call: "Channel16.c",
// "PID.c", "TimePropPWM.c" and "TotalizerInfo.c". Every function the firmware calls is written,
// also when no block is configured.
#pragma once

#include <string>

#include "platform/os/status.h"
#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

/// `Linearization` and its curves.
std::string LinearizationSource(const model::LinearizationTable& table);

// These refuse configured blocks, whose code is not generated yet: a unit must not run without
// the loops its project sets up.

/// `PID_CALL` and `PID_Main`.
Result<std::string> PidSource(const model::PidBlockTable& table);
/// `PWM_Call` and `PWM_Ramp_Time`.
Result<std::string> TimePropPwmSource(const model::TimePropPwmTable& table);
/// `Update_totaliser_values` and `AnalogTotaliser`, and in the form for the timer-driven firmware
/// `MoveAnalogInput` and `DeltaTimeCalculation`; both define `NewTime`.
Result<std::string> TotalizerSource(const model::TotalizerTable& table, bool timerDrivenForm);

}  // namespace orvek::fblocks
