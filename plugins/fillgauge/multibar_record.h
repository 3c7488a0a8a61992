// The bar graph's settings as its object record keeps them, field after field.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/fillgauge/multibar_settings.h"

namespace orvek::fillgauge {

/// Refuses settings with a text too long for the record, which it writes cut.
ORVEK_PLUGIN_EXPORT Status WriteMultibarSettings(ByteWriter& out, const MultibarSettings& settings);
/// False when the bytes end early or hold a number out of its range: a style, a count, a width,
/// a language, a division, a rectangle.
ORVEK_PLUGIN_EXPORT bool ReadMultibarSettings(ByteReader& in, MultibarSettings& settings);

}  // namespace orvek::fillgauge
