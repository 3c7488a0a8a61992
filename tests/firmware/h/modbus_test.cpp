#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "formats/board_oki.h"
#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/firmware/h/unit_images.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace board = formats::oki;

std::uint16_t Crc(const Bytes& bytes, std::size_t length) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

/// Modbus slaves on port 1: nodes in `answering` answer reads of holding registers with
/// node × 100 + register; every request is kept with the panel time at which it ended.
class ModbusSlaves : public SerialPeer {
 public:
  ModbusSlaves(BoardOki& panel) : panel_(panel) { panel.Port1().Connect(this); }
  ~ModbusSlaves() override { panel_.Port1().Connect(nullptr); }

  void Transmitted(std::uint8_t byte, const SerialFrame& line) override {
    baud = line.baud;
    frame_.push_back(byte);
    if (frame_.size() < 8) return;
    const Bytes request = frame_;
    frame_.clear();
    if (Crc(request, 6) != (request[6] | request[7] << 8)) return;
    const unsigned first = request[2] << 8 | request[3], count = request[4] << 8 | request[5];
    requests.push_back({request[0], panel_.Now(), std::uint16_t(first)});
    if (!answering.contains(request[0]) || request[1] != 3) return;
    Bytes answer = {request[0], 3, std::uint8_t(2 * count)};
    for (unsigned n = 0; n < count; ++n) {
      const unsigned value = request[0] * 100u + first + n;
      answer.push_back(std::uint8_t(value >> 8));
      answer.push_back(std::uint8_t(value));
    }
    const std::uint16_t crc = Crc(answer, answer.size());
    answer.push_back(std::uint8_t(crc));
    answer.push_back(std::uint8_t(crc >> 8));
    for (const std::uint8_t out : answer) panel_.Port1().Receive(out);
  }

  struct Request {
    std::uint8_t node;
    PanelTime at;
    std::uint16_t first;  ///< The first register asked for.
  };
  std::vector<Request> requests;
  std::set<std::uint8_t> answering = {1, 2};
  /// The rate of the last byte sent.
  std::uint32_t baud = 0;

 private:
  BoardOki& panel_;
  Bytes frame_;
};

class HeldHost : public BoardHost {
 public:
  void Enter() override {}
};

class H140Modbus : public ::testing::Test {
 protected:
  H140Modbus() {
    panel_ = std::make_unique<BoardOki>(*FindOkiModel("h140img"), StateFolder(folder_.Get()));
    panel_->SetHost(&host_);
    panel_->PowerUp();
    test::InstallH140(*panel_, test::TwoNodeApplication(home_));
    slaves_ = std::make_unique<ModbusSlaves>(*panel_);

    panel_->StartProcessor(0x8000);
    Run(Milliseconds(14300));
  }

  void Run(PanelTime time) { ASSERT_FALSE(panel_->Run(time)) << panel_->Stopped()->Describe(); }
  /// The requests to `node` since `from`.
  std::vector<PanelTime> RequestsTo(std::uint8_t node, PanelTime from) {
    std::vector<PanelTime> times;
    for (const auto& request : slaves_->requests) {
      if (request.node == node && request.at >= from) times.push_back(request.at);
    }
    return times;
  }

  orvek::test::TemporaryHome home_;
  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  std::unique_ptr<BoardOki> panel_;
  std::unique_ptr<ModbusSlaves> slaves_;
};

TEST_F(H140Modbus, ReadsBothNodesAndTakesTheLastNodesSettingsForAll) {
  ASSERT_FALSE(RequestsTo(1, 0).empty()) << "the master polls port 1 after the start delay";
  ASSERT_FALSE(RequestsTo(2, 0).empty());
  EXPECT_EQ(slaves_->baud, 19200u) << "the port's baud code 2";

  // Node 1 falls silent: its request goes out three times, a time-out of 20 ms apart (10 ms
  // made 2 steps of 10 ms), as node 2's settings say.
  slaves_->answering = {2};
  const PanelTime from = panel_->Now();
  Run(Milliseconds(300));
  const std::vector<PanelTime> sends = RequestsTo(1, from);
  ASSERT_EQ(sends.size(), 3u) << "the request and its two retries, then the node is given up";
  for (std::size_t n = 1; n < 3; ++n) {
    EXPECT_GT(sends[n] - sends[n - 1], Milliseconds(10)) << n;
    EXPECT_LT(sends[n] - sends[n - 1], Milliseconds(30)) << n;
  }
  EXPECT_FALSE(RequestsTo(2, from).empty()) << "node 2 is read on";
}

TEST_F(H140Modbus, ANodeBackFromSilenceIsReadAgainWhileTheOtherAnswersThroughout) {
  // Failed nodes are asked again every second, once the first round after a minute has run.
  constexpr std::uint32_t kReattachPeriod = 0xAF8 + 2 * 18;
  panel_->InternalRam()[board::kLadderMemory - board::kInternalRamBase + kReattachPeriod] = 1;
  Run(Seconds(61));
  slaves_->answering = {2};
  Run(Seconds(2));
  const PanelTime back = panel_->Now();
  ASSERT_TRUE(RequestsTo(2, back - Seconds(2)).size() > 10) << "node 2 answered throughout";
  slaves_->answering = {1, 2};
  Run(Seconds(2));
  // Node 1's tag, 400005, is register 4, which no probe asks for.
  std::size_t reads = 0;
  for (const auto& request : slaves_->requests) {
    if (request.node == 1 && request.at >= back && request.first == 4) ++reads;
  }
  EXPECT_GE(reads, 1u) << "node 1's block is read again within 2 s";
  EXPECT_FALSE(RequestsTo(2, back).empty());
}

/// What the panel sends on a port, with the settings of the last byte.
class Recorder : public SerialPeer {
 public:
  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override {
    bytes.push_back(byte);
    last = frame;
  }
  Bytes bytes;
  SerialFrame last;
};

class CountedHost : public BoardHost {
 public:
  void Enter() override { ++entries; }
  int entries = 0;
};

TEST(H140ModbusSlave, ALoneDownloadCommandAndItsSilenceOpenThePcLinkOnTheSlavesPort) {
  orvek::test::TemporaryHome home;
  orvek::test::TemporaryFolder folder;
  constexpr std::uint8_t kSelf = 5;
  model::Application app = firmware::test::MakeApplication(
      {.port = formats::Port::Com2, .slaveAddress = kSelf, .product = 509});
  // On port 2 the panel's own node holds its address in its first special byte.
  app.nodes.FindOwnPanelNode()->special[0] = kSelf;
  const Bytes application = firmware::test::ApplicationImage(home, std::move(app));
  BoardOki panel(*FindOkiModel("h140img"), StateFolder(folder.Get()));
  CountedHost host;
  Recorder master;
  panel.SetHost(&host);
  panel.Port2().Connect(&master);
  panel.PowerUp();
  test::InstallH140(panel, application);
  panel.StartProcessor(0x8000);
  const auto run = [&](PanelTime time) {
    ASSERT_FALSE(panel.Run(time)) << panel.Stopped()->Describe();
  };
  const auto send = [&](const Bytes& bytes) {
    master.bytes.clear();
    for (const std::uint8_t byte : bytes) panel.Port2().Receive(byte);
  };
  run(Milliseconds(14300));

  // A slave at 19,200 baud: a master's read of holding register 40001 is answered.
  Bytes request = {kSelf, 3, 0, 0, 0, 1};
  const std::uint16_t crc = Crc(request, request.size());
  request.insert(request.end(), {std::uint8_t(crc), std::uint8_t(crc >> 8)});
  send(request);
  run(Milliseconds(50));
  ASSERT_GE(master.bytes.size(), 3u);
  EXPECT_EQ(master.bytes[0], kSelf);
  EXPECT_EQ(master.bytes[1], 3);
  EXPECT_EQ(master.last.baud, 19200u);

  // A lone 0x99, with 800 ms of silence before and after it, is the PC's: it is answered at the
  // PC link's 115200 8N1, and the word that follows hands the board over to take the firmware.
  run(Milliseconds(800));
  send({0x99});
  run(Milliseconds(700));
  EXPECT_TRUE(master.bytes.empty()) << "not before the silence has lasted";
  run(Milliseconds(200));
  EXPECT_EQ(master.bytes, (Bytes{0x9B}));
  EXPECT_EQ(master.last.baud, formats::kPcLinkBaudRate);
  EXPECT_EQ(master.last.dataBits, 8u);
  EXPECT_FALSE(master.last.parity);
  EXPECT_EQ(master.last.stopBits, 1u);
  const int entries = host.entries;
  send({'T', 'E', 'V', 'O'});
  run(Milliseconds(900));
  EXPECT_EQ(host.entries, entries + 1);
  const auto ram = panel.InternalRam();
  EXPECT_EQ(ram[board::hand_over::kRequest - board::kInternalRamBase], 0x99);
  EXPECT_EQ(ram[board::hand_over::kPort - board::kInternalRamBase], 2);
}

}  // namespace
}  // namespace orvek::emulator::oki
