#include "studio/objects/gauge_objects.h"

#include <gtest/gtest.h>

namespace orvek::objects {
namespace {

TEST(GaugeObjects, TheDialLeavesRoomForTheTextRowsAndTheFitsKeepThemOnTheDisplay) {
  MeterObject meter;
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
  bars.rect = {250, 0, 269, 119};
  FitMultibarRect(bars, 18, 12, 4, {320, 240});
  EXPECT_EQ(bars.rect.right, 319);
  EXPECT_EQ(bars.rect.Width(), 180);
  bars.settings.labelShown = true;
  EXPECT_EQ(bars.PlotRect().top, bars.rect.top + 8);
}

}  // namespace
}  // namespace orvek::objects
