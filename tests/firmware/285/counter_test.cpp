// The hardware counters of the fast inputs, set up through Orvek32 and counting edges on an
// emulated f build: X1 on its own, and X3 in quadrature with X4.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/ladder_memory_map.h"
#include "studio/model/application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;
using model::HscChannel;

/// Where the shared block lies on the 285/545 boards.
constexpr std::uint32_t kSharedBlock = 0x04002000;

constexpr int kSingleRegister = 100;
constexpr int kQuadratureRegister = 110;

model::Application CountingProject() {
  model::Application app =
      model::NewApplication(642, formats::Orientation::Horizontal, {2026, 12, 29}, "");
  HscChannel& single = app.functionBlocks.highSpeedCounters.channels[1];
  single.function = HscChannel::HardwareCounter;
  single.counterEnabled = 1;
  single.counterType = 0;
  single.direction = 0;
  single.counterRegister = kSingleRegister;
  single.resetBit = 900;
  single.presetValueKinds[0] = 2;
  single.presetValues[0] = 1000;
  HscChannel& pair = app.functionBlocks.highSpeedCounters.channels[3];
  pair.function = HscChannel::HardwareCounter;
  pair.counterEnabled = 1;
  pair.counterType = 1;
  pair.directionInput = 4;
  pair.counterRegister = kQuadratureRegister;
  pair.resetBit = 901;
  pair.presetValueKinds[0] = 2;
  pair.presetValues[0] = 1000;
  return app;
}

class HardwareCounters : public testing::Test {
 protected:
  void SetUp() override {
    const firmware::test::ApplicationImages images =
        firmware::test::BuildApplicationImages(home_, CountingProject());
    ASSERT_FALSE(images.panel.firmware.empty());
    board_ = std::make_unique<emulator::line285::Board285>(
        *emulator::line285::FindModel285("285mf"), emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    const formats::FlashMap& map = board_->FlashLayout();
    emulator::InstallImage(board_->Flash(), map.firmware, images.panel.firmware);
    emulator::InstallImage(board_->Flash(), map.ladder, images.panel.ladder);
    emulator::InstallImage(board_->Flash(), map.application, images.application);
    board_->PowerUp();
    Run(8000);
  }

  void Run(int milliseconds) {
    ASSERT_FALSE(board_->Run(Milliseconds(milliseconds))) << board_->Stopped()->Describe();
  }

  /// Switches input `n` on and off again, `times` times.
  void Pulse(unsigned n, int times) {
    for (int i = 0; i < times; ++i) {
      board_->SetDigitalInput(n, true);
      Run(5);
      board_->SetDigitalInput(n, false);
      Run(5);
    }
  }

  std::uint32_t Count(int reg) const {
    std::uint8_t bytes[4] = {};
    const std::uint32_t address =
        kSharedBlock + offsetof(formats::LadderMemoryMap, Data_Reg_Arry) + 2 * reg;
    EXPECT_TRUE(board_->Peek(address, bytes));
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
  }

  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder state_;
  std::unique_ptr<emulator::line285::Board285> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(HardwareCounters, ASingleInputCountsItsEdges) {
  const std::uint32_t before = Count(kSingleRegister);
  Pulse(1, 25);
  EXPECT_EQ(Count(kSingleRegister) - before, 25u);
}

TEST_F(HardwareCounters, AQuadraturePairCountsUpOrDownByItsSecondInput) {
  const std::uint32_t before = Count(kQuadratureRegister);
  Pulse(3, 12);
  EXPECT_EQ(Count(kQuadratureRegister) - before, 12u);
  board_->SetDigitalInput(4, true);
  Run(5);
  Pulse(3, 5);
  EXPECT_EQ(Count(kQuadratureRegister) - before, 7u);
}

}  // namespace
}  // namespace orvek::firmware
