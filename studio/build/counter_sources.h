// "ExIntr.c" and "Cntr.c": the interrupt routines of the fast inputs X1 to X4, their start-up, and
// the rate measurement of the counters.
#pragma once

#include <vector>

#include "platform/os/status.h"
#include "studio/build/ladder_sources.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::build {

/// Whether the model's firmware takes the counter sources at all.
bool HasCounterSources(model::ProductId product);

/// Both sources. Refuses a counter outside the counter registers.
Result<std::vector<GeneratedFile>> GenerateCounterSources(const model::HscChannelTable& table,
                                                          model::ProductId product);

/// "HSC_Config_Params.h" and "IRQ_Config_Params.h": the settings of the hardware counters for the
/// installation's counter code, which the model folder holds as the template "ExIntr_HSC".
std::vector<GeneratedFile> GenerateCounterConfigHeaders(const model::HscChannelTable& table,
                                                        model::ProductId product);

}  // namespace orvek::build
