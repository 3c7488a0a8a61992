// The text wizard object as the sheet's preview, the editor and the panel's pictures show it: its
// rectangle filled and outlined, and its text broken into lines at word boundaries, centred.
#pragma once

#include <string_view>

#include "plugins/captioner/text_attributes.h"
#include "plugins/common/plugin_canvas.h"

namespace orvek::captioner {

/// The panel font of a font kind 0 to 3. The panel draws them at 1:1, and the editor scales the
/// result for its zoom, so the zoom never picks another font.
ORVEK_PLUGIN_EXPORT formats::FontSize PanelFontOf(FontKind kind);

/// The font that a drawing takes: a panel font, or the PC font of the settings at the zoom.
struct CaptionFont {
  bool pc = false;
  formats::FontSize panel = formats::FontSize::Font5x7;
};
ORVEK_PLUGIN_EXPORT CaptionFont SelectCaptionFont(const UnicodeTextAttributes& settings, int zoom);

/// The lines that a text takes in a rectangle `width` wide when it is `textWidth` wide on one
/// line and holds `lineFeeds` line feeds.
ORVEK_PLUGIN_EXPORT int LineCount(int textWidth, int width, int lineFeeds);

/// Draws the object into `rect` (right and bottom outside it) at a zoom in tenths, in `language`.
ORVEK_PLUGIN_EXPORT void DrawCaptionText(const plugins::PluginCanvas& canvas, int zoom,
                                         const plugins::EdgeRect& rect, int language,
                                         const UnicodeTextAttributes& settings);

/// The object as the screen shows it, in `PreviewLanguage`.
ORVEK_PLUGIN_EXPORT void DisplayCaptioner_Object_Screen(int left, int top, int right, int bottom,
                                                        const plugins::PluginCanvas& canvas,
                                                        int zoom,
                                                        const UnicodeTextAttributes& settings);

}  // namespace orvek::captioner
