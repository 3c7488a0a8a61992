// The DH-485 station's port driver on port 1, beside the link layer: frames taken off the line
// with their DLE pairs undone, a bad check dropped, a command answered with the one fixed reply,
// and the frames the link hands over sent whole.
#include <gtest/gtest.h>

#include <vector>

#include "firmware/common/board.h"
#include "firmware/common/dh485_link.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/serial_ports.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

extern "C" {
// The port engine that the shared firmware reaches names the drivers of the other ports too.
void StartCommPlc2() {}
void StartCommPlc3() {}
void Com2DelayTask() {}
void Driver2Retry() {}
void ASCIICommunication_Call() {}
}

namespace orvek::firmware::dh485 {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// The panel's node of the network on port 1, its own address on that port among its settings as
/// the configuration program writes them.
void LoadStation(std::uint8_t own) {
  test::LoadImage({.nodes = test::Node(formats::Port::Com1, 1,
                                       {.plcCode = kPlcId, .special1 = 1, .special2 = own})});
}

class Dh485Driver : public testing::Test {
 protected:
  void SetUp() override { Start(2); }

  void Start(std::uint8_t own) {
    test::ResetBoard();
    LinkOf(1) = Dh485Link{};
    LoadStation(own);
    serialPorts[0].line.baudCode = 0;
    StartCommPlc1();
  }

  /// The bytes arrive one by one, as the receive interrupt hands them to the driver, which then
  /// routes a whole frame to the link.
  void Line(const Bytes& bytes) {
    for (const std::uint8_t byte : bytes) {
      serialPorts[0].lastRead = byte;
      PLC1ByteReceived();
      if (comp == 1) ServiceFrame(1);
    }
  }

  /// What the transmitter sends until the driver lets it go.
  Bytes Transmitted() {
    const std::size_t before = test::Board().sent[0].size();
    for (int n = 0; n < 400 && test::Board().transmitInterrupt[0]; ++n) PLC1trmit();
    return Bytes(test::Board().sent[0].begin() + std::ptrdiff_t(before),
                 test::Board().sent[0].end());
  }

  /// Ticks until the link hands over a frame, which is then sent.
  Bytes NextFrame(int ticks = 3000) {
    const std::uint32_t before = LinkOf(1).NW_start_count;
    for (int tick = 0; tick < ticks && LinkOf(1).NW_start_count == before; ++tick) {
      TimerFunction(1);
      Com1DelayTask();
    }
    return LinkOf(1).NW_start_count == before ? Bytes{} : Transmitted();
  }
};

TEST_F(Dh485Driver, TheStationTakesItsAddressFromItsNodeAndTheLinkTimesOfItsBaudCode) {
  EXPECT_EQ(LinkOf(1).OUR_ADDRESS, 0x82u);
  EXPECT_EQ(LinkOf(1).SLOT_TIME, 1330);
  EXPECT_EQ(LinkOf(1).IDLE_TIME, 140);
  EXPECT_EQ(LinkOf(1).Our_node_is_online, 1);

  // Node 5 claims the token as node 5 after the silence.
  Start(5);
  EXPECT_EQ(LinkOf(1).OUR_ADDRESS, 0x85u);
  Bytes claim = {0x10, 0x02, 0x85, 0x02, 0x85, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(claim.data(), 8);
  EXPECT_EQ(NextFrame(10000), claim);

  // An address past the stations, or no node of the network on the port: the station stays off
  // the network and says nothing.
  Start(32);
  EXPECT_EQ(LinkOf(1).Our_node_is_online, 0);
  EXPECT_EQ(NextFrame(10000), Bytes{});
  test::ResetBoard();
  LinkOf(1) = Dh485Link{};
  test::LoadImage({});
  StartCommPlc1();
  EXPECT_EQ(LinkOf(1).Our_node_is_online, 0);
  EXPECT_EQ(NextFrame(10000), Bytes{});
}

// A command, its data holding a DLE pair, is acknowledged; the fixed reply goes on the next
// token, to the command's source, with the command's transaction number and the line's DLE pairs.
TEST_F(Dh485Driver, ACommandIsAcknowledgedAndRepliedToOnTheNextToken) {
  // Its transaction number in bytes 11 and 12.
  Bytes command = {0x10, 0x02, 0x82, 0x08, 0x81, 0x0F, 0x00, 0x10, 0x12,
                   0x34, 0xAA, 0x56, 0x78, 0x10, 0x03, 0,    0};
  CRC_CAL_from_isr(command.data(), 16);
  Bytes onTheLine(command.begin(), command.begin() + 7);
  onTheLine.insert(onTheLine.end(), {0x10, 0x10});
  onTheLine.insert(onTheLine.end(), command.begin() + 8, command.end());
  Line(onTheLine);
  EXPECT_EQ(NextFrame(), (Bytes{0x10, 0x02, 0x81, 0x18, 0x82, 0x10, 0x03, 0x88, 0x9A}));
  EXPECT_EQ(test::Board().inFrame[0], false) << "the line listens again after the last byte";

  Bytes token = {0x10, 0x02, 0x82, 0x00, 0x81, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(token.data(), 8);
  Line(token);
  Bytes reply = {0x10, 0x02, 0x81, 0x08, 0x82, 0x4F, 0x30, 0x56, 0x78, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(reply.data(), 12);
  EXPECT_EQ(NextFrame(), reply);
}

// A frame cut off after its start holds the link's timers only a while: the silence that follows
// still ends in the claim.
TEST_F(Dh485Driver, AFrameCutShortIsDroppedAndTheLinksTimersGoOn) {
  Line({0x10, 0x02, 0x82, 0x00});
  EXPECT_EQ(LinkOf(1).DH485_FRAME_DONE, 1);
  const Bytes claim = NextFrame(20000);
  EXPECT_EQ(LinkOf(1).DH485_FRAME_DONE, 0);
  EXPECT_EQ(claim, (Bytes{0x10, 0x02, 0x82, 0x02, 0x82, 0x10, 0x03, 0xA9, 0x19}));
  Bytes solicit = {0x10, 0x02, 0x83, 0x01, 0x82, 0x82, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(solicit.data(), 9);
  EXPECT_EQ(NextFrame(), solicit) << "and the scan's slot time runs";
}

// A command from source 40, while another waits for the token, is dropped whole: the link's
// timers go on, and the next command, once the first is answered, is acknowledged, not refused
// for a buffer that looks full.
TEST_F(Dh485Driver, ACommandFromASourceAboveNodeThirtyOneLeavesTheBufferAlone) {
  const auto command = [](std::uint8_t source) {
    Bytes frame = {0x10, 0x02, 0x82, 0x08, source, 0x0F, 0x00, 0x11, 0x12,
                   0x34, 0xAA, 0x01, 0x02, 0x10,   0x03, 0,    0};
    CRC_CAL_from_isr(frame.data(), 16);
    return frame;
  };
  const Bytes ack = {0x10, 0x02, 0x81, 0x18, 0x82, 0x10, 0x03, 0x88, 0x9A};
  Line(command(0x81));
  EXPECT_EQ(NextFrame(), ack);
  Line(command(0xA8));
  EXPECT_EQ(NextFrame(400), Bytes{}) << "no acknowledgement to a source of no station";
  EXPECT_EQ(LinkOf(1).BUFFERS_ARE_FULL, 0);
  EXPECT_EQ(LinkOf(1).DH485_command_packet, 0);
  EXPECT_EQ(LinkOf(1).DH485_FRAME_DONE, 0) << "the link's timers run";

  Bytes token = {0x10, 0x02, 0x82, 0x00, 0x81, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(token.data(), 8);
  Line(token);
  EXPECT_EQ(NextFrame()[3], kDataFrame) << "the reply to node 1's command";
  Bytes replyAck = {0x10, 0x02, 0x82, 0x18, 0x81, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(replyAck.data(), 8);
  Line(replyAck);
  Line(command(0x81));
  // The solicit that the token's rest allows may come first; then the acknowledgement.
  Bytes next = NextFrame();
  if (!next.empty() && next[3] == kSolicit) next = NextFrame();
  EXPECT_EQ(next, ack);
}

TEST_F(Dh485Driver, AFrameWithABadCheckIsDropped) {
  Bytes solicit = {0x10, 0x02, 0x82, 0x01, 0x81, 0x81, 0x10, 0x03, 0, 0};
  CRC_CAL_from_isr(solicit.data(), 9);
  solicit[9] ^= 1;
  Line(solicit);
  EXPECT_EQ(LinkOf(1).LIST_OF_ACTIVE_NODES[1], 0);
  EXPECT_EQ(NextFrame(200), Bytes{}) << "no acknowledgement";
  solicit[9] ^= 1;
  Line(solicit);
  EXPECT_EQ(LinkOf(1).LIST_OF_ACTIVE_NODES[1], 1);
  EXPECT_EQ(NextFrame(200).size(), 9u);
}

}  // namespace
}  // namespace orvek::firmware::dh485
