// The sources of the function blocks that the firmware's main loop and timers call: "Channel16.c",
// "PID.c", "TimePropPWM.c" and "TotalizerInfo.c". Every function the firmware calls is written,
// also when no block is configured.
#pragma once

#include <string>

#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::fblocks {

/// `Linearization` and its curves.
std::string GenerateLinearizationSource(const model::LinearizationTable& table);

/// `PID_CALL`, which counts each loop's sampling time, and `PID_Main`, which runs the loops.
std::string GeneratePidSource(const model::PidBlockTable& table);

/// `PWM_Call`, which takes each channel's settings and sets its bit, and `PWM_Ramp_Time`, which
/// counts its cycle on every tick of the periodic timer.
std::string GenerateTimePropPwmSource(const model::TimePropPwmTable& table);

/// `Update_totaliser_values`, which takes the totals back from their registers at start-up, and
/// `AnalogTotaliser`, which adds each pass's share; in the form for the firmware whose timer
/// samples the inputs also `MoveAnalogInput` and `DeltaTimeCalculation`. Both forms define
/// `NewTime`. Counters are reached as 16-bit words where the firmware keeps them so.
std::string GenerateTotalizerSource(const model::TotalizerTable& table, bool timerDrivenForm,
                                    bool wordCounters);

/// Whether the model's firmware keeps its counter registers as pairs of 16-bit words: the 760
/// line, the models with an Ethernet port and the 721.
bool KeepsCountersAsWords(model::ProductId id);

}  // namespace orvek::fblocks
