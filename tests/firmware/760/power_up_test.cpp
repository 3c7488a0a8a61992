// The power-up message of the 760: the lines that the build's product code gives, where it places
// them.

#include <gtest/gtest.h>

#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware {
namespace {

using formats::FontSize;

TEST(PowerUp, ShowsTheProductListsLinesWhereTheBuildPlacesThem) {
  orvek::test::TemporaryHome home;
  test::RunningPanel panel(
      test::BuildApplicationImages(home, test::MakeApplication({.nodes = {}})));
  // The layout of product 523 in UnitParameter.txt: rows 4, 8 and 6 at column 10, in the 7 x 14
  // and 20 x 28 fonts, whose cells are 8 x 16 and 24 x 32.
  const raster::Rect version = raster::Rect::At({80, 64}, {8 * 6, 16 + 2});
  const raster::Rect by = raster::Rect::At({240, 256}, {24 * 6, 32 + 2});
  const raster::Rect message = raster::Rect::At({240, 192}, {24 * 21, 32 + 2});
  bool shown = false;
  for (int step = 0; step < 100 && !shown; ++step) {
    panel.Run(50);
    shown = panel.ShowsText(version, "V1.00", FontSize::Font7x14);
  }
  ASSERT_TRUE(shown) << "the version line";
  panel.SavePicture("power_up_message");
  EXPECT_TRUE(panel.ShowsText(by, "Orvek", FontSize::Font20x28));
  EXPECT_TRUE(panel.ShowsText(message, "Orvek operator panel", FontSize::Font20x28));
  panel.Run(1100);
  EXPECT_TRUE(panel.ShowsText(raster::Rect::At({6, 16}, {6 * 22, 8 + 2}), "Firmware version:3.12",
                              FontSize::Font5x7));
}

}  // namespace
}  // namespace orvek::firmware
