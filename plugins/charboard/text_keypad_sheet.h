// The entry point of the ASCII keypad's property sheet, apart from the sheet's pages.
#pragma once

#include <functional>

#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::charboard {

/// Runs the sheet on the working copy; true when the user closed it with OK. Typing goes on in
/// US English after it, whatever layout its label language chose.
using TextKeypadSheet = std::function<bool(TextKeypadAttributes& working)>;

/// Gives back the edited copy, with `accepted` telling OK from a cancel, its model as its base
/// model and class 56 as 52.
ORVEK_PLUGIN_EXPORT TextKeypadAttributes DisplayCharboardDlg(TextKeypadAttributes attributes,
                                                             const TextKeypadSheet& sheet);

}  // namespace orvek::charboard
