// The universal serial driver on port 2 of a 760, built through the configuration program's
// firmware build with the port's settings: a frame of data registers goes out when the
// application sets the start bit, a frame received lands in the data registers and runs the
// port's ladder block, and the line rests for the inter-frame delay between frames.
#include <gtest/gtest.h>

#include <cstring>

#include "studio/model/application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

void SetHex(model::AsciiPortConfig::HexBytes& bytes, const char* text) {
  bytes = {};
  std::memcpy(bytes.data(), text, std::strlen(text));
}

constexpr const char* kOnFrame = "OnFrame";

/// Product 523 with the universal serial driver on port 2: a frame of STX 02, the two bytes of
/// D0000, ETX 03, started by B0010 and completed into B0011; frames of STX 02 and ETX 03 are
/// received into D0100, completed into B0012, and each runs the block that counts them in D0300.
/// The line rests 50 ms between frames.
model::Application AsciiApplication() {
  model::Application app = test::MakeApplication({.nodes = {}, .port = formats::Port::Com2});
  app.unit.portFunctions[1] = formats::PortFunction::Plc;
  app.portSettings[1] = {.baudRate = 2, .parity = 0, .dataBits = 1, .stopBits = 0};
  model::NetworkNode node;
  node.type = formats::NodeType::Plc;
  node.port = formats::Port::Com2;
  node.protocol = formats::kPlcAsciiCommunication;
  node.registerLength = '4';
  node.name = "Com2 : Node0";
  node.definitionFile = "..\\plc\\0116_001.plc";
  app.nodes.InsertNode(std::move(node));

  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[1];
  port.txStart = {0, 0};
  port.txCount = {1, 2};
  port.txStartBitEnabled = 1;
  port.txStartBit = 10;
  port.txDoneBitEnabled = 1;
  port.txDoneBit = 11;
  port.txFrameRulesEnabled = 1;
  port.txStxEnabled = port.txEtxEnabled = 1;
  port.txStxCount = port.txEtxCount = 1;
  SetHex(port.txStx, "02");
  SetHex(port.txEtx, "03");
  port.rxStart = {0, 100};
  port.rxStxEnabled = port.rxEtxEnabled = 1;
  port.rxStxCount = port.rxEtxCount = 1;
  SetHex(port.rxStx, "02");
  SetHex(port.rxEtx, "03");
  port.rxDoneBitEnabled = 1;
  port.rxDoneBit = 12;
  port.executeBlockEnabled = 1;
  std::strcpy(port.blockNames[0].data(), kOnFrame);
  port.blockNameCount = 1;
  port.interFrameDelayEnabled = 1;
  port.interFrameDelay = {1, 50};
  return app;
}

class AsciiPort : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    build::test::StoreCompiledBlock(*home, kOnFrame, {"/B99 ADD-W(D300,K1,D300)"});
    images = std::make_unique<test::ApplicationImages>(
        test::BuildApplicationImages(*home, AsciiApplication()));
  }
  static void TearDownTestSuite() {
    images.reset();
    home.reset();
  }

  std::uint32_t Symbol(const char* name) {
    const auto address = test::SymbolAddress(images->panel.firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }
  std::uint16_t DataRegister(test::RunningPanel& panel, unsigned n) {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(panel.Board().Peek(Symbol("Data_Reg_Arry") + 2 * n, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  bool Coil(test::RunningPanel& panel, unsigned n) {
    std::uint8_t byte = 0;
    EXPECT_TRUE(panel.Board().Peek(Symbol("InternalCoil") + n / 8, {&byte, 1}));
    return (byte >> n % 8 & 1) != 0;
  }
  void SetCoil(test::RunningPanel& panel, unsigned n, bool on) {
    const std::uint32_t at = Symbol("InternalCoil") + n / 8;
    std::uint8_t byte = 0;
    EXPECT_TRUE(panel.Board().Peek(at, {&byte, 1}));
    byte = static_cast<std::uint8_t>(on ? byte | 1u << n % 8 : byte & ~(1u << n % 8));
    panel.Board().Bus().Write8(at, byte);
  }

  static inline std::unique_ptr<orvek::test::TemporaryHome> home;
  static inline std::unique_ptr<test::ApplicationImages> images;
};

TEST_F(AsciiPort, TheStartBitSendsTheFrameOnceAndSetsTheCompletionBit) {
  test::RunningPanel panel(*images, false, 2);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  EXPECT_EQ(line.Ask(panel, {}, 200), Bytes{}) << "nothing goes out before the start bit";
  panel.Board().Bus().Write16(Symbol("Data_Reg_Arry"), 0x4241);
  SetCoil(panel, 10, true);
  EXPECT_EQ(line.Ask(panel, {}, 300), (Bytes{0x02, 0x41, 0x42, 0x03}));
  EXPECT_TRUE(Coil(panel, 11)) << "the transmission completion bit";
  EXPECT_EQ(line.Ask(panel, {}, 300), Bytes{}) << "once for one rise of the start bit";
  // The next rise sends again, with the data as they stand then.
  SetCoil(panel, 10, false);
  panel.Run(100);
  panel.Board().Bus().Write16(Symbol("Data_Reg_Arry"), 0x3039);
  SetCoil(panel, 10, true);
  EXPECT_EQ(line.Ask(panel, {}, 300), (Bytes{0x02, 0x39, 0x30, 0x03}));
}

TEST_F(AsciiPort, AFrameReceivedBetweenItsStartAndEndLandsInTheDataRegisters) {
  test::RunningPanel panel(*images, false, 2);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  // Bytes before the start byte are not the frame's.
  EXPECT_EQ(line.Ask(panel, {0x55, 0x02, 0x31, 0x32, 0x03}, 300), Bytes{});
  EXPECT_EQ(DataRegister(panel, 100), 0x3231);
  EXPECT_TRUE(Coil(panel, 12)) << "the reception completion bit";
  EXPECT_EQ(DataRegister(panel, 300), 1) << "the port's block ran once for the frame";
  EXPECT_EQ(line.Ask(panel, {0x02, 0x33, 0x34, 0x03}, 300), Bytes{});
  EXPECT_EQ(DataRegister(panel, 100), 0x3433);
  EXPECT_EQ(DataRegister(panel, 300), 2);
}

TEST_F(AsciiPort, AFrameStartedWithinTheInterFrameDelayOfTheLastOneWaitsForItsEnd) {
  test::RunningPanel panel(*images, false, 2);
  test::RawLine line(panel.Link());
  panel.Run(3000);
  panel.Board().Bus().Write16(Symbol("Data_Reg_Arry"), 0x4241);
  // The frame in takes about 2 ms at 19200 baud; the start bit rises right after it.
  EXPECT_EQ(line.Ask(panel, {0x02, 0x31, 0x32, 0x03}, 6), Bytes{});
  SetCoil(panel, 10, true);
  EXPECT_EQ(line.Ask(panel, {}, 35), Bytes{}) << "within 50 ms of the frame received";
  EXPECT_EQ(line.Ask(panel, {}, 40), (Bytes{0x02, 0x41, 0x42, 0x03}));
  EXPECT_EQ(DataRegister(panel, 300), 1) << "frames sent run no block";
}

}  // namespace
}  // namespace orvek::firmware
