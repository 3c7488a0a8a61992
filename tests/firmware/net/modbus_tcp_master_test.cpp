/*
 * Runs the Modbus TCP master against a simulated PLC that speaks TCP in whole Ethernet frames.
 * Load prepares the network, the application image and the port tables, and must come before
 * StartPLCComm. Time moves in Steps, made by Run or by the board's idle hook while the panel
 * waits: the port's ticks, CheckEthComm, then the server's turn. The server takes what the panel
 * sent and delivers its replies through the Ethernet interrupt, and the tests read the outcome
 * from the tag table, the node's state and the recorded requests.
 */
#include "firmware/net/modbus_tcp_master.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "firmware/common/application_area.h"
#include "firmware/common/ladder.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_tables.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"
#include "tests/firmware/net/frame_queue.h"
#include "tests/firmware/net/peer_frames.h"

namespace orvek::firmware::net {
namespace {

using formats::Port;
using test::Controller;
using test::Deliver;
using test::Frame;
using namespace test::peer;

constexpr std::uint8_t kNode = 5;
/// The Modbus TCP master's driver.
constexpr std::uint8_t kMaster = 132;
// The same address as kPeer, which fits the peer's hardware address that Datagram puts on every
// frame and that Load enters for the PLC.
const Bytes kPlc = {192, 0, 2, 1};

/// A Modbus TCP server on the panel's network: accepts the panel's connections and answers reads
/// of holding registers with `100 * node + address`, writes by their echo.
struct Server {
  // Silent accepts connections and records requests but sends nothing back; Refuses resets each
  // SYN; Splits cuts each answer into two segments; BabblesOnce spoils one answer and then turns
  // into Answers.
  enum class Mood { Answers, Silent, Refuses, Splits, BabblesOnce };
  /// A connection, by the panel's port: the server's next byte and the panel's.
  struct Connection {
    std::uint32_t next;
    std::uint32_t expected;
  };
  Mood mood = Mood::Answers;
  std::map<std::uint16_t, Connection> connections;
  std::vector<Bytes> requests;  ///< Each request's header, unit and PDU.

  /// Answers what the panel sent.
  void Serve() {
    std::vector<Frame> sent;
    // The list is emptied before the loop because a reply runs the stack's interrupt, which may
    // append new frames to it. Those wait for the next Serve instead of changing the vector being
    // walked.
    sent.swap(Controller().sent);
    for (const Frame& frame : sent) Take(frame);
  }

  void Take(const Frame& frame) {
    // 54 bytes are the Ethernet, IP and TCP headers (14 + 20 + 20) without options, so the fixed
    // offsets below lie inside the frame.
    if (frame.size() < 54 || Get16(frame, 12) != 0x0800 || frame[23] != kProtocolTcp) return;
    if (Get16(frame, 36) != kModbusTcpServerPort) return;
    const std::uint16_t from = Get16(frame, 34);
    const std::uint8_t flags = frame[47];
    // The upper four bits count the TCP header in 32-bit words: 0x50 gives 5 * 4 = 20, so data
    // starts at byte 54. Its end comes from the IP total length and not from the frame's size,
    // which keeps padding out of the data.
    const std::size_t header = std::size_t(frame[46] >> 4) * 4;
    const std::size_t total = Get16(frame, 16);
    const Bytes data(frame.begin() + 34 + long(header), frame.begin() + 14 + long(total));
    const std::uint32_t theirs = Get32(frame, 38);
    if (flags & kSyn) {
      if (mood == Mood::Refuses) {
        // A SYN takes up one sequence number, hence the acknowledgement of theirs + 1.
        Reply(from, 0, theirs + 1, kRst | kAck, {});
        return;
      }
      // A repeated SYN gets the same answer.
      const std::uint32_t first = 7000 + 100 * std::uint32_t(connections.size());
      // try_emplace leaves an existing entry as it is, so the answer to a repeated SYN carries the
      // same number. The first connection stores 7001: 7000 goes out with the SYN, and data starts
      // at 7001.
      Connection& connection =
          connections.try_emplace(from, Connection{first + 1, 0}).first->second;
      connection.expected = theirs + 1;
      Reply(from, connection.next - 1, theirs + 1, kSyn | kAck, {});
      return;
    }
    const auto found = connections.find(from);
    // Bare acknowledgements end here, and so does a segment that does not start at the expected
    // byte. A request that TCP repeats is therefore recorded and answered once.
    if (data.empty() || found == connections.end() || theirs != found->second.expected) return;
    Connection& connection = found->second;
    requests.push_back(data);
    connection.expected = theirs + std::uint32_t(data.size());
    if (mood == Mood::Silent) return;
    Bytes answer = Answer(data);
    if (mood == Mood::BabblesOnce) {
      // A header that claims more than any answer holds.
      answer = {answer[0], answer[1], 0, 0, 0x03, 0xE8, answer[6], 3};
      // Changed before the reply goes out, so just one answer is spoilt. Its length field, 0x03E8,
      // claims 1000 bytes where two follow.
      mood = Mood::Answers;
    }
    // Five bytes end in the middle of the length field, so the panel cannot know the answer's size
    // from the first piece.
    const std::size_t first = mood == Mood::Splits ? 5 : answer.size();
    Reply(from, connection.next, connection.expected, kAck | kPsh,
          Bytes(answer.begin(), answer.begin() + long(first)));
    // The second piece has to start at the byte after the first, so the count moves on between the
    // two replies.
    connection.next += std::uint32_t(first);
    if (first == answer.size()) return;
    Reply(from, connection.next, connection.expected, kAck | kPsh,
          Bytes(answer.begin() + long(first), answer.end()));
    connection.next += std::uint32_t(answer.size() - first);
  }

  // Echoes the header, unit and function, then adds the data. A read of 2 registers at address 10
  // from node 5 gives the byte count 4 and the values 510 and 511. The length field counts what
  // follows it: 13 bytes in all make 7. The request must hold at least 12 bytes.
  static Bytes Answer(const Bytes& request) {
    Bytes answer(request.begin(), request.begin() + 8);
    const std::uint8_t node = request[6];
    const std::uint16_t address = Get16(request, 8);
    if (request[7] == 3) {
      const std::uint16_t count = Get16(request, 10);
      answer.push_back(std::uint8_t(2 * count));
      for (std::uint16_t i = 0; i < count; ++i) {
        const auto value = std::uint16_t(100 * node + address + i);
        answer.insert(answer.end(), {std::uint8_t(value >> 8), std::uint8_t(value)});
      }
    } else {
      answer.insert(answer.end(), request.begin() + 8, request.begin() + 12);
    }
    Put16(answer, 4, std::uint16_t(answer.size() - 6));
    return answer;
  }

  void Reply(std::uint16_t to, std::uint32_t sequence, std::uint32_t acknowledgement,
             std::uint8_t flags, const Bytes& data) {
    // A SYN carries the maximum segment size option, 0x05B4 = 1460 bytes.
    const Bytes options = (flags & kSyn) ? Bytes{2, 4, 0x05, 0xB4} : Bytes{};
    Deliver(
        Datagram(kProtocolTcp,
                 Segment(to, sequence, acknowledgement, flags, data, options, kModbusTcpServerPort),
                 kPanel, kPlc));
  }
};

// A node with one block of two registers from 400011, which go over the wire as address 10. The
// link data is laid over the finished record at its offset. The TCP port stays 0, and the server
// still expects the connection at kModbusTcpServerPort.
Bytes EthernetNode(std::uint8_t address, std::uint8_t plcCode = kMaster,
                   std::uint16_t responseMs = 200) {
  Bytes node = firmware::test::Node(Port::Ethernet, address, plcCode,
                                    {firmware::test::Block("400011", 2, {})});
  const formats::EthernetLink link{.ipAddress = {kPlc[0], kPlc[1], kPlc[2], kPlc[3]},
                                   .tcpPort = formats::Le16(0),
                                   .interFrameDelayMs = formats::Le16(0),
                                   .responseTimeoutMs = formats::Le16(responseMs)};
  const auto bytes = formats::BytesOf(link);
  std::copy(bytes.begin(), bytes.end(), node.begin() + offsetof(formats::NodeRecord, ethernet));
  return node;
}

class ModbusTcpMaster : public testing::Test {
 protected:
  void Load(const Bytes& node) {
    test::StartOnTestNetwork();
    TCPInit();
    // Must follow StartOnTestNetwork, which empties the table. The server answers TCP only, so a
    // query for the PLC's hardware address would get no reply.
    EnterArp(kPlc.data(), kPeerMac.data());
    firmware::test::LoadImage(
        {.nodes = node, .blockList = firmware::test::Group(Port::Ethernet, kNode, {0})});
    // The ports count from 0 here and from 1 in PlcPortOf: index 2 is port 3.
    hardwareSettings.ports[2] = formats::PortFunction::Plc;
    InitPortTables();
    UpdateBlockList(nullptr);
    for (const unsigned coil : kReattachCoils) SetSystemCoil(coil, true);
    // Each wait of the panel is 10 ms of its ticks, and the server's turn.
    firmware::test::Board().onIdle = [this] { Step(); };
  }

  // One step stands for 10 ms: 100 ticks, one ten-millisecond call, and on every hundredth step,
  // the first included, the call for the second. The server comes last, so its replies are in
  // place when the next step begins.
  void Step() {
    PlcPort& port = PlcPortOf(3);
    for (int tick = 0; tick < 100; ++tick) PlcTick(port);
    PlcTenMilliseconds(port);
    if (ticks_++ % 100 == 0) PlcPortsSecond();
    CheckEthComm();
    server.Serve();
  }

  /// Runs the main loop's part for `ms` milliseconds.
  void Run(int ms) {
    // Whole steps only: 200 ms make 20, and less than 10 ms makes none. The board's time is
    // advanced here and not in Step, which the idle hook calls too.
    for (int step = 0; step < ms / 10; ++step) {
      ++firmware::test::Board().time;
      Step();
    }
  }

  std::uint16_t Slot(int n) const { return TablesOf(3).memory.tagTable[n]; }
  bool Failed(int n) const { return TagFailed(TablesOf(3), n); }
  bool Attached() const { return NodeIsAttached(PlcPortOf(3), kNode); }

  Server server;
  PlcStart start;
  int ticks_ = 0;
};

TEST_F(ModbusTcpMaster, ReadsItsNodesBlocksOverTcpAndSendsATasksWrite) {
  Load(EthernetNode(kNode));
  StartPLCComm(start);
  ASSERT_TRUE(start.ports[2].master);
  EXPECT_TRUE(start.ports[2].present) << "the result screen lists the node that answered";
  ASSERT_EQ(start.ports[2].nodes.size(), 1u);
  EXPECT_EQ(start.ports[2].nodes[0], kNode);
  Run(200);
  EXPECT_TRUE(Attached());
  // The server's value tells node and address apart: 100 * 5 + 10 = 510 for the block's first
  // register.
  EXPECT_EQ(Slot(0), 100 * kNode + 10);
  EXPECT_EQ(Slot(1), 100 * kNode + 11);
  EXPECT_FALSE(Failed(0));
  EXPECT_EQ(TablesOf(3).tagTableUpdated, 1);
  ASSERT_GE(server.requests.size(), 3u);
  const Bytes& read = server.requests.back();
  // The transaction number is copied from the request itself, since any value will do here. The 6
  // counts the unit and the five bytes of the read.
  EXPECT_EQ(read, (Bytes{read[0], read[1], 0, 0, 0, 6, kNode, 3, 0, 10, 0, 2}))
      << "a read of the block behind the protocol's header, unit = node";
  EXPECT_NE(Get16(read, 0), Get16(server.requests[server.requests.size() - 2], 0))
      << "each request its own transaction";

  // A task's write goes out on the node's connection and frees the entry.
  CommandEntry& command = PlcPortOf(3).command;
  command.letter = 'W';
  command.node = kNode;
  std::copy_n("400021", 6, command.address);
  command.addressLength = 6;
  command.dataBytes = 2;
  command.words[0] = 0x1234;
  // Set last, when the entry is complete.
  command.pending = 1;
  Run(100);
  EXPECT_EQ(command.pending, 0);
  bool written = false;
  for (const Bytes& request : server.requests) {
    // One word goes out as function 6, and 400021 becomes address 20. The size is tested first, so
    // the other bytes are read only where they exist.
    written = written || (request.size() == 12 && request[7] == 6 && Get16(request, 8) == 20 &&
                          Get16(request, 10) == 0x1234);
  }
  EXPECT_TRUE(written);
  EXPECT_EQ(server.connections.size(), 1u) << "one connection to the node, kept";

  // The node status of port 3 for the application.
  LoadNodeStatus();
  // One bit a node, eight to an array element: node 5 is bit 5 of element 192.
  EXPECT_EQ(LadderMemory().Sys_Reg_Arry[192 + kNode / 8] >> kNode % 8 & 1, 1);
}

TEST_F(ModbusTcpMaster, GivesUpANodeThatDoesNotAnswerAndTakesItBackWhenItDoes) {
  for (const Server::Mood mood : {Server::Mood::Silent, Server::Mood::Refuses}) {
    SCOPED_TRACE(int(mood));
    Load(EthernetNode(kNode));
    // Load has started the panel's TCP anew, so the connections and sequence numbers of the
    // previous round must go too.
    server = {};
    server.mood = mood;
    StartPLCComm(start);
    EXPECT_FALSE(start.ports[2].present);
    Run(500);
    EXPECT_FALSE(Attached());
    EXPECT_TRUE(Failed(0) && Failed(1)) << "the node's tags are marked failed";
    EXPECT_TRUE(PlcPortOf(3).pcMode) << "with no node left, the port keeps silent for a while";

    // The PLC comes back: after the silence its node is probed and read again.
    server.mood = Server::Mood::Answers;
    // 11 seconds are 1100 steps with 11 calls of PlcPortsSecond, enough for the silence and the
    // probe after it.
    Run(11000);
    EXPECT_TRUE(Attached());
    EXPECT_FALSE(Failed(0));
    EXPECT_EQ(Slot(1), 100 * kNode + 11);
  }
}

// Neither fault may cost the node its place: pieces are joined into one answer, and after the
// spoilt one the next reads have to bring the value 511.
TEST_F(ModbusTcpMaster, TakesAnAnswerInPiecesAndGetsOverOneThatNoRequestHas) {
  for (const Server::Mood mood : {Server::Mood::Splits, Server::Mood::BabblesOnce}) {
    SCOPED_TRACE(int(mood));
    Load(EthernetNode(kNode));
    server = {};
    server.mood = mood;
    StartPLCComm(start);
    Run(1000);
    EXPECT_TRUE(Attached());
    EXPECT_EQ(Slot(1), 100 * kNode + 11);
    EXPECT_FALSE(Failed(1));
  }
}

// The node differs from the other tests' only in its PLC code, so the code alone decides that no
// master runs.
TEST_F(ModbusTcpMaster, AnAsciiPortOrASlavePortHasNoMaster) {
  for (const std::uint8_t code : {formats::kPlcAsciiCommunication, formats::kPlcModbusTcpSlave}) {
    SCOPED_TRACE(int(code));
    Load(EthernetNode(kNode, code));
    server = {};
    StartPLCComm(start);
    Run(200);
    EXPECT_FALSE(EthernetMasterRuns());
    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(Controller().sent.empty()) << "nothing goes out";
  }
}

TEST_F(ModbusTcpMaster, TheKeypadPanelProbesItsEthernetNodesSoonerAndAgainAfterAScreenChange) {
  // A copy of the build's own variant, so only the two settings below differ from it.
  Variant variant = ThisBuild();
  variant.plc.firstEthernetReattachSeconds = 10;
  variant.plc.ethernetProbesAfterScreenChange = true;
  Load(EthernetNode(kNode));
  // Set after Load, which starts with a fresh board, and before StartPLCComm, whose effect is
  // checked.
  firmware::test::Board().variant = variant;
  // Cleared so that the 60 found below must have been written by the start.
  SetSystemRegister(22, 0);
  StartPLCComm(start);
  EXPECT_LE(PlcPortOf(3).reattachCountdown, 10) << "the first pass over the failed nodes";
  EXPECT_EQ(SystemRegister(22), 60) << "the later ones";
  Run(200);
  // From here the indices count from the list change.
  server.requests.clear();
  UpdateBlockList(nullptr);
  Run(100);
  // The read under way when the list changed may still go; then the node is probed (its first
  // register, one), before its block is read again.
  ASSERT_GE(server.requests.size(), 3u);
  // The block's own read has address 10 and count 2, so the two cannot be confused.
  const auto probe = [](const Bytes& request) {
    return Get16(request, 8) == 0 && Get16(request, 10) == 1;
  };
  EXPECT_TRUE(probe(server.requests[0]) || probe(server.requests[1]));
  EXPECT_FALSE(probe(server.requests.back()));
}

}  // namespace
}  // namespace orvek::firmware::net
