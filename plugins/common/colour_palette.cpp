#include "plugins/common/colour_palette.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orvek::plugins {

PickerPalette PaletteOf(raster::ColourModel colours) {
  PickerPalette palette;
  if (colours == raster::ColourModel::Palette) {
    palette.colours.assign(raster::PanelPalette.begin(), raster::PanelPalette.end());
    palette.columns = 16;
  } else if (colours == raster::ColourModel::Grey) {
    for (int i = 0; i < 16; ++i) palette.colours.push_back(raster::MakeRgb(16 * i, 16 * i, 16 * i));
    palette.columns = 4;
  } else {
    palette.colours = {raster::kBlackRgb, raster::kWhiteRgb};
    palette.columns = 2;
  }
  return palette;
}

raster::ColourModel ColourModelOfModel(ProductId id) {
  const ProductId base = GetBaseModelId(id);
  if (base == 521) return raster::ColourModel::Palette;
  return base == 513 ? raster::ColourModel::Grey : raster::ColourModel::Monochrome;
}

PickerPalette PaletteOfModel(ProductId id) { return PaletteOf(ColourModelOfModel(id)); }

int PaletteDisplayClass(ProductId id) {
  return GetBaseModelId(id) == 512 ? 53 : PaletteDisplayClass(ColourModelOfModel(id));
}

int PaletteDisplayClass(raster::ColourModel colours) {
  return colours == raster::ColourModel::Monochrome ? 50 : kColourDisplayClass;
}

int GetPaletteIndexOfColor(raster::Rgb rgb, int displayClass,
                           const std::vector<raster::Rgb>& page) {
  std::array<raster::Rgb, raster::kPaletteSize> table = raster::PanelPalette;
  if (page.size() == 2 || page.size() == 16) std::copy(page.begin(), page.end(), table.begin());
  const auto found = std::find(table.begin(), table.end(), rgb & 0xFFFFFF);
  const int index = found == table.end() ? -1 : static_cast<int>(found - table.begin());
  if (displayClass == kColourDisplayClass) return index;
  return index == 0 ? 0 : 1;
}

std::string ColourIndexTip(int index) {
  char text[32];
  std::snprintf(text, sizeof text, "Color Index : %03u", static_cast<unsigned>(index));
  return text;
}

PalettePopupLayout LayOutPalettePopup(PalettePopupSettings settings, int count, int displayClass,
                                      raster::Size frame, const raster::Rect& button,
                                      raster::Size screen) {
  const int margin = std::clamp(settings.margin, 0, 4);
  const int gap = std::clamp(settings.gap, 0, 5);
  const int columns = std::clamp(settings.columns, 1, 255);

  const int cellWidth =
      std::max(5, (settings.width - 2 * (frame.width + margin) - gap * (columns - 1)) / columns);
  const int cellHeight = settings.squareCells ? cellWidth : std::max(5, settings.cellHeight);
  const int rows = count / columns + (count % columns != 0 ? 1 : 0);

  PalettePopupLayout layout;
  PaletteBox& popup = layout.popup;
  popup.width = gap * (columns - 1) + 2 * margin + 2 * frame.width + columns * cellWidth;
  popup.height = 2 * margin + 2 * frame.height + (rows - 1) * gap + rows * cellHeight;
  popup.left = button.left;
  popup.top = button.bottom + 1;
  if (popup.top + popup.height > screen.height) popup.top -= popup.top + popup.height - button.top;
  if (popup.left + popup.width > screen.width)
    popup.left -= popup.left + popup.width - screen.width;

  for (int i = 0; i < count; ++i) {
    layout.cells.push_back({margin + i % columns * (cellWidth + gap),
                            margin + i / columns * (gap + cellHeight), cellWidth, cellHeight});
  }
  if (displayClass == kColourDisplayClass && count > 0) {
    const int last = count - 1;
    const int inset = last == 256 ? 4 * cellWidth : last == 16 ? cellWidth / 10 : 0;
    PaletteBox& bar = layout.cells.back();
    bar.left += inset;
    bar.width = popup.width - cellWidth - inset + 2 - bar.left;
    bar.height += 2;
    layout.lastCellIsTransparent = true;
  }
  return layout;
}

}  // namespace orvek::plugins
