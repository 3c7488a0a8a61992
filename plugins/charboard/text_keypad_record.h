// The ASCII keypad's settings as its object record keeps them, field after field.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::charboard {

/// Refuses attributes with a text too long for the record, which it writes cut.
ORVEK_PLUGIN_EXPORT Status WriteTextKeypadAttributes(ByteWriter& out,
                                                     const TextKeypadAttributes& attributes);
/// False when the bytes end early or hold a text too long for any field.
ORVEK_PLUGIN_EXPORT bool ReadTextKeypadAttributes(ByteReader& in, TextKeypadAttributes& attributes);

}  // namespace orvek::charboard
