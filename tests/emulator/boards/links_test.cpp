#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "emulator/boards/board_760.h"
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
  /// The board sends a byte, and the runner serves the link while it goes out.
  void Send(PanelRunner& runner, std::uint8_t byte) {
    board_.Uart1().Write(uart::kData, 4, byte);
    runner.Run(Milliseconds(5));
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

// A second panel given the link of a running one leaves it alone, and says whose it is; a link
// left behind by a panel that ended is taken over.
TEST_F(Links, ALinkThatARunningPanelHoldsIsRefusedAndLeftToIt) {
  const std::filesystem::path path = folder_ / "COM1";
  {
    PtyLink first(board_.Uart1(), path);
    const std::filesystem::path terminal = std::filesystem::read_symlink(path);
    try {
      PtyLink second(board_.Uart2(), path);
      ADD_FAILURE() << "the second panel took the link";
    } catch (const std::runtime_error& refused) {
      EXPECT_EQ(std::string(refused.what()),
                path.string() + " is the port of the panel of process " + std::to_string(getpid()) +
                    ", which still runs: close that panel, or give this one another link");
    }
    EXPECT_EQ(std::filesystem::read_symlink(path), terminal) << "the link is left as it was";
    const int peer = OpenRaw(path);
    ASSERT_GE(peer, 0) << "and still leads to the first panel";
    close(peer);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));

  std::filesystem::create_symlink("/dev/pts/no-such-terminal", path);
  {
    PtyLink taken(board_.Uart1(), path);
    EXPECT_NE(std::filesystem::read_symlink(path), "/dev/pts/no-such-terminal");
    std::filesystem::remove(path);
    std::filesystem::create_symlink("elsewhere", path);
  }
  EXPECT_EQ(std::filesystem::read_symlink(path), "elsewhere") << "only its own link is removed";
}

// What a peer has received within a short wait, without blocking.
std::vector<std::uint8_t> Unread(int peer) {
  std::vector<std::uint8_t> bytes;
  pollfd state{peer, POLLIN, 0};
  while (poll(&state, 1, 20) == 1 && (state.revents & POLLIN)) {
    std::uint8_t byte = 0;
    if (read(peer, &byte, 1) != 1) break;
    bytes.push_back(byte);
  }
  return bytes;
}

// A line loses what nobody listens to: a program that opens the port reads nothing the panel sent
// before, neither while the port was closed nor what an earlier program left unread.
TEST_F(Links, APeerThatOpensThePortReadsNothingOld) {
  const std::filesystem::path path = folder_ / "COM1";
  PtyLink link(board_.Uart1(), path);
  PanelRunner runner(board_, {&link}, false);
  const auto send = [&](std::uint8_t byte) { Send(runner, byte); };
  for (const std::uint8_t byte : {0x10, 0x11, 0x12}) send(byte);

  const int early = OpenRaw(path);
  ASSERT_GE(early, 0);
  send(0x20);
  const int second = OpenRaw(path);  // two programs share the port; one leaves
  ASSERT_GE(second, 0);
  close(second);
  send(0x21);
  close(early);  // leaves 0x20 and 0x21 unread
  send(0x30);

  const int late = OpenRaw(path);
  ASSERT_GE(late, 0);
  send(0x40);
  EXPECT_EQ(Unread(late), std::vector<std::uint8_t>{0x40});
  close(late);
}

// A program that closes the port and opens it again before the panel sends anything reads only
// what the panel sends after that.
TEST_F(Links, APortClosedAndOpenedAgainAtOnceStartsEmpty) {
  const std::filesystem::path path = folder_ / "COM1";
  PtyLink link(board_.Uart1(), path);
  PanelRunner runner(board_, {&link}, false);
  const auto send = [&](std::uint8_t byte) { Send(runner, byte); };
  int peer = OpenRaw(path);
  ASSERT_GE(peer, 0);
  send(0x50);
  close(peer);
  peer = OpenRaw(path);
  ASSERT_GE(peer, 0);
  send(0x60);
  EXPECT_EQ(Unread(peer), std::vector<std::uint8_t>{0x60});
  close(peer);
}

// Whether the port is heard depends on its being open, not on how long the peer takes to read.
TEST_F(Links, APeerThatHoldsThePortButReadsLateGetsEverything) {
  const std::filesystem::path path = folder_ / "COM1";
  PtyLink link(board_.Uart1(), path);
  PanelRunner runner(board_, {&link}, false);
  const int peer = OpenRaw(path);
  ASSERT_GE(peer, 0);
  std::vector<std::uint8_t> sent;
  for (std::uint8_t byte = 0; byte < 40; ++byte) {
    board_.Uart1().Write(uart::kData, 4, byte);
    runner.Run(Milliseconds(5));
    sent.push_back(byte);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  runner.Run(Milliseconds(5));
  EXPECT_EQ(Unread(peer), sent);
  close(peer);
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
