// The universal serial driver's frames on port 2, with the port's settings written as the
// generated source writes them: the checksums of the methods that the wizard offers, a frame
// sent byte by byte as the transmitter asks, and frames received with a good or a bad checksum.
#include "firmware/common/ascii_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "firmware/common/ladder.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/port_driver.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/runtime_state.h"

namespace orvek::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AsciiChecksums, EachMethodOfTheWizardGivesItsBytes) {
  const Bytes data = {0x41, 0x42};
  const struct {
    ascii::Checksum method;
    Bytes expected;
  } kMethods[] = {
      {ascii::Checksum::Sum, {0x83}},
      {ascii::Checksum::Xor, {0x03}},
      {ascii::Checksum::TwosComplement, {0x7D}},
      {ascii::Checksum::OnesComplement, {0x7C}},
      {ascii::Checksum::Crc16, {0xB1, 0xD1}},
  };
  for (const auto& m : kMethods) {
    std::uint8_t out[2] = {};
    const unsigned length = ascii::ChecksumOf(static_cast<unsigned>(m.method), data, out);
    EXPECT_EQ(Bytes(out, out + length), m.expected) << int(m.method);
  }
  std::uint8_t out[2] = {};
  EXPECT_EQ(ascii::ChecksumOf(7, data, out), 0u) << "a selection of no method";
}

class AsciiLine : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetRuntime();
    line_ = ascii::AsciiLine{};
    line_.port = 2;
    // STX 02, D0000's two bytes, their XOR, ETX 03; received into D0100 the same way.
    TxStartAdd2 = 0;
    TxNoBytes2 = 2;
    TXD_NoOfSTXBytes2 = TXD_NoOfETXBytes2 = 1;
    TXD_STX_ARRAY2[0] = 0x02;
    TXD_ETX_ARRAY2[0] = 0x03;
    TXD_NoOfCRCBytes2 = 1;
    TXD_CRCSelection2 = static_cast<unsigned short>(ascii::Checksum::Xor);
    TX_Complt_Bit_Enable_2 = 1;
    TxOutputBit2 = 11;
    RxStartAdd2 = 200;
    RXD_NoOfSTXBytes2 = 1;
    RXD_STX_ARRAY2[0] = 0x02;
    RXD_ETX_F2 = 1;
    RXD_NoOfETXBytes2 = 1;
    RXD_ETX_ARRAY2[0] = 0x03;
    RXD_NoOfCRCBytes2 = 1;
    RXD_CRCSelection2 = static_cast<unsigned short>(ascii::Checksum::Xor);
    RXD_COMTD_BIT2 = 1;
    RxOutputBit2 = 12;
    Checksum_Error_Bit2 = 13;
  }
  void TearDown() override { test::ResetRuntime(); }

  static bool Coil(unsigned n) { return (LadderMemory().InternalCoil[n / 8] >> n % 8 & 1) != 0; }
  static std::uint16_t D(unsigned n) {
    const std::uint8_t* data = LadderMemory().Data_Reg_Arry;
    return static_cast<std::uint16_t>(data[2 * n] | data[2 * n + 1] << 8);
  }
  void Receive(const Bytes& bytes) {
    for (const std::uint8_t byte : bytes) ascii::AsciiByteReceived(line_, byte);
  }

  ascii::AsciiLine line_;
};

TEST_F(AsciiLine, AStartedFrameGoesOutByteByByteAndEndsWithItsCompletionBit) {
  test::Board().sent[1].clear();
  ascii::AsciiTransmitEmpty(line_);
  EXPECT_TRUE(test::Board().sent[1].empty())
      << "nothing is sent that the application did not start";
  LadderMemory().Data_Reg_Arry[0] = 0x41;
  LadderMemory().Data_Reg_Arry[1] = 0x42;
  AllowTransmit2 = 1;
  for (int asked = 0; asked < 10; ++asked) ascii::AsciiTransmitEmpty(line_);
  EXPECT_EQ(test::Board().sent[1], (Bytes{0x02, 0x41, 0x42, 0x03, 0x03}));
  EXPECT_TRUE(Coil(11));
  EXPECT_EQ(AllowTransmit2, 0);
  EXPECT_FALSE(test::Board().transmitInterrupt[1]);

  // Byte format 1: each register's high byte first.
  test::Board().sent[1].clear();
  ByteFormat2 = 1;
  AllowTransmit2 = 1;
  for (int asked = 0; asked < 10; ++asked) ascii::AsciiTransmitEmpty(line_);
  EXPECT_EQ(test::Board().sent[1], (Bytes{0x02, 0x42, 0x41, 0x03, 0x03}));
}

TEST_F(AsciiLine, AFrameWithABadChecksumSetsTheErrorBitAndLeavesTheRegisters) {
  Receive({0x02, 0x31, 0x33, 0x00, 0x03});
  EXPECT_TRUE(Coil(13)) << "the checksum error bit";
  EXPECT_FALSE(Coil(12));
  EXPECT_EQ(D(100), 0);
  Receive({0x02, 0x31, 0x33, 0x02, 0x03});
  EXPECT_EQ(D(100), 0x3331);
  EXPECT_TRUE(Coil(12)) << "the reception completion bit";
  EXPECT_EQ(AsciiFrameIn2, 1) << "the port's ladder blocks are due";
}

TEST_F(AsciiLine, AFrameByCountAndTheEnableBitsRule) {
  RXD_ETX_F2 = 0;
  RXD_NoOfCRCBytes2 = 0;
  RXD_No_Bytes2 = 1;
  RxNoBytes2 = 3;
  RXD_ON_bit2 = 1;
  RxEnabled2 = 0;
  Receive({0x02, 0x41, 0x42, 0x43});
  EXPECT_EQ(D(100), 0) << "nothing is taken while reception is not enabled";
  RxEnabled2 = 1;
  Receive({0x02, 0x41, 0x42, 0x43});
  EXPECT_EQ(D(100), 0x4241);
  EXPECT_EQ(D(101) & 0xFF, 0x43);
  EXPECT_EQ(RxEnabled2, 0) << "one frame for each enabling";
}

TEST_F(AsciiLine, AFrameWaitsForTheInterFrameDelayAfterTheLastFrameOnTheLine) {
  Interframe_Delay2 = 1;
  Value_Interframe_Delay2 = 5;  // ms
  LadderMemory().Data_Reg_Arry[0] = 0x41;
  LadderMemory().Data_Reg_Arry[1] = 0x42;
  const Bytes frame = {0x02, 0x41, 0x42, 0x03, 0x03};
  auto& sent = test::Board().sent[1];
  // The transmitter asks for bytes while its interrupt is on.
  auto sendWhileAsked = [this] {
    for (int asked = 0; asked < 10 && test::Board().transmitInterrupt[1]; ++asked) {
      ascii::AsciiTransmitEmpty(line_);
    }
  };
  // The application starts a frame as the generated source does: its interrupt on.
  auto start = [&sendWhileAsked] {
    AllowTransmit2 = 1;
    test::Board().transmitInterrupt[1] = true;
    sendWhileAsked();
  };
  // After a frame received, and then after the frame sent.
  for (const bool afterReceiving : {true, false}) {
    if (afterReceiving) Receive({0x02, 0x31, 0x33, 0x02, 0x03});
    sent.clear();
    start();
    for (int tick = 1; tick < 50; ++tick) ascii::AsciiTick(line_);
    sendWhileAsked();
    EXPECT_TRUE(sent.empty()) << "4.9 ms after the last frame " << afterReceiving;
    ascii::AsciiTick(line_);
    sendWhileAsked();
    EXPECT_EQ(sent, frame) << "whole, once the 5 ms are over " << afterReceiving;
  }
  // Without the delay, frames follow each other at once.
  Interframe_Delay2 = 0;
  for (int tick = 0; tick < 50; ++tick) ascii::AsciiTick(line_);
  for (int frames = 0; frames < 2; ++frames) {
    sent.clear();
    start();
    EXPECT_EQ(sent, frame) << frames;
  }
}

}  // namespace
}  // namespace orvek::firmware
