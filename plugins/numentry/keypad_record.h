// The keypad's settings as its object record keeps them, field after field.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// Refuses settings with a text too long for the record, which it writes cut.
ORVEK_PLUGIN_EXPORT Status WriteKeypadSettings(ByteWriter& out, const KeypadSettings& settings);
/// False when the bytes end early, hold a text too long for any field, or a number out of its
/// range: a style, a cell, a language, a size, a picture.
ORVEK_PLUGIN_EXPORT bool ReadKeypadSettings(ByteReader& in, KeypadSettings& settings);

}  // namespace orvek::numentry
