// The two UARTs of an emulated 545 on their RS-485 lines, with the application running: the
// pass-through relay, whose transmitters raise their interrupt only once a first byte has gone.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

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

/// Where the shared block lies on the 285/545 boards.
constexpr std::uint32_t kSharedBlock = 0x04002000;
constexpr std::uint32_t kRamBase = 0x04000000;
/// The system register through which the application hands port 1 to the PC for pass-through.
constexpr unsigned kPassThroughOnPort1 = 224;

/// What a port sends, as the device on its line hears it.
struct Listener : emulator::SerialPeer {
  void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
    heard.push_back(byte);
  }
  std::vector<std::uint8_t> heard;
};

class Line285Serial : public testing::Test {
 protected:
  void SetUp() override {
    model::Application app =
        model::NewApplication(682, formats::Orientation::Horizontal, {2026, 12, 29}, "");
    app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
    model::Screen first;
    first.number = 1;
    first.name = "One";
    app.screens.InsertScreenSorted(std::move(first));
    const test::ApplicationImages images = test::BuildApplicationImages(home_, std::move(app));
    ASSERT_EQ(images.board, "545mf");
    board_ = std::make_unique<emulator::line285::Board285>(
        *emulator::line285::FindModel285(images.board), emulator::StateFolder(state_.Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    test::InstallApplicationImages(board_->Flash(), board_->FlashLayout(), images);
    board_->Serial(1).Connect(&listeners_[0]);
    board_->Serial(2).Connect(&listeners_[1]);
    board_->PowerUp();
    Run(6000);
  }
  void TearDown() override {
    if (!board_) return;
    board_->Serial(1).Connect(nullptr);
    board_->Serial(2).Connect(nullptr);
  }

  void Run(int milliseconds) {
    ASSERT_FALSE(board_->Run(Milliseconds(milliseconds))) << board_->Stopped()->Describe();
  }

  std::uint8_t& SystemRegisterByte(unsigned n) {
    return board_->BatteryRam()[kSharedBlock - kRamBase +
                                offsetof(formats::LadderMemoryMap, Sys_Reg_Arry) + n];
  }

  /// Sends `bytes` into port `from` at its line's pace, and runs until they could all have passed.
  void Send(int from, const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t byte : bytes) board_->Serial(from).Receive(byte);
    const int lineMs =
        static_cast<int>(bytes.size() * board_->Uart1().ByteTime() / Milliseconds(1));
    Run(lineMs + 500);
  }

  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder state_;
  std::unique_ptr<emulator::line285::Board285> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
  Listener listeners_[2];
};

std::vector<std::uint8_t> Burst(std::size_t length, unsigned seed) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

// Longer than either port's buffer, each way: the relay's rings keep up with the line, and the
// line turns back to listening after each burst, so the answer is heard.
TEST_F(Line285Serial, PassThroughRelaysABurstLongerThanItsBuffersWholeEachWay) {
  SystemRegisterByte(kPassThroughOnPort1) = 1;
  Run(200);
  const std::vector<std::uint8_t> request = Burst(3000, 1);
  Send(1, request);
  EXPECT_EQ(listeners_[1].heard, request) << "port 2 sent " << listeners_[1].heard.size();
  const std::vector<std::uint8_t> answer = Burst(3000, 5);
  Send(2, answer);
  EXPECT_EQ(listeners_[0].heard, answer) << "port 1 sent " << listeners_[0].heard.size();
}

}  // namespace
}  // namespace orvek::firmware
