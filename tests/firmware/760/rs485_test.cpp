// The RS-485 line of port 2 of the 760q as Modbus RTU master, against a server of an independent
// Modbus library: the board turns its line to sending for each request only, and so hears every
// answer.
#include <gtest/gtest.h>

#include "formats/board_760.h"
#include "tests/firmware/760/support/plc_application.h"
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

}  // namespace
}  // namespace orvek::firmware
