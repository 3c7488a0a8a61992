#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/pty_link.h"
#include "formats/board_oki.h"
#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "tests/firmware/h/unit_images.h"
#include "tests/support/folders.h"
#include "tests/support/modbus/modbus_server.h"

namespace orvek::emulator::oki {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace board = formats::oki;

/// Port 1's line, split by the node that a request names: each node's requests go to a port of
/// its own, which a Modbus server of an independent library serves, and every answer comes back
/// to port 1. The end of each request is kept with its panel time.
class NodeLines : public SerialPeer {
 public:
  /// The end of one node's line.
  class Line : public SerialPort {
   public:
    explicit Line(BoardOki& panel) : panel_(panel) {}
    void Connect(SerialPeer* peer) override { peer_ = peer; }
    void Receive(std::uint8_t byte) override { panel_.Port1().Receive(byte); }
    std::uint64_t Sent() const override { return panel_.Port1().Sent(); }
    bool TransmitterIdle() const override { return panel_.Port1().TransmitterIdle(); }
    SerialPeer* peer_ = nullptr;

   private:
    BoardOki& panel_;
  };

  explicit NodeLines(BoardOki& panel) : panel_(panel), lines_{Line(panel), Line(panel)} {
    panel.Port1().Connect(this);
  }
  ~NodeLines() override { panel_.Port1().Connect(nullptr); }
  Line& Of(std::uint8_t node) { return lines_[node - 1]; }

  // A byte after a silence of two bytes' time begins a request.
  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override {
    if (requests.empty() || panel_.Now() - lastByte_ > Microseconds(1200)) {
      requests.push_back({byte, panel_.Now()});
    }
    lastByte_ = requests.back().at = panel_.Now();
    const std::uint8_t node = requests.back().node;
    if (node >= 1 && node <= 2 && Of(node).peer_) Of(node).peer_->Transmitted(byte, frame);
  }

  struct Request {
    std::uint8_t node;
    PanelTime at;
  };
  std::vector<Request> requests;

  std::vector<PanelTime> To(std::uint8_t node, PanelTime from) const {
    std::vector<PanelTime> times;
    for (const Request& request : requests) {
      if (request.node == node && request.at >= from) times.push_back(request.at);
    }
    return times;
  }

 private:
  BoardOki& panel_;
  Line lines_[2];
  PanelTime lastByte_ = 0;
};

class HeldHost : public BoardHost {
 public:
  void Enter() override {}
};

// Node 1's own settings would wait 500 ms for one try; node 2's, the last, serve the port.
TEST(H140ModbusPeers, ThePortTakesTheLastNodesSettingsAndReadsANodeAgainWhenItIsBack) {
  orvek::test::TemporaryHome home;
  orvek::test::TemporaryFolder folder;
  BoardOki panel(*FindOkiModel("h140img"), StateFolder(folder / "state"));
  HeldHost host;
  panel.SetHost(&host);
  panel.PowerUp();
  test::InstallH140(panel, test::TwoNodeApplication(home));

  NodeLines lines(panel);
  PtyLink link1(lines.Of(1), folder / "node1");
  PtyLink link2(lines.Of(2), folder / "node2");
  orvek::test::ModbusServer node1(folder / "node1", 1), node2(folder / "node2", 2);
  node1.Holding(4, 101);
  node2.Holding(0, 201);
  // Panel time waits for each server's answer, so that a busy machine changes nothing.
  PanelRunner runner(panel, {&link1, &link2}, false);
  runner.HoldUntilAnswered(true, std::chrono::milliseconds(200));
  const auto run = [&](PanelTime time) {
    ASSERT_FALSE(runner.Run(time)) << panel.Stopped()->Describe();
  };
  panel.StartProcessor(0x8000);
  run(Milliseconds(14300));
  ASSERT_GT(node1.Answered(), 0) << "the master polls port 1 after the start delay";
  ASSERT_GT(node2.Answered(), 0);

  // Node 1 falls silent: its request goes out three times, a time-out of 20 ms apart (10 ms
  // made 2 steps of 10 ms), as node 2's settings say.
  node1.SetLine(orvek::test::ModbusServer::Line::Cut);
  PanelTime from = panel.Now();
  run(Milliseconds(300));
  const std::vector<PanelTime> sends = lines.To(1, from);
  ASSERT_EQ(sends.size(), 3u) << "the request and its two retries, then the node is given up";
  for (std::size_t n = 1; n < 3; ++n) {
    EXPECT_GT(sends[n] - sends[n - 1], Milliseconds(10)) << n;
    EXPECT_LT(sends[n] - sends[n - 1], Milliseconds(30)) << n;
  }
  node1.SetLine(orvek::test::ModbusServer::Line::Good);

  // Failed nodes are asked again every second, once the first round after a minute has run.
  constexpr std::uint32_t kReattachPeriod = 0xAF8 + 2 * 18;
  panel.InternalRam()[board::kLadderMemory - board::kInternalRamBase + kReattachPeriod] = 1;
  run(Seconds(61));
  // Node 2 is silent for two passes and more, while node 1 answers throughout.
  node2.SetLine(orvek::test::ModbusServer::Line::Cut);
  int answeredBy1 = node1.Answered();
  run(Seconds(2));
  EXPECT_GT(node1.Answered(), answeredBy1 + 10) << "node 1 answered throughout";
  const int answeredBy2 = node2.Answered();
  answeredBy1 = node1.Answered();
  node2.SetLine(orvek::test::ModbusServer::Line::Good);
  run(Seconds(2));
  EXPECT_GE(node2.Answered(), answeredBy2 + 2) << "node 2 is probed and then read again in 2 s";
  EXPECT_GT(node1.Answered(), answeredBy1);
}

}  // namespace
}  // namespace orvek::emulator::oki
