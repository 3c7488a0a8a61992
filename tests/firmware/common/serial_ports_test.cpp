#include "firmware/common/serial_ports.h"

#include <gtest/gtest.h>

#include "firmware/common/ladder.h"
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
