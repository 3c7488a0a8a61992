/*
 * Checks how the meter and bar graph objects divide their rectangles, how the fitting functions
 * keep them inside a 320 by 240 display, and which texts and values new ones start with. The first
 * test sets up its objects by hand, while the other two build settings from an application and a
 * screen. Object rectangles include their right and bottom pixels, whereas the dial's rectangle
 * ends one past them.
 */
#include "studio/objects/gauge_objects.h"

#include <gtest/gtest.h>

#include "plugins/dialgauge/meter_geometry.h"
#include "studio/objects/builtin_screens.h"

namespace orvek::objects {
namespace {

TEST(GaugeObjects, TheDialLeavesRoomForTheTextRowsAndTheFitsKeepThemOnTheDisplay) {
  MeterObject meter;
  // 150 by 100 pixels. The dial loses 8 + 2 at the top, so 10 becomes 20, and the same at the
  // bottom, so the edge at 110 becomes 100.
  meter.rect = {10, 10, 159, 109};
  // A 5x7 label above and a 5x7 meter text below, each a row of 8 pixels and 2 apart.
  EXPECT_EQ(meter.DialRect(), (plugins::EdgeRect{10, 20, 160, 100}));
  meter.settings.labelOn = false;
  EXPECT_EQ(meter.DialRect().top, 10);
  meter.rect = {300, 200, 449, 209};
  FitMeterRect(meter, {320, 240});
  EXPECT_EQ(meter.rect.right, 319);
  EXPECT_GE(meter.DialRect().Height(), 30);
  EXPECT_LE(meter.rect.bottom, 239);

  MultibarObject bars;
  bars.rect = {0, 0, 99, 119};
  FitMultibarRect(bars, 18, 12, 4, {320, 240});
  EXPECT_EQ(bars.rect.Width(), 4 * 30 + 10 * 3 + 30);
  // 20 pixels from 250 on grow to 180, which would end at 429, so the fit also moves the left edge
  // back to 140.
  bars.rect = {250, 0, 269, 119};
  FitMultibarRect(bars, 18, 12, 4, {320, 240});
  EXPECT_EQ(bars.rect.right, 319);
  EXPECT_EQ(bars.rect.Width(), 180);
  bars.settings.labelShown = true;
  EXPECT_EQ(bars.PlotRect().top, bars.rect.top + 8);
}

TEST(GaugeObjects, NewGaugesTakeTheToolsDefaults) {
  const model::Application app =
      model::ConstructApplication(523, formats::Orientation::Horizontal, {}, "");
  model::Screen screen;
  screen.background = 0x808080;
  const dialgauge::MeterAttributeRecord meter = NewMeterSettings(app, screen);
  EXPECT_EQ(meter.labelText[0], u"Label");
  EXPECT_EQ(meter.meterText[9], u"Text");
  EXPECT_EQ(meter.endTagValue, 500);
  EXPECT_EQ(meter.simulationValue, 200);
  EXPECT_EQ(meter.backColour, 0x808080u);
  EXPECT_TRUE(meter.scaleValuesShown);
  const fillgauge::MultibarSettings bars = NewMultibarSettings(app, screen);
  EXPECT_EQ(bars.bars[3].label[0], u"Bar4");
  EXPECT_EQ(bars.axisLabel[0], u"Axis");
  EXPECT_EQ(bars.objectLabel[0], u"Bar graph");
  EXPECT_EQ(bars.gap, 18);
  EXPECT_EQ(bars.barWidth, 15);
  EXPECT_EQ(bars.bars[1].simulatedValue, 400);
}

TEST(GaugeObjects, AMeterWithItsTextRowsKeepsAHalfDialHalfAsHighAsItIsWide) {
  const model::Application app =
      model::ConstructApplication(523, formats::Orientation::Horizontal, {}, "");
  dialgauge::MeterAttributeRecord settings = NewMeterSettings(app, model::Screen{});
  settings.startAngle = 0;
  settings.endAngle = 180;
  settings.labelOn = true;
  settings.meterTextOn = true;
  for (const bool edited : {false, true}) {
    std::unique_ptr<MeterObject> meter = NewPlacedMeter(app, {20, 40}, settings);
    // The meter is checked both as placed and after ShapeMeter, since either path must leave the
    // dial half as high as wide once the text rows are taken off.
    if (edited) ShapeMeter(*meter, true);
    const plugins::EdgeRect dial = meter->DialRect();
    EXPECT_NEAR(dial.Height(), dial.Width() / 2, 1) << "edited " << edited;
    // The dial's ellipse is round, so the ticks on its radius stand in its band.
    const dialgauge::DialLayout layout = dialgauge::LayOutMeterDial(meter->settings, dial);
    EXPECT_NEAR(layout.ellipse.Height(), layout.ellipse.Width(), 2) << "edited " << edited;
    EXPECT_GE(layout.ellipse.top, dial.top);
  }
}

}  // namespace
}  // namespace orvek::objects
