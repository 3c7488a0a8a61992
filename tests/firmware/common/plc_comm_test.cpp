/*
 * Checks how PLC communication starts from a loaded application image: power-on delays, Ethernet
 * nodes, screen saver credentials, Melsec routes and the state of an ASCII port. The drivers' C
 * entry points are defined here and only note in file-level variables when or how often they were
 * called. A test loads an image, sets the ports' protocols, calls the function under test and then
 * reads those variables, the firmware's globals or the fake board. Board time runs in 10-ms steps,
 * so a delay of 2 seconds shows as 200.
 */
#include "firmware/common/plc_comm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/760/variants.h"
#include "firmware/common/application_area.h"
#include "firmware/common/ladder.h"
#include "firmware/common/port_driver.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/serial_ports.h"
#include "formats/feature_records.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace {

/// When each port's driver was started, in the board's 10-ms steps; -1 while it was not.
long started[2] = {-1, -1};
// Calls of each port's delay task. At file level because the C functions below have no fixture to
// write to.
int ticks[2] = {};
// Counts from program start, as SetUp does not clear it. One test reads it.
int asciiPasses = 0;

}  // namespace

// The drivers that the build would link for ports 1 and 2.
extern "C" {
void StartCommPlc1() { started[0] = orvek::firmware::test::Board().time; }
void StartCommPlc2() { started[1] = orvek::firmware::test::Board().time; }
void Com1DelayTask() { ++ticks[0]; }
void Com2DelayTask() { ++ticks[1]; }
void Driver1Retry() {}
void Driver2Retry() {}
void StartCommPlc3() {}
void ASCIICommunication_Call() { ++asciiPasses; }
}

namespace orvek::firmware {
namespace {

using formats::Port;
using test::Bytes;

constexpr std::uint8_t kPlc = static_cast<std::uint8_t>(formats::PortFunction::Plc);

/// A PLC node whose power-on delay is `seconds`.
Bytes DelayedNode(Port port, std::uint16_t address, std::uint8_t seconds) {
  // The node is built with its normal settings, then the single delay byte is overwritten at its
  // offset from the start of the record, so the record's length stays right.
  Bytes node = test::Node(port, address, formats::kPlcModbusRtuMaster, {});
  node[offsetof(formats::NodeRecord, serial) + offsetof(formats::SerialLink, powerOnDelaySeconds)] =
      seconds;
  return node;
}

/// A node of the Ethernet port with its link settings.
Bytes EthernetNodeRecord(std::uint16_t address, std::uint16_t delay, std::uint16_t response) {
  Bytes node = test::Node(Port::Ethernet, address, 132, {});
  const formats::EthernetLink link{.ipAddress = {192, 168, 1, static_cast<std::uint8_t>(address)},
                                   .tcpPort = formats::Le16(502),
                                   .interFrameDelayMs = formats::Le16(delay),
                                   .responseTimeoutMs = formats::Le16(response)};
  const auto bytes = formats::BytesOf(link);
  // Written over the record's existing link part, so neither the size nor the length field
  // changes.
  std::copy(bytes.begin(), bytes.end(), node.begin() + offsetof(formats::NodeRecord, ethernet));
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
    // Protocol 0 leaves both ports without a PLC, and each test switches on what it needs.
    for (SerialPort& port : serialPorts) port.protocol = 0;
  }
};

TEST_F(PlcComm, StartsEachPlcPortAfterItsLastNodesDelayAndNoOtherPort) {
  // Port 1's nodes ask for 5 and then 2 seconds, with port 2's 9 seconds between them. A start in
  // steps 200 to 299 rules out the longest delay (500), the sum (700) and port 2's delay.
  test::LoadImage(
      {.nodes = test::Concat({DelayedNode(Port::Com1, 1, 5), DelayedNode(Port::Com2, 3, 9),
                              DelayedNode(Port::Com1, 2, 2)})});
  serialPorts[0].protocol = kPlc;
  // Cleared first, so that coils 21 to 23 can only have been set by StartPLCComm.
  LadderMemory() = {};
  PlcStart start;
  StartPLCComm(start);
  EXPECT_GE(started[0], 200);
  EXPECT_LT(started[0], 300) << "the port waits for its last node's delay only";
  EXPECT_EQ(started[1], -1) << "port 2 runs no PLC protocol";
  for (const unsigned coil : {21u, 22u, 23u}) {
    EXPECT_TRUE(SystemCoil(coil)) << "failed nodes are probed again: coil " << coil;
  }

  PlcPortsTick();
  EXPECT_EQ(ticks[0], 1);
  EXPECT_EQ(ticks[1], 0);
  serialPorts[0].protocol = static_cast<std::uint8_t>(formats::PortFunction::PassThrough);
  PlcPortsTick();
  EXPECT_EQ(ticks[0], 1) << "pass-through holds the port";
}

TEST_F(PlcComm, FindsANodeRecordThatLiesPastThe32KBytesOfTheImage) {
  // The record grows past 32 KB, so its length field has to be rewritten for the walk to reach the
  // next node. The length leaves out its own four bytes: 40000 - 4 = 39996 = 0x9C3C, stored as 3C
  // 9C 00 00.
  Bytes large = test::Node(Port::Com2, 9, formats::kPlcModbusRtuMaster, {});
  large.resize(40000);
  const auto length = static_cast<std::uint32_t>(large.size() - 4);
  for (int i = 0; i < 4; ++i) large[i] = static_cast<std::uint8_t>(length >> 8 * i);
  test::LoadImage({.nodes = test::Concat({large, DelayedNode(Port::Com1, 1, 3)})});
  serialPorts[0].protocol = kPlc;
  PlcStart start;
  StartPLCComm(start);
  EXPECT_GE(started[0], 300) << "the delay of the node after the large one";
}

TEST_F(PlcComm, LoadsTheEthernetPortsNodesWithTheirTiming) {
  // The serial node in the middle must be passed over, which is why the count is 2 and the second
  // address is 9.
  test::LoadImage(
      {.nodes = test::Concat({EthernetNodeRecord(5, 0, 0), DelayedNode(Port::Com1, 6, 0),
                              EthernetNodeRecord(9, 20, 500)})});
  LoadEthernetNodes();
  EXPECT_EQ(NodesForPort3, 2);
  // The address list is filled in record order, whereas ethernetNodes is indexed by the node
  // address itself.
  EXPECT_EQ(test::Board().ethernetAddresses[0], 5);
  EXPECT_EQ(test::Board().ethernetAddresses[1], 9);
  const orvek::firmware::EthernetNode& first = test::Board().ethernetNodes[5];
  EXPECT_EQ(first.ip[3], 5);
  EXPECT_EQ(first.port[0] | first.port[1] << 8, 502);
  // The scan delay is kept in tenths of a millisecond and the response time in tens of
  // milliseconds. For node 9, 20 ms becomes 200 and 500 ms becomes 50.
  EXPECT_EQ(first.scanDelay[0] | first.scanDelay[1] << 8, 100) << "no delay counts 10";
  EXPECT_EQ(first.responseTime[0] | first.responseTime[1] << 8, 100) << "no time-out counts 1000";
  const orvek::firmware::EthernetNode& second = test::Board().ethernetNodes[9];
  EXPECT_EQ(second.scanDelay[0] | second.scanDelay[1] << 8, 200);
  EXPECT_EQ(second.responseTime[0] | second.responseTime[1] << 8, 50);
  // The two globals end with the values of the last Ethernet node, 9.
  EXPECT_EQ(PLCSCANDELAYCNT, 200);
  EXPECT_EQ(PLCRESPONSETIME, 50);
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
  // A name keeps at most 14 characters and a password 5. An empty name leaves the password read
  // but not enabled, and a count of 5 with two bytes behind it yields no text at all.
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
  // The routes are read with a login section of two texts present, because they come after it and
  // the reader has to find their start.
  const auto load = [&] {
    test::LoadImage({.nodes = test::Node(Port::Com1, 4, 181, {}),
                     .login = test::Concat({Counted("admin"), Counted("abc")}),
                     .melsec = routes,
                     .screenSaver = true});
  };
  load();
  ReadMit_MelsecPtr();
  // Node 4 has its two bytes at 2 * 4 = 8 and 9. Byte 10 belongs to node 5 and stays 0, so the
  // module numbers are not stored here.
  EXPECT_EQ(test::Board().melsec[0][8], 0x21);
  EXPECT_EQ(test::Board().melsec[0][9], 0x22);
  EXPECT_EQ(test::Board().melsec[0][10], 0) << "two bytes a node on the serial ports";

  // The start reads them, except on the board with key LEDs.
  for (const Variant* build : {&board760::kFw760q, &board760::kFw760k}) {
    // Clears the value read above, so that 0x21 can only come from this build's own start.
    test::Board().melsec[0][8] = 0;
    test::Board().variant = *build;
    load();
    PlcStart start;
    StartPLCComm(start);
    EXPECT_EQ(test::Board().melsec[0][8], build->plc.readsMelsec ? 0x21 : 0) << build->name;
  }
}

TEST_F(PlcComm, KeepsTheAsciiPortsStateAndWritesDataRegistersAsDigits) {
  GetAsciiInfo();
  EXPECT_EQ(asciiPasses, 0) << "no port talks ASCII";
  serialPorts[0].plcId = 116;
  // A length of 5 to send becomes FrameLength1 4, while the length to receive is taken as it is.
  // RxEnableBit1 names coil 12, still off, so receiving is not enabled on this pass.
  TxNoBytes1 = 5;
  RxNoBytes1 = 9;
  RXD_ON_bit1 = 1;
  RxEnableBit1 = 12;
  serialPorts[0].counter = 7;
  GetAsciiInfo();
  EXPECT_EQ(asciiPasses, 1);
  EXPECT_EQ(FrameLength1, 4);
  EXPECT_EQ(NoSend1, 0);
  EXPECT_EQ(RecFrameLength1, 9);
  EXPECT_EQ(RxEnabled1, 0);
  // Coil 12 is bit 4 of byte 1. Its change from off to on also clears the 7 bytes counted so far.
  LadderMemory().InternalCoil[1] = 0x10;  // B0012 comes on: receiving starts afresh.
  GetAsciiInfo();
  EXPECT_EQ(RxEnabled1, 1);
  EXPECT_EQ(serialPorts[0].counter, 0);
  EXPECT_EQ(AsciiRxAfresh1, 1) << "the driver drops what it had of a frame";
  // The answer's time ran out: the application's time-out coil, B0040.
  CommTimeOut1 = 1;
  Response_Bit1 = 1;
  Value_Response_Bit1 = 40;
  GetAsciiInfo();
  // Coil 40 is bit 0 of byte 5.
  EXPECT_EQ(LadderMemory().InternalCoil[5], 0x01);
  // SetUp resets only the protocol of a port, so the id is put back here for later tests.
  serialPorts[0].plcId = 0;

  struct Case {
    std::uint8_t type;
    std::vector<std::uint8_t> bytes;
    std::string digits;
  };
  // Type 0 turns two bytes into 5 digits and type 1 turns four into 10, low byte first and with
  // leading zeros.
  const Case cases[] = {
      {0, {7, 0}, "00007"},
      {0, {0xFF, 0xFF}, "65535"},
      {1, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
      {1, {1, 0, 0, 0}, "0000000001"},
  };
  TXIntDataFlag1 = 1;
  for (const Case& c : cases) {
    TXDataTypeFlag1 = c.type;
    // 20 is a byte offset, the place of D10, and IntDataToASCII1 takes the same offset.
    std::copy(c.bytes.begin(), c.bytes.end(), LadderMemory().Data_Reg_Arry + 20);
    // Cleared so that digits of the case before cannot pass for this one's.
    std::memset(TXIntDataBuff1, 0, sizeof TXIntDataBuff1);
    IntDataToASCII1(20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TXIntDataBuff1), c.digits.size()),
              c.digits);
  }
  // A double word at the very end of the data registers is read from nowhere else.
  const unsigned last = sizeof(LadderMemory().Data_Reg_Arry) - 2;
  IntDataToASCII1(last);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TXIntDataBuff1), 10), "0000000000");
  TXIntDataFlag1 = 0;
}

}  // namespace
}  // namespace orvek::firmware
