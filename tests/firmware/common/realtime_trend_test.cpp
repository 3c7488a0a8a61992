#include <gtest/gtest.h>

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
/// and D0001, with one pen on D0010.
test::Bytes TrendObject() {
  formats::ObjectRecord head;
  head.kind = formats::ObjectTypeCode::Trend;
  head.rect = {0, 0, 199, 149};
  head.background = 7;
  test::Bytes body;
  test::Append(body, formats::TagReference{});
  test::Append(body, formats::TrendFrame{.plot = {40, 10, 140, 119},
                                         .message = {0, 125, 199, 149},
                                         .yLabels = 0,
                                         .yMin = 0,
                                         .yMax = 100,
                                         .plotPoints = 100});
  formats::RealTimeTrendHead trend{.spanFromTag = 1, .messageColour = 4};
  trend.spanTag.operand = {.letter = formats::OperandLetter::DataDoubleWord, .number = 0};
  test::Append(body, trend);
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

  RealTimeTrend() : object_(TrendObject()), surface_(frame_.data(), {200, 150}) {}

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
  // From :58 to :03 the paper moves five points, each taking the present value.
  SetTime(26, 12, 26, 10, 1, 3);
  ASSERT_TRUE(Draw());
  EXPECT_GT(PenPixels(), first);
  EXPECT_FALSE(Draw());
  // A trend refresh starts the paper afresh within the second.
  RequestTrendRedraw();
  EXPECT_TRUE(Draw());
  EXPECT_EQ(PenPixels(), first);
}

}  // namespace
}  // namespace orvek::firmware
