#include "raster/band_surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "raster/bar.h"
#include "raster/brush.h"
#include "raster/canvas.h"
#include "raster/shapes.h"

namespace orvek::raster {
namespace {

constexpr Colour kBlack = 0;
constexpr Colour kWhite = 255;

/// The units' frame: 192 columns by nine bands, 1,728 bytes.
struct UnitFrame {
  std::array<std::uint8_t, 192 * 9> bytes{};
};

TEST(BandSurface, KeepsEachColumnOfABandInOneByteTopRowInBitZero) {
  UnitFrame frame;
  BandSurface surface(frame.bytes, 192, {128, 64});
  surface.PaintColumn(3, 10, 1, 1, kBlack, kWhite);
  EXPECT_EQ(frame.bytes[3 + 192], 0x04) << "row 10: band 1, bit 2";
  EXPECT_TRUE(surface.Dark(3, 10));

  // Rows 5 to 20 of column 0 span three bands.
  surface.Fill(Rect::Between({0, 5}, {0, 20}), kBlack);
  EXPECT_EQ(frame.bytes[0], 0xE0);
  EXPECT_EQ(frame.bytes[192], 0xFF);
  EXPECT_EQ(frame.bytes[384], 0x1F);
  surface.Fill(Rect::Between({0, 6}, {0, 17}), kWhite);
  EXPECT_EQ(frame.bytes[0], 0x20) << "white clears, the rows around it stay";
  EXPECT_EQ(frame.bytes[192], 0x00);
  EXPECT_EQ(frame.bytes[384], 0x1C);

  surface.PaintColumn(5, 0, 8, 0x55, kBlack, 26);
  EXPECT_EQ(frame.bytes[5], 0x55) << "every colour but 0 is white";
}

TEST(BandSurface, WritesNothingOutsideItsScreenWhateverItIsAsked) {
  // A 192 x 64 screen in the 72 rows of the frame: rows 64 and below stay as they were, and so do
  // the columns past a 128-column screen.
  for (const Size screen : {Size{192, 64}, Size{128, 64}}) {
    UnitFrame frame;
    frame.bytes.fill(0xA5);
    BandSurface surface(frame.bytes, 192, screen);
    surface.Fill(Rect::Between({0, 0}, {400, 400}), kBlack);
    surface.PaintColumn(10, 60, 12, 0xFFF, kWhite, kWhite);
    for (int x = 0; x < 192; ++x) {
      ASSERT_EQ(frame.bytes[x + 8 * 192], 0xA5) << "row 64 on, column " << x;
      if (x >= screen.width) {
        ASSERT_EQ(frame.bytes[x], 0xA5) << "column " << x;
      }
    }
    EXPECT_FALSE(surface.Dark(10, 70));
    EXPECT_EQ(frame.bytes[10 + 7 * 192], 0x0F) << "rows 60 to 63 cleared, 56 to 59 dark";
  }
  // A screen taller than the frame is cut to the frame.
  std::array<std::uint8_t, 64 * 2> small{};
  BandSurface cut(small, 64, {64, 192});
  EXPECT_EQ(cut.Bounds().Height(), 16);
  Canvas canvas(cut, cut.Bounds());
  canvas.Fill(Rect::Between({0, 0}, {63, 191}), kBlack);
  for (const std::uint8_t byte : small) EXPECT_EQ(byte, 0xFF);
}

TEST(BandSurface, TakesTheHatchesColumnByColumnFromTheShapesLeftEdgeInTheBandsOwnRows) {
  UnitFrame frame;
  BandSurface surface(frame.bytes, 192, {192, 64});
  const Canvas canvas(surface, surface.Bounds());
  FillBandHatch(canvas, Rect::Between({7, 0}, {10, 7}), Pattern::DenseGrid, false);
  EXPECT_EQ((std::array{frame.bytes[7], frame.bytes[8], frame.bytes[9], frame.bytes[10]}),
            (std::array<std::uint8_t, 4>{0x55, 0xFF, 0x55, 0xFF}));
  FillBandHatch(canvas, Rect::Between({7, 0}, {10, 7}), Pattern::DenseGrid, true);
  EXPECT_EQ(frame.bytes[7], 0xFF) << "solid";

  // Rows 3 to 10 take the pattern's bits at their own rows within each band.
  frame.bytes.fill(0);
  FillBandHatch(canvas, Rect::Between({20, 3}, {20, 10}), Pattern::Dots, false);
  EXPECT_EQ(frame.bytes[20], 0xA8) << "0xAA in rows 3 to 7";
  EXPECT_EQ(frame.bytes[20 + 192], 0x02) << "0xAA in rows 8 to 10";

  const struct {
    Pattern pattern;
    std::array<std::uint8_t, 6> columns;
  } hatches[] = {
      {Pattern::None, {0, 0, 0, 0, 0, 0}},
      {Pattern::Dark, {0xEE, 0xFF, 0xFF, 0xFF, 0xEE, 0xFF}},
      {Pattern::SparseDots, {0x11, 0, 0, 0, 0x11, 0}},
      {Pattern::Horizontal, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
      {Pattern::Vertical, {0, 0, 0, 0xFF, 0, 0}},
      {Pattern::Grid, {0x88, 0x88, 0x88, 0xFF, 0x88, 0x88}},
      {Pattern::Falling, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& hatch : hatches) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(BandHatchColumn(hatch.pattern, x), hatch.columns[x])
          << int(hatch.pattern) << " column " << x;
    }
  }
}

// A screen object's hatch on a band panel: code 5 over a rectangle's four inside columns, from
// its first filled column, whatever the column's place on the screen; a rounded box the same.
TEST(BandSurface, AShapesHatchStartsAtItsFirstFilledColumn) {
  for (const int left : {6, 9}) {
    UnitFrame frame;
    BandSurface surface(frame.bytes, 192, {192, 64});
    const Canvas canvas(surface, surface.Bounds());
    const Brush brush{
        .colour = 1, .pattern = Pattern::DenseGrid, .patternColour = kBlack, .bands = true};
    DrawRectangle(canvas, Rect::Between({left, 8}, {left + 5, 23}), kBlack, brush);
    const auto at = static_cast<std::size_t>(left + 1 + 192 * 1);
    EXPECT_EQ((std::array{frame.bytes[at], frame.bytes[at + 1], frame.bytes[at + 2],
                          frame.bytes[at + 3]}),
              (std::array<std::uint8_t, 4>{0x55 | 0x01, 0xFF, 0x55 | 0x01, 0xFF}))
        << left << ": the outline's top row in bit 0";
    frame.bytes.fill(0);
    DrawRoundRectangle(canvas, Rect::Between({left, 16}, {left + 40, 31}), kBlack, brush);
    EXPECT_EQ(frame.bytes[static_cast<std::size_t>(left + 21 + 192 * 2)], 0x55 | 0x01);
    EXPECT_EQ(frame.bytes[static_cast<std::size_t>(left + 22 + 192 * 2)], 0xFF);
  }
}

// A bar from rows 10 to 49 that grows upwards, at 50 of 0 to 100: its lower half filled, the
// rest painted with the background each time, so that a falling value leaves no old fill.
TEST(BandSurface, ABarAtHalfFillsTheLowerHalfOfItsRowsAndClearsTheRest) {
  UnitFrame frame;
  BandSurface surface(frame.bytes, 192, {128, 64});
  const Canvas canvas(surface, surface.Bounds());
  const Rect bar = Rect::Between({4, 10}, {7, 49});
  FillBar(canvas, bar, BarDirection::BottomToTop, LevelOf(100, 0, 100), Brush{kBlack}, kWhite);
  FillBar(canvas, bar, BarDirection::BottomToTop, LevelOf(50, 0, 100), Brush{kBlack}, kWhite);
  for (int y = 8; y < 56; ++y) {
    EXPECT_EQ(surface.Dark(5, y), y >= 30 && y <= 49) << "row " << y;
  }
}

}  // namespace
}  // namespace orvek::raster
