/*
 * Checks the bar gauge without its pages: the rules that step or test a setting, the dialog call
 * that keeps or drops edits, the byte form of the settings, and the drawing. All of them work on
 * one settings type. Drawing changes it too, storing the bar rectangles and pulling a simulated
 * value into range, so the tests draw first and read the rectangles afterwards. The setters and
 * checks that can refuse return a text, and no text means the value passed.
 */
#include <gtest/gtest.h>

#include "plugins/fillgauge/multibar_drawing.h"
#include "plugins/fillgauge/multibar_record.h"
#include "plugins/fillgauge/multibar_rules.h"
#include "raster/pixel_image.h"

namespace orvek::fillgauge {
namespace {

MultibarSettings Colour() {
  MultibarSettings s;
  s.model = 523;
  return s;
}

TEST(MultibarRules, GapStepsWrapAndNeverGoNegative) {
  MultibarSettings s = Colour();
  s.barWidth = 15;
  s.gap = 52;
  StepGap(s, Step::Up);
  EXPECT_EQ(s.gap, 53);  // 4 x 68 + 5 = 277 still fits
  // A gap of 54 would need 4 x 69 + 5 = 281, which no longer fits, so the step wraps to 0.
  StepGap(s, Step::Up);
  EXPECT_EQ(s.gap, 0);
  // Down from 0 wraps to 45, not to the 53 that stepping up can reach, and the copy follows the
  // gap.
  StepGap(s, Step::Down);
  EXPECT_EQ(s.gap, 45);
  EXPECT_EQ(s.gapCopy, 45);
  s.barWidth = 68;
  s.gap = 0;
  // At width 68 the bars take 4 x 68 + 5 = 277 without a gap, and a gap of 1 would make 281. There
  // is nothing to wrap to, so 0 stays.
  StepGap(s, Step::Down);
  EXPECT_EQ(s.gap, 0);
  s.gap = 70;
  s.barWidth = 1;
  // With a gap of 70 even a width of 1 needs 4 x 71 + 5 = 289. The width still stops at 1 and does
  // not fall to 0.
  StepBarWidth(s, Step::Down);
  EXPECT_EQ(s.barWidth, 1);
  s.gap = 18;
  s.barWidth = 15;
  StepBarWidth(s, Step::Up);
  EXPECT_EQ(s.barWidth, 16);
}

TEST(MultibarRules, TypedCountsAndWidthsAreCheckedAgainstTheDisplay) {
  MultibarSettings s = Colour();
  EXPECT_EQ(SetBarCount(s, 5), "Invalid number of bars.");
  EXPECT_EQ(s.barCount, 4);
  EXPECT_EQ(SetBarCount(s, 2), std::nullopt);
  EXPECT_EQ(s.barCount, 2);
  MultibarSettings small;
  small.model = 508;
  EXPECT_EQ(SetBarCount(small, 4), "Invalid number of bars.");
  MultibarSettings wide;
  wide.model = 512;
  wide.vertical = true;
  EXPECT_EQ(SetBarCount(wide, 3), "For selected model number of bars can not be more than 2.");
  // Put back by hand, since the accepted count above left 2.
  s.barCount = 4;
  EXPECT_EQ(SetGap(s, 60), "Invalid gap width");
  EXPECT_EQ(s.gap, 18);
  EXPECT_EQ(SetBarWidth(s, 20), std::nullopt);
  EXPECT_EQ(s.barWidthCopy, 20);
  // 600 is over the bar's limit, so the stored 250 comes back instead.
  EXPECT_EQ(SimulatedValueOf(s.bars[0], 600), 250);
  // A range of no length is refused, just like the reversed one after it.
  EXPECT_NE(CheckTagRange(5, 5), std::nullopt);
  EXPECT_NE(CheckRange(600, 500), std::nullopt);
  EXPECT_EQ(CheckBarDivisions(11, 2), "Invalid major divisions");
  EXPECT_EQ(CheckBarDivisions(3, 0), "Invalid minor divisions");
  EXPECT_EQ(CheckBarDivisions(10, 10), std::nullopt);
  // The digits 500 are reread as hexadecimal, 0x500 = 1280.
  ChangeBarDataType(s, ValueType::Hexadecimal);
  EXPECT_EQ(s.rangeMax, 1280);
  s.rangeMax = 70000;
  // An unsigned value has 16 bits here, so 70000 is cut to 65535.
  ChangeBarDataType(s, ValueType::Unsigned);
  EXPECT_EQ(s.rangeMax, 65535);
}

TEST(MultibarSheet, OkCentresAndWidensCancelKeepsTheSettings) {
  MultibarSettings s = Colour();
  s.model = 515;
  s.languageCount = 2;
  s.objectLabel[0] = u"ABCDE";
  s.objectLabel[1] = u"ABCDEFGHIJ";
  s.labelRect = {100, 10, 108, 18};
  const MultibarSettings before = s;
  // The callback plays the dialog: it edits a working copy, and its result says whether that copy
  // is kept. False drops the font change, yet the model has become 512 all the same.
  DisplayFillgauge(s, [](MultibarSettings& working) {
    working.labelFont.height = -30;
    return false;
  });
  EXPECT_EQ(s.model, 512u);
  EXPECT_EQ(s.labelFont, before.labelFont);
  EXPECT_FALSE(s.accepted);
  DisplayFillgauge(s, [](MultibarSettings&) { return true; });
  EXPECT_TRUE(s.accepted);
  // Shorter text is padded to the longest, 10 characters: of the 5 spare places 2 go left and 3
  // right. The rectangle grows from 8 to 20 wide about its middle, 104.
  EXPECT_EQ(s.objectLabel[0], u"  ABCDE   ");
  EXPECT_EQ(s.labelRect, (EdgeRect{94, 10, 114, 18}));
  // A second OK must not widen the rectangle again.
  DisplayFillgauge(s, [](MultibarSettings&) { return true; });
  EXPECT_EQ(s.labelRect, (EdgeRect{94, 10, 114, 18}));
}

TEST(MultibarSettings, AModelOfNoFamilyTakesTheProgramsDisplayClass) {
  MultibarSettings s;
  s.model = 511;
  s.hostDisplay = plugins::PluginDisplay::Small;
  EXPECT_EQ(DisplayOf(s), plugins::PluginDisplay::Small);
}

TEST(MultibarRecord, ReadsBackWhatItWroteAndRefusesADamagedOne) {
  MultibarSettings s = Colour();
  s.bars[2].label[4] = u"Tank";
  s.bars[3].fullRect = {1, 2, 3, 4};
  ByteWriter out;
  ASSERT_TRUE(WriteMultibarSettings(out, s));
  const Bytes bytes = out.Finish();
  MultibarSettings back;
  ByteReader in(bytes);
  ASSERT_TRUE(ReadMultibarSettings(in, back));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back, s);
  ByteReader shortened(ByteView(bytes).first(bytes.size() - 1));
  EXPECT_FALSE(ReadMultibarSettings(shortened, back));
  // The writer takes a count of 5 without objection; it is the reader that refuses it.
  s.barCount = 5;
  ByteWriter bad;
  ASSERT_TRUE(WriteMultibarSettings(bad, s));
  const Bytes badBytes = bad.Finish();
  ByteReader badIn(badBytes);
  EXPECT_FALSE(ReadMultibarSettings(badIn, back));
}

TEST(MultibarDrawing, BarsFillTheirFullRectangleInProportion) {
  // An EdgeRect ends one past its last row and column, while a raster::Rect includes them, hence
  // 24 and 119. 250 of 500 fills 50 rows, from 120 - 50 = 70 down.
  const EdgeRect full = {10, 20, 25, 120};  // 100 rows
  const raster::Rect half = FilledPart(BarStyle::Rising, full, 0, 500, 250);
  EXPECT_EQ(half, (raster::Rect{10, 70, 24, 119}));
  EXPECT_EQ(FilledPart(BarStyle::Rising, full, 0, 500, 600), (raster::Rect{10, 20, 24, 119}));
  EXPECT_TRUE(FilledPart(BarStyle::Rising, full, 0, 500, -5).IsEmpty());
  // Equal limits leave no span to divide by, so nothing is filled.
  EXPECT_TRUE(FilledPart(BarStyle::Rising, full, 7, 7, 7).IsEmpty());
  EXPECT_EQ(FilledPart(BarStyle::Hanging, full, 0, 500, 250), (raster::Rect{10, 20, 24, 69}));
  // 25 of 100 columns, counted from the right edge, are 75 to 99.
  EXPECT_EQ(FilledPart(BarStyle::GrowLeft, {0, 0, 100, 10}, 0, 100, 25),
            (raster::Rect{75, 0, 99, 9}));
}

TEST(MultibarDrawing, TheAxisStandsRightOfTheWidestValueAndTheScaleReadsEvenly) {
  MultibarSettings s = Colour();
  s.barCount = 1;
  s.bars[0].simulatedValue = 250;
  s.bars[0].fillColour = 0x0000F0;
  s.bars[0].labelShown = false;
  s.axisLabelShown = false;
  raster::PixelImage image({300, 200}, 26);
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  ShowFillgauge({10, 10}, {200, 150}, s, &canvas);
  const raster::Colour black = canvas.Code(0);
  const raster::Colour red = canvas.Code(0x0000F0);
  // The value axis: 8 pixels a character of "500" right of the left edge.
  EXPECT_EQ(image.At(34, 60), black);
  EXPECT_NE(image.At(33, 60), black);
  // A reference, so it also follows whatever the second drawing stores.
  const EdgeRect& full = s.bars[0].fullRect;
  EXPECT_EQ(full.top, 31);
  EXPECT_EQ(full.bottom, 130);
  // About half of the 99 rows is filled: 10 above the bottom lies in the fill, 10 below the top
  // does not.
  EXPECT_EQ(image.At((full.left + full.right) / 2, full.bottom - 10), red);
  EXPECT_NE(image.At((full.left + full.right) / 2, full.top + 10), red);
  s.bars[0].simulatedValue = 600;
  ShowFillgauge({10, 10}, {200, 150}, s, &canvas);
  EXPECT_EQ(s.bars[0].simulatedValue, 500);
  EXPECT_EQ(image.At((full.left + full.right) / 2, full.top + 10), red);
}

TEST(MultibarDrawing, ThePictureIsTheObjectsSizeWithoutBarsAndZoomTwoKeepsPanelRectangles) {
  MultibarSettings s = Colour();
  s.bars[0].fillColour = 0x0000F0;
  const raster::PixelImage picture = MultibarPicture(s, {190, 140}, raster::ColourModel::Palette);
  EXPECT_EQ(picture.Extent(), (raster::Size{190, 140}));
  const raster::Colour red =
      raster::ColourCodeOf(raster::ColourModel::Palette, s.bars[0].fillColour);
  // ASSERT ends the test at the first red pixel; EXPECT could report thousands.
  for (const raster::Colour pixel : picture.Pixels()) ASSERT_NE(pixel, red);
  MultibarSettings one = Colour();
  // Without a canvas the layout is still worked out and stored, which gives the rectangles at zoom
  // one to compare with.
  ShowFillgauge({10, 10}, {200, 150}, one, nullptr);
  MultibarSettings two = Colour();
  two.zoom = 2;
  raster::PixelImage image({420, 320});
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  // Position and size are doubled along with the zoom, but the stored rectangles must come out as
  // at zoom one.
  ShowFillgauge({20, 20}, {400, 300}, two, &canvas);
  EXPECT_EQ(two.bars[1].fullRect, one.bars[1].fullRect);
  EXPECT_EQ(two.axisLabelRect, one.axisLabelRect);
  EXPECT_EQ(two.zoom, 2);
}

}  // namespace
}  // namespace orvek::fillgauge
