/*
 * Builds logger uploads in memory and compares the text that LoggedDataText makes of them with
 * whole expected listings. PartWriter lays page heads and values into a buffer sized beforehand.
 * The fixture supplies an application with one group of two channels, and its Text method runs the
 * conversion and keeps the reason for an early stop in stoppedBy_. A buffer starts with the RAM
 * page; flash pages, where a test has them, follow it. The last test goes through files in a
 * temporary folder instead.
 */
#include "studio/transfer/logged_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "formats/logged_data.h"
#include "platform/os/files.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::transfer {
namespace {

using formats::LoggedPageHead;
using model::sample::AddBlock;
using model::sample::AddPlcNode;
using model::sample::AddTag;

constexpr std::size_t kPage = formats::kLoggedPageSize;

/// A part of a page, written as the panel writes it.
class PartWriter {
 public:
  // The buffer must already cover all that will be written, since writing replaces bytes and does
  // not lengthen it. It is held by reference, so it must outlive the writer.
  PartWriter(Bytes& bytes, std::size_t start) : bytes_(bytes), at_(start) {}

  // The count is of values, not of bytes or rows: three rows of two channels make 6, and a 32-bit
  // real counts as one. Nothing compares it with the values written afterwards, so the caller must
  // keep the two equal.
  void Head(LoggedPageHead head, std::uint32_t values) {
    head.SetCount(values);
    std::memcpy(&bytes_[at_], &head, sizeof head);
    at_ += sizeof head;
  }
  // Low byte first: 4660 is 0x1234 and goes in as 0x34, 0x12.
  void Word(std::uint16_t value) {
    bytes_[at_++] = static_cast<std::uint8_t>(value);
    bytes_[at_++] = static_cast<std::uint8_t>(value >> 8);
  }
  // Low word first, which makes the four bytes little-endian: 12.5f has the bits 0x41480000 and
  // goes in as 00 00 48 41.
  void Long(std::uint32_t value) {
    Word(static_cast<std::uint16_t>(value));
    Word(static_cast<std::uint16_t>(value >> 16));
  }

 private:
  Bytes& bytes_;
  std::size_t at_;
};

// The fields are not checked, which lets a test ask for hour 25. With the month fixed at 12, day
// 31 is enough to reach the turn of the year.
LoggedPageHead At(int hour, int minute, int second, int day = 26) {
  return {.day = static_cast<std::uint8_t>(day),
          .month = 12,
          .year = 26,
          .hour = static_cast<std::uint8_t>(hour),
          .minute = static_cast<std::uint8_t>(minute),
          .second = static_cast<std::uint8_t>(second)};
}

class LoggedData : public testing::Test {
 protected:
  LoggedData() : app_(model::sample::Bare(523)) {
    model::NetworkNode& node = AddPlcNode(app_, model::Port::Com2, 1, 9);
    const model::PlcBlock& block = AddBlock(node, "40001", 8, "4");
    level_ = AddTag(app_, node, block, "40001", "Level").id;
    speed_ = AddTag(app_, node, block, "40002", "Speed").id;
    app_.logger.groupCount = 1;
    model::LoggerGroup& group = app_.logger.groups[0];
    // One second. Only the head carries a time, so the rows after it are dated in steps of this
    // interval.
    group.interval = {1, 0, 0};
    // The channel order sets both the order of the columns and that of the values within a row.
    group.channels[0] = level_;
    group.channels[1] = speed_;
    group.channelCount = 2;
  }

  // Returns the rows made before a stop as well. stoppedBy_ is overwritten by each call and is
  // empty when the conversion ran to its end.
  std::string Text(const Bytes& logged) {
    std::optional<os::Notice> stopped;
    std::string text = LoggedDataText(app_, logged, stopped);
    stoppedBy_ = stopped ? stopped->text : "";
    return text;
  }

  model::Application app_;
  model::TagId level_, speed_;
  std::string stoppedBy_;
};

TEST_F(LoggedData, RowsFollowTheirPagesTimeByTheIntervalFlashPagesOldestFirstThenTheRamPage) {
  // The RAM page, then a flash area of three pages whose ring has wrapped: the page at the
  // area's start is the newest of the flash pages.
  Bytes logged(4 * kPage, 0xFF);
  std::fill_n(logged.begin(), kPage, 0);
  PartWriter ram(logged, 0);
  ram.Head(At(10, 0, 7), 2);
  ram.Word(4660);
  ram.Word(5);
  // Six values over two channels are three rows, 10:00:04 to 10:00:06, which end just before the
  // RAM page's 10:00:07.
  PartWriter newer(logged, kPage);
  newer.Head(At(10, 0, 4), 6);
  for (std::uint16_t v : {4660, 4, 4660, 5, 4660, 6}) newer.Word(v);
  PartWriter older(logged, 2 * kPage);
  older.Head(At(10, 0, 1), 4);
  for (std::uint16_t v : {4660, 1, 4660, 2}) older.Word(v);
  // This head directly follows the first part's four values: one page can hold several parts, and
  // each restarts the time from its own head.
  older.Head(At(10, 0, 3), 2);
  for (std::uint16_t v : {4660, 3}) older.Word(v);

  EXPECT_EQ(Text(logged),
            "Logged data fro Group:1,\n"
            "Date,Time,Level,Speed\n"
            "26/12/26,10:00:01,04660,00001\n"
            "26/12/26,10:00:02,04660,00002\n"
            "26/12/26,10:00:03,04660,00003\n"
            "26/12/26,10:00:04,04660,00004\n"
            "26/12/26,10:00:05,04660,00005\n"
            "26/12/26,10:00:06,04660,00006\n"
            "26/12/26,10:00:07,04660,00005\n");
  // The zeros left in the RAM page and the flash bytes still at 0xFF, including a whole unused
  // page, end the reading without counting as damage.
  EXPECT_EQ(stoppedBy_, "");
}

// Years have two digits, so comparing them as plain numbers would put 00 before 99 and print these
// two rows the wrong way round. The RAM page is all zeros and adds no row.
TEST_F(LoggedData, APageOfYear00FollowsOneOfYear99) {
  Bytes logged(3 * kPage, 0xFF);
  std::fill_n(logged.begin(), kPage, 0);
  PartWriter newer(logged, kPage);
  newer.Head({.day = 1, .month = 1, .year = 0, .hour = 0, .minute = 0, .second = 0}, 2);
  for (std::uint16_t v : {4660, 2}) newer.Word(v);
  PartWriter older(logged, 2 * kPage);
  older.Head({.day = 31, .month = 12, .year = 99, .hour = 23, .minute = 59, .second = 59}, 2);
  for (std::uint16_t v : {4660, 1}) older.Word(v);
  EXPECT_EQ(Text(logged),
            "Logged data fro Group:1,\n"
            "Date,Time,Level,Speed\n"
            "31/12/99,23:59:59,04660,00001\n"
            "01/01/00,00:00:00,04660,00002\n");
}

// The first group's second row is one second after 23:59:59 on 31 December, so day, month and year
// must all roll over.
TEST_F(LoggedData, EachGroupReadsItsOwnPartAndAnEventRecordDropsItsMilliseconds) {
  app_.logger.groupCount = 2;
  model::LoggerGroup& events = app_.logger.groups[1];
  events.mode = model::LoggingMode::OnEventBit;
  events.channels[0] = speed_;
  events.channelCount = 1;
  Bytes logged(kPage, 0);
  PartWriter first(logged, 0);
  first.Head(At(23, 59, 59, 31), 4);
  for (std::uint16_t v : {1, 2, 3, 4}) first.Word(v);
  // With two groups the page is split into halves, and the second group's part starts at the
  // middle.
  PartWriter second(logged, kPage / 2);
  // The count includes the milliseconds: 250 and the single channel's 77 make 2 values but one
  // row, which shows only 77.
  second.Head(At(8, 30, 0), 2);
  second.Word(250);
  second.Word(77);
  EXPECT_EQ(Text(logged),
            "Logged data fro Group:1,\n"
            "Date,Time,Level,Speed\n"
            "31/12/26,23:59:59,00001,00002\n"
            "01/01/27,00:00:00,00003,00004\n"
            "Logged data fro Group:2,\n"
            "Date,Time,Speed\n"
            "26/12/26,08:30:00,00077\n");
}

// The count stays 2 although each value now takes four bytes. A whole number keeps one decimal, as
// 3.0 does.
TEST_F(LoggedData, RealsShowTheDecimalsTheyNeed) {
  app_.logger.valueKind = model::LoggedValueKind::Real32;
  Bytes logged(kPage, 0);
  PartWriter part(logged, 0);
  part.Head(At(9, 0, 0), 2);
  part.Long(std::bit_cast<std::uint32_t>(12.5f));
  part.Long(std::bit_cast<std::uint32_t>(3.0f));
  EXPECT_EQ(Text(logged),
            "Logged data fro Group:1,\n"
            "Date,Time,Level,Speed\n"
            "26/12/26,09:00:00,12.5,3.0\n");
}

TEST_F(LoggedData, ADamagedPageHeadEndsTheTextAfterTheRowsBeforeIt) {
  Bytes logged(kPage, 0);
  PartWriter part(logged, 0);
  part.Head(At(10, 0, 0), 2);
  part.Word(1);
  part.Word(2);
  // Hour 25 cannot be a start time, so the values 3 and 4 stay out of the text although they are
  // well formed.
  part.Head(At(25, 0, 0), 2);
  part.Word(3);
  part.Word(4);
  EXPECT_EQ(Text(logged),
            "Logged data fro Group:1,\n"
            "Date,Time,Level,Speed\n"
            "26/12/26,10:00:00,00001,00002\n");
  EXPECT_EQ(stoppedBy_,
            "Invalid start time found for page header, hence can not display next records.");
}

// A refused conversion must leave no text file behind.
TEST_F(LoggedData, TheConversionNeedsTheUploadedFile) {
  const test::TemporaryFolder folder;
  test::ScriptedPrompts prompts;
  EXPECT_EQ(test::RefusalText(ConvertLoggedData(app_, folder.Get(), prompts)),
            "Failed to open 'logger.bin' file.");
  EXPECT_FALSE(std::filesystem::exists(folder / kLoggedDataText));
  // An empty upload is not an error: the conversion succeeds and writes the two heading lines
  // alone.
  ASSERT_OK(os::ReplaceFile(folder / kLoggedDataFile, Bytes()));
  EXPECT_OK(ConvertLoggedData(app_, folder.Get(), prompts));
  EXPECT_EQ(*os::ReadFile(folder / kLoggedDataText),
            Bytes(std::string_view("Logged data fro Group:1,\nDate,Time,Level,Speed\n").begin(),
                  std::string_view("Logged data fro Group:1,\nDate,Time,Level,Speed\n").end()));
}

}  // namespace
}  // namespace orvek::transfer
