#include "firmware/common/plc_comm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/common/application_area.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "formats/feature_records.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace {

/// When each port's driver was started, in the board's 10-ms steps; -1 while it was not.
long started[2] = {-1, -1};
int ticks[2] = {};

}  // namespace

// The drivers that the build would link for ports 1 and 2.
extern "C" {
void StartCommPlc1() { started[0] = orvek::firmware::test::Board().time; }
void StartCommPlc2() { started[1] = orvek::firmware::test::Board().time; }
void Com1DelayTask() { ++ticks[0]; }
void Com2DelayTask() { ++ticks[1]; }
void Driver1Retry() {}
void Driver2Retry() {}
}

namespace orvek::firmware {
namespace {

using formats::Port;
using test::Bytes;

constexpr std::uint8_t kPlc = static_cast<std::uint8_t>(formats::PortFunction::Plc);

/// A PLC node whose power-on delay is `seconds`.
Bytes DelayedNode(Port port, std::uint16_t address, std::uint8_t seconds) {
  Bytes node = test::Node(port, address, formats::kPlcModbusRtuMaster, {});
  node[offsetof(formats::NodeRecord, serial) + offsetof(formats::SerialLink, powerOnDelaySeconds)] =
      seconds;
  return node;
}

/// A counted text of the login section.
Bytes Counted(const std::string& text) {
  Bytes bytes = {static_cast<std::uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

class PlcComm : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    started[0] = started[1] = -1;
    ticks[0] = ticks[1] = 0;
    for (SerialPort& port : serialPorts) port.protocol = 0;
  }
};

TEST_F(PlcComm, StartsEachPlcPortAfterItsLastNodesDelayAndNoOtherPort) {
  test::LoadImage(
      {.nodes = test::Concat({DelayedNode(Port::Com1, 1, 5), DelayedNode(Port::Com2, 3, 9),
                              DelayedNode(Port::Com1, 2, 2)})});
  serialPorts[0].protocol = kPlc;
  PlcStart start;
  StartPLCComm(start);
  EXPECT_GE(started[0], 200);
  EXPECT_LT(started[0], 300) << "the port waits for its last node's delay only";
  EXPECT_EQ(started[1], -1) << "port 2 runs no PLC protocol";

  PlcPortsTick();
  EXPECT_EQ(ticks[0], 1);
  EXPECT_EQ(ticks[1], 0);
  serialPorts[0].protocol = static_cast<std::uint8_t>(formats::PortFunction::PassThrough);
  PlcPortsTick();
  EXPECT_EQ(ticks[0], 1) << "pass-through holds the port";
}

TEST_F(PlcComm, ReadsTheScreenSaversCredentialsWithinTheirRoom) {
  struct Case {
    const char* what;
    bool enabled;
    Bytes login;
    const char* name;
    const char* password;
    std::uint8_t passwordOn;
  };
  const Case cases[] = {
      {"both", true, test::Concat({Counted("admin"), Counted("abc")}), "admin", "abc", 1},
      {"too long", true, test::Concat({Counted("a-very-long-user-name"), Counted("12345678")}),
       "a-very-long-us", "12345", 1},
      {"no name", true, test::Concat({Counted(""), Counted("abc")}), "", "abc", 0},
      {"saver off", false, test::Concat({Counted("admin"), Counted("abc")}), "", "", 0},
      {"cut short", true, Bytes{5, 'a', 'd'}, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetBoard();
    test::LoadImage({.login = c.login, .screenSaver = c.enabled});
    ReadScrSvrPassPtr();
    EXPECT_STREQ(Scrsvruser_Name, c.name);
    EXPECT_STREQ(ScrsvrPassword, c.password);
    EXPECT_EQ(EnableScrSvrPass, c.passwordOn);
  }
}

TEST_F(PlcComm, ReadsTheMelsecRoutesAfterTheCredentials) {
  Bytes routes;
  test::Append(routes, formats::MelsecRecord{.port = Port::Com1,
                                             .nodeAddress = 4,
                                             .networkNumber = 0x21,
                                             .pcNumber = 0x22,
                                             .moduleIoNumber = formats::Le16(0x2423),
                                             .moduleStationNumber = 0x25});
  test::LoadImage({.nodes = test::Node(Port::Com1, 4, 181, {}),
                   .login = test::Concat({Counted("admin"), Counted("abc")}),
                   .melsec = routes,
                   .screenSaver = true});
  ReadMit_MelsecPtr();
  EXPECT_EQ(test::Board().melsec[0][8], 0x21);
  EXPECT_EQ(test::Board().melsec[0][9], 0x22);
  EXPECT_EQ(test::Board().melsec[0][10], 0) << "two bytes a node on the serial ports";
}

}  // namespace
}  // namespace orvek::firmware
