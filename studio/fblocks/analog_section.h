// The analog inputs and outputs of a model with its own I/O: their defaults and their section of
// the application file.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"

namespace orvek::fblocks {

/// Nothing enabled and every channel cleared; the variant and the form's answer stay.
void ClearAnalogModuleConfig(model::AnalogModuleConfig& config);

/// The channels that a variant of the product's family has, on the first inputs and outputs.
void SetDefaultAnalogChannels(model::AnalogModuleConfig& config, model::ProductId product,
                              int inputCount, int outputCount, int variant);

/// The section, which is empty while neither side is enabled.
void SaveAnalogModuleConfig(const model::AnalogModuleConfig& config, ByteWriter& out);
std::size_t AnalogSectionLength(const model::AnalogModuleConfig& config);

/// Clears the configuration and reads a section into it. Refuses a section that is cut short or
/// counts more channels than there are.
Status LoadAnalogModuleConfig(ByteReader& in, model::AnalogModuleConfig& config);

}  // namespace orvek::fblocks
