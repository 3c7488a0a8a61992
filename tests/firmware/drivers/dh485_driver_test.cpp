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

extern "C" {
// The link times of port 1, as the 760 boards' firmware defines the entry.
void Take_Our_node_address_from_switch() {
  orvek::firmware::dh485::TakeLinkTimes(orvek::firmware::dh485::LinkOf(1));
}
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

class Dh485Driver : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LinkOf(1) = Dh485Link{};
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

TEST_F(Dh485Driver, TheStationIsNodeTwoAtTheLinkTimesOfItsBaudCode) {
  EXPECT_EQ(LinkOf(1).OUR_ADDRESS, 0x82u);
  EXPECT_EQ(LinkOf(1).SLOT_TIME, 1330);
  EXPECT_EQ(LinkOf(1).IDLE_TIME, 140);
  EXPECT_EQ(LinkOf(1).Our_node_is_online, 1);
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
