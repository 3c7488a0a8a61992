/*
 * Saves analog module settings and ASCII port settings to bytes, loads them back and compares the
 * results with what went in. Helpers build filled-in settings and capture what a save function
 * puts out, so the tests can hold byte counts against the length functions and then cut or damage
 * the same bytes. A successful load has to use up the reader, which shows that saving and loading
 * agree on the layout. The default analog channels are checked on the settings alone, without a
 * section.
 */
#include <gtest/gtest.h>

#include "studio/fblocks/analog_section.h"
#include "studio/fblocks/ascii_section.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

using model::AnalogModuleConfig;
using model::AsciiPortConfig;

// Gives the save function a fresh writer and returns the finished bytes, so a size taken from the
// result belongs to that one section.
template <typename Write>
Bytes Written(Write write) {
  ByteWriter out;
  write(out);
  return out.Finish();
}

// Two inputs and one output. Index k of the arrays belongs to channel k, and the two inputs differ
// in most fields, so channels swapped by a load would show in the comparison.
AnalogModuleConfig SomeAnalogChannels() {
  AnalogModuleConfig config;
  config.inputs = {.enabled = 1, .calibration = 1, .count = 2, .option = 3};
  config.inputs.letters = {'T', 'D'};
  config.inputs.numbers = {0, 1};
  config.inputs.enables = {5, 4};
  config.inputs.ranges = {2, 7};
  config.inputs.operand2[1] = {0, 410};
  config.inputs.operand4[0] = {0, 140};
  config.inputs.operand4[1] = {0, 141};
  config.inputFilters = {8, 9};
  config.baudRate = 3;
  config.slaveAddress = 17;
  config.outputs = {.enabled = 1, .count = 1};
  config.outputs.letters = {'A'};
  config.outputs.enables = {1};
  config.outputs.operand4[0] = {0, 144};
  config.variantNumber = 2;
  return config;
}

TEST(AnalogSection, KeepsEveryStoredSettingAndMeasuresItsLength) {
  const AnalogModuleConfig config = SomeAnalogChannels();
  const Bytes section = Written([&](ByteWriter& out) { SaveAnalogModuleConfig(config, out); });
  // Two bytes lead each group and a channel takes 70: 2 + 140 for the inputs and 2 + 70 for the
  // output make 214.
  EXPECT_EQ(section.size(), 2 + 2 * 70 + 2 + 70);
  EXPECT_EQ(AnalogSectionLength(config), section.size());

  ByteReader in(section);
  AnalogModuleConfig read;
  // Set before the load because the comparison below covers the variant number too.
  read.variantNumber = 2;
  ASSERT_OK(LoadAnalogModuleConfig(in, read));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(read, config);

  AnalogModuleConfig inputsOnly;
  inputsOnly.inputs.enabled = 1;
  // Enabled inputs without channels still cost the two lead bytes of both groups; wholly default
  // settings measure nothing.
  EXPECT_EQ(AnalogSectionLength(inputsOnly), 4U);
  EXPECT_EQ(AnalogSectionLength({}), 0U);
}

TEST(AnalogSection, RefusesTooManyChannelsAndASectionCutShort) {
  Bytes section =
      Written([](ByteWriter& out) { SaveAnalogModuleConfig(SomeAnalogChannels(), out); });
  // Lengths 0 to 213 must fail, so a prefix never passes for a shorter section. Zero bytes fail as
  // well, so settings that measure 0 cannot be read back through the loader.
  for (std::size_t size = 0; size < section.size(); ++size) {
    ByteReader in(ByteView(section).first(size));
    AnalogModuleConfig read;
    EXPECT_FALSE(LoadAnalogModuleConfig(in, read)) << size;
  }
  // The section has its full length here, so the refusal comes from the first byte alone.
  section[0] = 33;
  ByteReader in(section);
  AnalogModuleConfig read;
  EXPECT_EQ(test::RefusalText(LoadAnalogModuleConfig(in, read)),
            "The analog I/O settings of this file are damaged, so it can not be opened.");
}

TEST(AnalogDefaults, GiveEachVariantItsChannels) {
  AnalogModuleConfig config;
  ClearAnalogModuleConfig(config);
  SetDefaultAnalogChannels(config, 881, 4, 4, 5);
  EXPECT_EQ(config.inputs.count, 4);
  EXPECT_EQ(config.inputs.enables[3], 4);
  // These operands rise by one per channel: inputs run from 140, so index 2 has 142, and outputs
  // from 144, so index 1 has 145.
  EXPECT_EQ(config.inputs.operand4[2], (model::Operand{0, 142}));
  EXPECT_EQ(config.inputs.operand2[2], (model::Operand{2, 50}));
  EXPECT_EQ(config.outputs.count, 4);
  EXPECT_EQ(config.outputs.operand4[1], (model::Operand{0, 145}));

  AnalogModuleConfig noOutputs;
  SetDefaultAnalogChannels(noOutputs, 802, 2, 1, 2);
  EXPECT_EQ(noOutputs.inputs.count, 2);
  EXPECT_EQ(noOutputs.outputs.enabled, 0);
}

AsciiPortConfig SomePort() {
  AsciiPortConfig port;
  port.txStartBit = 300;
  port.txStart = {1, 20};
  port.txCount = {0, 21};
  port.txChecksumEnabled = 1;
  port.txChecksumMethod = 1;
  port.txStxEnabled = 1;
  // The count is 1 although slots 1 and 19 are filled too. Whole ports are compared after loading,
  // so slots beyond the count have to survive.
  port.txStxCount = 1;
  port.txStx[0] = '0';
  port.txStx[1] = '2';
  port.txStx[19] = 'F';
  port.txDataFormat = 1;
  port.txFrameRulesEnabled = 1;
  port.byteFormat = 1;
  port.rxStart = {0, 100};
  port.rxEtx[12] = '3';
  port.ruleAfterBreak = 1;
  port.breakTime = {1, 30};
  // 255 is the highest bit number that CheckAsciiPorts accepts here.
  port.rxChecksumErrorBit = {0, 255};
  port.rxChecksumErrorBitEnabled = 1;
  port.retryCount = {1, 3};
  port.retryCountEnabled = 1;
  port.blockNameCount = 2;
  std::memcpy(port.blockNames[0].data(), "Receive", 7);
  std::memcpy(port.blockNames[1].data(), "12345678901234567890", 20);
  port.executeBlockEnabled = 1;
  port.rxDataFormat = 1;
  return port;
}

TEST(AsciiSection, KeepsTheStoredSettingsOfEachPort) {
  const AsciiPorts ports = {SomePort(), {}, SomePort()};
  ASSERT_OK(CheckAsciiPorts(ports));
  const Bytes section = Written([&](ByteWriter& out) { SaveAsciiPortConfigs(ports, out); });
  // A record takes 277 bytes and a block name its length plus one, 7 + 1 and 20 + 1. Two ports
  // hold both names, so the total is 831 + 58 = 889.
  EXPECT_EQ(section.size(), 3 * 277 + 2 * (8 + 21));
  EXPECT_EQ(AsciiSectionLength(ports), section.size());

  ByteReader in(section);
  AsciiPorts read;
  ASSERT_OK(LoadAsciiPortConfigs(in, kFullAsciiSectionVersion, read));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(read, ports);
}

TEST(AsciiSection, AnOlderFileBringsOnlyAddressesCountsAndByteOrder) {
  Bytes record(132);
  // 300 is 0x012C, stored with the low byte first.
  record[2] = 0x2C;  // Transmit start bit B0300.
  record[3] = 0x01;
  record[66] = 1;  // Byte format.
  Bytes section;
  for (int k = 0; k < 3; ++k) section.insert(section.end(), record.begin(), record.end());
  ByteReader in(section);
  AsciiPorts read;
  ASSERT_OK(LoadAsciiPortConfigs(in, kFullAsciiSectionVersion - 1, read));
  EXPECT_TRUE(in.AtEnd());
  // The last port is checked because a wrong record length would shift it the furthest.
  EXPECT_EQ(read[2].txStartBit, 300);
  EXPECT_EQ(read[2].byteFormat, 1);
}

TEST(AsciiSection, RefusesWhatARecordCannotHold) {
  AsciiPorts ports = {SomePort()};
  ports[0].rxChecksumErrorBit.number = 300;
  EXPECT_EQ(test::RefusalText(CheckAsciiPorts(ports)),
            "The checksum error bit of port 1 must be B0000 to B0255.");

  const Bytes section = Written([&](ByteWriter& out) {
    SaveAsciiPortConfigs({SomePort(), {}, {}}, out);
  });
  // Samples every seventh length from 0 to 854 of the 860 bytes.
  for (std::size_t size = 0; size < section.size(); size += 7) {
    ByteReader in(ByteView(section).first(size));
    AsciiPorts read;
    EXPECT_FALSE(LoadAsciiPortConfigs(in, kFullAsciiSectionVersion, read)) << size;
  }
  // The block name count is the 226th byte of a record.
  for (const auto& [at, value] : {std::pair{225, 51}, {226, 50}}) {
    // A fresh copy for each damaged byte keeps one refusal from hiding the other.
    Bytes damaged = section;
    damaged[at] = value;
    ByteReader in(damaged);
    AsciiPorts read;
    EXPECT_FALSE(LoadAsciiPortConfigs(in, kFullAsciiSectionVersion, read)) << at;
  }
}

}  // namespace
}  // namespace orvek::fblocks
