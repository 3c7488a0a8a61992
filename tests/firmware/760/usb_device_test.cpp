// The USB device of a panel that has one, as a host enumerates it: the descriptors, each no longer
// than the host asked, the address and the configuration. The firmware is the one that Orvek32's
// build links for product 525, on its emulated board.
#include "formats/usb_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;
using emulator::Milliseconds;
namespace usb = formats::usb;

class UsbDevice : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::make_unique<orvek::test::TemporaryHome>();
    images_ = test::BuildPanelImages(*home_, false, 525);
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<emulator::Board760>(*emulator::FindBoardModel("760t"),
                                                  emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), formats::kLargeFlashMap.firmware, images_.firmware);
    const formats::NetworkSettingsBlock block =
        test::TestNetworkSettings(formats::AddressMode::Fixed);
    std::memcpy(&board_->Flash().Contents()[formats::kLargeFlashMap.networkSettings.start], &block,
                sizeof block);
    board_->PowerUp();
  }

  void Run(int ms) {
    const auto& stop = board_->Run(Milliseconds(ms));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  /// Port B's line 7 driven high by the firmware.
  bool PulledUp() {
    namespace gpio = formats::board760::gpio;
    const std::uint32_t pin = 1u << formats::board760::line::kUsbPullUp;
    return (board_->Bus().Read32(gpio::kDirection[gpio::B]) & pin) &&
           (board_->Bus().Read32(gpio::kData[gpio::B]) & pin);
  }

  /// A control transfer that reads: the set-up, then IN tokens until a short packet or all that
  /// was asked for, then the status stage; nothing when the device gives nothing within a second.
  std::optional<Bytes> ControlIn(usb::Request request, std::uint16_t value, std::uint16_t length) {
    usb::SetupPacket setup{.requestType = 0x80, .request = request};
    setup.value = formats::Le16(value);
    setup.length = formats::Le16(length);
    if (!board_->Usb().Setup(setup)) return std::nullopt;
    Bytes data;
    for (int waited = 0; waited < 1000;) {
      const std::optional<Bytes> packet = board_->Usb().In(0);
      if (!packet) {
        Run(1);
        ++waited;
        continue;
      }
      data.insert(data.end(), packet->begin(), packet->end());
      if (packet->size() < usb::kControlPacket || data.size() >= length) {
        // The status stage, which takes the host a frame.
        Run(1);
        return data;
      }
    }
    return std::nullopt;
  }

  /// A control transfer without data: the set-up, then the empty status packet.
  bool ControlOut(usb::Request request, std::uint16_t value) {
    usb::SetupPacket setup{.requestType = 0, .request = request};
    setup.value = formats::Le16(value);
    if (!board_->Usb().Setup(setup)) return false;
    for (int waited = 0; waited < 1000; ++waited) {
      if (const std::optional<Bytes> packet = board_->Usb().In(0)) {
        Run(1);
        return packet->empty();
      }
      Run(1);
    }
    return false;
  }

  std::unique_ptr<orvek::test::TemporaryHome> home_;
  test::PanelImages images_;
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<emulator::Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(UsbDevice, EnumeratesWithDescriptorsNoLongerThanAskedForAndTakesItsAddress) {
  Run(200);
  ASSERT_FALSE(PulledUp()) << "the PC sees no device before the controller runs";
  // After the Ethernet start-up, which finds no cable.
  for (int ms = 0; ms < 20000 && !PulledUp(); ms += 100) Run(100);
  ASSERT_TRUE(PulledUp());
  Run(100);
  board_->Usb().BusReset();
  Run(10);

  using enum usb::Request;
  const Bytes device = {0x12, 0x01, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 0x10, 0x56,
                        0x4F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01};
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0100, 64), device);
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0100, 8), Bytes(device.begin(), device.begin() + 8));
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0200, 9),
            (Bytes{0x09, 0x02, 0x27, 0x00, 0x01, 0x01, 0x00, 0xC0, 0x01}));
  const std::optional<Bytes> configuration = ControlIn(GetDescriptor, 0x0200, 255);
  ASSERT_TRUE(configuration);
  EXPECT_EQ(configuration->size(), 39u);
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0300, 255), (Bytes{4, 3, 0x09, 0x04}));
  const std::optional<Bytes> product = ControlIn(GetDescriptor, 0x0302, 255);
  ASSERT_TRUE(product);
  ASSERT_GE(product->size(), 4u);
  EXPECT_EQ((*product)[0], product->size());
  EXPECT_EQ((*product)[1], 3);
  EXPECT_NE((*product)[2], ' ') << "the power-on text without its leading blanks";
  EXPECT_FALSE(ControlIn(GetDescriptor, 0x0304, 255)) << "string 4 gets no answer";

  ASSERT_TRUE(ControlOut(SetAddress, 7));
  EXPECT_EQ(board_->Usb().Address(), 7);
  EXPECT_TRUE(ControlOut(SetConfiguration, 1));
  EXPECT_EQ(ControlIn(GetDescriptor, 0x0100, 18), device) << "and it goes on answering";
}

}  // namespace
}  // namespace orvek::firmware
