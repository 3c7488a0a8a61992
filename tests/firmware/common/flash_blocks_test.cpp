/*
 * Checks how the flash chip's device code sets the block size, and how that size governs the block
 * counts and the erases of the memory areas. The tests make a new board, set `deviceCode` and call
 * `InitializeMemoryMap`; the erase tests then read `erasedBlocks` for what was really erased. That
 * order matters, as a reset puts the code back to 0x4D.
 */
#include "firmware/common/flash_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/common/logger_memory.h"
#include "firmware/common/pc_link.h"
#include "formats/flash_map.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using formats::kLargeFlashMap;
using test::Board;

TEST(FlashBlocks, CountEachAreasBlocksForBothDevices) {
  struct Case {
    std::uint8_t device;
    std::uint32_t firmware, ladder, application, fonts;
  };
  // The 0x4E counts are half of the 0x4D ones because its blocks are twice as large: the
  // application's 100 blocks of 0x40000 cover what 200 of 0x20000 do.
  for (const Case c : {Case{0x4D, 24, 16, 200, 2}, Case{0x4E, 12, 8, 100, 1}}) {
    test::ResetBoard();
    Board().deviceCode = c.device;
    ASSERT_TRUE(InitializeMemoryMap());
    EXPECT_EQ(BlocksOf(kLargeFlashMap.firmware).count, c.firmware);
    EXPECT_EQ(BlocksOf(kLargeFlashMap.ladder).count, c.ladder);
    EXPECT_EQ(BlocksOf(kLargeFlashMap.application).count, c.application);
    EXPECT_EQ(BlocksOf(kLargeFlashMap.fonts).count, c.fonts);
    EXPECT_EQ(BlocksOf(kLargeFlashMap.touchCalibration).count, c.fonts);
    EXPECT_EQ(BlocksOf(kLargeFlashMap.networkSettings).last,
              kLargeFlashMap.networkSettings.start + (c.fonts - 1) * FlashBlockSize());
  }
}

TEST(FlashBlocks, AnUnknownDeviceRefusesEveryEraseInsteadOfDividingByZero) {
  test::ResetBoard();
  Board().deviceCode = 0x22;
  EXPECT_FALSE(InitializeMemoryMap());
  EXPECT_EQ(FlashBlockSize(), 0u);
  EXPECT_EQ(BlocksOf(kLargeFlashMap.application).count, 0u);
  EXPECT_FALSE(EraseFlashRange(0x1CC0000, 0x1EC0000));
  // With the guard at `Go`, the refusal must come from the missing block size and not from the
  // guard.
  ClearMemOk = Guard::Go;
  EXPECT_FALSE(EraseLoggerMemory());
  EXPECT_TRUE(Board().erasedBlocks.empty());
}

TEST(FlashBlocks, ErasingTheLoggerMemoryErasesItsFlashPagesOnly) {
  test::ResetBoard();
  Board().deviceCode = 0x4E;
  ASSERT_TRUE(InitializeMemoryMap());
  Board().loggerRam[100] = 0x42;
  loggerSizeCode = 1;
  ClearMemOk = Guard::Armed;
  EXPECT_FALSE(EraseLoggerMemory()) << "erased without the go value";
  EXPECT_TRUE(Board().erasedBlocks.empty());
  ClearMemOk = Guard::Go;
  EXPECT_TRUE(EraseLoggerMemory());
  EXPECT_EQ(Guard{ClearMemOk}, Guard::Spent);
  EXPECT_EQ(Board().loggerRam[100], 0);
  // Twenty blocks from 0x19C0000 put the last at 0x1E80000, one block below the end.
  ASSERT_EQ(Board().erasedBlocks.size(), 0x500000u / 0x40000);
  EXPECT_EQ(Board().erasedBlocks.front(), 0x19C0000u);
  EXPECT_EQ(Board().erasedBlocks.back(), kLargeFlashMap.loggerEnd - 0x40000);
  loggerSizeCode = 9;
  ClearMemOk = Guard::Go;
  EXPECT_FALSE(EraseLoggerMemory()) << "an unknown size code names no pages";
  loggerSizeCode = 0;
}

TEST(FlashBlocks, AFailedLoggerEraseIsNotReportedAsSuccess) {
  test::ResetBoard();
  Board().deviceCode = 0x22;
  InitializeMemoryMap();
  for (const int byte : {0x66, int{'T'}, int{'E'}, int{'V'}, int{'O'}}) {
    pclink::Receive(pclink::handshakes[0], static_cast<std::uint8_t>(byte));
  }
  EXPECT_THROW(pclink::IbmComm(), test::HandedOver);
  EXPECT_TRUE(Board().erasedBlocks.empty());
  // The handshake is not part of `FakeBoard`, so a new board does not put it back.
  pclink::handshakes[0].count = 5;
}

// An erase at the address of one of the chip's 8-KB blocks clears that block alone: a range over
// them takes each block's address.
TEST(FlashBlocks, TheFourMegabyteChipErasesItsSmallBlocksOneByOne) {
  test::ResetBoard();
  Board().deviceCode = 0xC4;
  ASSERT_TRUE(InitializeMemoryMap());
  EXPECT_EQ(FlashBlockSize(), 0x10000u);
  EXPECT_TRUE(EraseFlashRange(0x3E0000, 0x400000));
  std::vector<std::uint32_t> expected = {0x3E0000};
  // 0x3F0000 to 0x400000 holds eight blocks of 0x2000, which makes nine erases with the one at
  // 0x3E0000.
  for (std::uint32_t block = 0x3F0000; block < 0x400000; block += 0x2000) {
    expected.push_back(block);
  }
  EXPECT_EQ(Board().erasedBlocks, expected);

  Board().erasedBlocks.clear();
  EXPECT_TRUE(EraseFlashRange(0x3F4000, 0x3F6000)) << "the touch calibration's block";
  EXPECT_EQ(Board().erasedBlocks, std::vector<std::uint32_t>{0x3F4000});
  Board().erasedBlocks.clear();
  // 0x3F1000 lies inside the block from 0x3F0000, and 0x3E8000 inside the one from 0x3E0000. Both
  // ends are checked before the first erase, so even the whole block at 0x3D0000 stays.
  EXPECT_FALSE(EraseFlashRange(0x3F1000, 0x3F4000)) << "not on a block's start";
  EXPECT_FALSE(EraseFlashRange(0x3D0000, 0x3E8000)) << "not on a block's end";
  EXPECT_TRUE(Board().erasedBlocks.empty());
}

}  // namespace
}  // namespace orvek::firmware
