/*
 * Checks network settings from both ends: a block sent through a TransferSession to the emulated
 * boot loader must arrive in the board's flash, and typed text must become a block or be refused.
 * The first test compares raw flash bytes, the second the parsed fields.
 */
#include <gtest/gtest.h>

#include "emulator/bootloader/boot_loader.h"
#include "formats/flash_map.h"
#include "studio/transfer/network_settings_sender.h"
#include "tests/studio/transfer/support/blank_board.h"

namespace orvek::transfer {
namespace {

TEST(NetworkSettings, ABlankPanelsBootLoaderWritesThemBesideItsHardwareAddress) {
  // Declared first so that it is destroyed last, after the board that was given its path.
  orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tn"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  test::BoardLink link(board);
  orvek::test::RecordingView view;
  TransferSession session(link, link, view);
  board.PowerUp();
  const formats::FlashMap& map = formats::kLargeFlashMap;
  const auto flash = board.Flash().Contents();
  // Copied before the sending, because the comparison at the end needs the bytes as they were.
  const std::vector<std::uint8_t> mac(&flash[formats::HardwareAddressAt(map)],
                                      &flash[formats::HardwareAddressAt(map)] + 6);
  formats::NetworkSettingsBlock block;
  const std::uint8_t address[] = {10, 0, 0, 7}, mask[] = {255, 0, 0, 0};
  std::copy(std::begin(address), std::end(address), block.address);
  std::copy(std::begin(mask), std::end(mask), block.subnetMask);
  block.downloadPort = 6000;
  ASSERT_TRUE(SendNetworkSettings(session, block));
  const auto* sent = formats::StartOf(block);
  // Compares the whole block as it lies in memory, so the fields not set above must arrive too.
  EXPECT_TRUE(std::equal(sent, sent + sizeof block, &flash[map.networkSettings.start]));
  EXPECT_TRUE(std::equal(mac.begin(), mac.end(), &flash[formats::HardwareAddressAt(map)]))
      << "the hardware address stays";
}

TEST(NetworkSettings, TakesFourNumbersUpTo255AnAddressAndAPortFrom1To65534) {
  // The gateway's leading zero does not make it octal: 010 reads as 10, not 8. 65534 is the
  // highest port taken.
  const std::optional<formats::NetworkSettingsBlock> block = ParseNetworkSettings(
      "10.0.0.7", "255.255.255.0", "010.0.0.1", "65534", formats::AddressMode::Dhcp);
  ASSERT_TRUE(block);
  EXPECT_EQ(std::vector<std::uint8_t>(block->address, block->address + 4),
            (std::vector<std::uint8_t>{10, 0, 0, 7}));
  EXPECT_EQ(block->gateway[0], 10);
  EXPECT_EQ(block->subnetMask[3], 0);
  EXPECT_EQ(block->downloadPort, 65534);
  EXPECT_EQ(block->addressMode, std::uint8_t(formats::AddressMode::Dhcp));

  struct Case {
    const char* address;
    const char* port;
  };
  // Each case spoils one field and keeps the other good, so a refusal can be put down to that
  // field. 000050000 is refused although its value, 50000, is in range: the port's form counts as
  // well as its size.
  for (const Case& c : {Case{"256.0.0.1", "5000"}, Case{"1.2.3", "5000"}, Case{"1.2.3.4.5", "5000"},
                        Case{"1..3.4", "5000"}, Case{"1.2.3.4 ", "5000"}, Case{"", "5000"},
                        Case{"1.2.3.-4", "5000"}, Case{"1.2.3.1000", "5000"}, Case{"1.2.3.4", "0"},
                        Case{"1.2.3.4", "65535"}, Case{"1.2.3.4", ""}, Case{"1.2.3.4", "50a0"},
                        Case{"1.2.3.4", "000050000"}}) {
    EXPECT_FALSE(ParseNetworkSettings(c.address, "255.0.0.0", "1.2.3.1", c.port,
                                      formats::AddressMode::Fixed))
        << c.address << " port " << c.port;
  }
}

}  // namespace
}  // namespace orvek::transfer
