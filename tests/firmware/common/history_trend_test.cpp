/*
 * Checks that logged records come back as the right pen lines, from the length of a time span up
 * to a whole trend window. Records get in through the logger or as page bytes laid straight into
 * `loggerRam`; `SearchinMemory` reads them and calls `Line` on a `PenCanvas`, which either records
 * the strokes or draws them for a fingerprint. The window tests go one level up: registers D10 to
 * D21 hold the span, and pictures or the result of `RenderObject` show whether something was
 * drawn. Their fixture first releases the looks kept between draws.
 */
#include "firmware/common/history_trend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "firmware/common/messages.h"
#include "firmware/common/object_renderers.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/trend_frame.h"
#include "formats/logged_data.h"
#include "formats/system_tags.h"
#include "formats/trend_records.h"
#include "raster/frame_surface.h"
#include "raster/shapes.h"
#include "raster/text.h"
#include "tests/firmware/common/logger_fixture.h"

namespace orvek::firmware {
namespace {

using logger::GroupType;
using test::Board;
using test::GroupSpec;
using test::SetRegister;
using trend::CalcHistSpan;
using trend::Moment;

struct Drawn {
  int x0, y0, x1, y1;
  bool operator==(const Drawn&) const = default;
};

// Keeps the strokes in the order of the calls, so a test can compare the whole path, joins
// included.
struct Lines : trend::PenCanvas {
  std::vector<Drawn> drawn;
  void Line(int x0, int y0, int x1, int y1) override { drawn.push_back({x0, y0, x1, y1}); }
};

Moment At(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t day = 26) {
  return {.day = day, .month = 12, .year = 26, .hour = hour, .minute = minute, .second = second};
}

/// A plot of 100 x 100 pixels from (10, 10), one pixel a second, values 0 to 100.
trend::PenPlot Pen(std::uint8_t group, std::uint8_t tag) {
  // One pixel a second and one a unit of value: a moment t seconds into the window is at x 10 + t,
  // and a value v at y 110 - v, since y grows downwards.
  return {.left = 10,
          .top = 10,
          .right = 110,
          .bottom = 110,
          .pixelsPerSecond = 1,
          .group = group,
          .tag = tag,
          .min = 0,
          .max = 100};
}

TEST(HistoryTrendSpan, CountsBothEndsAndRefusesWhatCannotBePlotted) {
  // Both end seconds count, so 10:00:00 to 10:00:59 gives 60 and not 59, and two moments a second
  // apart give 2. That leaves 0 free to mean a refused span.
  EXPECT_EQ(CalcHistSpan(At(10, 0, 0), At(10, 0, 59)), 60u);
  EXPECT_EQ(CalcHistSpan(At(23, 59, 59), At(0, 0, 0, 27)), 2u);
  EXPECT_EQ(CalcHistSpan({.day = 28, .month = 2, .year = 24}, {.day = 1, .month = 3, .year = 24}),
            2u * 86400 + 1)
      << "February of 24 has 29 days";
  struct Case {
    Moment start, end;
  };
  for (const Case& invalid :
       {Case{At(10, 0, 0), {.day = 1, .month = 13, .year = 26}},
        Case{{.day = 1, .month = 1, .year = 3}, At(10, 0, 0)}, Case{At(10, 0, 0), At(10, 0, 0, 25)},
        Case{At(10, 0, 0), At(24, 0, 0)}, Case{At(10, 0, 0), At(10, 60, 0)},
        Case{{.day = 30, .month = 2, .year = 24}, At(1, 0, 0)},
        Case{{.day = 1, .month = 1, .year = 24}, {.day = 1, .month = 1, .year = 26}},
        Case{{.day = 0, .month = 1, .year = 26}, At(1, 0, 0)}}) {
    EXPECT_EQ(CalcHistSpan(invalid.start, invalid.end), 0u)
        << int(invalid.start.day) << "/" << int(invalid.start.month) << " "
        << int(invalid.end.month) << " " << int(invalid.end.hour);
  }
  EXPECT_EQ(trend::Daysofmonth(2, 23), 28);
  EXPECT_EQ(trend::Daysofmonth(9, 23), 30);
}

class HistoryTrend : public test::LoggerTest {};

TEST_F(HistoryTrend, APenPlotsItsTagOfTheGroupOneIntervalRightOfEachRecord) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 3}});
  SetRegister(1, 50);
  SetRegister(2, 90);
  for (int i = 0; i < 3; ++i) {
    SetTime(26, 12, 26, 10, 0, static_cast<int>(i + 1));
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
  }
  Lines lines;
  // Tags count from 0. The 90 of the third tag would show as y 20, so a y of 60 proves that the
  // pen steps through the records by the right offset.
  trend::SearchinMemory(At(10, 0, 0), At(10, 0, 59), Pen(0, 1), lines);
  // Records at 10:00:01 to :03 are drawn at x 12 to 14 (one interval on); the first is a level
  // stroke of one second, the others join on. The second tag of three holds 50.
  EXPECT_EQ(lines.drawn,
            (std::vector<Drawn>{{11, 60, 12, 60}, {12, 60, 13, 60}, {13, 60, 14, 60}}));
}

TEST_F(HistoryTrend, APageAfterTheWindowIsSteppedOverWholeAndThePagesBehindItPlot) {
  Start({{.type = GroupType::ByTasks, .seconds = 1, .tags = 2}});
  // Pages of the RAM part: three records from 10:00:00, three from 10:00:40 (after the window's
  // end), two from 10:00:05.
  std::uint8_t* part = Board().loggerRam.data();
  std::size_t at = 0;
  const auto page = [&](std::uint8_t second, std::vector<std::uint16_t> values) {
    formats::LoggedPageHead head{.day = 26, .month = 12, .year = 26, .hour = 10, .second = second};
    // The count is of values, not records: three records of two tags make 6.
    head.SetCount(static_cast<std::uint32_t>(values.size()));
    std::memcpy(part + at, &head, sizeof head);
    at += sizeof head;
    for (const std::uint16_t value : values) {
      std::memcpy(part + at, &value, 2);
      at += 2;
    }
  };
  page(0, {10, 0, 20, 0, 30, 0});
  // This page starts after the window's end at 10:00:30. Its 6 values must still be skipped by
  // their size, or the page at 10:00:05 behind it would be read from the wrong place or not at
  // all.
  page(40, {99, 0, 99, 0, 99, 0});
  page(5, {40, 0, 50, 0});
  Lines lines;
  trend::SearchinMemory(At(10, 0, 0), At(10, 0, 30), Pen(0, 0), lines);
  // Values 10, 20 and 30 at seconds 0 to 2 end at x 11 to 13 and y 100, 90 and 80. The 40 at
  // second 5 ends at x 16, joined to the last point across the gap; a 99 would have shown as y 11.
  EXPECT_EQ(lines.drawn, (std::vector<Drawn>{{10, 100, 11, 100},
                                             {11, 100, 12, 90},
                                             {12, 90, 13, 80},
                                             {13, 80, 16, 70},
                                             {16, 70, 17, 60}}));
}

TEST_F(HistoryTrend, TheNewestDayPlotsAfterTheLargestAreaHasWrapped) {
  // Code 3 with the wrap action: 81 transfers go once round the 80 pages of the area, the last
  // ones on the 27th.
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 1}}, 3, 1);
  for (int transfer = 0; transfer < 81; ++transfer) {
    // Hours repeat after 24 transfers, so the first 78 go through the 26th three times and a
    // little more. Transfers 78 to 80 fall on the 27th at 78 % 24 = 6, 7 and 8 o'clock.
    const int day = transfer < 78 ? 26 : 27;
    SetTime(26, 12, day, transfer % 24, 0, 1);
    SetRegister(0, static_cast<std::uint16_t>(transfer));
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
    ClearMemOk = Guard::Go;
    ASSERT_TRUE(logger::TrRAMtoFLASH()) << transfer;
  }
  // 81 pages into 80 places leave the write position one page past the start, which proves that
  // the ring has wrapped.
  ASSERT_EQ(logger::State()->FlashlogPtr, DetectFlashLogDataStart() + formats::kLoggedPageSize);
  Lines lines;
  trend::PenPlot pen = Pen(0, 0);
  pen.pixelsPerSecond = 100.0f / 86400;
  trend::SearchinMemory(At(0, 0, 0, 27), At(23, 59, 59, 27), pen, lines);
  // The records of 6:00, 7:00 and 8:00 on the 27th, values 78 to 80; the first in the ring's
  // first page, written after it wrapped.
  ASSERT_EQ(lines.drawn.size(), 3u);
  // Transfers 78 and 79 lie in the ring's last two pages and transfer 80 in its first, so drawing
  // by address would give the wrong order; the lines have to come in order of time.
  EXPECT_EQ(lines.drawn[0].y1, 110 - 78);
  EXPECT_EQ(lines.drawn[2].y1, 110 - 80);
  EXPECT_LT(lines.drawn[0].x1, lines.drawn[2].x1);
}

/// Logged pages laid into the RAM part of group 0 as the logger leaves them, with values that the
/// case's generator gives, record by record.
class RamPages {
 public:
  RamPages(std::uint32_t valueBytes, std::uint32_t perRecord)
      : valueBytes_(valueBytes), perRecord_(perRecord) {}

  // `value` is taken by copy. A `Wander` or `Jumps` passed to several pages therefore starts each
  // from the same state, and changing this to a reference would change the pictures. A lambda that
  // captures by reference does carry on from page to page.
  template <typename Value>
  void Page(const Moment& at, std::uint32_t records, Value value) {
    const auto byte = [](std::uint16_t field) { return static_cast<std::uint8_t>(field); };
    formats::LoggedPageHead head{.day = byte(at.day),
                                 .month = byte(at.month),
                                 .year = byte(at.year),
                                 .hour = byte(at.hour),
                                 .minute = byte(at.minute),
                                 .second = byte(at.second)};
    head.SetCount(records * perRecord_);
    std::uint8_t* part = Board().loggerRam.data();
    std::memcpy(part + at_, &head, sizeof head);
    at_ += sizeof head;
    for (std::uint32_t n = 0; n < records * perRecord_; ++n) {
      const std::uint32_t raw = value();
      // On a little-endian host this takes the low bytes of `raw`: with 2 bytes a value, -10 or
      // 0xFFFFFFF6 is stored as 0xFFF6.
      std::memcpy(part + at_, &raw, valueBytes_);
      at_ += valueBytes_;
    }
  }

 private:
  std::uint32_t valueBytes_, perRecord_;
  std::size_t at_ = 0;
};

/// Values that wander up and down by a few steps at a time, past both limits now and then.
struct Wander {
  std::uint32_t seed;
  int value, low, high, step;
  std::uint32_t operator()() {
    seed = seed * 1664525u + 1013904223u;
    // With a step of 3 the remainder by 7 is 0 to 6, which moves the value by -3 to 3. The shift
    // takes the seed's upper half, which also keeps the cast from turning negative.
    value += static_cast<int>(seed >> 16) % (2 * step + 1) - step;
    value = value < low ? low : value > high ? high : value;
    return static_cast<std::uint32_t>(value);
  }
};

/// Reals that jump anywhere between -40 and 140, with an infinity of either sign now and then.
struct Jumps {
  std::uint32_t seed;
  std::uint32_t operator()() {
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t pick = seed >> 8;
    if (pick % 97 == 0) return std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
    if (pick % 89 == 0)
      return std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity());
    // The remainder of 0 to 17999 becomes -40.00 to 139.99; 9000, for one, gives 50. The float's
    // bits travel in the same 32-bit value as the integers do.
    return std::bit_cast<std::uint32_t>(static_cast<float>(pick % 18000) / 100.0f - 40.0f);
  }
};

/// The pixels of one pen's lines on a frame of 160 x 120, the plot from (10, 10) to (150, 110)
/// with 140 points across the span.
std::vector<std::uint16_t> PenPicture(const Moment& start, const Moment& end, std::uint8_t tag,
                                      float min, float max) {
  std::vector<std::uint16_t> frame(160 * 120, 0);
  raster::FrameSurface<std::uint16_t> surface(frame.data(), {160, 120});
  const raster::Canvas canvas(surface, surface.Bounds());
  // Draws each stroke in colour 1 on a frame of zeros, so a pixel that is not 0 belongs to the
  // pen. It holds the canvas by reference and must not outlive it.
  struct Ink final : trend::PenCanvas {
    explicit Ink(const raster::Canvas& canvas) : canvas(canvas) {}
    void Line(int x0, int y0, int x1, int y1) override {
      raster::DrawLine(canvas, {x0, y0}, {x1, y1}, 1);
    }
    const raster::Canvas& canvas;
  } ink(canvas);
  // The scale follows from the span: a full day of 86400 s gives 141 / 86400, so about 613
  // one-second records share a column, while 66 s gives over 2 pixels a record.
  const trend::PenPlot pen{
      .left = 10,
      .top = 10,
      .right = 150,
      .bottom = 110,
      .pixelsPerSecond = static_cast<float>(141) / static_cast<float>(CalcHistSpan(start, end)),
      .group = 0,
      .tag = tag,
      .min = min,
      .max = max};
  trend::SearchinMemory(start, end, pen, ink);
  return frame;
}

// Each step mixes a pixel in and multiplies, wrapping in 64 bits, so the result depends on the
// order of the pixels as well as on their values. A change here or in the generators makes the
// stored numbers useless.
std::uint64_t Fingerprint(const std::vector<std::uint16_t>& frame) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const std::uint16_t pixel : frame) hash = (hash ^ pixel) * 1099511628211ull;
  return hash;
}

Moment On(std::uint8_t day, std::uint8_t hour, std::uint8_t minute = 0, std::uint8_t second = 0) {
  return At(hour, minute, second, day);
}

// The fingerprints are those of the pictures that the window drew when it joined every record to
// the one before it with a line of its own.
TEST_F(HistoryTrend, DrawsEachPictureAsJoiningEveryRecordToTheOneBeforeIt) {
  struct Case {
    const char* name;
    GroupSpec group;
    void (*pages)(RamPages&);
    Moment start, end;
    std::uint8_t tag;
    float min, max;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {
      {"a day of a record a second, its pages out of order and past the window",
       {.type = GroupType::ByTasks, .seconds = 1, .tags = 1},
       [](RamPages& pages) {
         // The first page's 30000 s end at 8:20, where the second goes on. The third steps back to
         // 6:00, the fourth runs from 16:00 past midnight to 0:03:20, and the fifth lies wholly on
         // the day before the window.
         Wander wander{.seed = 7, .value = 50, .low = -10, .high = 130, .step = 3};
         pages.Page(On(26, 0), 30000, wander);
         pages.Page(On(26, 8, 20), 20000, wander);
         pages.Page(On(26, 6), 1000, wander);
         pages.Page(On(26, 16), 29000, wander);
         pages.Page(On(25, 16), 5000, wander);
       },
       On(26, 0),
       On(26, 23, 59, 59),
       0,
       0,
       100,
       3806909878847199317ull},
      {"three days of two reals every 7 s, the second tag",
       {.type = GroupType::ByTasks, .seconds = 7, .tags = 2, .valueKind = 2},
       [](RamPages& pages) {
         // Each record takes two values. The first page starts an hour before the window, and the
         // third's 3000 records of 7 s last 5 h 50 min from 2:00, past the end at 6:00.
         Jumps jumps{.seed = 3};
         pages.Page(On(25, 11), 2000, jumps);
         pages.Page(On(26, 0, 0, 3), 12000, jumps);
         pages.Page(On(27, 2), 3000, jumps);
       },
       On(25, 12),
       On(27, 6),
       1,
       0,
       100,
       11185530678859119285ull},
      {"double words, a record wider than a pixel",
       {.type = GroupType::ByTasks, .seconds = 1, .tags = 1, .valueKind = 1},
       [](RamPages& pages) {
         Wander wander{.seed = 11, .value = 0, .low = -1000, .high = 1000, .step = 400};
         pages.Page(On(26, 10), 40, wander);
         pages.Page(On(26, 10, 0, 50), 40, wander);
       },
       On(26, 10, 0, 5),
       On(26, 10, 1, 10),
       0,
       -500,
       500,
       6188476531859059555ull},
      {"events, each page's records at its moment",
       {.type = GroupType::Events, .tags = 1},
       [](RamPages& pages) {
         Wander wander{.seed = 5, .value = 40, .low = 0, .high = 100, .step = 30};
         pages.Page(On(26, 10), 5, wander);
         pages.Page(On(26, 10, 0, 30), 300, wander);
         pages.Page(On(26, 10, 0, 45), 1, wander);
       },
       On(26, 10),
       On(26, 10, 1),
       0,
       0,
       100,
       15951172094379113923ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({c.group});
    // The cases share the RAM, and pages left by a longer case would otherwise follow those of a
    // shorter one.
    std::fill(Board().loggerRam.begin(), Board().loggerRam.end(), 0);
    const std::uint32_t valueBytes = c.group.valueKind == 0 ? 2 : 4;
    // An event record carries one value more than its tags, so with one tag the count in the head
    // is 2 a record.
    RamPages pages(valueBytes, c.group.tags + (c.group.type == GroupType::Events ? 1u : 0u));
    c.pages(pages);
    const std::vector<std::uint16_t> picture = PenPicture(c.start, c.end, c.tag, c.min, c.max);
    EXPECT_EQ(Fingerprint(picture), c.fingerprint)
        << std::count_if(picture.begin(), picture.end(), [](std::uint16_t p) { return p != 0; })
        << " pixels";
  }
}

TEST_F(HistoryTrend, ARealThatIsNoNumberPlotsAtTheLowLimit) {
  Start({{.type = GroupType::ByTasks, .seconds = 1, .tags = 1, .valueKind = 2}});
  const float values[] = {50, std::numeric_limits<float>::quiet_NaN(), 25};
  int next = 0;
  // The lambda captures `next` by reference, so the copy that `Page` takes still walks through
  // `values`. The page stays in `loggerRam` after the temporary is gone.
  RamPages(4, 1).Page(At(10, 0, 0), 3,
                      [&] { return std::bit_cast<std::uint32_t>(values[next++]); });
  Lines lines;
  trend::SearchinMemory(At(10, 0, 0), At(10, 0, 59), Pen(0, 0), lines);
  // 50 is at y 60 and 25 at y 85. The value between them goes to y 110, the low limit, and is
  // joined on both sides rather than leaving a gap.
  EXPECT_EQ(lines.drawn,
            (std::vector<Drawn>{{10, 60, 11, 60}, {11, 60, 12, 110}, {12, 110, 13, 85}}));
}

/// A historical trend of 200 x 150 pixels whose span comes from D0010 to D0021, with one pen on
/// the second tag of group 1.
test::Bytes TrendObject(std::uint8_t penColour, std::uint32_t yMax = 100) {
  formats::ObjectRecord head;
  head.kind = formats::ObjectTypeCode::HistoryTrend;
  head.rect = {0, 0, 199, 149};
  head.background = 7;
  // The body is read by position, so the appends must keep this order: tag reference, frame, head,
  // span, number of pens, then the pen.
  test::Bytes body;
  test::Append(body, formats::TagReference{});
  formats::TrendFrame frame{.plot = {40, 10, 189, 119},
                            .message = {0, 125, 199, 149},
                            .frameColour = 1,
                            .gridColour = 2,
                            .yLabels = 0,
                            .yMin = 0,
                            .yMax = yMax,
                            .plotPoints = 149};
  test::Append(body, frame);
  test::Append(body, formats::HistoryTrendHead{.nonDataColour = 3, .messageColour = 4});
  formats::HistoryTrendSpan span;
  // Tag t reads register D(10 + t): day, month, year, hour, minute and second of the start, then
  // the same six of the end.
  for (std::size_t t = 0; t < formats::HistoryTrendSpan::kTags; ++t) {
    span.tags[t].operand = {.letter = formats::OperandLetter::DataWord,
                            .number = static_cast<std::uint16_t>(10 + t)};
  }
  test::Append(body, span);
  body.push_back(1);
  test::Append(body, formats::HistoryPen{.colour = penColour, .group = 0, .tag = 1});
  return test::ObjectOf(head, body);
}

class HistoryTrendWindow : public test::LoggerTest {
 protected:
  HistoryTrendWindow() { ReleaseHistoryTrendLooks(); }  // A display drawn afresh.

  void SetSpan(std::initializer_list<int> fields) {
    unsigned n = 10;
    for (const int field : fields) SetRegister(n++, static_cast<std::uint16_t>(field));
  }

  // Calls the window directly, past the check in `RenderObject`, so it draws each time on a frame
  // of zeros. Two pen colours are the probe: differing pictures mean that the pen was drawn, equal
  // ones that it was not.
  std::vector<std::uint16_t> Drawn(std::uint8_t penColour, std::uint32_t yMax = 100) {
    const test::Bytes object = TrendObject(penColour, yMax);
    std::vector<std::uint16_t> frame(200 * 150, 0);
    raster::FrameSurface<std::uint16_t> surface(frame.data(), {200, 150});
    const raster::Canvas canvas(surface, surface.Bounds());
    trend::UnicodeHisttrend_Window(formats::RecordAt<formats::ObjectRecord>(object.data()), canvas,
                                   0);
    return frame;
  }

  /// The message strip's rows as they show `text` in the message font and colour, on the screen's
  /// background, or cleared to the window's colour with none.
  static std::vector<std::uint16_t> Strip(std::string_view text) {
    std::vector<std::uint16_t> frame(200 * 150, 0);
    raster::FrameSurface<std::uint16_t> surface(frame.data(), {200, 150});
    const raster::Canvas canvas(surface, surface.Bounds());
    if (text.empty()) canvas.Fill({0, 125, 199, 149}, 7);
    raster::DrawText(canvas, {1, 127}, text, FontOf(formats::FontSize::Font5x7), 4, 7);
    return StripOf(frame);
  }
  static std::vector<std::uint16_t> StripOf(const std::vector<std::uint16_t>& frame) {
    return {frame.begin() + 125 * 200, frame.end()};
  }
};

TEST_F(HistoryTrendWindow, DrawsItsPenOverAValidSpanAndSaysWhichLimitsAreWrong) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 3}});
  SetRegister(1, 50);
  for (int i = 0; i < 3; ++i) {
    SetTime(26, 12, 26, 10, 0, i + 1);
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
  }
  SetSpan({26, 12, 26, 10, 0, 0, 26, 12, 26, 10, 0, 59});
  EXPECT_NE(Drawn(5), Drawn(6)) << "the pen is drawn";
  EXPECT_EQ(StripOf(Drawn(5)), Strip(""));

  // Month 13: no pen, and the X axis's message.
  SetSpan({26, 12, 26, 10, 0, 0, 26, 13, 26, 10, 0, 59});
  const std::vector<std::uint16_t> refused = Drawn(5);
  EXPECT_EQ(refused, Drawn(6));
  EXPECT_EQ(StripOf(refused), Strip(trend::kInvalidXLimits));
  // A day tag of 282 is no day of December, though its low byte would be.
  SetSpan({26 + 256, 12, 26, 10, 0, 0, 26, 12, 26, 10, 0, 59});
  EXPECT_EQ(StripOf(Drawn(5)), Strip(trend::kInvalidXLimits));

  // Equal Y limits: no pen, and the Y axis's message, also when the span is wrong too.
  for (const int endMonth : {12, 13}) {
    SetSpan({26, 12, 26, 10, 0, 0, 26, endMonth, 26, 10, 0, 59});
    const std::vector<std::uint16_t> flat = Drawn(5, 0);
    EXPECT_EQ(flat, Drawn(6, 0)) << endMonth;
    EXPECT_EQ(StripOf(flat), Strip(trend::kInvalidYLimits)) << endMonth;
  }
}

TEST_F(HistoryTrendWindow, AFifthWindowLeavesTheOthersDrawnOnce) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 3}});
  SetSpan({26, 12, 26, 10, 0, 0, 26, 12, 26, 10, 0, 59});
  std::vector<test::Bytes> objects(5, TrendObject(5));
  std::vector<DrawnObject> last(objects.size());
  std::vector<std::uint16_t> frame(800 * 600, 0);
  raster::FrameSurface<std::uint16_t> surface(frame.data(), {800, 600});
  const RenderTarget target{raster::Canvas(surface, surface.Bounds()), 0};
  const auto pass = [&] {
    std::vector<bool> drew;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const ObjectState state{
          .record = &formats::RecordAt<formats::ObjectRecord>(objects[i].data()), .background = 7};
      drew.push_back(RenderObject(state, last[i], target));
    }
    return drew;
  };
  EXPECT_EQ(pass(), std::vector<bool>(5, true)) << "a new screen draws each";
  EXPECT_EQ(pass(), std::vector<bool>(5, false)) << "none walks the logger again";
  // The four that keep their looks follow their span; all follow an ask to start afresh.
  SetRegister(21, 58);
  // The end moves from second 59 to 58. The fifth window has no kept look to compare with, so the
  // change passes it by until a redraw is asked for.
  EXPECT_EQ(pass(), (std::vector<bool>{true, true, true, true, false}));
  RequestTrendRedraw();
  // One request reaches all five, so the first window to draw must not use it up for the others;
  // the next pass finds it gone.
  EXPECT_EQ(pass(), std::vector<bool>(5, true));
  EXPECT_EQ(pass(), std::vector<bool>(5, false));
}

TEST_F(HistoryTrendWindow, RedrawsWhenItsSpanChangesOrTheTrendsStartAfreshAndOnlyThen) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 3}});
  SetSpan({26, 12, 26, 10, 0, 0, 26, 12, 26, 10, 0, 59});
  const test::Bytes object = TrendObject(5);
  const auto& record = formats::RecordAt<formats::ObjectRecord>(object.data());
  const ObjectState state{.record = &record, .background = 7};
  std::vector<std::uint16_t> frame(800 * 600, 0);
  raster::FrameSurface<std::uint16_t> surface(frame.data(), {800, 600});
  const RenderTarget target{raster::Canvas(surface, surface.Bounds()), 0};
  DrawnObject last;
  EXPECT_TRUE(RenderObject(state, last, target)) << "a new screen draws it";
  EXPECT_FALSE(RenderObject(state, last, target));
  SetRegister(21, 58);  // The end's second.
  EXPECT_TRUE(RenderObject(state, last, target));
  EXPECT_FALSE(RenderObject(state, last, target));
  // Moves that a weighted sum of the tags would not see: an hour on and 31 minutes back, a minute
  // on and 31 seconds back.
  SetRegister(19, 12);  // The end's hour.
  SetRegister(14, 45);
  EXPECT_TRUE(RenderObject(state, last, target));
  // If an hour weighed 31 and a minute 1, an hour on and 31 minutes back would sum to 0 and the
  // change would go unnoticed.
  SetRegister(13, 11);
  SetRegister(14, 14);
  EXPECT_TRUE(RenderObject(state, last, target)) << "10:45:00 to 11:14:00";
  SetRegister(15, 40);
  EXPECT_TRUE(RenderObject(state, last, target));
  SetRegister(14, 15);
  SetRegister(15, 9);
  EXPECT_TRUE(RenderObject(state, last, target)) << "11:14:40 to 11:15:09";
  EXPECT_FALSE(RenderObject(state, last, target));
  // "Update Historical Trend" (s0012) restarts logging and draws the trends afresh, once.
  SetSystemCoil(static_cast<unsigned>(formats::SystemBit::UpdateHistoricalTrend), true);
  // The call also switches the coil off, which makes one setting of it give one redraw.
  trend::UpdateHistoricalTrend();
  EXPECT_FALSE(SystemCoil(static_cast<unsigned>(formats::SystemBit::UpdateHistoricalTrend)));
  EXPECT_TRUE(RenderObject(state, last, target));
  EXPECT_FALSE(RenderObject(state, last, target));
}

}  // namespace
}  // namespace orvek::firmware
