#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "emulator/boards/memory_link.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/pty_link.h"
#include "formats/board_760.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

namespace uart = formats::board760::uart;

class HeldHost : public BoardHost {
 public:
  void Enter() override {}
};

class Links : public ::testing::Test {
 protected:
  Links() : board_(*FindBoardModel("760t"), StateFolder(folder_ / "state")) {
    board_.SetHost(&host_);
    board_.PowerUp();
    Uart& port = board_.Uart1();
    port.Write(uart::kControl, 4, uart::kUartEnable);
    port.Write(uart::kFrameControl, 4, 3u << uart::kWordLengthShift);
    port.Write(uart::kBaudDivisor, 4, 3);
  }
  std::uint32_t Take() {
    std::uint32_t value = 0;
    board_.Uart1().Read(uart::kData, 4, value);
    return value;
  }

  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  Board760 board_;
};

int OpenRaw(const std::filesystem::path& path) {
  const int descriptor = open(path.c_str(), O_RDWR | O_NOCTTY);
  termios settings{};
  tcgetattr(descriptor, &settings);
  cfmakeraw(&settings);
  tcsetattr(descriptor, TCSANOW, &settings);
  return descriptor;
}

TEST_F(Links, APseudoTerminalLinkSurvivesItsPeerClosingAndReopeningIt) {
  const std::filesystem::path path = folder_ / "COM1";
  {
    PtyLink link(board_.Uart1(), path);
    PanelRunner runner(board_, {&link}, false);
    ASSERT_TRUE(std::filesystem::is_symlink(path));
    for (const std::uint8_t byte : {0x99, 0x77}) {
      const int peer = OpenRaw(path);
      ASSERT_GE(peer, 0);
      ASSERT_EQ(write(peer, &byte, 1), 1);
      runner.Run(Milliseconds(5));
      EXPECT_EQ(Take(), byte);
      board_.Uart1().Write(uart::kData, 4, byte + 2);
      runner.Run(Milliseconds(5));
      std::uint8_t answer = 0;
      EXPECT_EQ(read(peer, &answer, 1), 1);
      EXPECT_EQ(answer, byte + 2);
      close(peer);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)))
      << "the link goes with the emulator";
  std::filesystem::create_directory(path);
  EXPECT_THROW(PtyLink(board_.Uart1(), path), std::runtime_error) << "only a link is replaced";
}

// A peer that takes 300 ms of wall time to answer still answers within a few panel
// milliseconds, however busy the machine.
TEST_F(Links, AHeldRunnerWaitsForTheAnswerOfARealPeer) {
  const std::filesystem::path path = folder_ / "COM1";
  PtyLink link(board_.Uart1(), path);
  PanelRunner runner(board_, {&link}, false);
  runner.HoldUntilAnswered(true, std::chrono::seconds(20));
  std::thread peer([&] {
    const int descriptor = OpenRaw(path);
    std::uint8_t byte = 0;
    if (read(descriptor, &byte, 1) == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      byte = std::uint8_t(byte + 2);
      [[maybe_unused]] const ssize_t written = write(descriptor, &byte, 1);
    }
    close(descriptor);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the peer opens the terminal
  board_.Uart1().Write(uart::kData, 4, 0x99);
  const PanelTime sent = board_.Now();
  std::uint32_t status = 0;
  while (!(status & uart::kReceiveFull) && board_.Now() - sent < Seconds(100)) {
    runner.Run(Milliseconds(1));
    board_.Uart1().Read(uart::kStatus, 4, status);
  }
  peer.join();
  EXPECT_EQ(Take(), 0x9Bu);
  EXPECT_LT(board_.Now() - sent, Milliseconds(5));
}

TEST_F(Links, AMemoryLinkMovesBytesOnPanelTime) {
  MemoryLink link(board_.Uart1());
  const std::uint8_t bytes[] = {1, 2};
  link.Send(bytes);
  board_.Run(board_.Uart1().ByteTime());
  EXPECT_EQ(Take(), 1u);
  board_.Uart1().Write(uart::kData, 4, 0x42);
  board_.Run(2 * board_.Uart1().ByteTime());
  EXPECT_EQ(link.Received(), std::deque<std::uint8_t>{0x42});
}

}  // namespace
}  // namespace orvek::emulator
