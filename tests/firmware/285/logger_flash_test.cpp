// The data logger's flash work on the emulated 545mf, with the images that Orvek32's build makes:
// full RAM pages moved into the log area below 0x370000, the wrap and the stop action when the
// area is full, a printing group that logs across a move, Orvek32's upload of what was moved and
// Orvek32's logger erase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "firmware/common/data_logger.h"
#include "formats/ladder_memory_map.h"
#include "studio/model/application.h"
#include "studio/model/tag_lists.h"
#include "studio/transfer/sender.h"
#include "tests/firmware/285/logging_board.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/studio/transfer/fake_panel.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using logger::LoggerState;

constexpr model::ProductId kProduct = 682;  // On its side: the 545mf board.
constexpr std::uint32_t kRamBase = 0x04000000;
constexpr std::uint32_t kLoggerPage = 0x04018000 - kRamBase;
constexpr std::uint32_t kLoggerState = kLoggerPage + formats::kLoggerRamSize;
constexpr std::uint32_t kPart = formats::kLoggerRamSize / 4;  // Three groups: 64 KB each.
constexpr std::uint32_t kAreaEnd = 0x370000;
constexpr unsigned kEventChannels = 32;

/// Three groups, each with a quarter of the RAM page: "Level" and "Speed" each second; 32
/// registers on both edges of s0032, which fills its part in some 860 edges; and "Level" printed
/// when s0018 asks for it.
model::Application FillingApplication(std::uint8_t sizeCode, int whenFull) {
  model::Application app = test::LoggingApplication(kProduct);
  model::LoggerConfiguration& logger = app.logger;
  logger.groupCount = 3;
  logger.memoryIndex = sizeCode;
  logger.whenFull = whenFull;
  model::LoggerGroup& events = logger.groups[1];
  events.tagOption = 2;
  const model::BlockId block =
      app.nodes.FindOwnPanelNode()
          ->blocks.Append({.start = "D0100", .size = kEventChannels, .registerPrefix = "D"})
          .id;
  for (unsigned c = 0; c < kEventChannels; ++c)
    events.channels[c] = test::AddDataTag(app, block, 100 + int(c), "Event" + std::to_string(c));
  events.channelCount = kEventChannels;
  model::LoggerGroup& printing = logger.groups[2];
  printing.mode = model::LoggingMode::IntervalFromTag;
  const model::Tag& level = *model::FindPanelTagByAddress(app, "D0000");
  printing.channels[0] = level.id;
  printing.intervalTag = test::AddDataTag(app, level.block, 2, "Minutes");
  printing.channelCount = 1;
  return app;
}

class Line285LoggerFlash : public test::LoggingBoardTest {
 protected:
  /// S0002: the percent of the log area used.
  int Fill() { return *Shared(offsetof(formats::LadderMemoryMap, Sys_Reg_Arry) + 4); }

  const LoggerState& State() {
    return *reinterpret_cast<const LoggerState*>(&board_->BatteryRam()[kLoggerState]);
  }
  std::span<const std::uint8_t> RamPart(int g) {
    return board_->BatteryRam().subspan(kLoggerPage + std::uint32_t(g) * kPart, kPart);
  }
  std::span<const std::uint8_t> FlashAt(std::uint32_t address, std::size_t length) {
    return std::span<const std::uint8_t>(board_->Flash().Contents()).subspan(address, length);
  }
  /// A page head's value count.
  static std::uint32_t Count(std::span<const std::uint8_t> head) {
    return head[7] | head[8] << 8 | head[9] << 16;
  }

  /// Edges of s0032 until the events' part has at most `left` bytes before the point at which it
  /// asks for a move; false when no edge moves the part any more.
  bool FillEvents(std::uint32_t left) {
    const std::uint32_t ask = kPart - 2 * 150;
    for (int edges = 0; edges < 2000; ++edges) {
      if (State().LogRecordPtr[1] * 2 + left > ask) return true;
      SetCoil(32, !Coil(32));
      Run(20);
    }
    return false;
  }
  /// Fills the events' part until its page moves into flash, and runs on until the move is over
  /// and a second has passed.
  void Move() {
    const std::uint64_t erased = board_->Flash().Erasures();
    ASSERT_TRUE(FillEvents(0));
    const auto over = [&] {
      return board_->Flash().Erasures() >= erased + 4 &&
             static_cast<logger::Phase>(State().phase) == logger::Phase::Idle;
    };
    for (int n = 0; n < 200 && !over(); ++n) Run(100);
    ASSERT_TRUE(over()) << "the page moved";
    Run(1500);
  }
};

/// Size code 0, 256 KB from 0x330000, and logging goes on when the area is full.
class Line285LoggerWrap : public Line285LoggerFlash {
 protected:
  static void SetUpTestSuite() { Build(FillingApplication(0, 1)); }
};

/// Size code 1, 512 KB from 0x2F0000, and logging stops when the area is full.
class Line285LoggerStop : public Line285LoggerFlash {
 protected:
  static void SetUpTestSuite() { Build(FillingApplication(1, 0)); }
};

// One move fills code 0's area; the printing group that logs across it goes on under a new head
// at the top of its part. Orvek32 uploads the moved pages and the RAM page, every row once and in
// order.
TEST_F(Line285LoggerWrap, OneMoveFillsTheAreaAndOrvekUploadsItInOrder) {
  EXPECT_EQ(State().FlashlogPtr, 0x330000u);
  EXPECT_EQ(Fill(), 0);
  SetRegister(0, 4660);
  SetRegister(1, 5);
  const std::uint64_t erased = board_->Flash().Erasures();

  // The print request comes a second before the events' part asks for its move: the printing
  // group opens its page and logs its one record, and the move comes before it closes.
  ASSERT_TRUE(FillEvents(6 * 76));
  SetCoil(18, true);
  for (int n = 0; n < 100 && Coil(18); ++n) Run(20);
  ASSERT_FALSE(Coil(18)) << "the print request was taken";
  ASSERT_EQ(State().PageON >> 2 & 1, 1u);
  Move();
  EXPECT_EQ(board_->Flash().Erasures(), erased + 4);
  EXPECT_EQ(State().FlashlogPtr, kAreaEnd);
  EXPECT_EQ(State().Cur_Gr_Offset_Var, 4u);
  EXPECT_EQ(Fill(), 100);

  const std::span<const std::uint8_t> moved = FlashAt(0x330000 + 2 * kPart, kPart);
  EXPECT_EQ(moved[0], 26) << "the printing group's page went with the move";
  EXPECT_EQ(Count(moved), 1u);
  const std::span<const std::uint8_t> printing = RamPart(2);
  EXPECT_EQ(printing[0], 26) << "a new head at the top of its part";
  EXPECT_EQ(Count(printing), 0u) << "closed with no record";
  EXPECT_EQ(State().LogRecordPtr[2], 5u);
  EXPECT_TRUE(std::all_of(printing.begin() + 10, printing.end(), [](auto b) { return b == 0; }));
  const std::span<const std::uint8_t> events = RamPart(1);
  EXPECT_TRUE(std::all_of(events.begin(), events.end(), [](auto b) { return b == 0; }))
      << "no count written before the printing group's part";

  // Orvek32's upload: the RAM page and the 256 KB of the area.
  Run(3000);
  Bytes logged;
  ASSERT_TRUE(UploadLoggedData(logged));
  ASSERT_EQ(logged.size(), 0x80000u);
  const std::vector<std::string> rows = Rows(logged, 1);
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  ASSERT_GE(rows.size(), 20u) << all;
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]) << all;
  EXPECT_TRUE(rows.back().ends_with(",04660,00005")) << all;
  const std::vector<std::string> edges = Rows(logged, 2);
  EXPECT_GT(edges.size(), 700u);
  for (std::size_t i = 1; i < edges.size(); ++i) EXPECT_LE(edges[i - 1], edges[i]) << i;
}

// The second move writes 0x330000 again and logging goes on; Orvek32's logger erase over COM1
// then empties the area and starts it from 0x330000.
TEST_F(Line285LoggerWrap, TheSecondMoveWritesTheAreaAgainAndOrvekErasesIt) {
  const std::uint64_t erased = board_->Flash().Erasures();
  Move();
  const std::vector<std::uint8_t> first(FlashAt(0x330000, kPart).begin(),
                                        FlashAt(0x330000, kPart).end());
  Move();
  EXPECT_EQ(board_->Flash().Erasures(), erased + 8);
  EXPECT_EQ(State().FlashlogPtr, kAreaEnd);
  EXPECT_EQ(State().Cur_Gr_Offset_Var, 4u);
  EXPECT_EQ(State().Max_Gr_Offset_Var, 4u);
  EXPECT_EQ(FlashAt(0x330000, 1)[0], 26);
  EXPECT_FALSE(std::equal(first.begin(), first.end(), FlashAt(0x330000, kPart).begin()))
      << "0x330000 was written again";
  EXPECT_EQ(Fill(), 100);
  Run(2000);
  EXPECT_GT(State().LogRecordPtr[0], 5u) << "logging goes on";

  transfer::test::BoardLink link(*board_);
  orvek::test::RecordingView view;
  transfer::TransferSession session{link, link, view};
  transfer::DownloadRequest erase;
  erase.eraseLogger = true;
  const Status status =
      transfer::DownloadParts(session, transfer::DownloadTarget{.product = kProduct}, erase);
  ASSERT_TRUE(orvek::test::IsOk(status)) << view.Last();
  EXPECT_EQ(view.Last(), "\nDownload is completed successfully.");
  EXPECT_EQ(board_->Flash().Erasures(), erased + 12);
  const std::span<const std::uint8_t> area = FlashAt(0x330000, kAreaEnd - 0x330000);
  EXPECT_TRUE(std::all_of(area.begin(), area.end(), [](auto b) { return b == 0xFF; }));
  // The erase hands the board to its boot loader, which starts the firmware again.
  Run(6000);
  EXPECT_EQ(State().FlashlogPtr, 0x330000u);
  EXPECT_EQ(State().Cur_Gr_Offset_Var, 0u);
  EXPECT_EQ(State().Max_Gr_Offset_Var, 0u);
  EXPECT_EQ(Fill(), 0);
}

// At code 1 the first move leaves the pointer at 0x330000, half of the area used; the second
// fills it, and with the stop action every group stops and nothing more is written.
TEST_F(Line285LoggerStop, FillsHalfThenFullAndStops) {
  EXPECT_EQ(State().FlashlogPtr, 0x2F0000u);
  const std::uint64_t erased = board_->Flash().Erasures();
  Move();
  EXPECT_EQ(State().FlashlogPtr, 0x330000u);
  EXPECT_EQ(Fill(), 50);
  EXPECT_GT(State().LogRecordPtr[0], 0u) << "the continuous group goes on";
  Move();
  EXPECT_EQ(board_->Flash().Erasures(), erased + 8);
  EXPECT_EQ(State().FlashlogPtr, kAreaEnd);
  EXPECT_EQ(Fill(), 100);

  const std::vector<std::uint8_t> page(board_->BatteryRam().begin() + kLoggerPage,
                                       board_->BatteryRam().begin() + kLoggerPage + 3 * kPart);
  for (int edge = 0; edge < 50; ++edge) {
    SetCoil(32, !Coil(32));
    Run(40);
  }
  Run(3000);
  EXPECT_TRUE(std::equal(page.begin(), page.end(), board_->BatteryRam().begin() + kLoggerPage))
      << "no group logs into the page";
  EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](auto b) { return b == 0; }));
  EXPECT_EQ(board_->Flash().Erasures(), erased + 8);
  EXPECT_EQ(State().FlashlogPtr, kAreaEnd);
}

}  // namespace
}  // namespace orvek::firmware
