#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "firmware/common/clock.h"
#include "firmware/common/object_renderers.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/trend_frame.h"
#include "formats/trend_records.h"
#include "raster/frame_surface.h"
#include "tests/firmware/common/logger_fixture.h"

namespace orvek::firmware {
namespace {

using test::SetRegister;

/// A real-time trend of 200 x 150 pixels over 100 points, its span in the double word of D0000
/// and D0001, with one pen on D0010; its Y limits 0 to 100, or from D0020 and D0021.
test::Bytes TrendObject(std::uint16_t points = 100, bool limitsFromTags = false) {
  formats::ObjectRecord head;
  head.kind = formats::ObjectTypeCode::Trend;
  head.rect = {0, 0, 199, 149};
  head.background = 7;
  test::Bytes body;
  test::Append(body, formats::TagReference{});
  formats::TrendFrame frame{.plot = {40, 10, 140, 119},
                            .message = {0, 125, 199, 149},
                            .yLabels = 0,
                            .yMin = 0,
                            .yMax = 100,
                            .plotPoints = points};
  if (limitsFromTags) {
    frame.limits = formats::TrendLimits::FromTags;
    frame.yMinTag.operand = {.letter = formats::OperandLetter::DataWord, .number = 20};
    frame.yMaxTag.operand = {.letter = formats::OperandLetter::DataWord, .number = 21};
  }
  test::Append(body, frame);
  test::Append(body, formats::RealTimeTrendHead{.spanFromTag = 1, .messageColour = 4});
  formats::TagParameter span;
  span.operand = {.letter = formats::OperandLetter::DataDoubleWord, .number = 0};
  test::Append(body, span);
  test::Append(body, formats::RealTimeTrendAxis{});
  test::Append(body, formats::RealTimePens{.count = 1});
  formats::RealTimePen pen{.colour = 9};
  pen.tag.operand = {.letter = formats::OperandLetter::DataWord, .number = 10};
  test::Append(body, pen);
  return test::ObjectOf(head, body);
}

class RealTimeTrend : public test::LoggerTest {
 protected:
  static void SetSpan(std::uint32_t seconds) {
    SetRegister(0, static_cast<std::uint16_t>(seconds));
    SetRegister(1, static_cast<std::uint16_t>(seconds >> 16));
  }

  explicit RealTimeTrend(std::uint16_t points = 100, bool limitsFromTags = false)
      : object_(TrendObject(points, limitsFromTags)), surface_(frame_.data(), {200, 150}) {
    ReleaseTrendPapers();  // Each test starts on a display drawn afresh.
  }

  bool Draw() {
    const ObjectState state{.record = &formats::RecordAt<formats::ObjectRecord>(object_.data()),
                            .background = 7};
    return RenderObject(state, last_, {raster::Canvas(surface_, surface_.Bounds()), 0});
  }
  /// Pixels of the pen's colour in the plot.
  int PenPixels() const {
    const std::uint16_t pen = Colour(9);
    int count = 0;
    for (int y = 10; y <= 119; ++y) {
      for (int x = 40; x <= 140; ++x) count += frame_[y * 200 + x] == pen ? 1 : 0;
    }
    return count;
  }
  /// The leftmost column and a row of the pen's colour in the plot; -1 when there is none.
  std::pair<int, int> FirstPenPixel() const {
    const std::uint16_t pen = Colour(9);
    for (int x = 40; x <= 140; ++x) {
      for (int y = 10; y <= 119; ++y) {
        if (frame_[y * 200 + x] == pen) return {x, y};
      }
    }
    return {-1, -1};
  }
  std::uint16_t Colour(std::uint8_t colour) const {
    std::vector<std::uint16_t> one(1, 0);
    raster::FrameSurface<std::uint16_t> surface(one.data(), {1, 1});
    raster::Canvas(surface, surface.Bounds()).Fill({0, 0, 0, 0}, colour);
    return one[0];
  }
  bool MessageShown() const {
    for (std::size_t i = 125 * 200; i < frame_.size(); ++i) {
      if (frame_[i] == Colour(4)) return true;
    }
    return false;
  }

  test::Bytes object_;
  std::vector<std::uint16_t> frame_ = std::vector<std::uint16_t>(200 * 150, 0);
  raster::FrameSurface<std::uint16_t> surface_;
  DrawnObject last_;
};

TEST_F(RealTimeTrend, ASpanOfADayIsRefusedAndOneSecondLessPlots) {
  Start({});
  SetRegister(10, 50);
  SetSpan(86400);
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(PenPixels(), 0);

  SetSpan(86399);
  ASSERT_TRUE(Draw());
  EXPECT_FALSE(MessageShown());
  EXPECT_GT(PenPixels(), 0);
}

TEST_F(RealTimeTrend, DrawsOnceAClockSecondAndMovesItsPaperByTheSecondsGone) {
  Start({});
  SetRegister(10, 50);
  SetSpan(100);  // A point a second.
  SetTime(26, 12, 26, 10, 0, 58);
  ASSERT_TRUE(Draw());
  EXPECT_FALSE(Draw()) << "the same clock second";
  const int first = PenPixels();
  EXPECT_EQ(FirstPenPixel().first, 140) << "the first point, at the right edge";
  // From :58 to :03 the paper moves five points, each taking the present value.
  SetTime(26, 12, 26, 10, 1, 3);
  ASSERT_TRUE(Draw());
  EXPECT_GT(PenPixels(), first);
  EXPECT_EQ(FirstPenPixel().first, 135);
  EXPECT_FALSE(Draw());
  // A trend refresh starts the paper afresh within the second.
  RequestTrendRedraw();
  EXPECT_TRUE(Draw());
  EXPECT_EQ(PenPixels(), first);
}

/// The windows of a display, each on its own frame: the first four are a screen's, the fifth a
/// popup's over it.
struct FiveRealTimeTrends : RealTimeTrend {
  struct Window {
    test::Bytes object = TrendObject();
    std::vector<std::uint16_t> frame = std::vector<std::uint16_t>(200 * 150, 0);
    raster::FrameSurface<std::uint16_t> surface{frame.data(), {200, 150}};
    DrawnObject last;
  };
  /// Draws the windows in order from `first` on, as a pass of the screen engine does.
  void DrawAll(std::size_t first = 0) {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
      Window& window = windows_[(first + i) % windows_.size()];
      const ObjectState state{
          .record = &formats::RecordAt<formats::ObjectRecord>(window.object.data()),
          .background = 7};
      RenderObject(state, window.last,
                   {raster::Canvas(window.surface, window.surface.Bounds()), 0});
    }
  }
  int PenPixelsOf(const Window& window) const {
    int count = 0;
    for (int y = 10; y <= 119; ++y) {
      for (int x = 40; x <= 140; ++x) count += window.frame[y * 200 + x] == Colour(9) ? 1 : 0;
    }
    return count;
  }
  std::array<Window, 5> windows_;
};

TEST_F(FiveRealTimeTrends, TheFifthLeavesTheOthersPlotsAndShowsThePresentValue) {
  Start({});
  SetSpan(100);  // A point a second.
  SetRegister(10, 20);
  SetTime(26, 12, 26, 10, 0, 0);
  DrawAll();
  SetRegister(10, 80);
  SetTime(26, 12, 26, 10, 0, 5);
  DrawAll();
  SetTime(26, 12, 26, 10, 0, 6);
  DrawAll();
  // Each of the four keeps its paper: from 20 it climbs to 80, a line over 60 of 109 rows.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_GT(PenPixelsOf(windows_[i]), 60) << "window " << i << " started afresh";
  }
  // The fifth shows the present value alone, and again each clock second.
  EXPECT_GT(PenPixelsOf(windows_[4]), 0);
  EXPECT_LT(PenPixelsOf(windows_[4]), 5);
  // A display drawn afresh frees the papers: the fifth may hold one then.
  ReleaseTrendPapers();
  for (Window& window : windows_) window.last = {};
  SetRegister(10, 20);
  SetTime(26, 12, 26, 10, 0, 7);
  DrawAll(4);
  SetRegister(10, 80);
  SetTime(26, 12, 26, 10, 0, 9);
  DrawAll(4);
  EXPECT_GT(PenPixelsOf(windows_[4]), 60) << "the former fifth holds a paper now";
}

struct RealTimeTrendWithoutPoints : RealTimeTrend {
  RealTimeTrendWithoutPoints() : RealTimeTrend(0) {}
};

TEST_F(RealTimeTrendWithoutPoints, StillPlotsAPointAtTheRightEdge) {
  Start({});
  SetRegister(10, 50);
  SetSpan(60);
  ASSERT_TRUE(Draw());
  EXPECT_GT(PenPixels(), 0);
}

struct RealTimeTrendWithTagLimits : RealTimeTrend {
  RealTimeTrendWithTagLimits() : RealTimeTrend(100, true) {}
};

TEST_F(RealTimeTrendWithTagLimits, PlotsBetweenTheLimitsThatItsTagsHold) {
  Start({});
  SetRegister(10, 50);
  SetSpan(100);
  SetRegister(20, 0);
  SetRegister(21, 200);
  ASSERT_TRUE(Draw());
  // 50 of 0 to 200 is a quarter of the way up 109 rows from row 119.
  EXPECT_EQ(FirstPenPixel(), (std::pair{140, 91}));
  EXPECT_FALSE(MessageShown());
  // Equal limits: "Invalid limits for Y axis", from the next clock second on.
  SetRegister(21, 0);
  SetTime(26, 12, 26, 10, 0, 1);
  ASSERT_TRUE(Draw());
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(PenPixels(), 0);
}

TEST(TrendLabels, ScaleTheirDecimalsAndWriteIntegersOrReals) {
  EXPECT_DOUBLE_EQ(trend::my_pow_trend(10, 3), 0.001);
  EXPECT_EQ(trend::my_pow_trend(10, 0), 1);
  EXPECT_EQ(trend::NumberLabel(-12.5f, true).View(), "-12.50");
  EXPECT_EQ(trend::NumberLabel(250, false).View(), "250");
}

}  // namespace
}  // namespace orvek::firmware
