// "HSFreqPulseOut.c": the two high-speed outputs of a unit, each a PWM output or a pulse train that
// ramps up, holds and ramps down while it sends its pulses.
#pragma once

#include <string>

#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

std::string GeneratePulseOutputSource(const model::PulseOutputConfig& config);

}  // namespace orvek::fblocks
