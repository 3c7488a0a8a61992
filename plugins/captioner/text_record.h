// The text wizard's settings as its object record keeps them, field after field.
#pragma once

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "plugins/captioner/text_attributes.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::captioner {

/// Refuses settings with a text too long for the record, which it writes cut.
ORVEK_PLUGIN_EXPORT Status WriteTextAttributes(ByteWriter& out,
                                               const UnicodeTextAttributes& settings);
/// False when the bytes end early, hold a text too long for any field, or a number out of its
/// range: a font kind, a language, a size.
ORVEK_PLUGIN_EXPORT bool ReadTextAttributes(ByteReader& in, UnicodeTextAttributes& settings);

}  // namespace orvek::captioner
