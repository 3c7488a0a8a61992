/*
 * Checks the monitor's settings file byte by byte and the parsing of what a user types for a new
 * block or a station number. The file tests write and read real files in a temporary folder; the
 * others compare the results or the exact refusal texts.
 */
#include "tools/scrwatch/monitor/monitor_settings.h"

#include <gmock/gmock.h>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::test {
namespace {

using namespace scrwatch;

TEST(CommSettingsFile, KeepsTheSettingsAndReadsWhatAShortFileHas) {
  TemporaryFolder folder;
  const Path file = folder / "CommSetting.bin";
  MonitorSettings settings;
  // The file does not exist yet, and the defaults stay untouched.
  ReadCommSettingsFile(file, settings);
  EXPECT_EQ(settings, MonitorSettings{});

  settings.comPortIndex = 1;
  settings.retryCount = 200;
  settings.interFrameDelay = 3000;
  settings.slaveAddress = 7;
  WriteCommSettingsFile(file, settings);
  // Six single bytes come first, then two 16-bit numbers with the low byte first: 3000 is 0x0BB8,
  // stored as B8 0B.
  EXPECT_EQ(Must(os::ReadFile(file)), (Bytes{1, 5, 0, 1, 0, 200, 0xB8, 0x0B, 0x2C, 0x01}));
  MonitorSettings read;
  ReadCommSettingsFile(file, read);
  // The byte is read back as signed, so 200 returns as 200 - 256 = -56.
  EXPECT_EQ(read.retryCount, -56);
  EXPECT_EQ(read.interFrameDelay, 3000);
  // The station is not among the ten bytes: the 7 is lost and 1 stands.
  EXPECT_EQ(read.slaveAddress, 1);

  // The file stops after the retry count. Numbers missing from it become 0 and do not keep the
  // 3000 that read held before.
  ASSERT_OK(os::ReplaceFile(file, Bytes{2, 1, 1, 0, 1, 4}));
  ReadCommSettingsFile(file, read);
  EXPECT_EQ(read.comPortIndex, 2);
  EXPECT_EQ(read.retryCount, 4);
  EXPECT_EQ(read.interFrameDelay, 0);
  EXPECT_EQ(read.responseTimeout, 0);
  const os::LineSettings line = LineOf(read);
  EXPECT_EQ(line, (os::LineSettings{9600, 7, os::Parity::Even, 2}));
}

TEST(NewBlock, AddsTheAddressesOfAWholeBlockWithinItsArea) {
  EXPECT_THAT(Must(NewBlockAddresses("D0010", "3")),
              testing::ElementsAre("D0010", "D0011", "D0012"));
  // One hundred coils from s0000 fill the area exactly, up to s0099; X0098 with 3 below would pass
  // X0099 and is refused.
  EXPECT_EQ(Must(NewBlockAddresses("s0000", "100")).size(), 100u);
  const struct {
    const char* address;
    const char* size;
    const char* message;
  } refused[] = {
      {"", "1", "Block address is not defined."},
      {"D0000", "", "Block size is not defined."},
      {"D998", "3", "Invalid block."},
      {"X0098", "3", "Invalid block."},
      {"D-5", "3", "Invalid block."},
      {"Dabc", "1", "Invalid block."},
      {"D", "1", "Invalid block."},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(RefusalText(NewBlockAddresses(c.address, c.size)), c.message) << c.address;
  }
  EXPECT_THAT(RefusalText(NewBlockAddresses("Q0001", "1")),
              testing::StartsWith("Invalid block starting address.\nValid prefix's are :\n"));
}

TEST(SlaveAddress, IsOneByteOrRefused) {
  EXPECT_EQ(Must(SlaveAddressOf("255")), 255);
  EXPECT_EQ(Must(SlaveAddressOf("0")), 0);
  EXPECT_EQ(RefusalText(SlaveAddressOf("")), "Slave address is not defined.");
  // Cut to one byte, 257 would pass for station 1, so it has to be refused.
  EXPECT_FALSE(SlaveAddressOf("257"));
}

}  // namespace
}  // namespace orvek::test
