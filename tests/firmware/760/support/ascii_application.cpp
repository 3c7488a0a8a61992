/*
 * Builds a project whose serial port sends and receives framed data, runs it on an emulated panel
 * and checks both directions of the line. AsciiApplication makes the base settings, which
 * ExpectAsciiFrame adjusts for one AsciiFrame before the build. PanelMemory then reaches the
 * running firmware's registers and coils through the symbols of the ELF file from that same build,
 * so a test can raise the start bit and see the completion bits directly.
 */
#include "tests/firmware/760/support/ascii_application.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/studio/build/support/project_images.h"

namespace orvek::firmware::test {

// Stores the characters, not the value they spell: "02" becomes 0x30 0x32 and the rest stays zero.
// The text has to fit in the array, since its length is not checked here.
void SetHex(model::AsciiPortConfig::HexBytes& bytes, const char* text) {
  bytes = {};
  std::memcpy(bytes.data(), text, std::strlen(text));
}

model::Application AsciiApplication(model::ProductId product, formats::Orientation orientation) {
  model::Application app = MakeApplication({.nodes = {},
                                            .port = formats::Port::Com2,
                                            .product = static_cast<std::uint16_t>(product),
                                            .orientation = orientation});
  // The port arrays count from zero, so index 1 is port 2 and index 0 port 1.
  app.unit.portFunctions[1] = formats::PortFunction::Plc;
  app.portSettings[1] = {.baudRate = 2, .parity = 0, .dataBits = 1, .stopBits = 0};
  model::NetworkNode node;
  node.type = formats::NodeType::Plc;
  node.port = formats::Port::Com2;
  node.protocol = formats::kPlcAsciiCommunication;
  // The character '4', not the number 4.
  node.registerLength = '4';
  node.name = "Com2 : Node0";
  node.definitionFile = "..\\plc\\0116_001.plc";
  app.nodes.InsertNode(std::move(node));

  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[1];
  port.txStart = {0, 0};
  // A pair that starts with 1 carries the number itself, here two bytes, as the 50 ms of
  // interFrameDelay does. In txStart and rxStart the leading 0 goes with a register number.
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
  // The name is all that ties the port to its block, so a block called kOnFrame has to be in the
  // home folder when the project is built, as ExpectAsciiFrame sees to.
  std::strcpy(port.blockNames[0].data(), kOnFrame);
  port.blockNameCount = 1;
  port.interFrameDelayEnabled = 1;
  port.interFrameDelay = {1, 50};
  return app;
}

model::Application AsciiApplicationOnBothPorts(model::ProductId product,
                                               formats::Orientation orientation) {
  model::Application app = AsciiApplication(product, orientation);
  app.unit.portFunctions[0] = formats::PortFunction::Plc;
  app.portSettings[0] = app.portSettings[1];
  // A copy, so changing its port and name leaves the node of port 2 as it was.
  model::NetworkNode node = *app.nodes.FindPlcNodeOnPort(formats::Port::Com2);
  node.port = formats::Port::Com1;
  node.name = "Com1 : Node0";
  app.nodes.InsertNode(std::move(node));
  // The whole set is copied, so both ports share the same start bit, completion bits and
  // registers.
  app.functionBlocks.asciiPorts[0] = app.functionBlocks.asciiPorts[1];
  return app;
}

// A missing symbol fails the test but does not end it: its address stays 0 and later accesses
// start from there.
PanelMemory::PanelMemory(RunningPanel& panel, const Path& firmwareElf) : panel_(panel) {
  const auto registers = SymbolAddress(firmwareElf, "Data_Reg_Arry");
  const auto coils = SymbolAddress(firmwareElf, "InternalCoil");
  EXPECT_TRUE(registers && coils) << firmwareElf;
  registers_ = registers.value_or(0);
  coils_ = coils.value_or(0);
}

// Registers are two bytes each, low byte first: D0100 lies 200 bytes after the first.
std::uint16_t PanelMemory::Register(unsigned n) {
  std::uint8_t bytes[2] = {};
  EXPECT_TRUE(panel_.Panel().Peek(registers_ + 2 * n, bytes));
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void PanelMemory::SetRegister(unsigned n, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                 static_cast<std::uint8_t>(value >> 8)};
  panel_.Write(registers_ + 2 * n, bytes);
}

// Coils are packed eight to a byte, lowest bit first: coil 11 is bit 3 of byte 1.
bool PanelMemory::Coil(unsigned n) {
  std::uint8_t byte = 0;
  EXPECT_TRUE(panel_.Panel().Peek(coils_ + n / 8, {&byte, 1}));
  return (byte >> n % 8 & 1) != 0;
}

// Reads the byte before writing it so that the seven neighbouring coils keep their state. Coil 10
// changes only mask 0x04 of byte 1.
void PanelMemory::SetCoil(unsigned n, bool on) {
  std::uint8_t byte = 0;
  EXPECT_TRUE(panel_.Panel().Peek(coils_ + n / 8, {&byte, 1}));
  byte = static_cast<std::uint8_t>(on ? byte | 1u << n % 8 : byte & ~(1u << n % 8));
  panel_.Write(coils_ + n / 8, {&byte, 1});
}

// With the low byte first, 0x3039 and 0x4443 go out as 39 30 43 44; byteFormat 1 swaps each pair,
// but not the order of the registers. Digits are not swapped.
const std::vector<AsciiFrame> kAsciiFrames = {
    {.name = "LowByteFirst", .sent = {0x39, 0x30, 0x43, 0x44, 0x03}},
    {.name = "HighByteFirst", .byteFormat = 1, .sent = {0x30, 0x39, 0x44, 0x43, 0x03}},
    {.name = "HighByteFirstAfterTheStartByte",
     .byteFormat = 1,
     .startByte = true,
     .sent = {0x02, 0x30, 0x39, 0x44, 0x43, 0x03}},
    // The CRC of the bytes as they go.
    {.name = "HighByteFirstWithItsCrc",
     .byteFormat = 1,
     .crc = true,
     .sent = {0x30, 0x39, 0x44, 0x43, 0xAD, 0xD8, 0x03}},
    {.name = "DigitsOfTheRegisterWithHighByteFirst",
     .byteFormat = 1,
     .integer = true,
     .sent = {'1', '2', '3', '4', '5', 0x03}},
};

void ExpectAsciiFrame(model::ProductId product, const char* board, const AsciiFrame& frame) {
  const orvek::test::TemporaryHome home;
  // Comes before the build, which needs the compiled block that the port's settings name.
  build::test::StoreCompiledBlock(home, kOnFrame, {kOnFrameRung});
  model::Application app = AsciiApplication(product);
  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[1];
  port.byteFormat = frame.byteFormat;
  port.txStxEnabled = frame.startByte ? 1 : 0;
  // Four bytes instead of the base project's two, so that the second register shows the byte order
  // too.
  port.txCount = {1, 4};
  port.txDataFormat = frame.integer ? 1 : 0;
  port.txChecksumEnabled = frame.crc ? 1 : 0;
  port.txChecksumMethod = 1;
  ApplicationImages images = BuildApplicationImages(home, std::move(app));
  images.board = board;
  RunningPanel panel(images, false, 2);
  PanelMemory memory(panel, images.panel.firmwareElf);
  RawLine line(panel.Link());
  panel.Run(3000);
  // Both registers are filled before the start bit rises, since the rise sends whatever they hold.
  memory.SetRegister(0, 0x3039);
  memory.SetRegister(1, 0x4443);
  memory.SetCoil(10, true);
  EXPECT_EQ(line.Ask(panel, {}, 300), frame.sent);
  EXPECT_TRUE(memory.Coil(11)) << "the transmission completion bit";
  // Coil 10 is still on here, so silence shows that the level alone sends nothing.
  EXPECT_EQ(line.Ask(panel, {}, 300), std::vector<std::uint8_t>{}) << "once for one rise";

  // The stray 0x55 ahead of the STX must not reach the registers. The data 0x31 0x32 is stored low
  // byte first as 0x3231, whichever byteFormat the frame uses for sending.
  EXPECT_EQ(line.Ask(panel, {0x55, 0x02, 0x31, 0x32, 0x03}, 300), std::vector<std::uint8_t>{});
  EXPECT_EQ(memory.Register(100), 0x3231);
  EXPECT_TRUE(memory.Coil(12)) << "the reception completion bit";
  EXPECT_EQ(memory.Register(300), 1) << "the port's block ran once for the frame";
}

}  // namespace orvek::firmware::test
