// The entry point of the keypad's property sheet, apart from the sheet's pages: the working copy
// that the sheet edits, and what becomes of it on OK.
#pragma once

#include <functional>

#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// Runs the sheet on the working copy; true when the user closed it with OK. The sheet's pages
/// switch keyboard layouts as languages are chosen, and the sheet gives the one of before back.
using KeypadSheet = std::function<bool(KeypadSettings& working, const raster::Rect& preview)>;

/// The keypad as the sheet's previews show it: as wide as its corners, 0.7 times as high, centred
/// on the preview's middle.
ORVEK_PLUGIN_EXPORT raster::Rect KeypadPreviewRect(raster::Point topLeft,
                                                   raster::Point bottomRight);

/// Opens the sheet on a working copy whose texts lose their outer spaces. On OK the texts of each
/// key and of the label are centred to the length of their longest language, the copy replaces
/// `settings`, and `accepted` and `labelDrawnApart` are set; otherwise only the model changes, to
/// its base model.
ORVEK_PLUGIN_EXPORT void DisplayKeyPad(raster::Point topLeft, raster::Point bottomRight,
                                       KeypadSettings& settings, const KeypadSheet& sheet);

/// Each shorter text padded with spaces, half before and the rest after, to the longest's length.
ORVEK_PLUGIN_EXPORT void CentreTexts(std::span<std::u16string> texts);

}  // namespace orvek::numentry
