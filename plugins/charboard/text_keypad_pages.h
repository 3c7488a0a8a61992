// The rules of the ASCII keypad sheet's two pages, apart from their windows: the key and gap sizes
// within the screen's bounds, the selected key and its colours, the style, and the label bar and
// display field that must still fit the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/status.h"
#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::charboard {

enum class KeypadSize { KeyWidth, KeyHeight, GapWidth, GapHeight };

struct SizeRange {
  int low = 0;
  int high = 0;
};

/// The values that a size's spin button offers.
ORVEK_PLUGIN_EXPORT SizeRange RangeOf(KeypadSize size);

/// The keypad's width or height with `value` for `size`, the other sizes as they stand.
ORVEK_PLUGIN_EXPORT int ObjectSizeWith(const TextKeypadAttributes& attributes, KeypadSize size,
                                       int value);

/// Steps a size by `delta` and stores the new value with the keypad's new width or height, unless
/// the value leaves its range or the keypad would come within 10 pixels of the display's width or
/// height (310 x 230 on a 320 x 240 display); false when refused,
/// with nothing changed. The size box shows the stored value either way.
ORVEK_PLUGIN_EXPORT bool StepKeypadSize(TextKeypadAttributes& attributes, KeypadSize size,
                                        int delta);

/// The value of a size as its box shows it.
ORVEK_PLUGIN_EXPORT int SizeOf(const TextKeypadAttributes& attributes, KeypadSize size);

/// The working copy with the key that the page's colour buttons edit.
struct TextKeypadEdit {
  TextKeypadAttributes attributes;
  int selectedKey = 0;

  /// Selects the first key whose rectangle holds the point; false for a click beside every key.
  ORVEK_PLUGIN_EXPORT bool SelectKeyAt(raster::Point point);
  /// A colour is stored when it is picked, so that no stale button can overwrite it later.
  ORVEK_PLUGIN_EXPORT void PickKeyTextColour(Rgb colour);
  ORVEK_PLUGIN_EXPORT void PickKeyFillColour(Rgb colour);
  ORVEK_PLUGIN_EXPORT void PickKeypadColour(Rgb colour);
  /// Applies the style's defaults and selects key 0; the pages then reload their controls from
  /// the record. Choosing the style that stands changes nothing.
  ORVEK_PLUGIN_EXPORT void ChooseStyle(TextKeypadStyle style);
};

/// The label bar or the display field turned on or off; refused, with the box cleared again, when
/// the keypad would pass the screen's height.
ORVEK_PLUGIN_EXPORT std::optional<Refusal> SetLabelOn(TextKeypadAttributes& attributes, bool on);
ORVEK_PLUGIN_EXPORT std::optional<Refusal> SetDisplayField(TextKeypadAttributes& attributes,
                                                           bool on);

/// The display field's font, 0 the 5x7 font and 1 the 10x14 font; refused, with the 5x7 font
/// back, when the keypad would pass the screen's height.
ORVEK_PLUGIN_EXPORT std::optional<Refusal> SetDisplayFont(TextKeypadAttributes& attributes,
                                                          int font);

}  // namespace orvek::charboard

namespace orvek::charboard {

/// The layout to activate when a label language is chosen: the language's, unless the layout in
/// use ends in the same four digits. None too for a language whose name no layout has.
ORVEK_PLUGIN_EXPORT std::optional<std::u16string> LabelLanguageLayout(
    const TextKeypadAttributes& attributes, int language, std::u16string_view current);

}  // namespace orvek::charboard
