// The RS-485 lines of the 760q: port 2 as Modbus RTU master, against a server of an independent
// Modbus library, and both ports joined by the pass-through relay. The board turns a line to
// sending for its frames only, and so hears every answer.
#include <gtest/gtest.h>

#include <vector>

#include "emulator/bootloader/boot_loader.h"
#include "formats/board_760.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/modbus/modbus_server.h"

namespace orvek::firmware {
namespace {

using orvek::test::ModbusServer;
using test::PlcApplication;
namespace board = formats::board760;

constexpr raster::Rect kHolding = {20, 20, 119, 39};

TEST(Rs485Line, TheLineSendsOnlyWhileARequestLeavesAndEveryAnswerIsHeard) {
  const orvek::test::TemporaryHome home;
  const PlcApplication plan = {.port = formats::Port::Com2,
                               .shown = {{.address = "400001", .rect = kHolding}},
                               .retries = 0,
                               .product = 688};
  const test::ApplicationImages images =
      test::BuildApplicationImages(home, test::MakeApplication(plan));
  ASSERT_EQ(images.board, "760q");
  test::RunningPanel panel(images, false, 2);
  ModbusServer server(panel.Link(), 1);
  panel.WaitForPeer([&] { return server.DealtWith(); });
  server.Holding(0, 1234);
  bool shown = false;
  for (int ran = 0; ran < 20000 && !shown; ran += 100) {
    panel.Run(100);
    shown = panel.ShowsText(kHolding, "01234");
  }
  ASSERT_TRUE(shown) << "the value comes over port 2";
  panel.SavePicture("rs485_760q");

  emulator::Board760& board = panel.Board();
  const auto sending = [&] {
    return (board.Bus().Read32(board::gpio::kData[board::gpio::C]) >> board::line::kRs485Send[1] &
            1) != 0;
  };
  int msSending = 0, msSendingIdle = 0, msBusyWhileListening = 0, longestQuiet = 0, quiet = 0;
  const int answeredBefore = server.Answered();
  for (int ms = 0; ms < 1500; ++ms) {
    const std::uint64_t sentBefore = board.Uart2().Sent();
    panel.Run(1);
    const bool busy = !board.Uart2().TransmitterIdle();
    const bool sent = busy || board.Uart2().Sent() != sentBefore;
    if (sending()) {
      ++msSending;
      if (!sent) ++msSendingIdle;
    } else if (busy) {
      ++msBusyWhileListening;
    }
    quiet = sent ? 0 : quiet + 1;
    longestQuiet = std::max(longestQuiet, quiet);
  }
  EXPECT_GT(msSending, 0);
  EXPECT_EQ(msBusyWhileListening, 0) << "a byte left while the line listened";
  // A tick after the last bit the line listens again: never a whole millisecond later.
  EXPECT_EQ(msSendingIdle, 0) << "the line stayed turned after its frames";
  EXPECT_LT(longestQuiet, 100) << "an answer was lost: the panel waited for its time-out";
  EXPECT_GT(server.Answered() - answeredBefore, 15);
  server.Holding(0, 4321);
  panel.Run(500);
  EXPECT_TRUE(panel.ShowsText(kHolding, "04321"));
}

/// What a port sends, as the device on its line hears it.
struct Listener : emulator::SerialPeer {
  void Transmitted(std::uint8_t byte, const emulator::SerialFrame&) override {
    heard.push_back(byte);
  }
  std::vector<std::uint8_t> heard;
};

// Pass-through between the two RS-485 lines of a panel without PLCs: each burst goes out whole on
// the other port, which turns its line for it and back after it, so the answer is heard there.
TEST(Rs485Line, PassThroughTurnsEachLineForTheBytesItRelaysAndHearsTheAnswer) {
  // The system register through which the application hands port 1 to the PC for pass-through.
  constexpr unsigned kPassThroughOnPort1 = 224;
  const orvek::test::TemporaryHome home;
  model::Application app =
      model::NewApplication(688, formats::Orientation::Horizontal, {2026, 12, 30}, "");
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  model::Screen first;
  first.number = 1;
  first.name = "One";
  app.screens.InsertScreenSorted(std::move(first));
  const test::ApplicationImages images = test::BuildApplicationImages(home, std::move(app));
  ASSERT_EQ(images.board, "760q");
  const orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel(images.board),
                           emulator::StateFolder(state.Get()));
  const emulator::BootLoader loader(board);
  test::InstallApplicationImages(board, images);
  Listener listeners[2];
  board.Serial(1).Connect(&listeners[0]);
  board.Serial(2).Connect(&listeners[1]);
  const auto run = [&board](int milliseconds) {
    const auto& stop = board.Run(emulator::Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  };
  const std::uint32_t registers =
      build::test::SymbolAddress(images.panel.firmwareElf, "Sys_Reg_Arry").value_or(0);
  ASSERT_NE(registers, 0u);
  board.PowerUp();
  // The Ethernet start looks for a cable first; the main loop starts once screen 1 stands.
  for (int ms = 0; ms < 30000 && board.Bus().Read8(registers + 2 * 5) != 1; ms += 100) run(100);
  ASSERT_EQ(board.Bus().Read8(registers + 2 * 5), 1u);
  run(1000);
  board.Bus().Write8(registers + kPassThroughOnPort1, 1);
  run(200);

  const auto sending = [&board](int port) {
    return (board.Bus().Read32(board::gpio::kData[board::gpio::C]) >>
                board::line::kRs485Send[port - 1] &
            1) != 0;
  };
  std::vector<std::uint8_t> request(300), answer(300);
  for (std::size_t i = 0; i < request.size(); ++i) {
    request[i] = static_cast<std::uint8_t>(i * 7 + 1);
    answer[i] = static_cast<std::uint8_t>(i * 5 + 3);
  }
  for (const int from : {1, 2}) {
    const int to = 3 - from;
    const std::vector<std::uint8_t>& bytes = from == 1 ? request : answer;
    for (const std::uint8_t byte : bytes) board.Serial(from).Receive(byte);
    const int lineMs =
        static_cast<int>(bytes.size() * board.Uart1().ByteTime() / emulator::Milliseconds(1));
    bool turned = false;
    for (int ms = 0; ms < lineMs + 500; ++ms) {
      run(1);
      turned = turned || sending(to);
    }
    EXPECT_TRUE(turned) << "port " << to << " sent without turning its line";
    EXPECT_FALSE(sending(to)) << "port " << to << " stayed turned after the burst";
    EXPECT_EQ(listeners[to - 1].heard, bytes)
        << "port " << to << " sent " << listeners[to - 1].heard.size();
  }
  board.Serial(1).Connect(nullptr);
  board.Serial(2).Connect(nullptr);
}

}  // namespace
}  // namespace orvek::firmware
