// Lays out and draws an ASCII keypad in a rectangle of the caller's, at a zoom in tenths.
#pragma once

#include "plugins/charboard/text_keypad_attributes.h"
#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::charboard {

/// Computes the key rectangles and the display field for `keypad` (right and bottom just outside)
/// at `zoom` tenths.
ORVEK_PLUGIN_EXPORT void LayoutKeys(TextKeypadAttributes& attributes, const raster::Rect& keypad,
                                    unsigned zoom);

/// Draw a keypad laid out at `zoom`: the 56-key keyboard, and the numeric block.
ORVEK_PLUGIN_EXPORT void DrawStyle1(const TextKeypadAttributes& attributes,
                                    const plugins::PluginCanvas& canvas, const raster::Rect& keypad,
                                    unsigned zoom);
ORVEK_PLUGIN_EXPORT void DrawStyle2(const TextKeypadAttributes& attributes,
                                    const plugins::PluginCanvas& canvas, const raster::Rect& keypad,
                                    unsigned zoom);

/// The sheet's mark of the selected key: a green band 2 pixels wide round it, with a black outer
/// line.
ORVEK_PLUGIN_EXPORT void DrawKeySelection(const TextKeypadAttributes& attributes,
                                          const plugins::PluginCanvas& canvas, int key);

/// The selected key drawn large in `box`: its face on the keypad's colour, with its texts.
ORVEK_PLUGIN_EXPORT void DrawTextKeyPreview(const TextKeypadAttributes& attributes,
                                            const plugins::PluginCanvas& canvas,
                                            const raster::Rect& box, int key);

/// Lays out, then draws with the routine of the keypad's style. A null canvas only lays out.
ORVEK_PLUGIN_EXPORT void DisplayAscii_KeypadOnScreen(TextKeypadAttributes& attributes,
                                                     const plugins::PluginCanvas* canvas,
                                                     const raster::Rect& keypad, unsigned zoom);

}  // namespace orvek::charboard
