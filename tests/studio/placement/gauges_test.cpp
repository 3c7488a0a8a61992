// The analog meter and the multiple bar graph placed in Orvek32's screen editor with their tools,
// edited by a double-click and kept in the project, as a user does it through their sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "plugins/common/pages/preview_sheet.h"
#include "studio/objects/gauge_objects.h"
#include "studio/placement/gauge_placement.h"
#include "tests/studio/placement/orvek32_screen.h"
#include "tests/studio/placement/project_tags.h"
#include "tests/support/ui/sheet_pages.h"

namespace orvek::test {
namespace {

using model::ObjectTypeCode;

/// A rectangle's width and height as the placement measures them, right less left.
std::pair<int, int> SidesOf(const raster::Rect& rect) {
  return {rect.right - rect.left, rect.bottom - rect.top};
}

constexpr int kOperation = 3;
constexpr int kFirstBar = 3;

class Gauges : public Orvek32Screen {
 protected:
  Gauges() { Start(ProjectWithTags(523)); }
};

/// The sheet's page, made current as a click on its tab would.
QWidget& PageOf(QDialog& sheet, int page) {
  auto& pages = dynamic_cast<plugins::PreviewSheet&>(sheet);
  pages.ShowPage(page);
  return *pages.Page(page);
}

/// A meter's sheet that chooses the tag and the angles, then closes with `button`.
std::function<void(QDialog&)> MeterSheet(const char* tag, const char* end, const char* button) {
  return [=](QDialog& sheet) {
    QWidget& operation = PageOf(sheet, kOperation);
    Choose(operation, "tags", tag);
    EnterIn(operation, "endAngle", end);
    ButtonLabelled(sheet, button).click();
  };
}

TEST_F(Gauges, AMeterTakesItsTagAndTheShapeOfItsDialAndCancelLeavesNone) {
  Place(226, At({20, 40}), MeterSheet("R0010 ( Level )", "180", "OK"));
  const auto& half = LastAs<objects::MeterObject>(ObjectTypeCode::Meter);
  EXPECT_EQ(half.valueTag, TagNamed("Level"));
  // 150 pixels wide on the large screens; a dial over the upper half is half as high.
  EXPECT_EQ(SidesOf(half.rect), std::pair(150, 75));

  Place(226, At({250, 40}), MeterSheet("R0020 ( Total )", "90", "OK"));
  const auto& quarter = LastAs<objects::MeterObject>(ObjectTypeCode::Meter);
  EXPECT_EQ(SidesOf(quarter.rect), std::pair(75, 75));
  EXPECT_EQ(quarter.valueTag, TagNamed("Total"));

  const std::size_t before = Screen().objects.size();
  Place(226, At({450, 40}), MeterSheet("R0010 ( Level )", "90", "Cancel"));
  EXPECT_EQ(Screen().objects.size(), before);
  EXPECT_EQ(State().tool, 0);
  QApplication::processEvents();
  SavePicture(window, "orvek32_meters_placed");
}

TEST_F(Gauges, AnEditedMeterKeepsItsSettingsOnCancelAndTakesItsNewShapeOnOk) {
  Place(226, At({20, 40}), MeterSheet("R0010 ( Level )", "180", "OK"));
  const auto& meter = LastAs<objects::MeterObject>(ObjectTypeCode::Meter);
  const dialgauge::MeterAttributeRecord kept = meter.settings;
  Edit(meter, [](QDialog& sheet) {
    EnterIn(PageOf(sheet, 0), "major", "6");
    ButtonLabelled(sheet, "Cancel").click();
  });
  EXPECT_EQ(meter.settings.majorDivisions, kept.majorDivisions);
  EXPECT_EQ(meter.settings.labelFont, kept.labelFont);
  EXPECT_EQ(SidesOf(meter.rect), std::pair(150, 75));

  Edit(meter, MeterSheet("R0020 ( Total )", "90", "OK"));
  EXPECT_EQ(meter.valueTag, TagNamed("Total"));
  // A quarter of a placed meter takes half its larger side each way.
  EXPECT_EQ(SidesOf(meter.rect), std::pair(75, 75));
}

TEST_F(Gauges, ABarGraphTakesTheTagsOfItsBarsAndKeepsThemInTheProject) {
  Place(228, At({20, 40}), [](QDialog& sheet) {
    Choose(PageOf(sheet, kFirstBar), "tags", "R0020 ( Total )");
    Choose(PageOf(sheet, kFirstBar + 2), "tags", "R0010 ( Level )");
    EnterIn(PageOf(sheet, 0), "barCount", "3");
    ButtonLabelled(sheet, "OK").click();
  });
  const auto& bars = LastAs<objects::MultibarObject>(ObjectTypeCode::Multibar);
  EXPECT_EQ(bars.settings.barCount, 3);
  EXPECT_EQ(bars.BarTag(0), TagNamed("Total"));
  EXPECT_EQ(bars.BarTag(2), TagNamed("Level"));
  EXPECT_LE(std::abs(bars.rect.left - 20) + std::abs(bars.rect.top - 40), 2);
  QApplication::processEvents();
  SavePicture(window, "orvek32_bar_graph_placed");

  // Cancel places nothing and keeps the tool.
  const std::size_t before = Screen().objects.size();
  Place(228, At({300, 40}), [](QDialog& sheet) { ButtonLabelled(sheet, "Cancel").click(); });
  EXPECT_EQ(Screen().objects.size(), before);
  EXPECT_EQ(State().tool, 228);

  const model::Screen& reopened = SaveAndReopen("Gauges.ovk");
  const auto& back = dynamic_cast<const objects::MultibarObject&>(*reopened.objects.back());
  EXPECT_EQ(back.BarTag(0), TagNamed("Total"));
  EXPECT_EQ(back.BarTag(2), TagNamed("Level"));
  EXPECT_EQ(back.settings.barCount, 3);
}

TEST(GaugeShapes, TheAnglesOfANewMeterChooseItsShape) {
  const struct {
    dialgauge::DialStyle style;
    int start;
    int end;
    raster::Rect rect;
    int storedEnd;
  } cases[] = {
      {dialgauge::DialStyle::Arc, 0, 180, {0, 0, 150, 75}, 180},
      {dialgauge::DialStyle::Arc, 0, 90, {0, 0, 75, 75}, 90},
      {dialgauge::DialStyle::Arc, 270, 0, {0, 0, 75, 75}, 360},
      {dialgauge::DialStyle::Arc, 270, 90, {0, 0, 75, 150}, 90},
      {dialgauge::DialStyle::Arc, 120, 0, {0, 0, 150, 150}, 360},
      {dialgauge::DialStyle::Arc, 200, 300, {0, 0, 150, 75}, 300},
      {dialgauge::DialStyle::HalfDial, 270, 90, {0, 0, 150, 75}, 90},
  };
  for (const auto& c : cases) {
    objects::MeterObject meter;
    meter.rect = {0, 0, 150, 150};
    // The dial alone: text rows stand above and below the shape.
    meter.settings.labelOn = false;
    meter.settings.meterTextOn = false;
    meter.settings.dialType = c.style;
    meter.settings.startAngle = c.start;
    meter.settings.endAngle = c.end;
    objects::ShapeMeter(meter, false);
    EXPECT_EQ(meter.rect, c.rect) << c.start << " to " << c.end;
    EXPECT_EQ(meter.settings.endAngle, c.storedEnd) << c.start << " to " << c.end;
  }
}

}  // namespace
}  // namespace orvek::test
