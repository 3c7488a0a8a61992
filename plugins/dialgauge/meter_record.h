// The meter's settings as its object record keeps them, field after field.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/dialgauge/meter_settings.h"

namespace orvek::dialgauge {

/// Refuses settings with a text too long for the record, which it writes cut.
ORVEK_PLUGIN_EXPORT Status WriteMeterSettings(ByteWriter& out, const MeterAttributeRecord& record);
/// False when the bytes end early or hold a number out of its range: a style, a count, a
/// language, a font, a division, a picture.
ORVEK_PLUGIN_EXPORT bool ReadMeterSettings(ByteReader& in, MeterAttributeRecord& record);

}  // namespace orvek::dialgauge
