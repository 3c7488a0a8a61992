// The style page's rules, apart from its window: which styles the display offers and with which
// pictures, choosing a style, and the colour that recolours every key at once.
#pragma once

#include <string>

#include "plugins/common/plugin_exports.h"
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {

/// Whether the display offers style 1 to 8: the 128 x 64 and 192 x 64 displays have no style 4,
/// and the upright 192 x 64 display only the one-column and two-column styles 2, 6 and 8.
ORVEK_PLUGIN_EXPORT bool StyleOffered(const KeypadSettings& settings, int style);

/// The name of the picture on a style's button: the colour set on the colour models, the grey set
/// elsewhere, upright on the upright 192 x 64 display; with "_SEL" for the current style.
ORVEK_PLUGIN_EXPORT std::string StylePictureName(const KeypadSettings& settings, int style);

/// Makes `style` the keypad's, with its default keys; the selected key becomes key 0. Choosing
/// the current style changes nothing; false then.
ORVEK_PLUGIN_EXPORT bool ChooseKeypadStyle(KeypadSettings& settings, int style, int& selectedKey);

/// A colour for all keys, as the page takes it when it paints: only a colour that differs from the
/// one last given recolours every key, so that keys coloured one by one keep their colours.
ORVEK_PLUGIN_EXPORT void TakeAllKeysColours(KeypadSettings& settings, Rgb keyColour,
                                            Rgb textColour);

/// The label font list's entries, 0 to 2, and the panel font codes that they stand for.
ORVEK_PLUGIN_EXPORT int LabelFontCodeOfEntry(int entry);
ORVEK_PLUGIN_EXPORT int LabelFontEntryOfCode(int code);

}  // namespace orvek::numentry
