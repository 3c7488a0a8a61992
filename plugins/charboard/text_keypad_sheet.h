// The entry point of the ASCII keypad's property sheet, apart from the sheet's pages.
#pragma once

#include <functional>

#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::charboard {

/// Runs the sheet on the working copy; true when the user closed it with OK.
using TextKeypadSheet = std::function<bool(TextKeypadAttributes& working)>;

inline constexpr char16_t kUsEnglishLayout[] = u"00000409";

/// Gives back the edited copy, with `accepted` telling OK from a cancel, its model as its base
/// model and class 56 as 52. The keyboard layout is US English afterwards.
ORVEK_PLUGIN_EXPORT TextKeypadAttributes DisplayCharboardDlg(TextKeypadAttributes attributes,
                                                             const TextKeypadSheet& sheet);

}  // namespace orvek::charboard
