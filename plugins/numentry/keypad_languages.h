// The languages of the keypad's sheet: the one whose captions and label are edited, the one the
// preview shows, and the keyboard layout that the engineer types them with.
#pragma once

#include <optional>
#include <string>

#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// Makes `language` the one whose captions and label are edited, and the one the preview shows.
ORVEK_PLUGIN_EXPORT void ChooseEditLanguage(KeypadSettings& settings, int language);

/// The layout to type a language's captions with: its own where the record says that the language
/// loads one, else `saved`, the layout of when the sheet opened. None for a language whose name
/// no layout has.
ORVEK_PLUGIN_EXPORT std::optional<std::u16string> CaptionLayout(const KeypadSettings& settings,
                                                                int language,
                                                                std::u16string_view saved);

/// The layout to type a language's label with, by its name alone.
ORVEK_PLUGIN_EXPORT std::optional<std::u16string> LabelLayout(const KeypadSettings& settings,
                                                              int language);

}  // namespace orvek::numentry
