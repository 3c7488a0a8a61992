/*
 * Runs the data logger on a simulated board and decodes the raw bytes it leaves behind. Records
 * collect in a page of RAM; a transfer copies that whole page to the flash area, then advances the
 * flash pointer and the directory. Time is moved a second at a time by the fixture, or by setting
 * the clock and calling LOG_DATA directly. Direct calls depend on ClearMemOk, which the tests set
 * before calling: Armed for logging, Go for anything that erases or copies flash. Logging is
 * normally stopped before a page is decoded, so that the head of the open page has its count.
 */
#include "firmware/common/data_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/common/clock.h"
#include "firmware/common/event_logger.h"
#include "firmware/common/flash_blocks.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/logged_printout.h"
#include "firmware/common/logger_memory.h"
#include "firmware/common/logger_pages.h"
#include "formats/logger_records.h"
#include "formats/pc_link.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/common/logger_fixture.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using logger::GroupType;
using test::Board;
using test::Bytes;
using test::GroupSpec;
using test::SetRegister;

// Both the size of the RAM page and the step of the flash pointer: one transfer moves it by
// exactly this much.
constexpr std::uint32_t kPage = formats::kLoggerRamSize;

/// A 10-byte page head and its records, as a part of a page holds them.
struct LoggedPage {
  // Day, month, two-digit year, hour, minute, second. The day comes first, which is why a zero
  // first byte can mark the end of the pages.
  std::uint8_t stamp[6];
  std::vector<std::vector<std::uint16_t>> records;
};

/// Walks one group's part of a page: pages follow one another until a day of 0 or 0xFF.
std::vector<LoggedPage> Walk(const std::uint8_t* part, std::uint32_t bytes, unsigned tags) {
  std::vector<LoggedPage> pages;
  std::uint32_t at = 0;
  // The first test makes sure that a full 10-byte head still fits before any of it is read; 0xFF
  // is what erased flash holds.
  while (at + 10 <= bytes && part[at] != 0 && part[at] != 0xFF) {
    LoggedPage page;
    std::copy_n(part + at, 6, page.stamp);
    // Bytes 7 to 9 count words, not records, low byte first. Three records of two tags give 6, and
    // 6 / 2 brings back 3.
    const std::uint32_t count = part[at + 7] | part[at + 8] << 8 | part[at + 9] << 16;
    at += 10;
    for (std::uint32_t r = 0; r < count / tags; ++r) {
      std::vector<std::uint16_t> record;
      for (unsigned t = 0; t < tags; ++t, at += 2) record.push_back(part[at] | part[at + 1] << 8);
      page.records.push_back(record);
    }
    pages.push_back(page);
  }
  return pages;
}

class DataLogger : public test::LoggerTest {
 protected:
  /// Every record of group 0 in the order the upload gives the pages to the PC: the flash
  /// pages, then the RAM page.
  static std::vector<std::uint16_t> FirstValues(unsigned tags, std::uint32_t flashPages) {
    // Only the first channel of each record is kept. The tests that check order have the running
    // second in D0000, so these values form a sequence in which a lost or doubled record shows at
    // once.
    std::vector<std::uint16_t> values;
    const std::uint32_t start = DetectFlashLogDataStart();
    const auto add = [&](const std::uint8_t* page) {
      for (const LoggedPage& logged : Walk(page, kPage, tags)) {
        for (const auto& record : logged.records) values.push_back(record[0]);
      }
    };
    // Pages are taken from the area's start and not from the flash pointer, so the result is in
    // time order only until the area wraps. The RAM page holds the newest records and therefore
    // comes last.
    for (std::uint32_t p = 0; p < flashPages; ++p) add(Board().flash.data() + start + p * kPage);
    add(Board().loggerRam.data());
    return values;
  }
};

TEST_F(DataLogger, LogsAContinuousGroupOnceASecondIntoPagesStampedByTheClock) {
  SetRegister(0, 4660);
  SetRegister(1, 5);
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}});
  for (int i = 0; i < 3; ++i) {
    SetTime(26, 12, 26, 10, 0, i + 1);
    // Set again for each pass, since LOG_DATA is called here without the fixture's own step of a
    // second.
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
  }
  // Stopping closes the open page and puts the number of words into its head; without it Walk
  // would not see the three records.
  logger::RefreshStop_Logging();
  const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
  ASSERT_EQ(pages.size(), 2u) << "the first check after start-up opens a new page";
  EXPECT_TRUE(pages[0].records.empty());
  const std::uint8_t opened[6] = {26, 12, 26, 10, 0, 1};
  // The stamp is that of the first check at 10:00:01, not of the moment when logging was started,
  // whose page stays empty.
  EXPECT_TRUE(std::equal(opened, opened + 6, pages[1].stamp));
  ASSERT_EQ(pages[1].records.size(), 3u);
  EXPECT_EQ(pages[1].records[2], (std::vector<std::uint16_t>{4660, 5}));
  EXPECT_EQ(Fill(), 0);
}

TEST_F(DataLogger, TransfersKeepEveryRecordInOrderAndFillTheAreaByEighths) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 32}});
  // 32 words a record: a part of 0x20000 words asks for its transfer after about 4,090 records.
  int transfers = 0;
  std::vector<std::uint8_t> fills;
  // The bound on seconds ends the test if transfers stop coming. Eight transfers of some 4,090
  // records need about 32,700 seconds.
  while (transfers < 8 && seconds_ < 40000) {
    const std::uint32_t before = logger::State()->FlashlogPtr;
    Second();
    if (logger::State()->FlashlogPtr != before) {
      ++transfers;
      fills.push_back(Fill());
    }
  }
  // An eighth is 12.5 percent, and halves are rounded up: 12.5 gives 13, 37.5 gives 38 and 87.5
  // gives 88.
  EXPECT_EQ(fills, (std::vector<std::uint8_t>{13, 25, 38, 50, 63, 75, 88, 100}));
  const std::vector<std::uint16_t> values = FirstValues(32, 8);
  ASSERT_FALSE(values.empty());
  // A gap or repeat at any of the eight page changes would break the step of one.
  for (std::size_t i = 1; i < values.size(); ++i) {
    ASSERT_EQ(values[i], values[i - 1] + 1) << "record " << i;
  }
  // Full, with the stop action: nothing logs or starts any more.
  EXPECT_FALSE(logger::LogInfo[0].active);
  Second();
  EXPECT_EQ(SystemRegister(3) & 1, 1);
  // One more second has passed since the area filled; the same number of records shows that the
  // stop action held.
  EXPECT_EQ(FirstValues(32, 8).size(), values.size());
}

TEST_F(DataLogger, AFullAreaWithTheStopActionStartsNoGroupByTask) {
  Start({{.type = GroupType::ByTasks, .seconds = 1, .tags = 2}});
  // Forces the eight transfers directly, without waiting for the page to fill, as the fill level
  // depends on pages moved and not on how full they were.
  for (int i = 0; i < 8; ++i) {
    ClearMemOk = Guard::Go;
    EXPECT_TRUE(logger::TrRAMtoFLASH());
  }
  EXPECT_EQ(Fill(), 100);
  // Neither starting all groups nor starting this one by number may override the full area.
  logger::Start_Logging();
  logger::StartChannel(1);
  EXPECT_FALSE(logger::LogInfo[0].active);
}

TEST_F(DataLogger, TheLargestAreaWrapsAfterEightyTransfersWithItsDirectoryWhole) {
  // Size code 3 with the wrap action: 80 pages of 0x40000 bytes are 0x1400000, so the area runs
  // from 0xAC0000 to 0x1EC0000.
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 3, 1);
  const std::uint32_t start = logger::State()->FlashlogPtr;
  EXPECT_EQ(start, 0xAC0000u);
  for (int i = 0; i < 80; ++i) {
    SetRegister(0, static_cast<std::uint16_t>(i));
    Second();
    ClearMemOk = Guard::Go;
    ASSERT_TRUE(logger::TrRAMtoFLASH()) << i;
  }
  const logger::LoggerState& state = *logger::State();
  EXPECT_EQ(state.FlashlogPtr, 0x1EC0000u);
  // Each transfer adds a directory row of four entries, one for each possible group: 80 rows make
  // 320.
  EXPECT_EQ(state.Max_Gr_Offset_Var, 320u);
  // Row 79 begins at entry 316, and the entry after it is the end of group 0's data in bytes: a
  // head of 5 words and one record of 2 words make 14.
  EXPECT_EQ(state.Groupoffsettemp[4 * 79 + 1], 2u * (5 + 2))
      << "the last row: one page of one record";
  EXPECT_EQ(Fill(), 100);
  EXPECT_TRUE(logger::LogInfo[0].active) << "the wrap action logs on";
  Second();
  ClearMemOk = Guard::Go;
  // The 81st transfer goes to the first page and the first directory row again, leaving the
  // pointer one page in and the row position at 4.
  ASSERT_TRUE(logger::TrRAMtoFLASH());
  EXPECT_EQ(state.FlashlogPtr, start + kPage) << "the ring starts again at the area's start";
  EXPECT_EQ(state.Cur_Gr_Offset_Var, 4u);
}

// The saved pointer and directory only mean something within the area they were made for. They
// survive a restart with the same size code, and are reset when the code selects another area.
TEST_F(DataLogger, ANewSizeCodeStartsItsAreaAfreshAndTheSameCodeKeepsItsPlace) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 0);
  Second();
  ClearMemOk = Guard::Go;
  ASSERT_TRUE(logger::TrRAMtoFLASH());
  const logger::LoggerState& state = *logger::State();
  const std::uint32_t start0 = DetectFlashLogDataStart();
  ASSERT_EQ(state.FlashlogPtr, start0 + kPage);
  // The same code after a restart keeps the pointer and the directory.
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 0);
  EXPECT_EQ(state.FlashlogPtr, start0 + kPage);
  EXPECT_EQ(state.Cur_Gr_Offset_Var, 4u);
  // A larger area lies below the old one: its first transfer writes at its start, row 0.
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 1);
  const std::uint32_t start1 = DetectFlashLogDataStart();
  ASSERT_LT(start1, start0);
  EXPECT_EQ(state.FlashlogPtr, start1);
  EXPECT_EQ(state.Cur_Gr_Offset_Var, 0u);
  // The old directory's first row must be emptied too, or the new area would seem to hold data
  // that was never copied into it.
  EXPECT_EQ(state.Groupoffsettemp[1], 0u);
  EXPECT_EQ(Fill(), 0);
  Second();
  ClearMemOk = Guard::Go;
  ASSERT_TRUE(logger::TrRAMtoFLASH());
  EXPECT_EQ(state.FlashlogPtr, start1 + kPage);
  EXPECT_EQ(state.Cur_Gr_Offset_Var, 4u);
}

TEST_F(DataLogger, APowerCutAtAnyFlashOperationOfATransferLosesAndDoublesNoRecord) {
  // A page is one erase block of 256 KB, two of 128 KB, or four of 64 KB on small flash. Each
  // erase and the programming within and across the blocks are cut: after a cut between the
  // blocks, half the page in flash is new and half is old.
  struct Flash {
    formats::FlashDevice device;
    const formats::FlashMap* map;
  };
  // How much the flash still does before power fails, in erases or in programmed bytes. SIZE_MAX
  // lifts that limit, so each case cuts on one kind of operation only.
  struct Cut {
    std::size_t erases;
    std::size_t bytes;
  };
  for (const Flash flash : {Flash{formats::FlashDevice::LargeBlocks, &formats::kLargeFlashMap},
                            Flash{formats::FlashDevice::SmallBlocks, &formats::kLargeFlashMap},
                            Flash{formats::FlashDevice::FourMegabytes, &formats::kSmallFlashMap}}) {
    const std::size_t block = formats::EraseBlockSize(flash.device);
    const std::size_t blocks = kPage / block;
    std::vector<Cut> cuts;
    // One case for each erase of the page: none done yet, one done, and so on up to the last
    // block.
    for (std::size_t e = 0; e < blocks; ++e) cuts.push_back({e, SIZE_MAX});
    // Cuts at the start, on either side of a block boundary, in the middle and at the end. The
    // last value allows the whole page, so that case runs through without a cut.
    for (const std::size_t bytes :
         {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1, std::size_t{100000},
          std::size_t{kPage - 1}, std::size_t{kPage}}) {
      cuts.push_back({SIZE_MAX, bytes});
    }
    for (const Cut cut : cuts) {
      // Each cut needs a board without history, so the fixture is set up again by hand, and the
      // seconds counter with it.
      SetUp();
      seconds_ = 0;
      Board().variant.flash = flash.map;
      Board().flash.assign(flash.map->flashSize, 0xFF);
      Board().deviceCode = static_cast<std::uint8_t>(flash.device);
      Board().eraseBlockSize = static_cast<std::uint32_t>(block);
      // The flash device and its block size are set before this call, because the memory map is
      // worked out from them.
      ASSERT_TRUE(InitializeMemoryMap());
      // Logging goes on when the area is full: the small flash's area is this one page.
      Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 32}}, 0, 1);
      while (logger::State()->LogRecordPtr[0] < 0x20000 - 150) Second();
      // The limits are set only now; earlier flash work would otherwise use them up before the
      // transfer under test.
      Board().erasesBeforePowerCut = cut.erases;
      Board().bytesBeforePowerCut = cut.bytes;
      Board().cutStopsEverything = true;
      bool cutOff = false;
      const std::uint32_t before = logger::State()->FlashlogPtr;
      try {
        for (int i = 0; i < 3 && logger::State()->FlashlogPtr == before; ++i) Second();
      } catch (const test::PowerCut&) {
        cutOff = true;
      }
      // Power is back to normal before the restart, because recovery has to erase and program the
      // page itself.
      Board().erasesBeforePowerCut = SIZE_MAX;
      Board().bytesBeforePowerCut = SIZE_MAX;
      Board().cutStopsEverything = false;
      const std::string at = "blocks of " + std::to_string(block) + ", cut after " +
                             std::to_string(cut.erases) + " erases, " + std::to_string(cut.bytes) +
                             " bytes";
      // A cut is expected if fewer erases are allowed than the page has blocks, or fewer bytes
      // than the page has. With both limits at or above that, the transfer must finish.
      EXPECT_EQ(cutOff, cut.erases < blocks || cut.bytes < kPage) << at;
      PowerUp();
      const std::vector<std::uint16_t> values = FirstValues(32, 1);
      // The second of the cut records nothing: its transfer comes first.
      const std::size_t made = static_cast<std::size_t>(cutOff ? seconds_ - 1 : seconds_);
      ASSERT_EQ(values.size(), made) << at;
      for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i + 1) << at;
      // Cut or not, the restart must end with the page moved exactly once and the pointer one page
      // on.
      EXPECT_EQ(logger::State()->FlashlogPtr, DetectFlashLogDataStart() + kPage) << at;
    }
  }
}

// Unlike a power cut, a failed copy returns to a running logger, which has to leave its pointer,
// directory and RAM page as they were and try again later.
TEST_F(DataLogger, ACopyThatTheFlashRefusesKeepsThePageAndReportsFull) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 32}});
  while (logger::State()->LogRecordPtr[0] < 0x20000 - 150) Second();
  const std::uint32_t before = logger::State()->FlashlogPtr;
  Board().bytesBeforePowerCut = 1000;  // The programming fails, and the panel runs on.
  Board().erasedBlocks.clear();
  for (int i = 0; i < 3 && Board().erasedBlocks.empty(); ++i) Second();
  ASSERT_FALSE(Board().erasedBlocks.empty()) << "a transfer was tried";
  EXPECT_EQ(logger::State()->FlashlogPtr, before);
  EXPECT_EQ(logger::State()->Cur_Gr_Offset_Var, 0u) << "no directory row";
  EXPECT_EQ(SystemRegister(3) & 1, 1) << "reported full";
  logger::RefreshStop_Logging();
  // No flash page is read here, because the one in flash is only partly programmed; the RAM page
  // alone must hold every second so far.
  EXPECT_EQ(FirstValues(32, 0).size(), static_cast<std::size_t>(seconds_))
      << "every record is still in the RAM page";
  // Undoes the stop made for reading, so that logging and the retry go on.
  logger::RefreshStart_Logging();

  // The flash works again: the next transfer moves the page, and no record is lost or doubled.
  Board().bytesBeforePowerCut = SIZE_MAX;
  for (int i = 0; i < 3 && logger::State()->FlashlogPtr == before; ++i) Second();
  ASSERT_EQ(logger::State()->FlashlogPtr, before + kPage);
  Second();
  logger::RefreshStop_Logging();
  const std::vector<std::uint16_t> values = FirstValues(32, 1);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(seconds_));
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i + 1) << i;
}

// A clear empties the memory but must not forget that a task had started the group, since no task
// would start it a second time.
TEST_F(DataLogger, GroupsThatTheTasksStartedLogAgainAfterAClear) {
  Start({{.type = GroupType::ByTasks, .seconds = 1, .tags = 2}});
  logger::Start_Logging();
  Second();
  logger::Clear_Log();
  Second();
  EXPECT_TRUE(logger::LogInfo[0].started);
  EXPECT_TRUE(logger::LogInfo[0].active);
  // The second before this one carries out the clear; this one gives the group time to log into
  // its new page.
  Second();
  logger::RefreshStop_Logging();
  const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
  ASSERT_FALSE(pages.empty());
  EXPECT_FALSE(pages.back().records.empty());
}

// Runs the same clear on both flash sizes with a key planted in the buffer: on large flash it
// becomes kNoKey, on small flash the 7 stays.
TEST_F(DataLogger, AClearEmptiesTheKeyBuffersOnlyOnLargeFlash) {
  for (const formats::FlashMap* map : {&formats::kLargeFlashMap, &formats::kSmallFlashMap}) {
    SetUp();
    Board().variant.flash = map;
    Board().variant.loggerClearEmptiesKeys = map->flashSize > formats::kSmallFlashMap.flashSize;
    Board().flash.assign(map->flashSize, 0xFF);
    if (map == &formats::kSmallFlashMap) {
      Board().deviceCode = static_cast<std::uint8_t>(formats::FlashDevice::FourMegabytes);
      Board().eraseBlockSize = 0x10000;
    }
    ASSERT_TRUE(InitializeMemoryMap());
    Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}});
    KeyBuffer.entries[0] = 7;
    ClearMemOk = Guard::Go;
    ASSERT_TRUE(logger::Clear_Memory());
    EXPECT_EQ(KeyBuffer.entries[0], map == &formats::kSmallFlashMap ? 7u : kNoKey);
  }
}

TEST_F(DataLogger, AClockThatJumpsPastMidnightLogsOnOnANewPage) {
  // The next day, and the next century of two-digit years.
  struct Moment {
    int year, month, day;
  };
  // The second pair goes from year 99 to year 0. Compared as plain numbers the clock seems to run
  // backwards, which must not count as a clock error.
  for (const auto& [before, after] : {std::pair{Moment{26, 12, 26}, Moment{26, 12, 27}},
                                      std::pair{Moment{99, 12, 31}, Moment{0, 1, 1}}}) {
    SetUp();
    Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}});
    SetTime(before.year, before.month, before.day, 23, 59, 58);
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
    SetTime(after.year, after.month, after.day, 0, 0, 2);
    // Signals the change of date, which makes the next check open a page with the new day's stamp.
    clock::Datechange = 1;
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
    SetTime(after.year, after.month, after.day, 0, 0, 3);
    ClearMemOk = Guard::Armed;
    logger::LOG_DATA();
    EXPECT_EQ(SystemRegister(3) & 4, 0) << "no clock error, year " << after.year;
    logger::RefreshStop_Logging();
    const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
    // One page from the start, one from the first check before midnight and one for the new day,
    // which holds the records of both checks after midnight.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].stamp[0], after.day);
    EXPECT_EQ(pages[2].stamp[2], after.year);
    EXPECT_EQ(pages[2].records.size(), 2u);
  }
}

TEST_F(DataLogger, AnUploadSendsTheRamPageAndTheAreaOfItsSizeCode) {
  // The table that the PC's upload waits for too: 32 MB and 4 MB of flash, codes 0 to 3.
  struct Case {
    const formats::FlashMap* map;
    std::uint32_t lengths[4];
  };
  // Each length is the area plus one page of 0x40000 bytes for the RAM: code 0 on large flash is 8
  // + 1 pages, or 2359296, and code 3 is 80 + 1. Small flash has 1, 2, 4 and 8 pages in its area.
  for (const Case& each :
       {Case{&formats::kLargeFlashMap, {2359296, 5505024, 10747904, 21233664}},
        Case{&formats::kSmallFlashMap, {524288, 786432, 1310720, 2359296}},
        Case{&formats::kLine285FLayoutFlashMap, {0x80000, 786432, 1310720, 2359296}}}) {
    Board().variant.flash = each.map;
    for (std::uint8_t code = 0; code < 4; ++code) {
      loggerSizeCode = code;
      EXPECT_EQ(DetectLogDataLength(), each.lengths[code]) << int{code};
    }
  }
}

// The 285/545 boards' area ends at 0x370000 on their 4-MB chip: code 0 gives the 256 KB from
// 0x330000, which the wrap action writes again at the second transfer; code 1 the 512 KB from
// 0x2F0000, half used once the pointer stands at 0x330000.
TEST_F(DataLogger, The285AreaLiesBelow0x370000ByItsSizeCode) {
  Board().variant.flash = &formats::kLine285FLayoutFlashMap;
  Board().deviceCode = static_cast<std::uint8_t>(formats::FlashDevice::FourMegabytes);
  Board().eraseBlockSize = formats::EraseBlockSize(formats::FlashDevice::FourMegabytes);
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 0, 1);
  // Not const, because the last part of the test places the pointer by hand.
  logger::LoggerState& state = *logger::State();
  EXPECT_EQ(state.FlashlogPtr, 0x330000u);
  for (int transfer = 1; transfer <= 2; ++transfer) {
    SCOPED_TRACE(transfer);
    Second();  // Logs the second's count in D0000.
    Board().erasedBlocks.clear();
    ClearMemOk = Guard::Go;
    ASSERT_TRUE(logger::TrRAMtoFLASH());
    // Both rounds erase from the same address, as the area is a single page: the first fills it,
    // and the second wraps straight onto it.
    EXPECT_EQ(Board().erasedBlocks.front(), 0x330000u);
    EXPECT_EQ(state.FlashlogPtr, 0x370000u);
    EXPECT_EQ(state.Cur_Gr_Offset_Var, 4u);
    EXPECT_EQ(Fill(), 100);
    EXPECT_TRUE(logger::LogInfo[0].active) << "the wrap action logs on";
  }
  EXPECT_EQ(FirstValues(2, 1).front(), seconds_) << "the second transfer wrote over the first";

  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 1, 0);
  EXPECT_EQ(state.FlashlogPtr, 0x2F0000u);
  state.FlashlogPtr = 0x330000;
  // The pointer is 0x40000 past the start of an area of 0x80000 bytes, which is 50 percent.
  EXPECT_EQ(logger::FlashStatus(), 50);
  EXPECT_EQ(Fill(), 50);
}

// A group that prints its values and logs across a transfer goes on in its page under a new
// head at the page's start; its count, when it stops, lands in that head and nowhere else.
TEST_F(DataLogger, APrintingGroupLoggingAcrossATransferGoesOnUnderANewHead) {
  Start({{.type = GroupType::PrintSnapshot, .seconds = 1, .tags = 2}});
  // This coil is the request to print; the group is active while the request lasts.
  SetSystemCoil(18, true);
  Second();
  ASSERT_TRUE(logger::LogInfo[0].active);
  ClearMemOk = Guard::Go;
  ASSERT_TRUE(logger::TrRAMtoFLASH());
  const logger::LoggerState& state = *logger::State();
  EXPECT_TRUE(logger::LogInfo[0].active);
  EXPECT_EQ(state.PageON & 1, 1);
  // The position counts words within the part: a 10-byte head takes 5, so the next record would go
  // right behind it.
  EXPECT_EQ(state.LogRecordPtr[0], 5u);
  const std::uint8_t* page = Board().loggerRam.data();
  EXPECT_EQ(page[0], 26) << "a head at the page's start";
  // Planted in the low byte of the head's count. Reading 0 afterwards proves that stopping wrote
  // the count here, which a byte that was 0 all along would not show.
  Board().loggerRam[7] = 0xEE;
  // A copy of everything behind the head, to catch a count written at a position left over from
  // before the transfer.
  const std::vector<std::uint8_t> before(Board().loggerRam.begin() + 10, Board().loggerRam.end());
  Second();  // The request is over: the group stops.
  EXPECT_FALSE(logger::LogInfo[0].active);
  EXPECT_EQ(page[7] | page[8] << 8 | page[9] << 16, 0) << "the head's count";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Board().loggerRam.begin() + 10))
      << "nothing written past the head";
}

TEST_F(DataLogger, ErasesAndCopiesOnlyWithTheGoValueAndNothingOnAnUnknownFlash) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 3, 0);
  Second();
  // Armed is enough for logging but not for erasing, so both calls must refuse before they touch
  // the flash.
  ClearMemOk = Guard::Armed;
  EXPECT_FALSE(logger::TrRAMtoFLASH());
  EXPECT_FALSE(logger::Clear_Memory());
  EXPECT_TRUE(Board().erasedBlocks.empty());

  // 128-KB blocks: the 20-MB area is 160 of them, and a clear erases every one.
  Board().deviceCode = static_cast<std::uint8_t>(formats::FlashDevice::SmallBlocks);
  ASSERT_TRUE(InitializeMemoryMap());
  ClearMemOk = Guard::Go;
  EXPECT_TRUE(logger::Clear_Memory());
  // 0x1400000 bytes in blocks of 0x20000 are 160 erases; the last begins one block before the
  // area's end, at 0x1EA0000.
  EXPECT_EQ(Board().erasedBlocks.size(), 160u);
  EXPECT_EQ(Board().erasedBlocks.back(), 0x1EC0000u - 0x20000u);

  Second();
  const Bytes page(Board().loggerRam.begin(), Board().loggerRam.end());
  Board().deviceCode = 0;
  // With an unknown device there is no block size to work with, so even the Go value must not lead
  // to an erase, and the RAM page has to stay as it was.
  ASSERT_FALSE(InitializeMemoryMap());
  Board().erasedBlocks.clear();
  ClearMemOk = Guard::Go;
  EXPECT_FALSE(logger::TrRAMtoFLASH());
  ClearMemOk = Guard::Go;
  EXPECT_FALSE(logger::Clear_Memory());
  EXPECT_TRUE(Board().erasedBlocks.empty());
  EXPECT_TRUE(std::equal(page.begin(), page.end(), Board().loggerRam.begin()));
  EXPECT_EQ(SystemRegister(3) & 1, 1) << "reported full";
}

// An application that Orvek32 let run on into the log area (its logger has no channels) keeps
// its end: neither a clear nor a copy erases or writes there, and the area counts as full.
TEST_F(DataLogger, NeitherAClearNorACopyTouchesAnApplicationThatRunsIntoTheArea) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 0, 1);
  const formats::FlashArea& application = ThisBuild().flash->application;
  const std::uint32_t areaStart = DetectFlashLogDataStart();
  // The end is exclusive. An application ending exactly at the area's start leaves it free; one
  // byte more blocks both the clear and the copy.
  for (const std::uint32_t end : {areaStart, areaStart + 1}) {
    SCOPED_TRACE(end);
    formats::AreaTrailer trailer;
    trailer.length = end - application.start;
    // The application's length is read from its trailer, so rewriting that alone moves the end
    // without building a longer image.
    Board().Write(application.TrailerAddress(),
                  Bytes(reinterpret_cast<const std::uint8_t*>(&trailer),
                        reinterpret_cast<const std::uint8_t*>(&trailer) + sizeof trailer));
    Second();
    Board().erasedBlocks.clear();
    ClearMemOk = Guard::Go;
    const bool cleared = logger::Clear_Memory();
    // Set anew for the copy, so that a refusal can only come from the application's end and not
    // from a guard used up by the clear.
    ClearMemOk = Guard::Go;
    const bool copied = logger::TrRAMtoFLASH();
    const bool free = end == areaStart;
    EXPECT_EQ(cleared, free);
    EXPECT_EQ(copied, free);
    EXPECT_EQ(Board().erasedBlocks.empty(), !free);
    if (!free) {
      EXPECT_EQ(Fill(), 100);
    }
  }
}

// Two groups share the page, half each. After the transfer the snapshot group has a fresh page
// without records, and closing it must write the 0 into its own half only.
TEST_F(DataLogger, AGroupWithoutAnOpenPageWritesNoCountIntoAnotherGroup) {
  Start(
      {{.type = GroupType::PrintSnapshot, .tags = 2}, {.type = GroupType::Continuous, .tags = 2}});
  SetSystemCoil(18, true);
  Second();
  EXPECT_TRUE(logger::LogInfo[0].active);
  ClearMemOk = Guard::Go;
  ASSERT_TRUE(logger::TrRAMtoFLASH());
  Second();
  Second();  // The snapshot's group closes its fresh page, which holds no record.
  EXPECT_FALSE(logger::LogInfo[0].active);
  logger::RefreshStop_Logging();
  const std::uint8_t* second = Board().loggerRam.data() + kPage / 2;
  const std::vector<LoggedPage> pages = Walk(second, kPage / 2, 2);
  ASSERT_EQ(pages.size(), 1u);
  // The two seconds since the transfer, which left the RAM page to start again.
  EXPECT_EQ(pages[0].records.size(), 2u);
  const std::vector<LoggedPage> first = Walk(Board().loggerRam.data(), kPage / 2, 2);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].records.empty());
}

TEST_F(DataLogger, GroupNumbersOutsideTheGroupsStartAndStopNothing) {
  Start({{.type = GroupType::ByTasks, .tags = 2}});
  // Groups are numbered from 1 and only one exists, so 0, 2 and 5 all miss. Taking 1 from the
  // number without a check would turn 0 into a bad index.
  for (const std::uint8_t number : {0, 2, 5}) logger::StartChannel(number);
  EXPECT_FALSE(logger::LogInfo[0].active);
  logger::StartChannel(1);
  EXPECT_TRUE(logger::LogInfo[0].active);
  logger::StopChannel(0);
  EXPECT_TRUE(logger::LogInfo[0].active);
  logger::StopChannel(1);
  EXPECT_FALSE(logger::LogInfo[0].active);
}

TEST_F(DataLogger, AnEventPageHoldsTheMillisecondsThenTheChannels) {
  SetRegister(0, 77);
  Start({{.type = GroupType::Events, .tags = 1}});
  ClearMemOk = Guard::Armed;
  // The first check gives the logger its date, which an event page needs for its stamp.
  logger::LOG_DATA();
  ASSERT_NE(logger::EventBit(0), nullptr);
  EXPECT_TRUE(logger::WriteEventPage(0, 250));
  // Walked as two words a record, although the group has one channel: the milliseconds come first.
  const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].records, (std::vector<std::vector<std::uint16_t>>{{250, 77}}));
}

TEST_F(DataLogger, ARisingEdgeOfTheEventBitLogsItsRowWithTheMilliseconds) {
  SetRegister(0, 77);
  Start({{.type = GroupType::Events, .tags = 1}});
  ClearMemOk = Guard::Armed;
  logger::LOG_DATA();
  // A scan with the bit low sets the state from which the next one can see an edge.
  logger::ScanEvents(10);
  LadderMemory().InternalCoil[0] = 0x02;  // b0001 rises.
  logger::ScanEvents(130);
  // The bit is still high here; logging by level instead of by edge would add a second row at 140.
  logger::ScanEvents(140);
  LadderMemory().InternalCoil[0] = 0;  // A falling edge logs nothing.
  logger::ScanEvents(150);
  const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].records, (std::vector<std::vector<std::uint16_t>>{{130, 77}}));
}

TEST_F(DataLogger, AnEdgeBeforeTheFirstClockCheckWaitsForItsDate) {
  // A page of day 0 would end the part and hide every page behind it.
  SetRegister(0, 77);
  Start({{.type = GroupType::Events, .tags = 1}});
  logger::ScanEvents(10);
  LadderMemory().InternalCoil[0] = 0x02;
  logger::ScanEvents(130);
  EXPECT_TRUE(Walk(Board().loggerRam.data(), kPage, 2).empty());
  ClearMemOk = Guard::Armed;
  logger::LOG_DATA();
  // The waiting row is written now but keeps the 130 of the scan that saw the edge, not the 140 of
  // this one.
  logger::ScanEvents(140);
  const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].stamp[0], 0);
  EXPECT_EQ(pages[0].records, (std::vector<std::vector<std::uint16_t>>{{130, 77}}));
}

TEST_F(DataLogger, AnEdgeDuringATransferLogsItsRowOnceTheTransferEnds) {
  SetRegister(0, 77);
  Start({{.type = GroupType::Events, .tags = 1}});
  ClearMemOk = Guard::Armed;
  logger::LOG_DATA();
  logger::ScanEvents(10);
  ::RtoF = 1;  // A transfer runs.
  LadderMemory().InternalCoil[0] = 0x02;
  logger::ScanEvents(130);
  EXPECT_TRUE(Walk(Board().loggerRam.data(), kPage, 2).empty());
  ::RtoF = 0;
  logger::ScanEvents(140);
  // A further scan shows that the waiting row is written once and then forgotten.
  logger::ScanEvents(150);
  const std::vector<LoggedPage> pages = Walk(Board().loggerRam.data(), kPage, 2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].records, (std::vector<std::vector<std::uint16_t>>{{130, 77}}));
}

TEST_F(DataLogger, AGroupPrintsOnItsPrinterPortALineAPassOldestPageFirst) {
  // The group printed alone, and as the second group beside one that has logged nothing: its
  // flash page is found by its own part.
  struct Case {
    std::vector<GroupSpec> groups;
    std::uint8_t printed;
  };
  for (const Case& each : {Case{{{.type = GroupType::Continuous, .seconds = 1, .tags = 2}}, 1},
                           Case{{{.type = GroupType::ByTasks, .tags = 2},
                                 {.type = GroupType::Continuous, .seconds = 1, .tags = 2}},
                                2}}) {
    SetUp();
    seconds_ = 0;
    Start(each.groups);
    // Two records go to flash and a third stays in RAM, so the printout has to join both sources
    // with the older page first.
    Second();
    Second();
    ClearMemOk = Guard::Go;
    ASSERT_TRUE(logger::TrRAMtoFLASH());
    Second();  // Into the open page of the RAM.
    ASSERT_TRUE(printout::Start(each.printed, 1));
    EXPECT_EQ(PrintStatus[kPrintJobPending], 1);
    EXPECT_EQ(LogPrint1, 1);
    int passes = 0;
    while (printout::PrintNextLine() && passes < 20) ++passes;
    const std::vector<std::uint8_t>& sent = Board().sent[0];
    EXPECT_EQ(std::string(sent.begin(), sent.end()),
              "  Tank\r\n"
              "  Date      Time      Level  \r\n"
              "  26/12/26  10:00:02  00001  \r\n"
              "  26/12/26  10:00:03  00002  \r\n"
              "  26/12/26  10:00:04  00003  \r\n"
              "  End\r\n")
        << "group " << int{each.printed};
    EXPECT_EQ(passes, 6) << "a line a pass";
    EXPECT_EQ(LogPrint1, 0);
    EXPECT_EQ(PrintStatus[kPrintJobPending], 0);
    EXPECT_FALSE(printout::Start(each.printed, 2)) << "port 2 has no printer";
    // One past the last group, in a case of one group as well as of two.
    EXPECT_FALSE(printout::Start(static_cast<std::uint8_t>(each.groups.size() + 1), 1))
        << "there is no such group";
  }
}

TEST_F(DataLogger, AGroupOfRealsPrintsItsValuesAsNumbers) {
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 1, .valueKind = 2}});
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(-12.5f);
  // One channel of this kind takes two registers, low word first: -12.5 is 0xC1480000, so D0000
  // gets 0 and D0001 gets 0xC148.
  SetRegister(0, static_cast<std::uint16_t>(bits));
  SetRegister(1, static_cast<std::uint16_t>(bits >> 16));
  ClearMemOk = Guard::Armed;
  logger::LOG_DATA();
  ASSERT_TRUE(printout::Start(1, 1));
  for (int passes = 0; printout::PrintNextLine() && passes < 20; ++passes) {
  }
  const std::vector<std::uint8_t>& sent = Board().sent[0];
  const std::string printed(sent.begin(), sent.end());
  EXPECT_NE(printed.find("  10:00:00  -12.5  \r\n"), std::string::npos) << printed;
}

TEST_F(DataLogger, ASmallFlashBoardCopiesTheWholePageInFourBlocksAndKeepsEveryRecord) {
  Board().variant.flash = &formats::kSmallFlashMap;
  Board().flash.assign(formats::kSmallFlashMap.flashSize, 0xFF);
  Board().deviceCode = static_cast<std::uint8_t>(formats::FlashDevice::FourMegabytes);
  Board().eraseBlockSize = 0x10000;
  ASSERT_TRUE(InitializeMemoryMap());
  // Code 1, and logging goes on when the area is full.
  Start({{.type = GroupType::Continuous, .seconds = 1, .tags = 32}}, 1, 1);
  // Code 1 gives two pages here, so the area has room for 0x80000 bytes from this address.
  EXPECT_EQ(logger::State()->FlashlogPtr, 0x360000u);
  std::vector<std::uint8_t> fills;
  while (fills.size() < 2 && seconds_ < 20000) {
    const std::uint32_t before = logger::State()->FlashlogPtr;
    // Emptied before each second, so the count below covers the erases of one transfer only.
    Board().erasedBlocks.clear();
    Second();
    if (logger::State()->FlashlogPtr != before) {
      fills.push_back(Fill());
      EXPECT_EQ(Board().erasedBlocks.size(), 4u) << "four blocks of 64 KB a page";
    }
  }
  EXPECT_EQ(fills, (std::vector<std::uint8_t>{50, 100})) << "8 units of 64 KB, 4 a page";
  logger::RefreshStop_Logging();  // As the upload does first.
  // Read before a third transfer could wrap: both flash pages and the RAM page together hold every
  // second since the start.
  const std::vector<std::uint16_t> values = FirstValues(32, 2);
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i + 1) << i;
  ASSERT_EQ(values.size(), static_cast<std::size_t>(seconds_));
}

}  // namespace
}  // namespace orvek::firmware
