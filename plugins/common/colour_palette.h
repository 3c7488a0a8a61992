// What the colour control of the plug-ins' pages offers, without a window: the palette of a panel
// model, the index that a colour's tool tip shows, and where the popup and its cells lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/common/base_model.h"
#include "raster/geometry.h"
#include "raster/palette.h"

namespace orvek::plugins {

/// The colours of a page's colour control, in cell order, and the columns they are shown in.
struct PickerPalette {
  std::vector<raster::Rgb> colours;
  int columns = 2;
};

/// Black and white in 2 columns, the 16 greys (16 i, 16 i, 16 i) in 4, or the 256 panel colours in
/// 16.
PickerPalette PaletteOf(raster::ColourModel colours);
/// The palette of the base model of a product id: 513 greys, 521 colours, any other two colours.
PickerPalette PaletteOfModel(ProductId id);
/// The colour model of a plug-in's palette.
raster::ColourModel ColourModelOfModel(ProductId id);

/// The display class of a model's colour control: 52 for the grey and colour models (where a last
/// cell stands for transparent), 50 or 53 for the two-colour ones.
int PaletteDisplayClass(ProductId id);
int PaletteDisplayClass(raster::ColourModel colours);
inline constexpr int kColourDisplayClass = 52;

/// The index of a colour in the panel's 256 colours whose first entries a page overwrote with its
/// palette of 2 or 16; -1 when it is not there. On display class 52 the index, on the others 0 for
/// index 0 and 1 for any other answer.
int GetPaletteIndexOfColor(raster::Rgb rgb, int displayClass, const std::vector<raster::Rgb>& page);

/// The tool tip of a colour: "Color Index : %03u".
std::string ColourIndexTip(int index);

/// The popup's settings, as the page gives them; the layout clamps them.
struct PalettePopupSettings {
  int width = 41;  ///< Requested, in pixels.
  int columns = 4;
  int cellHeight = 9;
  int margin = 1;
  int gap = 1;
  bool squareCells = true;
};
inline constexpr int kFirstCellId = 5000;

/// A cell or the popup: top left and size.
struct PaletteBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PaletteBox&) const = default;
};

struct PalettePopupLayout {
  PaletteBox popup;               ///< On the screen.
  std::vector<PaletteBox> cells;  ///< Within the popup, cell `i` of identifier kFirstCellId + i.
  bool lastCellIsTransparent = false;
};

/// Lays out `count` cells under `button` (screen pixels), within a screen of `screen`; `frame` is
/// the popup's frame on each side. On display class 52 the last cell becomes the wide bar that
/// stands for transparent. The popup opens above the button where it would pass the screen's
/// bottom, and moves left where it would pass its right edge.
PalettePopupLayout LayOutPalettePopup(PalettePopupSettings settings, int count, int displayClass,
                                      raster::Size frame, const raster::Rect& button,
                                      raster::Size screen);

}  // namespace orvek::plugins
