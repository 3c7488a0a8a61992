/*
 * Draws the live and the historical alarm window on a fake board and compares the frame with rows
 * drawn by hand. An image with two alarms is loaded, a test sets bits in the ladder's data word 0,
 * and FillContainer turns their changes into alarms stamped from the fake clock. The draw call
 * then gives true when it drew, and false when nothing changed since the draw its DrawnObject
 * remembers. Ladder memory and board are shared by the tests, so both fixtures reset them first.
 */
#include "firmware/common/alarm_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/common/alarm_history.h"
#include "firmware/common/alarms.h"
#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "formats/object_parts.h"
#include "raster/frame_surface.h"
#include "raster/palette.h"
#include "raster/shapes.h"
#include "raster/text.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::AlarmField;
using formats::OperandLetter;

constexpr raster::Rect kWindow{100, 100, 399, 123};  // three rows of the 5 x 7 font
// Palette numbers. The paper differs from the window's own background, so an erased window can be
// told from a blank one.
constexpr raster::Colour kPaper = 26, kInk = 0, kBack = 15;

// One group of two alarms on data word 0: bit 0 is Pump hot, bit 1 is Tank low.
test::Bytes AlarmSection(std::uint8_t flags = 0) {
  test::Bytes bytes;
  test::Append(bytes, formats::AlarmSectionHead{.groupCount = 1});
  test::Append(bytes, formats::AlarmGroupRecord{
                          .group = 0,
                          .alarmCount = 2,
                          .tag = {.operand = {.letter = OperandLetter::DataWord, .number = 0}}});
  const std::string_view texts[] = {"Pump hot", "Tank low"};
  for (std::uint8_t number = 0; number < 2; ++number) {
    const std::string_view text = texts[number];
    // Both texts have 8 characters, so length is 3 + 8 = 11 and textLength is 8. Another text also
    // needs the group's alarmCount raised.
    formats::AlarmRecord record{.length = static_cast<std::uint8_t>(3 + text.size()),
                                .number = number,
                                .flags = flags,
                                .textLength = static_cast<std::uint8_t>(text.size())};
    test::Append(bytes, record);
    test::AppendText(bytes, text);
  }
  return bytes;
}

using Columns = std::vector<std::pair<AlarmField, int>>;

// Field and format. For the text the format is its width, so Tank low is padded to 10 characters.
// With one blank between columns a row takes 3 + 1 + 10 + 1 + 5 + 1 + 1 + 1 + 8 = 31 characters.
const Columns kColumns = {{AlarmField::Number, 0},
                          {AlarmField::Text, 10},
                          {AlarmField::OnTime, 1},
                          {AlarmField::Acknowledged, 0},
                          {AlarmField::OffDate, 0}};

// The body is an empty tag reference, the window part, then the columns in drawing order.
// columnCount is taken from the list, so it agrees with the records appended after it.
test::Bytes Window(std::uint8_t historical = 0, formats::Border border = formats::Border::None,
                   const Columns& columns = kColumns) {
  formats::ObjectRecord head;
  head.kind = formats::ObjectTypeCode::AlarmWindow;
  head.border = border;
  head.rect = {static_cast<std::int16_t>(kWindow.left), static_cast<std::int16_t>(kWindow.top),
               static_cast<std::int16_t>(kWindow.right), static_cast<std::int16_t>(kWindow.bottom)};
  head.background = kBack;
  head.foreground = kInk;
  test::Bytes body;
  test::Append(body, formats::TagReference{});
  test::Append(body,
               formats::AlarmWindowPart{.historical = historical,
                                        .columnSpacing = 1,
                                        .columnCount = static_cast<std::uint8_t>(columns.size())});
  for (const auto& [field, format] : columns) {
    test::Append(body,
                 formats::AlarmColumn{.field = field, .format = static_cast<std::uint8_t>(format)});
  }
  return test::ObjectOf(head, body);
}

/// The window as it must look: each row's text written by hand, in the window's font.
std::vector<std::uint16_t> Expected(std::initializer_list<std::string_view> rows) {
  // Starts from the frame as it is now, so call this after drawing: pixels outside the window are
  // carried over, and the comparison is about the inside.
  std::vector<std::uint16_t> frame = test::Board().frame;
  raster::FrameSurface<std::uint16_t> surface(frame.data(), {800, 600});
  const raster::Canvas canvas(surface, surface.Bounds());
  const raster::Canvas inside = canvas.Within(kWindow);
  // Background first, so that missing rows and the space to the right of a short row are expected
  // blank.
  inside.Fill(kWindow, kBack);
  const raster::Font font = FontOf(formats::FontSize::Font5x7);
  int y = kWindow.top;
  for (const std::string_view row : rows) {
    raster::DrawText(inside, {kWindow.left, y}, row, font, kInk, kBack);
    y += font.Height();
  }
  return frame;
}

class AlarmWindows : public testing::Test {
 protected:
  // The clock registers hold BCD digits: 0x34 and 0x56 show as 34:56 in the rows.
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    test::Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x34;
    test::Board().clock[static_cast<int>(ClockRegister::Seconds)] = 0x56;
    test::LoadImage({.alarms = AlarmSection()});
    InitAlarmHistory();
    FillAlarmTables();
  }
  // Pass the same `last` again to test whether a change is noticed, a new one for a full first
  // draw.
  bool Draw(DrawnObject& last) {
    const auto& record = formats::RecordAt<formats::ObjectRecord>(window_.data());
    return AlarmWindow(EvaluateObject(record, {}, false, true, 0), last, {board::Screen(), kPaper});
  }
  test::Bytes window_ = Window();
};

TEST_F(AlarmWindows, ShowTheListedAlarmsInTheirColumnsAndBlankTheRest) {
  // Tank low comes on first and Pump hot second, and the rows are expected in that order, not by
  // number. The acknowledgement lands on the top row, so Tank low shows Y and Pump hot N.
  LadderMemory().Data_Reg_Arry[0] = 0b10;
  FillContainer();
  LadderMemory().Data_Reg_Arry[0] = 0b11;
  FillContainer();
  alarmState.firstalno = 1;
  AcknowledgeAlarm();
  DrawnObject last;
  ASSERT_TRUE(Draw(last));
  // The escaped question marks keep the compiler from reading a trigraph. They stand for the off
  // date of an alarm that is still on.
  EXPECT_EQ(test::Board().frame,
            Expected({"001 Tank low   34:56 Y ?\?/?\?/??", "000 Pump hot   34:56 N ?\?/?\?/??"}));
  // The rows that fit, not the alarms listed: 24 pixels hold three rows, and two are in use.
  EXPECT_EQ(alarmState.TotalNoAlmInWindow, 3);
  EXPECT_EQ(alarmState.firstalno, 1);

  alarmState.alarmchange = false;
  EXPECT_FALSE(Draw(last)) << "nothing changed";
  // Only bit 1 falls. Tank low is now off and acknowledged, so it leaves the list and Pump hot
  // moves up to the first row.
  LadderMemory().Data_Reg_Arry[0] = 0b01;
  FillContainer();
  ASSERT_TRUE(Draw(last));
  EXPECT_EQ(test::Board().frame, Expected({"000 Pump hot   34:56 N ?\?/?\?/??"}))
      << "the acknowledged alarm that went off leaves no stale row";
}

TEST_F(AlarmWindows, PutEachColumnAfterTheOnesBeforeIt) {
  // The time columns come in every format ahead of the text, which starts past them.
  test::Board().clock[static_cast<int>(ClockRegister::Hours)] = 0x12;
  // The hours are set before this because the on time is taken when FillContainer sees the bit
  // rise, not when the window is drawn.
  LadderMemory().Data_Reg_Arry[0] = 0b10;
  FillContainer();
  // On-time format 0 shows hours, minutes and seconds, 1 drops the hours and 2 the seconds. Text
  // widths 10, 8 and 3 pad, just fit and cut Tank low.
  const struct {
    Columns columns;
    std::string_view row;
  } cases[] = {
      {{{AlarmField::OnTime, 0}, {AlarmField::Text, 10}}, "12:34:56 Tank low  "},
      {{{AlarmField::OnTime, 1}, {AlarmField::Text, 10}}, "34:56 Tank low  "},
      {{{AlarmField::OnTime, 2}, {AlarmField::Text, 10}}, "12:34 Tank low  "},
      {{{AlarmField::OffTime, 0}, {AlarmField::Text, 8}}, "?\?:?\?:?? Tank low"},
      {{{AlarmField::OnDate, 0}, {AlarmField::OnTime, 1}, {AlarmField::Text, 3}},
       "00/00/00 34:56 Tan"},
  };
  for (const auto& [columns, row] : cases) {
    SCOPED_TRACE(row);
    window_ = Window(0, formats::Border::None, columns);
    // New for each case, so that no draw is skipped as unchanged.
    DrawnObject last;
    ASSERT_TRUE(Draw(last));
    EXPECT_EQ(test::Board().frame, Expected({row}));
  }
}

// SetUp repeats the base's steps instead of calling it, as it loads alarms flagged for the
// history; a change to the base's set-up may be needed here too.
class HistoricalAlarmWindows : public AlarmWindows {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    test::Board().clock[static_cast<int>(ClockRegister::Minutes)] = 0x34;
    test::Board().clock[static_cast<int>(ClockRegister::Seconds)] = 0x56;
    test::LoadImage({.alarms = AlarmSection(formats::AlarmRecord::kHistory | 1)});
    InitAlarmHistory();
    ClearHistAlrmRAM();
    FillAlarmTables();
    // The scroll position is global and would otherwise carry over from an earlier test.
    historyWindow = {};
  }
  bool DrawHistory(DrawnObject& last) {
    const auto& record = formats::RecordAt<formats::ObjectRecord>(history_.data());
    return HistAlarmWindow(EvaluateObject(record, {}, false, true, 0), last,
                           {board::Screen(), kPaper});
  }
  test::Bytes history_ = Window(1);
};

TEST_F(HistoricalAlarmWindows, ShowEveryOccurrenceInSlotOrderAndScroll) {
  // Pump hot comes, goes and comes again; Tank low comes while it is listed; the last stays on.
  for (const std::uint8_t bits : {0b01, 0b00, 0b10, 0b11, 0b01}) {
    // Pump hot comes at second 56 and goes at 57, Tank low comes at 58, Pump hot again at 59, and
    // Tank low goes in the last pass: three occurrences from five passes.
    LadderMemory().Data_Reg_Arry[0] = bits;
    FillContainer();
    test::Board().clock[static_cast<int>(ClockRegister::Seconds)] += 1;
  }
  ASSERT_EQ(AlarmHistory()->count, 3);
  DrawnObject last;
  ASSERT_TRUE(DrawHistory(last));
  // The acknowledged column shows no character here, but its spacing stays, hence two blanks
  // before the off date.
  EXPECT_EQ(test::Board().frame,
            Expected({"000 Pump hot   34:56  00/00/00", "001 Tank low   34:58  00/00/00",
                      "000 Pump hot   34:59  ?\?/?\?/??"}));
  alarmState.alarmchange = false;
  EXPECT_FALSE(DrawHistory(last)) << "nothing changed";
  // The test leaves alarmchange alone: the scroll itself must bring the redraw, with slot 1 on
  // top.
  NextHistAlarm();
  ASSERT_TRUE(DrawHistory(last));
  EXPECT_EQ(test::Board().frame,
            Expected({"001 Tank low   34:58  00/00/00", "000 Pump hot   34:59  ?\?/?\?/??"}));
  // The first call moves from 1 to 2, the last of slots 0 to 2, and the second changes nothing.
  NextHistAlarm();
  NextHistAlarm();
  EXPECT_EQ(historyWindow.histalrmdispptr, 2) << "the last record stops the scrolling";
  MoveToOldestHisAlm();
  EXPECT_EQ(historyWindow.histalrmdispptr, 0);
}

TEST_F(HistoricalAlarmWindows, StandTheirBorderOutsideTheRowsAndEraseItWithThem) {
  LadderMemory().Data_Reg_Arry[0] = 0b01;
  FillContainer();
  const std::vector<std::uint16_t> before = test::Board().frame;
  for (const std::uint8_t historical : {0, 1}) {
    for (const formats::Border border : {formats::Border::Single, formats::Border::Double}) {
      SCOPED_TRACE(testing::Message()
                   << "historical " << int(historical) << ", border " << static_cast<int>(border));
      const auto draw = [&](const test::Bytes& window, DrawnObject& last, bool show) {
        const auto& record = formats::RecordAt<formats::ObjectRecord>(window.data());
        ObjectState state = EvaluateObject(record, {}, false, true, 0);
        // Overridden by hand, so that one helper both draws and erases.
        state.show = show;
        const RenderTarget target{board::Screen(), kPaper};
        return historical != 0 ? HistAlarmWindow(state, last, target)
                               : AlarmWindow(state, last, target);
      };
      // The same window without a border, with the border drawn round it by hand.
      test::Board().frame = before;
      DrawnObject plain;
      ASSERT_TRUE(draw(Window(historical), plain, true));
      std::vector<std::uint16_t> wanted = test::Board().frame;
      raster::FrameSurface<std::uint16_t> surface(wanted.data(), {800, 600});
      // Both windows have the same rectangle, so the border lies outside it and the rows must
      // match the plain window's pixel for pixel.
      raster::DrawBorder({surface, surface.Bounds()}, kWindow, border, kInk);

      test::Board().frame = before;
      const test::Bytes window = Window(historical, border);
      DrawnObject last;
      ASSERT_TRUE(draw(window, last, true));
      EXPECT_EQ(test::Board().frame, wanted) << "fresh";
      // Makes the window redraw with the same `last`; unchanged, it would return false.
      alarmState.alarmchange = true;
      ASSERT_TRUE(draw(window, last, true));
      EXPECT_EQ(test::Board().frame, wanted) << "the rows redrawn inside the border";
      ASSERT_TRUE(draw(window, last, false));
      // The erased area includes the border's margin. Rectangle edges are inclusive, hence the <=
      // below, and 800 is the frame's width.
      const raster::Rect reach = kWindow.Grown(raster::BorderMargin(border));
      for (int y = reach.top; y <= reach.bottom; ++y) {
        for (int x = reach.left; x <= reach.right; ++x) {
          ASSERT_EQ(test::Board().frame[y * 800 + x], raster::Color16Bit[kPaper])
              << "erased at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvek::firmware
