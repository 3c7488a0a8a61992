/*
 * Runs the polling engine with the Modbus master driver against simulated PLCs, tick by tick, and
 * checks the tag table, the nodes' state and the frames sent. The fixture's Run plays the line: it
 * advances the timers, lets the transmitter empty until a frame is complete, passes the frame to
 * `peer` and feeds the answer back byte by byte. Tests replace `peer` to make nodes silent, noisy
 * or late, and set `check` to test a condition after each exchange. PlcValue gives a polled
 * register a value that names its node and address, so data in the wrong slot shows up. Run does
 * not call PlcSecond; tests do so themselves.
 */
#include "firmware/common/plc_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "firmware/common/application_reader.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/modbus_master.h"
#include "formats/feature_records.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;
using formats::Port;
using test::Block;
using test::Group;
using test::Node;

/// The value that register `address` of node `node` holds in the simulated PLCs.
std::uint16_t PlcValue(std::uint8_t node, std::uint16_t address) {
  // Node 5's register 10 reads 5010 and node 6's register 0 reads 6000, so no two tags polled in
  // these tests share a value.
  return static_cast<std::uint16_t>(node * 1000 + address);
}

/// A PLC on the line: answers reads of holding registers with `PlcValue`, and writes by echo.
Bytes AnswerAsPlc(const Bytes& request) {
  // A frame that is too short or has a bad CRC gets an empty answer, which stands for silence on
  // the line.
  if (request.size() < 8 || !modbus::CrcMatches(request)) return {};
  const std::uint8_t node = request[0];
  const auto address = static_cast<std::uint16_t>(request[2] << 8 | request[3]);
  const auto quantity = static_cast<std::uint16_t>(request[4] << 8 | request[5]);
  Bytes answer = {node, request[1]};
  if (request[1] == modbus::kReadHoldingRegisters) {
    answer.push_back(static_cast<std::uint8_t>(2 * quantity));
    for (std::uint16_t i = 0; i < quantity; ++i) {
      const std::uint16_t value = PlcValue(node, static_cast<std::uint16_t>(address + i));
      // Modbus sends the high byte first: 5010 = 0x1392 goes out as 13 92.
      answer.push_back(static_cast<std::uint8_t>(value >> 8));
      answer.push_back(static_cast<std::uint8_t>(value));
    }
  } else {
    // A multiple-register write is confirmed with its start address and quantity, bytes 2 to 5 of
    // the request, and not with its data.
    answer.insert(answer.end(), request.begin() + 2, request.begin() + 6);
  }
  // AppendCrc writes at the given position, so the two bytes have to exist first.
  answer.resize(answer.size() + 2);
  modbus::AppendCrc(answer, answer.size() - 2);
  return answer;
}

class PlcEngine : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    // The same nodes on both ports.
    Bytes nodeRecords;
    Bytes groups;
    for (const Port on : {Port::Com1, Port::Com2}) {
      test::Append(nodeRecords,
                   test::Concat({
                       Node(on, 5, formats::kPlcModbusRtuMaster,
                            {Block("400001", 2, {}), Block("400011", 1, {})}),
                       Node(on, 6, formats::kPlcModbusRtuMaster, {Block("400001", 1, {})}),
                   }));
      // Node 5's blocks 0 and 1 and node 6's block 0 fill the tag table in this order: slots 0 and
      // 1 hold node 5's registers 0 and 1, slot 2 its register 10, and slot 3 node 6's register 0.
      test::Append(groups, test::Concat({Group(on, 5, {0, 1}), Group(on, 6, {0})}));
    }
    test::LoadImage({.nodes = nodeRecords, .blockList = groups});
    InitPortTables();
    // Without a screen, only the application's global block list is polled. The image and the port
    // tables must be in place before this call.
    UpdateBlockList(nullptr);
    // Failed nodes are probed again, as the start leaves it.
    for (const unsigned coil : kReattachCoils) SetSystemCoil(coil, true);
    StartPort(1);
  }

  void StartPort(int number) {
    // Assigning a whole new PlcPort drops the state of any earlier run. The nodes are entered by
    // hand with one retry and 100 ms, so a silent node fails quickly.
    port = PlcPort{.number = number,
                   .driver = &modbus::kMasterDriver,
                   .tables = &TablesOf(number),
                   .nodes = nodes};
    port.nodes[0] = {.address = 5, .retries = 1, .timeoutMs = 100};
    port.nodes[1] = {.address = 6, .retries = 1, .timeoutMs = 100};
    port.nodeCount = 2;
    StartPolling(port);
  }

  /// Runs the port for `ms` milliseconds of line time; `peer` answers each frame sent.
  void Run(int ms) {
    const int line = port.number - 1;
    auto& sent = test::Board().sent[line];
    // Ten ticks make a millisecond, so every hundredth tick also runs the 10-ms work and moves the
    // board's clock by one step.
    for (int tick = 0; tick < 10 * ms; ++tick) {
      PlcTick(port);
      if (tick % 100 == 99) {
        PlcTenMilliseconds(port);
        ++test::Board().time;
        SupervisePort(port, {});
      }
      // While the interrupt is off there is nothing to send. Each call below serves one empty
      // transmitter, and the interrupt going off afterwards means that `sent` holds a complete
      // frame.
      if (!test::Board().transmitInterrupt[line]) continue;
      PlcTransmitEmpty(port);
      if (test::Board().transmitInterrupt[line]) continue;
      const Bytes request = sent;
      // Emptied before the answer goes in, so that the next frame starts in an empty buffer.
      sent.clear();
      requests.push_back(request);
      // The whole answer arrives within a single tick, and an empty one leaves the engine to its
      // time-out.
      for (const std::uint8_t byte : peer(request)) PlcByteReceived(port, byte, false);
      if (check) check();
    }
  }

  std::uint16_t Slot(int n) const { return port.tables->memory.tagTable[n]; }
  bool Failed(int n) const { return TagFailed(*port.tables, n); }

  PlcNode nodes[2];
  PlcPort port;
  std::function<Bytes(const Bytes&)> peer = AnswerAsPlc;
  std::function<void()> check;
  std::vector<Bytes> requests;
};

TEST_F(PlcEngine, ProbesTheNodesThenPollsEveryBlock) {
  Run(200);
  EXPECT_TRUE(NodeIsAttached(port, 5));
  EXPECT_TRUE(NodeIsAttached(port, 6));
  EXPECT_EQ(port.tables->tagTableUpdated, 1);
  EXPECT_EQ(Slot(0), PlcValue(5, 0));
  EXPECT_EQ(Slot(1), PlcValue(5, 1));
  EXPECT_EQ(Slot(2), PlcValue(5, 10));
  EXPECT_EQ(Slot(3), PlcValue(6, 0));
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(Failed(n)) << n;
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0][0], 5);  // The probes come first, in node order.
  EXPECT_EQ(requests[1][0], 6);
  EXPECT_GT(SystemRegister(20), 0);  // The poll-cycle time.

  // The application sees the attached nodes, and keeps the bits of nodes the port lacks.
  LadderMemory().Sys_Reg_Arry[128] = 0x01;
  // Nodes 5 and 6 set bits 5 and 6, 0x20 and 0x40. Bit 0 was set beforehand for a node this port
  // does not have and must survive, which makes 0x61.
  LoadNodeStatus(port);
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[128], 0x61);
}

TEST_F(PlcEngine, KeepsTheLineSilentForTheGapAfterEveryAnswer) {
  auto& sent = test::Board().sent[0];
  int answeredAt = -1;
  std::vector<int> silences;
  // A loop of its own instead of Run, because the test needs the tick of each answer and the tick
  // at which the next frame's first byte appears. 20000 ticks are two seconds of line time.
  for (int tick = 0; tick < 20000; ++tick) {
    PlcTick(port);
    if (answeredAt >= 0 && !sent.empty()) {
      silences.push_back(tick - answeredAt);
      answeredAt = -1;
    }
    if (!test::Board().transmitInterrupt[0]) continue;
    PlcTransmitEmpty(port);
    if (test::Board().transmitInterrupt[0]) continue;
    const Bytes request = sent;
    sent.clear();
    for (const std::uint8_t byte : AnswerAsPlc(request)) PlcByteReceived(port, byte, false);
    answeredAt = tick;
  }
  ASSERT_GT(silences.size(), 10u);
  for (const int silence : silences) EXPECT_GT(silence, port.gapTicks);
}

TEST_F(PlcEngine, AMasterPortStartsFromTheApplicationsNodes) {
  PlcNode room[4];
  // Only the number and the room for nodes are given. StartMaster has to fill in the rest from the
  // image, and port 2's two nodes must not be counted.
  port = PlcPort{.number = 1, .nodes = room};
  modbus::StartMaster(port);
  EXPECT_EQ(port.nodeCount, 2);
  EXPECT_STREQ(MSG[22], "MODBUS PLC on port1");
  EXPECT_STREQ(MSG[20], "Driver Version 09.00E");
  Run(300);
  EXPECT_TRUE(NodeIsAttached(port, 6));
  EXPECT_EQ(Slot(3), PlcValue(6, 0));
}

TEST_F(PlcEngine, ASilentNodeFailsAloneAndComesBackByItselfAsItsPortsCoilAllows) {
  struct Case {
    int port;
    unsigned interval;  // The system register of the port's re-attach interval.
    unsigned coil, otherCoil;
  };
  for (const Case c : {Case{1, 18, 21, 22}, Case{2, 19, 22, 21}}) {
    SCOPED_TRACE(c.port);
    bool silent = true;
    // Captures this round's `silent`, so that changing the flag later brings node 6 back without
    // replacing the peer.
    peer = [&](const Bytes& request) {
      return silent && request[0] == 6 ? Bytes{} : AnswerAsPlc(request);
    };
    SetSystemRegister(c.interval, 1);  // Failed nodes are probed again every second.
    SetSystemCoil(c.coil, true);
    StartPort(c.port);
    for (int second = 0; second < 3; ++second) {
      Run(1000);
      PlcSecond(port);
    }
    EXPECT_FALSE(NodeIsAttached(port, 6));
    EXPECT_TRUE(Failed(3));
    // A failed tag's slot goes to 0 as well as being marked failed, while node 5's values stay.
    EXPECT_EQ(Slot(3), 0);
    EXPECT_FALSE(Failed(0));
    EXPECT_EQ(Slot(0), PlcValue(5, 0));

    // The application holds the probes of the port's failed nodes back by the port's coil.
    silent = false;
    // Node 6 would answer from here on. With its own coil off and the other port's on, staying
    // detached proves that the port looks at its own coil.
    SetSystemCoil(c.coil, false);
    SetSystemCoil(c.otherCoil, true);
    for (int second = 0; second < 3; ++second) {
      PlcSecond(port);
      Run(1000);
    }
    EXPECT_FALSE(NodeIsAttached(port, 6));

    SetSystemCoil(c.coil, true);
    SetSystemCoil(c.otherCoil, false);
    for (int second = 0; second < 3; ++second) {
      PlcSecond(port);
      Run(1000);
    }
    EXPECT_TRUE(NodeIsAttached(port, 6));
    EXPECT_FALSE(Failed(3));
    EXPECT_EQ(Slot(3), PlcValue(6, 0));
  }
}

TEST_F(PlcEngine, APortHoldsEveryNodeAddress) {
  Bytes records;
  for (int address = 0; address < 256; ++address) {
    test::Append(records, Node(Port::Com1, static_cast<std::uint16_t>(address),
                               formats::kPlcModbusRtuMaster, {}));
  }
  test::LoadImage({.nodes = records});
  InitPortTables();
  UpdateBlockList(nullptr);
  // The port only refers to this storage, so the vector has to live as long as the port is run.
  std::vector<PlcNode> room(256);
  port =
      PlcPort{.number = 1, .driver = &modbus::kMasterDriver, .tables = &TablesOf(1), .nodes = room};
  board::LineSettings line;
  LoadNodes(port, line);
  ASSERT_EQ(port.nodeCount, 256);
  EXPECT_EQ(port.nodes[255].address, 255);
  StartPolling(port);
  Run(8000);
  // Node 0 is the broadcast address, which no node answers.
  for (int address = 1; address < 256; ++address) {
    EXPECT_TRUE(NodeIsAttached(port, static_cast<std::uint8_t>(address))) << address;
  }
}

TEST_F(PlcEngine, ASilentFirstNodeLeavesTheOthersTheirTurnAtPowerUp) {
  // Node 5 is asked first and never answers. Its failure must not send the port to the PC link
  // before node 6 has had its probe, although nothing is attached yet at that moment.
  peer = [](const Bytes& request) { return request[0] == 5 ? Bytes{} : AnswerAsPlc(request); };
  StartPolling(port);
  Run(1000);
  EXPECT_FALSE(port.pcMode);
  EXPECT_EQ(port.pcModeDue, 0);
  EXPECT_TRUE(NodeIsAttached(port, 6));
  EXPECT_EQ(Slot(3), PlcValue(6, 0));
  EXPECT_FALSE(Failed(3));
}

TEST_F(PlcEngine, AScreenChangeDuringABlockReadStoresNothingOfItsAnswer) {
  test::LoadImage({
      .nodes = test::Concat({
          Node(Port::Com1, 5, formats::kPlcModbusRtuMaster,
               {Block("400001", 2, {}), Block("400011", 1, {})}),
          Node(Port::Com1, 6, formats::kPlcModbusRtuMaster, {Block("400001", 1, {})}),
      }),
      .blockList = Group(Port::Com1, 5, {0}),
      .screens =
          test::Concat({test::Screen({.number = 1, .blockList = Group(Port::Com1, 6, {0})}),
                        test::Screen({.number = 2, .blockList = Group(Port::Com1, 5, {1})})}),
  });
  // The global block takes slots 0 and 1 on both screens. Slot 2 belongs to the screen: node 6's
  // register 0 on screen 1, node 5's register 10 on screen 2.
  InitPortTables();
  UpdateBlockList(FindScreen(1));
  StartPolling(port);
  Run(100);
  ASSERT_EQ(Slot(2), PlcValue(6, 0));

  // Screen 2 comes while node 6's block is on the line: its slot 2 holds node 5's register 10.
  bool changed = false;
  peer = [&](const Bytes& request) {
    // The peer runs between the end of the request and the first byte of its answer, so changing
    // the list here leaves an exchange open. The 6000 that then arrives was meant for the old slot
    // 2, where 5010 now belongs.
    if (!changed && port.exchange == Exchange::Block && request[0] == 6) {
      changed = true;
      UpdateBlockList(FindScreen(2));
    }
    return AnswerAsPlc(request);
  };
  const std::uint16_t expected[] = {PlcValue(5, 0), PlcValue(5, 1), PlcValue(5, 10)};
  // Once the pass over the new list has ended, each of its slots holds its own register.
  check = [&] {
    // A zero means that the pass over the new list has not ended, and until then slot 2 may still
    // be unread.
    if (!changed || port.tables->tagTableUpdated == 0) return;
    for (int n = 0; n < 3; ++n) {
      ASSERT_FALSE(Failed(n)) << n;
      ASSERT_EQ(Slot(n), expected[n]) << n;
    }
  };
  Run(100);
  ASSERT_TRUE(changed);
  EXPECT_EQ(port.tables->tagTableUpdated, 1);
  EXPECT_EQ(Slot(2), PlcValue(5, 10));
}

TEST_F(PlcEngine, ATagShowsAsUnreadUntilItsBlockHasBeenRead) {
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(Failed(n)) << n << ": nothing has come at power-up";
  Run(200);
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(Failed(n)) << n;

  // A new screen's slots name other tags: unread until their block comes, where the global
  // block's stay as they were read.
  test::LoadImage({
      .nodes = test::Concat({
          Node(Port::Com1, 5, formats::kPlcModbusRtuMaster,
               {Block("400001", 2, {}), Block("400011", 1, {})}),
          Node(Port::Com1, 6, formats::kPlcModbusRtuMaster, {Block("400001", 1, {})}),
      }),
      .blockList = Group(Port::Com1, 5, {0}),
      .screens =
          test::Concat({test::Screen({.number = 1, .blockList = Group(Port::Com1, 6, {0})}),
                        test::Screen({.number = 2, .blockList = Group(Port::Com1, 5, {1})})}),
  });
  InitPortTables();
  UpdateBlockList(FindScreen(1));
  StartPolling(port);
  Run(100);
  ASSERT_EQ(Slot(2), PlcValue(6, 0));
  ASSERT_FALSE(Failed(2));
  UpdateBlockList(FindScreen(2));
  bool asked = false;
  peer = [&](const Bytes& request) {
    // request[3] is the low byte of the start address, so this picks the read of register 10. It
    // is looked at before the answer exists, when slot 2 must still count as unread.
    if (!asked && port.exchange == Exchange::Block && request[0] == 5 && request[3] == 10) {
      asked = true;
      EXPECT_TRUE(Failed(2)) << "node 6's value is not node 5's register 10";
      EXPECT_FALSE(Failed(0));
      EXPECT_FALSE(Failed(1));
    }
    return AnswerAsPlc(request);
  };
  Run(100);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(Failed(2));
  EXPECT_EQ(Slot(2), PlcValue(5, 10));
}

TEST_F(PlcEngine, APortWhoseNodesAllFailServesThePcLinkThenProbesTheNextNode) {
  peer = [](const Bytes&) { return Bytes{}; };
  Run(2000);
  ASSERT_TRUE(port.pcMode) << "the last attached node failed";
  EXPECT_TRUE(Failed(0) && Failed(3));
  EXPECT_EQ(port.plcPresent, 0);
  const board::LineSettings line;
  requests.clear();
  // The probes of the failed nodes have to stop too, so even one frame in these 500 ms fails the
  // test.
  Run(500);
  EXPECT_TRUE(requests.empty()) << "nothing goes to the PLC while the PC may talk";

  std::vector<std::uint8_t> probed;
  for (int round = 0; round < 3; ++round) {
    // Moves the clock past the PC's turn in one step. The next SupervisePort call gives the line
    // back to the PLC.
    test::Board().time += kPcModeSteps;
    SupervisePort(port, line);
    ASSERT_FALSE(port.pcMode);
    PlcTransmitEmpty(port);  // As the port, just opened, reports its transmitter empty.
    requests.clear();
    Run(1000);
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(modbus::CrcMatches(requests.front())) << "the probe goes out whole, once";
    probed.push_back(requests.front()[0]);
    ASSERT_TRUE(port.pcMode) << "the probe failed too";
  }
  EXPECT_EQ(probed, (std::vector<std::uint8_t>{5, 6, 5})) << "each return asks the next node";

  // The last round asked node 5, so this return asks node 6, which now answers and keeps the port
  // out of PC mode.
  peer = AnswerAsPlc;
  test::Board().time += kPcModeSteps;
  SupervisePort(port, line);
  Run(1000);
  EXPECT_TRUE(NodeIsAttached(port, 6));
  EXPECT_FALSE(port.pcMode);
  EXPECT_EQ(port.pcModeDue, 0);
}

TEST_F(PlcEngine, ABuildOfOneSettingAPortProbesEveryNodeOnItsReturnFromThePcLink) {
  test::Board().variant.plc.probeAllAfterPcLink = true;
  peer = [](const Bytes&) { return Bytes{}; };
  Run(2000);
  ASSERT_TRUE(port.pcMode);
  const board::LineSettings line;
  for (int round = 0; round < 2; ++round) {
    test::Board().time += kPcModeSteps;
    SupervisePort(port, line);
    PlcTransmitEmpty(port);
    requests.clear();
    Run(1000);
    std::vector<std::uint8_t> probed;
    for (const Bytes& request : requests) {
      // A silent node gets its probe more than once, so repeats in a row count as one: 5 5 6 6
      // becomes 5 6.
      if (probed.empty() || probed.back() != request[0]) probed.push_back(request[0]);
    }
    EXPECT_EQ(probed, (std::vector<std::uint8_t>{5, 6})) << "round " << round;
  }
}

TEST(PlcNodes, ABuildOfOneSettingAPortTakesTheLastNodesForEveryNode) {
  test::ResetBoard();
  // With settingsPerPort on, the last record's retry count and time-out serve every node. Node 5's
  // own 0 and 500 give way to node 6's 2 and 10.
  test::Board().variant.plc = {.settingsPerPort = true, .sendingSteps = 0};
  auto node = [](std::uint16_t address, std::uint8_t retries, std::uint16_t timeoutMs) {
    formats::NodeRecord record{.type = formats::NodeType::Plc,
                               .port = Port::Com1,
                               .address = address,
                               .plc = {.plcCode = formats::kPlcModbusRtuMaster}};
    record.serial = {.baudRate = 5, .retryCount = retries, .responseTimeoutMs = timeoutMs};
    // The stored length leaves out the four bytes of the length field itself.
    record.length = sizeof(record) - 4;
    Bytes bytes;
    test::Append(bytes, record);
    return bytes;
  };
  Bytes nodes = node(5, 0, 500);
  test::Append(nodes, node(6, 2, 10));
  test::LoadImage({.nodes = nodes});
  PlcNode room[4];
  PlcPort port{
      .number = 1, .driver = &modbus::kMasterDriver, .tables = &TablesOf(1), .nodes = room};
  board::LineSettings line;
  LoadNodes(port, line);
  ASSERT_EQ(port.nodeCount, 2);
  for (const PlcNode& each : std::span(room, 2)) {
    EXPECT_EQ(each.retries, 2) << int(each.address);
    EXPECT_EQ(each.timeoutMs, 10) << int(each.address);
  }

  // Retry count 2 and 10 ms: three sends of each probe, 20 ms apart, from node 5 on.
  InitPortTables();
  StartPolling(port);
  auto& sent = test::Board().sent[0];
  std::vector<int> sendTicks;
  for (int tick = 0; tick < 1500; ++tick) {
    PlcTick(port);
    if (tick % 100 == 99) PlcTenMilliseconds(port);
    if (!test::Board().transmitInterrupt[0]) continue;
    PlcTransmitEmpty(port);
    if (test::Board().transmitInterrupt[0]) continue;
    // The first byte is the node address, which keeps the probes of node 6 out of the count.
    if (!sent.empty() && sent[0] == 5) sendTicks.push_back(tick);
    sent.clear();
  }
  ASSERT_EQ(sendTicks.size(), 3u) << "node 5's probe, and its two repeats";
  // 200 ticks are 20 ms. The tolerance of 100 ticks is one step of the 10-ms timer that the loop
  // drives.
  EXPECT_NEAR(sendTicks[1] - sendTicks[0], 200, 100);
  EXPECT_NEAR(sendTicks[2] - sendTicks[1], 200, 100);
}

TEST_F(PlcEngine, NoWrongValueIsEverShownAsGoodOnACutOrNoisyLine) {
  Run(200);
  // A fixed seed makes the noise the same on every run, so a failure can be repeated.
  std::mt19937 random(2812);
  enum class Line { Cut, Noise, Late, Good } line = Line::Cut;
  Bytes previous;
  peer = [&](const Bytes& request) {
    Bytes answer = AnswerAsPlc(request);
    switch (line) {
      case Line::Cut:
        return Bytes{};
      case Line::Noise:
        for (std::uint8_t& byte : answer) {
          // About one byte in six is replaced, and one answer in five is then cut to a random
          // length, which may be zero or the full length.
          if (random() % 6 == 0) byte = static_cast<std::uint8_t>(random());
        }
        if (random() % 5 == 0) answer.resize(random() % (answer.size() + 1));
        return answer;
      case Line::Late: {
        // The answer to the request before, as from a node that answers too late.
        Bytes late = AnswerAsPlc(previous.empty() ? request : previous);
        previous = request;
        return late;
      }
      case Line::Good:
        break;
    }
    return answer;
  };
  const std::uint8_t nodes[] = {5, 5, 5, 6};
  const std::uint16_t addresses[] = {0, 1, 10, 0};
  check = [&] {
    for (int n = 0; n < 4; ++n) {
      // A tag may be marked failed at any time. What must not happen is a slot marked good that
      // holds another value than its own register's.
      if (!Failed(n)) {
        ASSERT_EQ(Slot(n), PlcValue(nodes[n], addresses[n])) << n;
      }
    }
  };
  for (const Line kind : {Line::Cut, Line::Noise, Line::Late, Line::Good}) {
    line = kind;
    for (int second = 0; second < 4; ++second) {
      Run(1000);
      PlcSecond(port);
    }
  }
  // PlcSecond is called 70 times with only 100 ms of line time between calls, so waits counted in
  // seconds run out without simulating the full time. By then every node must be back.
  for (int second = 0; second < 70; ++second) {
    Run(100);
    PlcSecond(port);
  }
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(Failed(n)) << n;
  EXPECT_TRUE(NodeIsAttached(port, 5));
  EXPECT_TRUE(NodeIsAttached(port, 6));
}

TEST_F(PlcEngine, QueuedRequestsGoFirstAndARefusedWriteIsRepeatedThenDropped) {
  Run(100);
  CommandEntry& command = port.command;
  const char address[] = "400021";
  // Copies six characters without a terminator, as addressLength gives the length.
  std::copy(address, address + 6, command.address);
  command.addressLength = 6;
  command.node = 5;
  command.letter = 'W';
  command.dataBytes = 4;
  command.words[0] = 0x5678;
  command.words[1] = 0x1234;
  requests.clear();
  // Set after the entry is filled, because this is what hands it to the engine. The engine sets it
  // back to 0 when the request is done or dropped.
  command.pending = 1;
  Run(50);
  EXPECT_EQ(command.pending, 0);
  const auto write = std::ranges::find_if(
      requests, [](const Bytes& request) { return request[1] == modbus::kWriteRegisters; });
  ASSERT_NE(write, requests.end());
  // Address 400021 becomes register 20. The quantity is 2 and the byte count 4, then words[0] goes
  // first, each word with its high byte ahead: 56 78 12 34.
  EXPECT_EQ(*write, (Bytes{5, 16, 0, 20, 0, 2, 4, 0x56, 0x78, 0x12, 0x34, 0x7A, 0x86}));

  int refusals = 0;
  peer = [&](const Bytes& request) {
    if (request[1] != modbus::kWriteRegisters) return AnswerAsPlc(request);
    ++refusals;
    // An exception answer: function 16 with the top bit set is 0x90, followed by the code 2 and
    // the CRC over these three bytes.
    Bytes answer = {request[0], 0x90, 2, 0, 0};
    modbus::AppendCrc(answer, 3);
    return answer;
  };
  command.pending = 1;
  Run(100);
  EXPECT_EQ(refusals, static_cast<int>(kAttempts));
  EXPECT_EQ(command.pending, 0);
  EXPECT_TRUE(NodeIsAttached(port, 5)) << "a node that refuses has answered";

  // Answers that cannot be used, three times, give the write up and the node with it.
  peer = [&](const Bytes& request) {
    Bytes answer = AnswerAsPlc(request);
    // Flipping the last byte breaks the CRC. Unlike a refusal, such an answer does not show the
    // node to be there, so it is detached along with the dropped write.
    if (request[1] == modbus::kWriteRegisters) answer.back() ^= 0xFF;
    return answer;
  };
  command.pending = 1;
  Run(100);
  EXPECT_EQ(command.pending, 0);
  EXPECT_FALSE(NodeIsAttached(port, 5));
  EXPECT_TRUE(NodeIsAttached(port, 6));
  peer = AnswerAsPlc;

  // A queued read that gets exception answers only is given up, and the task told so.
  peer = [&](const Bytes& request) {
    // Only the queued read starts at register 20. The polled blocks start at 0 and 10 and get
    // their normal answers.
    if (request[1] != modbus::kReadHoldingRegisters || request[3] != 20)
      return AnswerAsPlc(request);
    Bytes answer = {request[0], 0x83, 2, 0, 0};
    modbus::AppendCrc(answer, 3);
    return answer;
  };
  command.letter = 'R';
  command.dataBytes = 2;
  // A mark that must still be there at the end, since an exception answer carries no data to
  // store.
  command.words[0] = 77;
  command.pending = 1;
  Run(100);
  EXPECT_EQ(command.pending, 0);
  EXPECT_EQ(port.taskIgnore, 1);
  EXPECT_EQ(command.words[0], 77);
}

TEST(PlcNodes, TheNodeTableAndLineComeFromThePortsNodeRecords) {
  test::ResetBoard();
  formats::NodeRecord record{.type = formats::NodeType::Plc,
                             .port = Port::Com2,
                             .address = 0x0111,
                             .plc = {.plcCode = formats::kPlcModbusRtuMaster,
                                     .special1 = formats::PlcDescriptor::kMultipleWrite | 3,
                                     .special2 = 10}};
  record.serial = {.baudRate = 3,
                   .parity = formats::Parity::Even,
                   .dataBits = 1,
                   .retryCount = 2,
                   .interFrameDelayMs = 5,
                   .responseTimeoutMs = 250};
  record.length = sizeof(record) - 4;
  // Port 1's record comes first and must be passed over when port 2 loads its nodes.
  Bytes nodes = Node(Port::Com1, 9, formats::kPlcModbusRtuMaster, {});
  test::Append(nodes, record);
  test::LoadImage({.nodes = nodes});

  PlcNode room[4];
  PlcPort port{.number = 2, .nodes = room};
  board::LineSettings line;
  LoadNodes(port, line);
  ASSERT_EQ(port.nodeCount, 1);
  const PlcNode& node = port.nodes[0];
  // Only the low byte of the stored 0x0111 is kept as the node address.
  EXPECT_EQ(node.address, 0x11);
  EXPECT_EQ(node.retries, 2);
  EXPECT_EQ(node.interFrameDelayMs, 5);
  EXPECT_EQ(node.timeoutMs, 250);
  EXPECT_EQ(node.probeFunction, modbus::kReadInputRegisters);  // Stored type 3.
  // The stored 10 counts from 1 and the address on the line from 0, hence 9.
  EXPECT_EQ(node.probeAddress, 9);
  EXPECT_TRUE(node.multipleWrite);
  EXPECT_EQ(line.baudCode, 3);
  EXPECT_EQ(line.parity, 1);
  EXPECT_EQ(port.gapTicks, 10);
}

TEST(PlcBroadcast, EachPassEndsWithABlockOfDataRegistersToEveryNode) {
  test::ResetBoard();
  formats::NodeRecord everyNode{.type = formats::NodeType::Plc,
                                .port = Port::Com1,
                                .address = 0,
                                .plc = {.plcCode = formats::kPlcModbusRtuMaster,
                                        .special1 = formats::PlcDescriptor::kBroadcast}};
  everyNode.length = sizeof(everyNode) - 4;
  Bytes nodes = Node(Port::Com1, 5, formats::kPlcModbusRtuMaster, {Block("400001", 1, {})});
  test::Append(nodes, everyNode);
  Bytes broadcast;
  test::Append(broadcast, formats::BroadcastRecord{.enableCoil = 40,
                                                   .count = 5,
                                                   .area = formats::BroadcastArea::HoldingRegisters,
                                                   .modbusAddress = 101,
                                                   .firstDataRegister = 10});
  test::LoadImage({.nodes = nodes, .blockList = Group(Port::Com1, 5, {0}), .broadcast = broadcast});
  InitPortTables();
  UpdateBlockList(nullptr);
  LadderMemory() = {};
  // Bytes 20 to 25 are D10 to D12, low byte first, so D10 holds 0x0201, D11 0x0403 and D12 0x0605.
  for (std::uint8_t i = 0; i < 6; ++i) LadderMemory().Data_Reg_Arry[20 + i] = i + 1;
  SetSystemCoil(40, true);

  PlcNode room[4];
  PlcPort port{.number = 1, .nodes = room};
  modbus::StartMaster(port);
  ReadBroadcastInfo(port);
  std::vector<Bytes> requests;
  for (int tick = 0; tick < 3000; ++tick) {
    PlcTick(port);
    if (tick % 100 == 99) PlcTenMilliseconds(port);
    if (!test::Board().transmitInterrupt[0]) continue;
    PlcTransmitEmpty(port);
    if (test::Board().transmitInterrupt[0]) continue;
    requests.push_back(test::Board().sent[0]);
    test::Board().sent[0].clear();
    for (const std::uint8_t byte : AnswerAsPlc(requests.back())) PlcByteReceived(port, byte, false);
  }
  // To node 0: the stored address 101 goes out as 100, and a count of 5 becomes 3 registers, 6
  // bytes. Each register goes high byte first, so D10 is sent as 2 1.
  const Bytes expected = {0, 16, 0, 100, 0, 3, 6, 2, 1, 4, 3, 6, 5, 0xA8, 0xDB};
  // The 3000 ticks are 300 ms of line time, in which at least two passes have to end.
  EXPECT_GE(std::ranges::count(requests, expected), 2);

  // Node 0 must get nothing but the broadcast write, neither a probe nor a poll.
  EXPECT_EQ(std::ranges::count_if(requests, [](const Bytes& r) { return r[0] == 0 && r[1] != 16; }),
            0);
  EXPECT_EQ(port.tables->memory.tagTable[0], PlcValue(5, 0));

  SetSystemCoil(40, false);
  // The enable coil is looked at again by this call, which then switches the broadcast off.
  ReadBroadcastInfo(port);
  EXPECT_EQ(port.broadcast.on, 0);
}

TEST_F(PlcEngine, AnyBytesAtAllCorruptNothing) {
  std::mt19937 random(77);
  peer = [&](const Bytes& request) {
    // Some good answers keep nodes attached, so that the port goes on polling.
    if (random() % 4 == 0) return AnswerAsPlc(request);
    Bytes answer(random() % 400);
    for (std::uint8_t& byte : answer) byte = static_cast<std::uint8_t>(random());
    // A right address, function or CRC is put in about half the time each, so that some random
    // frames get past the first tests and reach the code behind them.
    if (!answer.empty() && random() % 2 == 0) answer[0] = request[0];
    if (answer.size() > 1 && random() % 2 == 0)
      answer[1] = request[1] | (random() % 4 == 0 ? 0x80 : 0);
    if (answer.size() >= 4 && random() % 2 == 0) modbus::AppendCrc(answer, answer.size() - 2);
    return answer;
  };
  // Only slots 0 to 3 are in use. The rest of the table is copied, so that a write outside the
  // polled slots shows as a difference.
  const std::vector<std::uint16_t> before(port.tables->memory.tagTable.begin() + 4,
                                          port.tables->memory.tagTable.end());
  for (int second = 0; second < 20; ++second) {
    Run(500);
    PlcSecond(port);
    // Bytes that nobody asked for, arriving between the runs and not as an answer.
    for (int i = 0; i < 200; ++i)
      PlcByteReceived(port, static_cast<std::uint8_t>(random()), random() % 9 == 0);
  }
  const std::vector<std::uint16_t> after(port.tables->memory.tagTable.begin() + 4,
                                         port.tables->memory.tagTable.end());
  EXPECT_EQ(before, after);
  // Shows that the port went on sending throughout, as a stalled port would leave the table
  // unchanged too.
  EXPECT_GT(requests.size(), 50u);
}

}  // namespace
}  // namespace orvek::firmware
