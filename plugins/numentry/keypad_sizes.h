// The size rules of the keypad's style page: the key size and the gaps between keys, bounded by the
// keypad's largest size on the display class. A spin button past the end wraps round; a typed value
// out of bounds is told and replaced by a valid one, never refused outright.
#pragma once

#include <optional>

#include "platform/os/status.h"
#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// The bounds that the display class sets before the sheet opens.
struct KeypadSizeLimits {
  int maxKeypadWidth = 0;
  int maxKeypadHeight = 0;
  int minKeyGapHeight = 0;
  int minKeyHeight = 0;
};

ORVEK_PLUGIN_EXPORT KeypadSizeLimits SizeLimitsOf(plugins::PluginDisplay display);

/// The columns and rows that the size rules count for a style, upright layouts aside. An unknown
/// style counts one of each.
ORVEK_PLUGIN_EXPORT Grid SizeGridOf(int style);

enum class KeypadSize { GapWidth, KeyWidth, GapHeight, KeyHeight };
enum class SizeEntry { Up, Down, Typed };

/// Applies `value` (the number in the box, already stepped for a spin button) to the size and
/// stores what the rules allow; the message to show, if any. A message whose caption is empty is
/// shown under the system's own title.
ORVEK_PLUGIN_EXPORT std::optional<Refusal> ApplyKeypadSize(KeypadSettings& settings,
                                                           KeypadSize size, SizeEntry entry,
                                                           int value);

/// The number that a size box shows, as a typed value reads it: text that is not a number reads 0.
ORVEK_PLUGIN_EXPORT int SizeBoxValue(std::u16string_view text);

}  // namespace orvek::numentry
