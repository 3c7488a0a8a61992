// The word button's settings as its object record keeps them, field after field.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/cyclekey/word_button_settings.h"

namespace orvek::cyclekey {

/// Refuses settings with a text too long for the record, which it writes cut.
ORVEK_PLUGIN_EXPORT Status WriteWordButtonSettings(ByteWriter& out,
                                                   const WordButtonSettings& settings);
/// False when the bytes end early, hold a text too long for any field, or a number out of its
/// range: a state count or state, a language, a style, a font code, a limit, a size, a picture.
ORVEK_PLUGIN_EXPORT bool ReadWordButtonSettings(ByteReader& in, WordButtonSettings& settings);

}  // namespace orvek::cyclekey
