/*
 * Checks the trend objects' defaults, the records written from them and the reading of earlier
 * records. RecordOf writes an object through a TestRecords context, and the tests then look up
 * parts inside those bytes or read them back with ReadObjectRecord. That context numbers an
 * operand by its tag id, so a tag such as 63 can be recognised in the record. The tests for
 * earlier records make their input by altering the bytes of a freshly written one.
 */
#include "studio/objects/trend_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "formats/object_record.h"
#include "studio/model/application.h"
#include "studio/model/screen.h"
#include "studio/objects/object_records.h"
#include "tests/studio/objects/test_records.h"

namespace orvek::objects {
namespace {

using model::TagId;

model::Application App(model::ProductId id) {
  model::Application app =
      model::ConstructApplication(id, formats::Orientation::Horizontal, {}, "");
  app.unit.languageCount = 2;
  app.unit.languageNames[1] = "Deutsch";
  return app;
}

Bytes RecordOf(const PanelObject& object, test::TestRecords& context) {
  ByteWriter out;
  WriteObjectRecord(out, object, context, 1, 0);
  return out.Finish();
}

/// The bytes of the record after its frame, as the panel finds them.
std::span<const std::uint8_t> AfterFrame(const Bytes& record) {
  // The result points into the record's own bytes, so the record must outlive it. The test for the
  // earlier layout relies on this when it subtracts the two data pointers to get an offset.
  const auto& head = formats::RecordAt<formats::ObjectRecord>(record.data());
  return formats::AfterFrame(head, head.Part<formats::TrendFrame>());
}

// Shared edges count as inside, but an empty rectangle does not: one whose left equals its right
// fails even within the outer bounds.
bool Inside(const formats::StoredRect& inner, const raster::Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

TEST(TrendDefaults, TheToolsStartFromTheirRecordsDefaults) {
  model::Screen screen;
  screen.background = 0x102030;
  // 523 has a large display; 507 one of 128 x 64 pixels.
  struct Case {
    model::ProductId id;
    raster::Size trend;
    int majors;
    Rgb window;
  };
  for (const Case c : {Case{523, {220, 200}, 4, 0xF0F0F0}, Case{507, {100, 60}, 2, 0xFFFFFF}}) {
    SCOPED_TRACE(c.id);
    const model::Application app = App(c.id);
    TrendSettings trend;
    // A count other than the default goes in first, so the 1 expected below shows that the call
    // overwrites it.
    trend.penCount = 4;
    SetTrendDefaults(trend, app, screen, {30, 40});
    // The far corner is the position plus the full size: for 523, 30 + 220 and 40 + 200 give 250
    // and 240.
    EXPECT_EQ(trend.placedRect, (raster::Rect{30, 40, 30 + c.trend.width, 40 + c.trend.height}));
    EXPECT_EQ(trend.xMajors, c.majors);
    EXPECT_EQ(trend.windowColour, c.window);
    EXPECT_EQ(trend.span, 60);
    EXPECT_EQ(trend.penCount, 1);
    EXPECT_EQ(trend.yMin, 0.0);
    EXPECT_EQ(trend.yMax, 100.0);
    EXPECT_EQ(trend.zoomTenths, 10);
    EXPECT_EQ(trend.caption[9], u"Trend");
    EXPECT_EQ(trend.captionFont, (plugins::LogicalFont{-11, 400, 129, u"Arial"}));
    EXPECT_EQ(trend.languageCount, 2);
    EXPECT_EQ(trend.languageName[1], "Deutsch");
    EXPECT_EQ(trend.screenColour, 0x102030u);
    EXPECT_EQ(trend.productId, static_cast<std::int32_t>(c.id));
    EXPECT_EQ(trend.pictureIndex[9], plugins::kNoPicture);
    EXPECT_EQ(trend.optionTagOn, (std::array<bool, 3>{}));

    HistoryTrendSettings history;
    SetHistoricalTrendDefaults(history, app, screen, {30, 40});
    // The same rectangle is expected for both products, so the historical trend keeps 220 by 200
    // on 507, where the other trend shrinks to 100 by 60.
    EXPECT_EQ(history.placedRect, (raster::Rect{30, 40, 250, 240}));
    EXPECT_EQ(history.caption[0], u"Historical Trend");
    EXPECT_EQ(history.penCount, 1);
    EXPECT_EQ(history.spanTagPosition, (std::array<std::int32_t, 12>{}));
  }
}

/// A historical trend of 300 x 200 pixels with three pens, its span in the tags 70 to 81.
HistoryTrendObject History() {
  HistoryTrendObject history;
  history.rect = {20, 30, 319, 229};
  history.settings.penCount = 3;
  history.settings.penColour = {0x0000FF, 0x00FF00, 0xFF0000, 0};
  history.pens = {LoggedPen{TagId{61}, 0, 0}, LoggedPen{TagId{62}, 0, 1},
                  LoggedPen{TagId{63}, 2, 5}, LoggedPen{}};
  for (std::size_t i = 0; i < history.spanTags.size(); ++i) {
    history.spanTags[i] = TagId{70 + static_cast<std::uint32_t>(i)};
  }
  history.settings.yMin = -10;
  history.settings.yMax = 2.5;
  return history;
}

TEST(HistoryTrendRecord, ThePanelFindsItsPensSpanAndLabelsWithinTheObject) {
  test::TestRecords context;
  const HistoryTrendObject history = History();
  const Bytes record = RecordOf(history, context);
  const auto& head = formats::RecordAt<formats::ObjectRecord>(record.data());
  const auto& frame = head.Part<formats::TrendFrame>();
  EXPECT_TRUE(Inside(frame.plot, history.rect));
  EXPECT_TRUE(Inside(frame.message, history.rect));
  EXPECT_EQ(frame.message.bottom, history.rect.bottom);
  EXPECT_LT(frame.plot.bottom, frame.message.top);
  EXPECT_EQ(frame.plotPoints, frame.plot.right - frame.plot.left);
  // The context starts with word logging, so the limit is held as a whole number; the cast to a
  // signed type turns the stored bits back into -10.
  EXPECT_EQ(static_cast<std::int32_t>(frame.yMin.Get()), -10);

  const formats::HistoryTrendParts parts = formats::FindHistoryTrendParts(AfterFrame(record));
  ASSERT_TRUE(parts.Valid());
  ASSERT_EQ(parts.pens.size(), 3u);
  // The second pen is the second tag of group 0; the third the sixth of group 2.
  EXPECT_EQ(parts.pens[1].group, 0);
  EXPECT_EQ(parts.pens[1].tag, 1);
  EXPECT_EQ(parts.pens[2].group, 2);
  EXPECT_EQ(parts.pens[2].tag, 5);
  EXPECT_EQ(parts.pens[2].logged.operand.number, 63);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(parts.span->tags[i].operand.number, 70 + i);
  ASSERT_NE(parts.labels, nullptr);
  for (const formats::TrendLabelAt at : {parts.labels->startTime, parts.labels->startDate,
                                         parts.labels->endTime, parts.labels->endDate}) {
    EXPECT_GE(at.x, history.rect.left);
    // 48 pixels from x must fit. The object's right edge is its last pixel, hence the + 1: with
    // right at 319, x may be at most 272.
    EXPECT_LE(at.x + 8 * 6, history.rect.right + 1);
    EXPECT_GT(at.y, frame.plot.bottom);
    EXPECT_LE(at.y + 8, frame.message.top);
  }

  // Where the logger keeps reals, so do the limits.
  context.logged = model::LoggedValueKind::Real32;
  const Bytes reals = RecordOf(history, context);
  const auto& realFrame =
      formats::RecordAt<formats::ObjectRecord>(reals.data()).Part<formats::TrendFrame>();
  // In this mode the field carries the bits of a float, so they are reinterpreted, not converted.
  // 2.5 has an exact binary form, so it can be compared for equality.
  EXPECT_EQ(std::bit_cast<float>(realFrame.yMax.Get()), 2.5f);
}

TEST(TrendRecord, ThePanelFindsALabelUnderEachDivisionAndTheSpanTag) {
  test::TestRecords context;
  TrendObject trend;
  trend.rect = {0, 0, 219, 199};
  trend.settings.xMajors = 4;
  trend.settings.penCount = 2;
  trend.penTags = {TagId{51}, TagId{52}, TagId{}, TagId{}};
  trend.settings.optionTagOn[kSpanTag] = true;
  trend.optionTags[kSpanTag] = TagId{53};
  const Bytes record = RecordOf(trend, context);
  const formats::RealTimeTrendParts parts = formats::FindRealTimeTrendParts(AfterFrame(record));
  ASSERT_TRUE(parts.Valid());
  EXPECT_EQ(parts.head->spanFromTag, 1);
  ASSERT_NE(parts.spanTag, nullptr);
  EXPECT_EQ(parts.spanTag->operand.number, 53);
  // Four divisions have five boundaries, and both ends get a label.
  ASSERT_EQ(parts.labelsAt.size(), 5u);
  for (std::size_t i = 1; i < parts.labelsAt.size(); ++i) {
    EXPECT_GT(parts.labelsAt[i].x, parts.labelsAt[i - 1].x);
    EXPECT_LE(parts.labelsAt[i].x + 8 * 6, trend.rect.right + 1);
  }
  ASSERT_EQ(parts.pens.size(), 2u);
  EXPECT_EQ(parts.pens[1].tag.operand.number, 52);
  ASSERT_NE(parts.labels, nullptr);
  EXPECT_EQ(parts.labels->timeFormat, 0) << "hour, minute and second";

  // A constant span, and labels of hour and minute.
  trend.settings.optionTagOn[kSpanTag] = false;
  trend.settings.span = 90;
  trend.settings.secondsShown = false;
  const Bytes constant = RecordOf(trend, context);
  const formats::RealTimeTrendParts spanned = formats::FindRealTimeTrendParts(AfterFrame(constant));
  ASSERT_TRUE(spanned.Valid());
  ASSERT_NE(spanned.span, nullptr);
  EXPECT_EQ(spanned.spanTag, nullptr);
  EXPECT_EQ(spanned.span->Get(), 90u);
  EXPECT_EQ(spanned.axis->majors, 4);
  EXPECT_NE(spanned.labels->timeFormat, 0);
  EXPECT_EQ(spanned.pens.size(), 2u);
}

// Rearranges today's bytes into the earlier order and reads the result. The earlier layout
// reserved 16 bytes for both spans, while today's holds just the one in use: 4 bytes for a
// constant or 12 for a tag.
TEST(TrendRecord, AProjectSavedWithTheSpanAfterTheGridStillOpens) {
  test::TestRecords context;
  for (const bool fromTag : {false, true}) {
    SCOPED_TRACE(fromTag);
    TrendObject trend;
    trend.rect = {0, 0, 219, 199};
    trend.settings.xLabels = true;
    trend.settings.span = 90;
    trend.settings.optionTagOn[kSpanTag] = fromTag;
    trend.optionTags[kSpanTag] = fromTag ? TagId{53} : TagId{};
    const Bytes today = RecordOf(trend, context);
    // The part as it was written before: message colour, grid, both spans, then the X axis.
    const auto at = static_cast<std::size_t>(AfterFrame(today).data() - today.data());
    const std::size_t spanBytes = fromTag ? 12 : 4;
    Bytes earlier(today.begin(), today.begin() + static_cast<std::ptrdiff_t>(at + 3));
    // The byte behind today's span moves in front of it: it comes from at + 7 for a constant and
    // at + 15 for a tag.
    earlier.push_back(today[at + 3 + spanBytes]);
    Bytes spans(16, 0);
    // The constant fills bytes 0 to 3 and the tag bytes 4 to 15; the slot not in use stays zero.
    std::copy_n(today.begin() + static_cast<std::ptrdiff_t>(at + 3), spanBytes,
                spans.begin() + (fromTag ? 4 : 0));
    earlier.insert(earlier.end(), spans.begin(), spans.end());
    earlier.push_back(today[at + 4 + spanBytes]);
    earlier.push_back(today[at + 5 + spanBytes]);
    earlier.insert(earlier.end(), today.begin() + static_cast<std::ptrdiff_t>(at + 6 + spanBytes),
                   today.end());
    auto head = formats::RecordAt<formats::ObjectRecord>(today.data());
    // The header must state the new length: the record grows by 12 bytes with a constant and by 4
    // with a tag. The header is edited as a copy, then laid over the start of the new bytes.
    head.length = static_cast<std::uint32_t>(head.length + earlier.size() - today.size());
    std::memcpy(earlier.data(), &head, sizeof head);

    ByteReader in(earlier);
    const Result<ReadObject> read = ReadObjectRecord(in, context);
    ASSERT_TRUE(read);
    const auto& opened = dynamic_cast<const TrendObject&>(*read->object);
    // In the tag case the constant's slot was left zero, so this 90 must reach the object by
    // another route than that slot.
    EXPECT_EQ(opened.settings.span, 90);
    EXPECT_EQ(opened.settings.optionTagOn[kSpanTag], fromTag);
    EXPECT_EQ(RecordOf(opened, context).size(), today.size()) << "saved as today's";
  }
}

TEST(TrendRecord, TheOlderKindsOpenAsTodaysTrends) {
  test::TestRecords context;
  const HistoryTrendObject history = History();
  TrendObject trend;
  trend.rect = {0, 0, 99, 59};
  struct Case {
    const PanelObject* object;
    std::uint8_t older;
  };
  for (const Case c : {Case{&trend, 43}, Case{&history, 44}}) {
    Bytes record = RecordOf(*c.object, context);
    // Just this byte changes, so the rest of an older record is taken to be laid out like today's.
    record[4] = c.older;  // the kind
    ByteReader in(record);
    const Result<ReadObject> read = ReadObjectRecord(in, context);
    ASSERT_TRUE(read) << static_cast<int>(c.older);
    EXPECT_EQ(read->object->Kind(), c.object->Kind());
    EXPECT_EQ(RecordOf(*read->object, context).size(), record.size());
  }
}

}  // namespace
}  // namespace orvek::objects
