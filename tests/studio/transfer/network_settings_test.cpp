#include <gtest/gtest.h>

#include "emulator/bootloader/boot_loader.h"
#include "formats/flash_map.h"
#include "studio/transfer/network_settings_sender.h"
#include "tests/studio/transfer/support/blank_board.h"

namespace orvek::transfer {
namespace {

TEST(NetworkSettings, ABlankPanelsBootLoaderWritesThemBesideItsHardwareAddress) {
  orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tn"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  test::BoardLink link(board);
  orvek::test::RecordingView view;
  TransferSession session(link, link, view);
  board.PowerUp();
  const formats::FlashMap& map = formats::kLargeFlashMap;
  const auto flash = board.Flash().Contents();
  const std::vector<std::uint8_t> mac(&flash[formats::HardwareAddressAt(map)],
                                      &flash[formats::HardwareAddressAt(map)] + 6);
  formats::NetworkSettingsBlock block;
  const std::uint8_t address[] = {10, 0, 0, 7}, mask[] = {255, 0, 0, 0};
  std::copy(std::begin(address), std::end(address), block.address);
  std::copy(std::begin(mask), std::end(mask), block.subnetMask);
  block.downloadPort = 6000;
  ASSERT_TRUE(SendNetworkSettings(session, block));
  const auto* sent = formats::StartOf(block);
  EXPECT_TRUE(std::equal(sent, sent + sizeof block, &flash[map.networkSettings.start]));
  EXPECT_TRUE(std::equal(mac.begin(), mac.end(), &flash[formats::HardwareAddressAt(map)]))
      << "the hardware address stays";
}

}  // namespace
}  // namespace orvek::transfer
