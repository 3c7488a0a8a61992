#include "firmware/common/serial_ports.h"

#include <gtest/gtest.h>

#include "firmware/common/application_area.h"
#include "firmware/common/ladder.h"
#include "firmware/common/port_driver.h"
#include "formats/application_header.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

TEST(SerialPorts, NeverStorePastAReceiveBuffer) {
  std::uint8_t buffer[257] = {};
  SerialPort port{.buffer = buffer, .bufferSize = 256};
  port.counter = 255;
  EXPECT_TRUE(StoreReceived(port, 0x41));
  EXPECT_EQ(buffer[255], 0x41);
  port.counter = 256;
  EXPECT_FALSE(StoreReceived(port, 0x42));
  EXPECT_EQ(buffer[256], 0) << "stored past the buffer";
}

class PassThrough : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    passThrough = 0;
    for (SerialPort& port : serialPorts) {
      port.pcIsHere = 0;
      port.protocol = static_cast<std::uint8_t>(formats::PortFunction::Plc);
    }
    serialPorts[0].line.baudCode = 1;
    serialPorts[1].line.baudCode = 2;
  }
};

TEST_F(PassThrough, StartsOnRequestWithTheOtherPortsSettings) {
  StartPassThrough();
  EXPECT_EQ(passThrough, 0) << "nothing asked for";

  LadderMemory().Sys_Reg_Arry[224] = 1;
  LadderMemory().Sys_Reg_Arry[226] = 1;
  serialPorts[0].counter = 12;
  StartPassThrough();
  EXPECT_EQ(passThrough, 1);
  EXPECT_EQ(serialPorts[0].pcIsHere, 1) << "byte 224 comes first";
  EXPECT_EQ(serialPorts[1].pcIsHere, 0);
  EXPECT_EQ(serialPorts[0].passThroughCountdown, kPassThroughSilence);
  EXPECT_EQ(serialPorts[0].counter, 0);
  for (const SerialPort& port : serialPorts) {
    EXPECT_EQ(port.protocol, static_cast<std::uint8_t>(formats::PortFunction::PassThrough));
  }

  serialPorts[1].pcIsHere = 7;
  StartPassThrough();
  EXPECT_EQ(serialPorts[1].pcIsHere, 7) << "a second request while it runs changes nothing";
}

}  // namespace
}  // namespace orvek::firmware

namespace orvek::firmware {
namespace {

using test::Board;

/// A byte arrives on a port in pass-through, as its receive interrupt takes it.
void Arrives(int port, std::uint8_t byte) { PassThroughReceived(port, byte); }

/// The port's transmitter sends while its interrupt is on.
void Drains(int port) {
  for (int i = 0; i < 4000 && Board().transmitInterrupt[port - 1]; ++i) PassThroughTransmit(port);
}

TEST_F(PassThrough, RelaysABurstInOrderAndDropsWhatTheOtherSideLeftWhenItSpeaks) {
  LadderMemory().Sys_Reg_Arry[224] = 1;
  StartPassThrough();
  std::vector<std::uint8_t> burst;
  for (int i = 0; i < 255; ++i) {
    burst.push_back(static_cast<std::uint8_t>(i * 7));
    Arrives(1, burst.back());
  }
  Drains(2);
  EXPECT_EQ(Board().sent[1], burst);
  EXPECT_EQ(Board().sentOutsideFrames[1], 0u) << "an RS-485 line would have listened";
  EXPECT_FALSE(Board().inFrame[1]) << "the line stays turned to sending";

  // Port 2 answers while a byte of port 1 is still unrelayed: that byte is dropped.
  Arrives(1, 0xEE);
  Arrives(2, 0x42);
  Drains(1);
  Drains(2);
  EXPECT_EQ(Board().sent[0], (std::vector<std::uint8_t>{0x42}));
  EXPECT_EQ(Board().sent[1].size(), burst.size());
  EXPECT_EQ(Board().sentOutsideFrames[0], 0u);
}

TEST_F(PassThrough, LetsThePcLinkInAfterASilenceAndEndsWhenTheApplicationSaysSo) {
  hardwareSettings.ports[0] = formats::PortFunction::PcLink;
  hardwareSettings.ports[1] = formats::PortFunction::Plc;
  LadderMemory().Sys_Reg_Arry[224] = 1;
  StartPassThrough();
  EXPECT_EQ(SupervisePassThrough(), PassThroughEvent::Running);
  EXPECT_FALSE(Board().pcLinkMode[0]);

  serialPorts[0].passThroughTimedOut = 1;  // 3 s of silence from the PC.
  SupervisePassThrough();
  EXPECT_TRUE(Board().pcLinkMode[0]) << "the PC may start a download";
  Board().time += kPassThroughWindow;
  SupervisePassThrough();
  EXPECT_FALSE(Board().pcLinkMode[0]) << "back to pass-through";
  EXPECT_EQ(serialPorts[0].passThroughCountdown, kPassThroughSilence);
  EXPECT_EQ(serialPorts[0].passThroughTimedOut, 0);

  LadderMemory().Sys_Reg_Arry[224] = 0;
  EXPECT_EQ(SupervisePassThrough(), PassThroughEvent::Ended);
  EXPECT_EQ(passThrough, 0);
  EXPECT_TRUE(Board().pcLinkMode[0]) << "the port without a PLC listens for the PC again";
  EXPECT_FALSE(Board().pcLinkMode[1]);
  EXPECT_EQ(serialPorts[1].protocol, static_cast<std::uint8_t>(formats::PortFunction::Plc));
  EXPECT_EQ(SupervisePassThrough(), PassThroughEvent::None);
  hardwareSettings = {};
}

// Both ports run at one rate, so the relaying port sends a byte while the next arrives: a burst
// many times longer than either buffer goes through whole, in both directions.
TEST_F(PassThrough, RelaysABurstLongerThanItsBuffersWhole) {
  LadderMemory().Sys_Reg_Arry[224] = 1;
  StartPassThrough();
  for (const int from : {1, 2}) {
    SCOPED_TRACE(from);
    const int to = 3 - from;
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < 3000; ++i) {
      burst.push_back(static_cast<std::uint8_t>(i * 13 + i / 256));
      Arrives(from, burst.back());
      if (i >= 2) PassThroughTransmit(to);  // two bytes behind
    }
    Drains(to);
    EXPECT_EQ(Board().sent[to - 1], burst);
  }
}

// A driver's first byte: handed to the transmit interrupt where the driver sends it, sent at once
// where the firmware sends it; the line turned to sending before it either way.
TEST(DriverFrames, TheFirstByteIsSentWhereTheBoardsFirmwareSendsIt) {
  for (const bool firmwareSends : {false, true}) {
    SCOPED_TRACE(firmwareSends);
    test::ResetBoard();
    Board().firmwareSendsFirstByte = firmwareSends;
    SendFirstByte2 = 0;
    FirstDataByte2 = 0;
    Load_1st_byte2(0x10);
    EXPECT_TRUE(Board().inFrame[1]);
    EXPECT_TRUE(Board().transmitInterrupt[1]);
    EXPECT_EQ(Board().sentOutsideFrames[1], 0u);
    EXPECT_EQ(Board().sent[1],
              firmwareSends ? std::vector<std::uint8_t>{0x10} : std::vector<std::uint8_t>{});
    EXPECT_EQ(SendFirstByte2, firmwareSends ? 0 : 1);
    EXPECT_EQ(FirstDataByte2, firmwareSends ? 0 : 0x10);
  }
}

}  // namespace
}  // namespace orvek::firmware
