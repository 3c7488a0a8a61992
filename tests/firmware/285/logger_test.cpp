// The data logger, its trends and the alarm history of a 545 project on the emulated 545mf, with
// the images that Orvek32's build makes: the logged data that Orvek32 uploads, and the screen
// that shows the trends and the history, checked against its picture baseline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "emulator/boards/b285/board_285.h"
#include "studio/model/application.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/touch_kinds.h"
#include "studio/objects/trend_objects.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/285/logging_board.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using formats::ObjectTypeCode;

constexpr model::ProductId kProduct = 682;  // On its side: the 545mf board.

/// The logging application, whose screen 1 also shows the logged Level and Speed in a historical
/// trend over the span that D0002 to D0007 and D0009 give (day, month, year, hour, then the start's
/// minute and second and the end's), samples them in a real-time trend of a minute, and lists the
/// history of the alarm that D0008 raises.
model::Application TrendingApplication() {
  model::Application app = test::LoggingApplication(kProduct);
  const model::Tag& level = *model::FindPanelTagByAddress(app, "D0000");
  model::TagId d[10] = {level.id, model::FindPanelTagByAddress(app, "D0001")->id};
  for (int n = 2; n < 10; ++n)
    d[n] = test::AddDataTag(app, level.block, n, "D" + std::to_string(n));
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  screen.background = 0xC0C0C0;
  constexpr raster::Rgb kRed = raster::MakeRgb(255, 0, 0), kBlue = raster::MakeRgb(0, 0, 255);

  auto history = std::make_unique<objects::HistoryTrendObject>();
  objects::SetHistoricalTrendDefaults(history->settings, app, screen, {4, 4});
  history->rect = raster::Rect::At({4, 4}, {154, 150});
  history->settings.penCount = 2;
  history->settings.penColour = {kRed, kBlue, 0, 0};
  history->pens = {objects::LoggedPen{d[0], 0, 0}, objects::LoggedPen{d[1], 0, 1},
                   objects::LoggedPen{}, objects::LoggedPen{}};
  history->spanTags = {d[2], d[3], d[2], d[4], d[5], d[9], d[2], d[3], d[2], d[4], d[6], d[7]};
  history->Refresh();
  auto trend = std::make_unique<objects::TrendObject>();
  objects::SetTrendDefaults(trend->settings, app, screen, {162, 4});
  trend->rect = raster::Rect::At({162, 4}, {154, 150});
  trend->settings.xMajors = 1;  // Its two labels of eight characters stand apart in 154 px.
  trend->settings.penCount = 2;
  trend->settings.penColour = {kRed, kBlue, 0, 0};
  trend->penTags = {d[0], d[1], model::TagId{}, model::TagId{}};
  trend->Refresh();
  screen.InsertObjectIntoScreen(std::move(history));
  screen.InsertObjectIntoScreen(std::move(trend));

  app.alarms = model::AlarmTable::For(kProduct);
  app.alarms->texts[0] = "Pump hot";
  app.alarms->options[0] = 3;  // every time it comes, into the history
  app.alarms->groupTags[0] = d[8];
  std::unique_ptr<objects::PanelObject> made =
      objects::MakeObject(ObjectTypeCode::HistoryAlarmWindow);
  auto& alarms = dynamic_cast<objects::AlarmWindowObject&>(*made);
  alarms.rect = {4, 160, 315, 235};
  alarms.background = 0xFFFFC0;
  alarms.foreground = 0;
  alarms.columnCount = 4;
  alarms.columns[0] = {.field = formats::AlarmField::Number};
  alarms.columns[1] = {.field = formats::AlarmField::Text, .format = 10};
  alarms.columns[2] = {.field = formats::AlarmField::OnTime, .format = 0};
  alarms.columns[3] = {.field = formats::AlarmField::OffTime, .format = 0};
  screen.InsertObjectIntoScreen(std::move(made));

  constexpr std::pair<int, int> kSpan[] = {{2, 26}, {3, 12}, {4, 10}, {5, 0}, {6, 1}, {7, 30}};
  // The power-on span, 10:00:00 to 10:01:30; the test narrows it later.
  for (const auto& [n, value] : kSpan) {
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = d[n];
    write.constant = value;
    app.List(model::ApplicationList::PowerOn).push_back(write);
  }
  return app;
}

class Line285Logger : public test::LoggingBoardTest {
 protected:
  static void SetUpTestSuite() {
    Keep(TrendingApplication());
    // Their pictures, as placing them renders them.
    pictures::PictureLibrary library(home->WorkingFolder(), objects::LibraryKindOf(kProduct));
    for (const auto& object : app->screens.FindScreenByNumber(1)->objects) {
      if (objects::PanelObject* panel = objects::AsPanelObject(*object)) {
        orvek::test::Must(
            objects::RenderObjectPictures(*panel, library, objects::ColoursOf(kProduct), 0xC0C0C0));
      }
    }
    BuildImages();
  }
};

// Size code 0: the RAM page and the 256 KB of flash from 0x330000, every row once and in order.
TEST_F(Line285Logger, OrvekUploadsTheWholeLoggedDataOfItsSizeCode) {
  SetRegister(0, 4660);
  SetRegister(1, 5);
  Run(3000);
  Bytes logged;
  ASSERT_TRUE(UploadLoggedData(logged));
  EXPECT_EQ(logged.size(), 0x80000u);
  const std::vector<std::string> rows = Rows(logged, 1);
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  ASSERT_GE(rows.size(), 2u) << all;
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]) << all;
  EXPECT_TRUE(rows.back().ends_with(",04660,00005")) << all;
}

// The trends plot the logged and the sampled values, and the history lists the alarm's coming and
// going; the screen is its baseline, pixel for pixel. The values stay put and both windows show
// only seconds long after start-up, so that the picture does not hang on how long the firmware
// takes to start: the real-time trend's minute is full, and the historical trend shows 10:00:20
// to 10:00:50, which the logger has whole.
TEST_F(Line285Logger, TheTrendsAndTheAlarmHistoryShowAsTheirBaseline) {
  SetRegister(0, 60);
  SetRegister(1, 30);
  for (int second = 0; second < 70; ++second) {
    if (second == 5) SetRegister(8, 1);
    if (second == 12) SetRegister(8, 0);
    Run(1000);
  }
  // A new span redraws the historical trend: 10:00:20 to 10:00:50.
  SetRegister(9, 20);
  SetRegister(6, 0);
  SetRegister(7, 50);
  Run(1500);
  const Path baseline = Path(ORVEK_285_BASELINES) / "trends_and_alarm_history.png";
  test::SaveDisplay(*board_, "trends_and_alarm_history_545mf");
  // The whole screen, pixel for pixel. The picture is its own check too: each pen of the
  // historical trend is one level line at its share of the plot's height, 60 % and 30 % from the
  // frame's bottom line at y 120 to its top at y 23, once it has risen from the bottom left, up
  // to the frame's right line at x 131.
  EXPECT_TRUE(test::MatchesBaseline(*board_, baseline));
  const emulator::LcdPicture picture = board_->Picture();
  constexpr int kTop = 23, kBottom = 120, kRight = 131;
  for (int x = 40; x < kRight; ++x) {
    std::vector<int> red, blue;
    for (int y = kTop + 1; y < kBottom; ++y) {
      const raster::Rgb rgb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      if (raster::RedOf(rgb) > 150 && raster::GreenOf(rgb) < 100 && raster::BlueOf(rgb) < 100)
        red.push_back(y);
      if (raster::BlueOf(rgb) > 150 && raster::GreenOf(rgb) < 100 && raster::RedOf(rgb) < 100)
        blue.push_back(y);
    }
    ASSERT_EQ(red.size(), 1u) << "the level's line at x " << x;
    ASSERT_EQ(blue.size(), 1u) << "the speed's line at x " << x;
    EXPECT_NEAR(red[0], kBottom - 0.6 * (kBottom - kTop), 1.0) << x;
    EXPECT_NEAR(blue[0], kBottom - 0.3 * (kBottom - kTop), 1.0) << x;
  }
}

}  // namespace
}  // namespace orvek::firmware
