/*
 * Runs whole emulated boards to check the flash chip's command sequences and timing, and what a
 * board keeps from one run to the next. The fixture's helpers send unlock and command cycles over
 * the bus, and Run lets board time pass so that a program or erase can finish; Contents() reaches
 * the same array directly, without commands. Later tests power a board down, in places alter its
 * saved state, then build another on the same folder and look at what came back.
 */
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "formats/panel_font.h"
#include "raster/factory_fonts.h"
#include "tests/emulator/devices/board_fixture.h"

namespace orvek::emulator {
namespace {

namespace board = formats::board760;
namespace flash = board::flash;

// Two decimal digits packed in a byte: 0x26 gives 2 * 10 + 6 = 26.
int FromBcd(std::uint8_t value) { return (value >> 4) * 10 + (value & 0xF); }

/// A calendar time as seconds, counted as if it were UTC, so that two can be subtracted.
std::int64_t CalendarSeconds(std::tm calendar) { return std::int64_t(timegm(&calendar)); }

// Register 5, the weekday, is left out, as timegm ignores it. The month goes from 1-12 to tm's
// 0-11, and the two-digit year counts from 2000 while tm_year counts from 1900, so 0x26 becomes
// 126.
std::int64_t ClockTime(const ClockChip::Registers& r) {
  std::tm calendar{};
  calendar.tm_sec = FromBcd(r[0]);
  calendar.tm_min = FromBcd(r[1]);
  calendar.tm_hour = FromBcd(r[2]);
  calendar.tm_mday = FromBcd(r[3]);
  calendar.tm_mon = FromBcd(r[4]) - 1;
  calendar.tm_year = 100 + FromBcd(r[6]);
  return CalendarSeconds(calendar);
}

// Local time goes through CalendarSeconds just as the clock's registers do, so the zone's offset
// from UTC cancels when the two are subtracted.
std::int64_t LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarSeconds(local);
}

class Flash : public test::BoardTest {
 protected:
  // Two unlock writes, then the command at the first unlock address. The order matters: a data
  // write without this prelude raises a GuestFault.
  void Command(std::uint16_t command) {
    Write16(flash::kUnlockAddress1, flash::kUnlockData1);
    Write16(flash::kUnlockAddress2, flash::kUnlockData2);
    Write16(flash::kUnlockAddress1, command);
  }
  void Program(std::uint32_t address, std::uint16_t value) {
    Command(flash::kProgram);
    Write16(address, value);
  }
  // Six writes in all: the setup command with its unlock pair, a second unlock pair, then the
  // erase code. The last write's address picks the block and need not be its start; one test
  // passes kBlock + 0x100.
  void EraseBlock(std::uint32_t address) {
    Command(flash::kEraseSetup);
    Write16(flash::kUnlockAddress1, flash::kUnlockData1);
    Write16(flash::kUnlockAddress2, flash::kUnlockData2);
    Write16(address, flash::kBlockErase);
  }
  std::uint32_t Read16(std::uint32_t address) { return Board().Bus().Read16(address); }

  static constexpr std::uint32_t kBlock = 0x600000;  // the application area's first block
};

TEST_F(Flash, IdentifiesItselfAndProgramsInItsOwnTime) {
  Command(flash::kAutoSelect);
  EXPECT_EQ(Read16(0), flash::kManufacturer);
  EXPECT_EQ(Read16(2) & 0xFF, std::uint32_t(formats::FlashDevice::LargeBlocks));
  // Ends identification mode, so that reads return the array again.
  Write16(0, flash::kReset);

  Program(kBlock, 0x1234);
  // No time has passed since the write, so the chip is still busy and both reads give status, not
  // data.
  const std::uint32_t first = Read16(kBlock), second = Read16(kBlock);
  EXPECT_EQ(first & flash::kPollingBit, (~0x1234u) & flash::kPollingBit) << "data polling";
  EXPECT_NE(first & flash::kToggleBit, second & flash::kToggleBit) << "the toggle bit";
  Run(Microseconds(flash::kProgramMicroseconds));
  EXPECT_EQ(Read16(kBlock), 0x1234u);
  EXPECT_EQ(Read(kBlock + 4), 0xFFFFFFFFu) << "the rest stays erased";

  // From 0x1234 to 0x1030 only bits 9 and 2 fall. Going back would have to raise them, which takes
  // an erase.
  Program(kBlock, 0x1030);  // clears further bits: allowed
  Run(Microseconds(flash::kProgramMicroseconds));
  EXPECT_EQ(Read16(kBlock), 0x1030u);
  Command(flash::kProgram);
  EXPECT_THROW(Write16(kBlock, 0x1234), GuestFault) << "a bit from 0 to 1 is refused";
}

TEST_F(Flash, StopsAProcessorThatRunsFromItWhileItWorks) {
  // No Run follows, so the chip is still programming when the processor fetches its first
  // instruction from it.
  Program(kBlock, 0x1234);
  Board().StartProcessor(kBlock);
  const std::optional<BoardStop>& stop = Board().Run(1);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->fault.kind, FaultKind::GuestError);
  EXPECT_EQ(stop->address, kBlock);
}

TEST_F(Flash, RefusesWordWritesAndCommandsOutOfSequence) {
  EXPECT_THROW(Write(kBlock, 0), GuestFault);
  EXPECT_THROW(Write16(kBlock, 0x1234), GuestFault);
}

TEST_F(Flash, ErasesOneBlockAndAPowerCutLeavesItHalfErased) {
  // Marks the first and last byte of the block, which is 0x40000 bytes long, and the first byte of
  // the next, to show both edges of the erase.
  Board().Flash().Contents()[kBlock] = 0;
  Board().Flash().Contents()[kBlock + 0x3FFFF] = 0;
  Board().Flash().Contents()[kBlock + 0x40000] = 0;
  EraseBlock(kBlock + 0x100);
  Run(Milliseconds(flash::kEraseMilliseconds));
  EXPECT_EQ(Read(kBlock), 0xFFFFFFFFu);
  EXPECT_EQ(Board().Flash().Contents()[kBlock + 0x3FFFF], 0xFF);
  EXPECT_EQ(Board().Flash().Contents()[kBlock + 0x40000], 0) << "the next block is kept";

  Board().Flash().Contents()[kBlock] = 0;
  Board().Flash().Contents()[kBlock + 0x3FFFF] = 0;
  EraseBlock(kBlock);
  // The erase works upwards through the block, so at half its time the first byte is already 0xFF
  // while the last keeps its mark.
  Run(Milliseconds(flash::kEraseMilliseconds / 2));
  Board().PowerCut();
  EXPECT_EQ(Board().Flash().Contents()[kBlock], 0xFF);
  EXPECT_EQ(Board().Flash().Contents()[kBlock + 0x3FFFF], 0) << "cut off half way";
  Board().PowerUp();
  EXPECT_EQ(Read(kBlock), 0xFFFFFFFFu) << "reads the array again";
}

TEST_F(Flash, ANewBoardHasItsVectorsFontsAndCalibration) {
  const formats::FlashMap& map = formats::kLargeFlashMap;
  EXPECT_EQ(Read(0), Board760::kHostEntry);
  // An ARM branch holds its distance in words, counted from its own address plus 8. From 0x18 to
  // firmware start + 0x18 that is start - 8 bytes; a start of 0x40000 would give 0xEA00FFFE.
  EXPECT_EQ(Read(0x18), 0xEA000000u | ((map.firmware.start + 0x18 - 0x18 - 8) >> 2))
      << "IRQ goes to the firmware's vector";
  EXPECT_EQ(Read(board::kBoardSettingAddress) & 0xFF, 0xFEu);
  std::vector<std::uint8_t> fonts(formats::PanelFontImage::kSize);
  raster::WriteFactoryFonts(std::span(fonts).first<formats::PanelFontImage::kSize>());
  EXPECT_EQ(0,
            std::memcmp(&Board().Flash().Contents()[map.fonts.start], fonts.data(), fonts.size()));
  EXPECT_TRUE(formats::HoldsDownload(map.fonts, &Board().Flash().Contents()[map.fonts.start]))
      << "whole, with their length and check words";
  // The calibration converts the raw reading at (40, 40) back to 40 in x.
  const std::uint32_t xSpan = Read(map.touchCalibration.start);
  const std::uint32_t xOffset = Read(map.touchCalibration.start + 4);
  const TouchController& touch = *Board().Touch();
  EXPECT_EQ(touch.RawX(40) * 720 / xSpan - xOffset, 40u);
  EXPECT_EQ(touch.RawX(760) * 720 / xSpan - xOffset, 760u);
  EXPECT_LE(std::abs(ClockTime(Board().Clock().Values()) - LocalNow()), 5)
      << "the clock shows the PC's time";
}

TEST_F(Flash, ANewBoardTakesALocalHardwareAddressFromItsFolder) {
  const formats::FlashMap& map = formats::kLargeFlashMap;
  // Builds a separate board on the folder and copies out its six address bytes before that board
  // goes away. The folders compared below share the last name "a", so that name alone cannot make
  // the addresses differ.
  const auto addressIn = [&](const std::filesystem::path& folder) {
    Board760 board(*FindBoardModel("760tn"), StateFolder(folder));
    const auto flash = board.Flash().Contents();
    const auto at = flash.begin() + formats::HardwareAddressAt(map);
    return std::vector<std::uint8_t>(at, at + 6);
  };
  orvek::test::TemporaryFolder one, other;
  const std::vector<std::uint8_t> first = addressIn(one.Get() / "a");
  EXPECT_EQ(first[0], 0x02) << "locally administered, unicast";
  EXPECT_EQ(addressIn(other.Get() / "a"), addressIn(other.Get() / "a")) << "a run repeats";
  EXPECT_NE(addressIn(other.Get() / "a"), first) << "another board's differs";
}

// The battery keeps the clock running while no emulator runs the board, also for a clock file
// written before the files carried the time at which they were written.
TEST_F(Flash, TheClockMovesOnByTheWallTimeBetweenRuns) {
  const ClockChip::Registers noon = {0x00, 0x00, 0x12, 0x28, 0x12, 0x02, 0x26, 0};
  const std::filesystem::path file = folder_ / "clock.bin";
  // Returns how many seconds the clock gained over noon when the board was saved `ago` seconds
  // earlier. The file holds eight register bytes, then the save time in seconds; moving that time
  // back stands in for waiting. The old board is destroyed before its file is edited.
  const auto since = [&](std::int64_t ago) {
    Board().Clock().SetValues(noon);
    Board().PowerDown();
    board_.reset();
    std::vector<std::uint8_t> bytes = *ReadWholeFile(file);
    EXPECT_EQ(bytes.size(), 16u);
    std::int64_t savedAt = 0;
    std::memcpy(&savedAt, &bytes[8], 8);
    savedAt -= ago;
    std::memcpy(&bytes[8], &savedAt, 8);
    StateFolder(folder_.Get()).Save("clock.bin", bytes);
    Make("760t");
    return ClockTime(Board().Clock().Values()) - ClockTime(noon);
  };
  EXPECT_LE(since(0), 2);
  const std::int64_t twoDays = 2 * 86400 + 3600;
  EXPECT_GE(since(twoDays), twoDays);
  EXPECT_LE(since(twoDays), twoDays + 2);
  // Weekdays count from Sunday as 1: the 28th was set as 2, a Monday, and two days and an hour
  // later it is 4.
  EXPECT_EQ(Board().Clock().Values()[5], 0x04) << "Wednesday, 30 December";

  Board().Clock().SetValues(noon);
  Board().PowerDown();
  board_.reset();
  // The older form: eight register bytes and no save time, so the file's modification time must
  // serve. It is set back after Save, which would otherwise renew it.
  StateFolder(folder_.Get()).Save("clock.bin", noon);
  std::filesystem::last_write_time(file,
                                   std::filesystem::last_write_time(file) - std::chrono::hours(5));
  Make("760t");
  EXPECT_GE(ClockTime(Board().Clock().Values()) - ClockTime(noon), 5 * 3600);
  EXPECT_LE(ClockTime(Board().Clock().Values()) - ClockTime(noon), 5 * 3600 + 2);
}

TEST_F(Flash, AFolderSavedWithoutTheFontWordsGetsThemForTheFactoryFontsAlone) {
  const formats::FlashArea& fonts = formats::kLargeFlashMap.fonts;
  // Puts the trailer back to erased bytes, optionally flips one bit in the fonts, and tells
  // whether the next board finds the area whole. The second call starts from the board that the
  // first one made, hence the fresh erase.
  const auto wordsErased = [&](bool changeAGlyph) {
    std::span<std::uint8_t> flash = Board().Flash().Contents();
    std::fill_n(&flash[fonts.TrailerAddress()], sizeof(formats::AreaTrailer), 0xFF);
    if (changeAGlyph) flash[fonts.start + 100] ^= 0x10;
    Board().PowerDown();
    Make("760t");
    return formats::HoldsDownload(fonts, &Board().Flash().Contents()[fonts.start]);
  };
  EXPECT_TRUE(wordsErased(false));
  EXPECT_FALSE(wordsErased(true)) << "other fonts may be a cut download";
}

TEST_F(Flash, TheStateFolderKeepsFlashEepromAndBatteryRamButNotSdram) {
  Program(0x600000, 0x00AB);
  // Lets the programming finish before the power goes.
  Run(Milliseconds(1));
  Write(board::kBatteryRamBase, 0x5A5A1234);
  Write(board::kSdramBase, 0x11223344);
  Board().SerialEeprom().Contents()[7] = 0x42;
  Board().PowerDown();
  Make("760t");
  EXPECT_EQ(Read(0x600000) & 0xFFFF, 0x00ABu);
  EXPECT_EQ(Read(board::kBatteryRamBase), 0x5A5A1234u);
  EXPECT_EQ(Read(board::kSdramBase), 0u);
  EXPECT_EQ(Board().SerialEeprom().Contents()[7], 0x42);
  // The folder was last used by a 760t.
  EXPECT_THROW(Board760(*FindBoardModel("760q"), StateFolder(folder_.Get())), std::runtime_error)
      << "a folder belongs to one model";
}

}  // namespace
}  // namespace orvek::emulator
