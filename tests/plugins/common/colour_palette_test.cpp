/*
 * Checks which colours a model offers, how a colour is traced back to its index and how the popup
 * that shows them is laid out. The palette's size decides the number of cells, and the layout
 * works out the cell size from the requested width, margins, gaps and frame. It then places the
 * popup by the button and the screen.
 */
#include "plugins/common/colour_palette.h"

#include <gtest/gtest.h>

namespace orvek::plugins {
namespace {

constexpr raster::Size kFrame{2, 2};
constexpr raster::Size kScreen{1024, 768};

TEST(ColourPalette, PalettesAndDisplayClassesByBaseModel) {
  EXPECT_EQ(PaletteOfModel(700).colours.size(), 256u);
  EXPECT_EQ(PaletteOfModel(700).columns, 16);
  EXPECT_EQ(PaletteOfModel(641).colours.size(), 16u);
  EXPECT_EQ(PaletteOfModel(641).colours[15], raster::MakeRgb(240, 240, 240));
  EXPECT_EQ(PaletteOfModel(508).colours.size(), 2u);
  // Models 700 and 641 share class 52 although they have 256 and 16 colours, so the class alone
  // does not tell the palette.
  EXPECT_EQ(PaletteDisplayClass(700), 52);
  EXPECT_EQ(PaletteDisplayClass(641), 52);
  EXPECT_EQ(PaletteDisplayClass(601), 53);
  EXPECT_EQ(PaletteDisplayClass(508), 50);
}

TEST(ColourPalette, IndexOfAColourForItsTip) {
  const std::vector<raster::Rgb> twoColours = PaletteOfModel(508).colours;
  EXPECT_EQ(ColourIndexTip(GetPaletteIndexOfColor(raster::kBlackRgb, 50, twoColours)),
            "Color Index : 000");
  EXPECT_EQ(ColourIndexTip(GetPaletteIndexOfColor(raster::kWhiteRgb, 50, twoColours)),
            "Color Index : 001");
  EXPECT_EQ(GetPaletteIndexOfColor(raster::MakeRgb(1, 2, 3), 50, twoColours), 1)
      << "a colour of none of the entries counts as white on two colours";

  const std::vector<raster::Rgb> greys = PaletteOfModel(641).colours;
  // The greys rise in steps of 16, from 48 at index 3 to 240 at index 15.
  EXPECT_EQ(GetPaletteIndexOfColor(raster::MakeRgb(48, 48, 48), 52, greys), 3);
  // The expected index is searched for instead of written as 200, because an equal colour earlier
  // in the palette would be found first.
  EXPECT_EQ(GetPaletteIndexOfColor(raster::PanelPalette[200], 52, PaletteOfModel(700).colours),
            static_cast<int>(std::find(raster::PanelPalette.begin(), raster::PanelPalette.end(),
                                       raster::PanelPalette[200]) -
                             raster::PanelPalette.begin()));
  // With no colours to search the index is -1.
  EXPECT_EQ(GetPaletteIndexOfColor(raster::MakeRgb(1, 2, 3), 52, {}), -1);
}

TEST(ColourPalette, TwoHundredFiftySevenColoursLayOutSeventeenRowsAndATransparentBar) {
  PalettePopupSettings settings;
  settings.width = 16 * 20;
  settings.columns = 16;
  settings.margin = 5;  // Clamped to 4 and 5.
  settings.gap = 10;
  const raster::Rect button{100, 100, 179, 121};
  const PalettePopupLayout layout = LayOutPalettePopup(settings, 257, 52, kFrame, button, kScreen);
  ASSERT_EQ(layout.cells.size(), 257u);
  // (320 - 12 - 75) / 16 is 14, rounded down. The popup is then fitted to its cells and comes out
  // 75 + 8 + 4 + 224 = 311 wide, not the 320 asked for.
  const int cell = (320 - 2 * (2 + 4) - 5 * 15) / 16;
  EXPECT_EQ(layout.cells[0], (PaletteBox{4, 4, cell, cell}));
  // Index 17 is the second cell of the second row, at 4 + 14 + 5 = 23 both ways.
  EXPECT_EQ(layout.cells[17], (PaletteBox{4 + cell + 5, 4 + cell + 5, cell, cell}));
  EXPECT_EQ(layout.popup.width, 5 * 15 + 2 * 4 + 2 * 2 + 16 * cell);
  EXPECT_EQ(layout.popup.height, 2 * 4 + 2 * 2 + 16 * 5 + 17 * cell);
  EXPECT_EQ(layout.popup.left, 100);
  EXPECT_EQ(layout.popup.top, 122) << "just under the button";
  EXPECT_TRUE(layout.lastCellIsTransparent);
  // The 257th colour gets the seventeenth row to itself as a bar, indented by four cells: it
  // starts at 60 and ends at 311 - 14 - 56 + 2 = 243.
  const PaletteBox& bar = layout.cells.back();
  EXPECT_EQ(bar.top, 4 + 16 * (cell + 5));
  EXPECT_EQ(bar.left, 4 + 4 * cell);
  EXPECT_EQ(bar.left + bar.width, layout.popup.width - cell - 4 * cell + 2);
  EXPECT_EQ(bar.height, cell + 2);

  const PalettePopupLayout two = LayOutPalettePopup({}, 2, 50, kFrame, button, kScreen);
  EXPECT_FALSE(two.lastCellIsTransparent);
  EXPECT_EQ(two.cells[1].width, two.cells[0].width);
}

TEST(ColourPalette, PopupStaysOnTheScreen) {
  PalettePopupSettings settings;
  settings.width = 100;
  settings.columns = 4;
  // Under this button only the rows from 762 to 767 are left, and a popup starting at 990 would
  // run past 1024, so it has to move both up and left.
  const raster::Rect nearBottom{990, 740, 1019, 761};
  const PalettePopupLayout layout =
      LayOutPalettePopup(settings, 16, 52, kFrame, nearBottom, kScreen);
  EXPECT_EQ(layout.popup.top + layout.popup.height, 740) << "it stands above the button";
  EXPECT_EQ(layout.popup.left + layout.popup.width, 1024) << "it ends at the screen's edge";
}

}  // namespace
}  // namespace orvek::plugins
