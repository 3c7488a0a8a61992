// The DH-485 link layer of a panel at node 2 on a network whose other station is node 1, at baud
// code 0 (slot time 133 ms, idle time 14 ms): the test plays the port driver, handing the layer
// the frames that arrive and reading back the frames it hands over to send.
#include "firmware/common/dh485_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "firmware/common/plc_engine.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware::dh485 {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kPanel = 0x82, kStation = 0x81;

/// A frame as it travels without DLE pairs: DLE STX, the bytes, DLE ETX and its check.
Bytes Framed(const Bytes& bytes) {
  Bytes frame = {kDle, kStx};
  frame.insert(frame.end(), bytes.begin(), bytes.end());
  frame.insert(frame.end(), {kDle, kEtx, 0, 0});
  CRC_CAL_from_isr(frame.data(), unsigned(frame.size() - 1));
  return frame;
}

class Dh485Station : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    for (const int port : {1, 2}) {
      Dh485Link& link = LinkOf(port);
      link = Dh485Link{};
      link.OUR_ADDRESS = 2;
      link.NETWORK_Port_Baud_L = 0;
      TakeLinkTimes(link);
      Init_DH485_DRIVER(link);
      link.Our_node_is_online = 1;
    }
  }

  Dh485Link& Link() { return LinkOf(port_); }

  void Receive(const Bytes& frame) {
    std::copy(frame.begin(), frame.end(), Link().NETWOK_RECEIVE_BUF);
    ServiceFrame(port_);
  }

  /// The frame that the layer has handed over since the last one taken, as the driver sends it.
  std::optional<Bytes> Sent() {
    Dh485Link& link = Link();
    if (link.NW_start_count == taken_) return std::nullopt;
    taken_ = link.NW_start_count;
    // The first byte as the serial entries hand it to the transmitter.
    Bytes frame = {port_ == 2 ? FirstDataByte2 : FirstDataByte};
    for (unsigned i = 1; i < link.Bytes_to_be_sent; ++i) {
      frame.push_back(link.SPI_TX_ptr != nullptr ? link.SPI_TX_ptr[i] : link.UART1_send_ptr[i - 1]);
    }
    link.NW_TX_complete = 1;
    return frame;
  }

  /// Runs ticks until the layer hands over a frame, at most `ticks`; the ticks it took.
  int UntilSent(int ticks, Bytes& frame) {
    for (int tick = 1; tick <= ticks; ++tick) {
      TimerFunction(port_);
      if (std::optional<Bytes> sent = Sent()) {
        frame = *sent;
        return tick;
      }
    }
    return -1;
  }

  /// A command from node 1 as the port driver takes it, by the contract that the driver keeps
  /// with the layer: the kind told, and the data buffer filled unless it still holds a command.
  void Command(const Bytes& data) {
    const Bytes frame = Framed(data);
    Dh485Link& link = Link();
    link.DH485_command_packet = 1;
    if (link.DH485_DATA_PACKET_NO.state == 1) {
      link.BUFFERS_ARE_FULL = 1;
    } else {
      std::copy(frame.begin(), frame.end(), link.DH485_DATA_PACKET_NO.frame);
      link.DH485_DATA_PACKET_NO.length = std::uint16_t(frame.size() - 1);
    }
    Receive(frame);
  }

  int port_ = 1;
  std::uint32_t taken_ = 0;
};

TEST_F(Dh485Station, TheCheckOfATokenFromNodeNineToItself) {
  Bytes token = {kDle, kStx, 0x89, 0x00, 0x89, kDle, kEtx, 0, 0};
  EXPECT_EQ(CRC_CAL_from_isr(token.data(), 8), 0xCD0D);
  EXPECT_EQ(token[7], 0x0D);
  EXPECT_EQ(token[8], 0xCD);
}

// Solicited by node 1, the panel acknowledges; handed the token with nothing to send, it
// solicits the address after its own once the idle time has passed, and with no answer within a
// slot time passes the token to node 1.
TEST_F(Dh485Station, WithTheTokenAndNothingToSendItSolicitsTheNextAddressThenPassesTheToken) {
  Receive(Framed({kPanel, kSolicit, kStation, kStation}));
  Bytes frame;
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame, (Bytes{0x10, 0x02, 0x81, 0x18, 0x82, 0x10, 0x03, 0x88, 0x9A}));

  Receive(Framed({kPanel, kTokenPass, kStation}));
  EXPECT_EQ(UntilSent(200, frame), 140) << "the idle time, 14 ms";
  EXPECT_EQ(frame, (Bytes{0x10, 0x02, 0x83, 0x01, 0x82, 0x81, 0x10, 0x03, 0xC4, 0x5B}));
  EXPECT_EQ(UntilSent(2000, frame), 1330) << "the slot time";
  EXPECT_EQ(frame, Framed({kStation, kTokenPass, kPanel}));

  // Node 1 takes it and passes it back: the next address of the gap.
  Receive(Framed({0x83, kSolicit, kStation, kStation}));
  Receive(Framed({kPanel, kTokenPass, kStation}));
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame, Framed({kStation, kTokenPass, kPanel}))
      << "node 1 solicited meanwhile: the round is seen, the token goes on";
}

// 0.9 s without a frame: the panel claims the token, then solicits every address from its own
// on, a slot time each; whatever it hears starts the silence again.
TEST_F(Dh485Station, SilenceStartsTheClaimThenAScanFromTheNextAddress) {
  Bytes frame;
  EXPECT_EQ(UntilSent(10000, frame), 9000);
  EXPECT_EQ(frame, (Bytes{0x10, 0x02, 0x82, 0x02, 0x82, 0x10, 0x03, 0xA9, 0x19}));
  EXPECT_EQ(UntilSent(2000, frame), 1330);
  EXPECT_EQ(frame, Framed({0x83, kSolicit, kPanel, kPanel}));
  EXPECT_EQ(UntilSent(2000, frame), 1330);
  EXPECT_EQ(frame, Framed({0x84, kSolicit, kPanel, kPanel}));

  // Node 4 answers: it follows the panel and takes the token.
  Receive(Framed({kPanel, kAcknowledge, 0x84}));
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame, Framed({0x84, kTokenPass, kPanel}));
  Receive(Framed({0x85, kTokenPass, 0x84}));
  EXPECT_EQ(UntilSent(8999, frame), -1) << "a frame heard 0.9 s ago keeps the claim off";
  EXPECT_EQ(UntilSent(2, frame), 1);
  EXPECT_EQ(frame, Framed({kPanel, kClaimToken, kPanel}));
}

// At the top address the scan goes round: nodes 0 to 30.
TEST_F(Dh485Station, AScanFromTheTopAddressGoesRoundToTheOneBelowIt) {
  Dh485Link& link = Link();
  link = Dh485Link{};
  link.OUR_ADDRESS = 31;
  TakeLinkTimes(link);
  Init_DH485_DRIVER(link);
  link.Our_node_is_online = 1;
  Bytes frame;
  ASSERT_EQ(UntilSent(10000, frame), 9000);
  std::vector<int> solicited;
  while (UntilSent(2000, frame) > 0 && frame[3] == kSolicit) solicited.push_back(frame[2] & 0x7F);
  std::vector<int> expected;
  for (int node = 0; node <= 30; ++node) expected.push_back(node);
  EXPECT_EQ(solicited, expected);
}

// A command is acknowledged at once and answered with the next token; a command that comes
// while one waits gets a negative acknowledgement.
TEST_F(Dh485Station, ACommandIsAcknowledgedAndAnsweredOnTheNextToken) {
  const Bytes command = {kPanel, kDataFrame, kStation, 0x0F, 0x00, 0x12, 0x34};
  Command(command);
  Bytes frame;
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame, (Bytes{0x10, 0x02, 0x81, 0x18, 0x82, 0x10, 0x03, 0x88, 0x9A}));
  ASSERT_EQ(Link().FRAME_DONE_NETWORK, 1) << "the driver is handed the command";

  Command(command);
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame, Framed({kStation, kNegativeAcknowledge, kPanel}));

  // The driver builds its answer over the command.
  Dh485Link& link = Link();
  link.FRAME_DONE_NETWORK = 0;
  const Bytes answer = Framed({kStation, kDataFrame, kPanel, 0x4F, 0x00, 0x12, 0x34});
  std::copy(answer.begin(), answer.end(), link.DH485_DATA_PACKET_NO.frame);
  link.DH485_DATA_PACKET_NO.length = std::uint16_t(answer.size() - 1);
  link.Controller_response_ready = 1;
  EXPECT_EQ(UntilSent(1000, frame), -1) << "nothing without the token";
  Receive(Framed({kPanel, kTokenPass, kStation}));
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame, answer);
  link.Response_sent_complete = 1;
  Receive(Framed({kPanel, kAcknowledge, kStation}));
  EXPECT_EQ(link.DH485_DATA_PACKET_NO.state, 0) << "the buffer is free again";
  EXPECT_EQ(UntilSent(200, frame), 140);
  EXPECT_EQ(frame[3], kSolicit) << "and the token is used as if nothing had waited";
}

// An answer and a command of the panel's, both waiting, take turns on successive tokens, the
// command first: each one sent hands the next token to the other.
TEST_F(Dh485Station, AnAnswerAndACommandBothReadyTakeTurnsOnTheTokens) {
  Dh485Link& link = Link();
  link.NEXT_TOP_NODE = kStation;
  const Bytes answer = Framed({kStation, kDataFrame, kPanel, 0x4F, 0x00, 0x12, 0x34});
  const Bytes command = Framed({kStation, kDataFrame, kPanel, 0x0F, 0x00, 0x01, 0x00});
  const auto answerReady = [&] {
    std::copy(answer.begin(), answer.end(), link.DH485_DATA_PACKET_NO.frame);
    link.DH485_DATA_PACKET_NO.length = std::uint16_t(answer.size() - 1);
    link.Controller_response_ready = 1;
  };
  const auto commandReady = [&] {
    std::copy(command.begin(), command.end(), link.DH485_UNSOLICITED_MESSAGE_BUFFER);
    link.DH485_UNSOLICITED_MESSAGE_last = std::uint16_t(command.size() - 1);
    link.Unsolicited_message_ready = 1;
  };
  // Each token's frame, acknowledged by node 1; the panel then uses the rest of the token and
  // passes it back.
  const auto onTheToken = [&] {
    Receive(Framed({kPanel, kTokenPass, kStation}));
    Bytes frame, rest;
    EXPECT_EQ(UntilSent(200, frame), 140);
    Receive(Framed({kPanel, kAcknowledge, kStation}));
    for (int n = 0; n < 3 && (rest.size() < 4 || rest[3] != kTokenPass); ++n) {
      EXPECT_GT(UntilSent(2000, rest), 0);
    }
    EXPECT_EQ(rest, Framed({kStation, kTokenPass, kPanel}));
    return frame;
  };
  answerReady();
  commandReady();
  EXPECT_EQ(onTheToken(), command);
  commandReady();
  EXPECT_EQ(onTheToken(), answer) << "the answer that waited goes before the next command";
  answerReady();
  EXPECT_EQ(onTheToken(), command);
  EXPECT_EQ(onTheToken(), answer);
}

// The answer to the panel's own command, acknowledged, goes on to the port engine's response
// processing while the port serves its PLC, and not while it serves the PC link.
TEST_F(Dh485Station, AnAnswerToThePanelsCommandGoesOnToThePortEngine) {
  static Bytes taken;
  static const PlcDriver kDriver = {
      .sendProbe = [](PlcPort&) { return false; },
      .sendBlockRead = [](PlcPort&) { return false; },
      .sendQueuedRead = [](PlcPort&) { return false; },
      .sendWrite = [](PlcPort&) { return false; },
      .sendBroadcast = [](PlcPort&) { return false; },
      .takeProbe =
          [](PlcPort& port) {
            taken.assign(port.frame, port.frame + port.received);
            return Verdict::Good;
          },
      .takeBlock = [](PlcPort&) { return Verdict::Good; },
      .takeQueuedRead = [](PlcPort&) { return Verdict::Good; },
      .takeWrite = [](PlcPort&) { return Verdict::Good; },
      .answerLength = [](const PlcPort&) { return std::uint16_t{0}; },
  };
  PlcNode node{.address = 1};
  const Bytes answer = Framed({kPanel, kDataFrame, kStation, 0x4F, 0x00, 0x12, 0x34});
  for (const PortMode mode : {PortMode::PcLink, PortMode::Device}) {
    taken.clear();
    PlcPortOf(1) = PlcPort{.number = 1,
                           .driver = &kDriver,
                           .tables = &TablesOf(1),
                           .nodes = std::span<PlcNode>(&node, 1),
                           .nodeCount = 1,
                           .exchange = Exchange::Probe};
    serialPorts[0].mode = mode;
    Dh485Link& link = Link();
    link.DH485_Response_pending = 0;
    link.DH485_response_packet = 1;
    std::copy(answer.begin(), answer.end(), link.DH485_RESPONSE_PACKET_NO.frame);
    link.DH485_RESPONSE_PACKET_NO.length = std::uint16_t(answer.size() - 1);
    Receive(answer);
    EXPECT_EQ(link.ProcessDH485, 1);
    EXPECT_EQ(taken, mode == PortMode::Device ? answer : Bytes{});
    Bytes frame;
    EXPECT_EQ(UntilSent(200, frame), 140);
    EXPECT_EQ(frame, Framed({kStation, kAcknowledge, kPanel}));
  }
  PlcPortOf(1) = PlcPort{.number = 1};
}

// A frame from a source beyond the node list changes nothing.
TEST_F(Dh485Station, AFrameFromASourceAboveNodeThirtyOneChangesNothing) {
  Bytes frame;
  ASSERT_EQ(UntilSent(4000, frame), -1);
  const std::int32_t silence = Link().LINK_DEAD_TIME_OUT_COUNT;
  Receive(Framed({kPanel, kSolicit, 0x80 + 40, kStation}));
  Receive(Framed({kPanel, kTokenPass, 0x80 + 40}));
  EXPECT_EQ(Link().LINK_DEAD_TIME_OUT_COUNT, silence);
  for (const std::uint8_t node : Link().LIST_OF_ACTIVE_NODES) EXPECT_EQ(node, 0);
  EXPECT_EQ(UntilSent(4999, frame), -1) << "neither acknowledged nor answered";
  EXPECT_EQ(UntilSent(2, frame), 1);
  EXPECT_EQ(frame[3], kClaimToken) << "the silence went on";
}

// An answer longer than its frame buffer is not sent: the command is given up. An answer to the
// panel's own command that port 2's receive buffer cannot hold is not copied there.
TEST_F(Dh485Station, ALengthThatDoesNotFitIsRefused) {
  Command({kPanel, kDataFrame, kStation, 0x0F, 0x00, 0x12, 0x34});
  Bytes frame;
  ASSERT_EQ(UntilSent(200, frame), 140);
  Dh485Link& link = Link();
  link.DH485_DATA_PACKET_NO.length = kFrameBytes;  // 301 bytes
  link.Controller_response_ready = 1;
  Receive(Framed({kPanel, kTokenPass, kStation}));
  ASSERT_EQ(UntilSent(400, frame), 280) << "two idle times: the answer's, then the solicit's";
  EXPECT_EQ(frame[3], kSolicit) << "no answer goes out, and the token is used";
  EXPECT_EQ(link.DH485_DATA_PACKET_NO.state, 0);
  EXPECT_EQ(link.DH485_Command_pending, 0);

  port_ = 2;
  Dh485Link& second = Link();
  std::fill(std::begin(Comm2Buff), std::end(Comm2Buff), 0xA5);
  second.DH485_response_packet = 1;
  second.DH485_RESPONSE_PACKET_NO.length = 256;  // 257 bytes
  second.DH485_RESPONSE_PACKET_NO.frame[4] = kStation;
  Receive(Framed({kPanel, kDataFrame, kStation, 0x4F, 0x00}));
  EXPECT_EQ(second.Controller_TX_count, 0);
  EXPECT_EQ(Comm2Buff[0], 0xA5);
  EXPECT_EQ(second.Process_UNSOL_RES_BUFFERS_Dequeing, 1) << "the answer's buffer is freed";
}

// The panel's own command goes on the token, and without acknowledgement goes twice more, a slot
// time apart, before the token is used again.
TEST_F(Dh485Station, AnUnacknowledgedCommandGoesThreeTimesThenTheTokenGoesOn) {
  Dh485Link& link = Link();
  const Bytes command = Framed({kStation, kDataFrame, kPanel, 0x0F, 0x00, 0x01, 0x00});
  std::copy(command.begin(), command.end(), link.DH485_UNSOLICITED_MESSAGE_BUFFER);
  link.DH485_UNSOLICITED_MESSAGE_last = std::uint16_t(command.size() - 1);
  link.Unsolicited_message_ready = 1;
  Receive(Framed({kPanel, kTokenPass, kStation}));
  Bytes frame;
  for (int send = 0; send < 3; ++send) {
    ASSERT_GT(UntilSent(send == 0 ? 200 : 2000, frame), 0) << send;
    EXPECT_EQ(frame, command) << send;
    link.Unsolicited_command_sent_complete = 1;
  }
  // The slot time from the tick that sees the last one sent, then the idle time.
  ASSERT_EQ(UntilSent(2000, frame), 1 + 1330 + 140);
  EXPECT_EQ(frame[3], kSolicit);
}

}  // namespace
}  // namespace orvek::firmware::dh485
