// "AnalogIO.c": the analog part of an I/O unit's ladder image. It sets the channels up, reads
// the converter a channel a call, turns each reading into an engineering value in its data
// register (linear ranges, resistance thermometers, thermocouples with the cold junction), drives
// the outputs from their registers, and keeps the field calibration of both.
#pragma once

#include <string>

#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::fblocks {

/// The type code of input i (0 where it is not configured, 19 where a register gives it), and of
/// output j (0, `MA_O` 1, `MV_O` 2, or 3 from a register).
int InputTypeCode(const model::AnalogModuleConfig& config, model::ProductId product, int i);
int OutputTypeCode(const model::AnalogModuleConfig& config, int j);

/// The whole source; with nothing configured its functions are empty.
std::string GenerateAnalogIOSource(const model::AnalogModuleConfig& config,
                                   model::ProductId product);

}  // namespace orvek::fblocks
