// The code of an input that counts its pulses in its interrupt routine: the counting with its
// presets and reset, and its share of the reset check of the main loop.
#pragma once

#include <string>

#include "platform/os/status.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::build {

/// Static C functions that both counter sources use to reach registers and the EEPROM.
std::string CounterAccessHelpers();

/// The body of input b's interrupt routine, with its rate alarm. Refuses a direction input that
/// the model cannot read.
Result<std::string> CountingBody(const model::HscChannel& channel, int b, model::ProductId product);

/// Input b's share of `CheckReset`.
std::string ResetShare(const model::HscChannel& channel, int b);

}  // namespace orvek::build
