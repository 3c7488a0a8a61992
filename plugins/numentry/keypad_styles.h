// The ready-made keys of each keypad style: a numeric pad with Enter, clear, sign and cursor keys.
#pragma once

#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// Replaces the keys of `settings` with those of its style: captions in every language, functions,
/// colours and merged keys. Cells beyond the style keep their functions and caption colours, but
/// become plain enabled cells without captions. Off the large displays every key is white with a
/// black caption, 10 pixels high with gaps of 2.
ORVEK_PLUGIN_EXPORT void ApplyStyleDefaults(KeypadSettings& settings);

}  // namespace orvek::numentry
