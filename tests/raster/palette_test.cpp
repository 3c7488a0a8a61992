#include "raster/palette.h"

#include <gtest/gtest.h>

namespace orvek::raster {
namespace {

TEST(Palette, FindsTheCodeThatStandsInForAColour) {
  using enum ColourModel;
  const struct {
    ColourModel model;
    Rgb rgb;
    int code;
  } cases[] = {
      {Palette, kWhiteRgb, 26},
      {Palette, MakeRgb(250, 5, 5), 57},
      {Palette, MakeRgb(96, 96, 96), 11},    // The first of two equal entries.
      {Palette, MakeRgb(224, 16, 16), 48},   // On the first ring, although entry 55 is as close.
      {Palette, MakeRgb(224, 128, 16), 44},  // On no ring: the closest entry, an orange.
      {Grey, kWhiteRgb, 240},
      {Grey, MakeRgb(10, 200, 30), 128},
      {Monochrome, MakeRgb(200, 200, 200), 0},
      {Monochrome, MakeRgb(0, 0, 201), 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RgbToNearestPaletteIndex(c.model, c.rgb), c.code) << std::hex << c.rgb;
  }
}

TEST(Palette, GivesEveryPanelColourBackExactly) {
  for (const ColourModel model : {ColourModel::Grey, ColourModel::Palette}) {
    for (int code = 0; code < 256; ++code) {
      const Rgb rgb = PaletteIndexToRgb(model, static_cast<Colour>(code));
      EXPECT_EQ(PaletteIndexToRgb(model, ColourCodeOf(model, rgb)), rgb) << code;
    }
  }
  for (size_t i = 0; i < kPaletteSize; ++i) EXPECT_EQ(FromRgb555(Color16Bit[i]), PanelPalette[i]);

  EXPECT_EQ(Color16Bit[57], 30);  // Red lies in the low bits.
  EXPECT_EQ(RgbToPaletteIndex(ColourModel::Grey, MakeRgb(16, 16, 32)), std::nullopt);
  EXPECT_EQ(RgbToPaletteIndex(ColourModel::Monochrome, MakeRgb(240, 240, 240)), std::nullopt);
}

}  // namespace
}  // namespace orvek::raster
