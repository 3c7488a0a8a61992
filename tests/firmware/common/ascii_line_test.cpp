// The universal serial driver's frames on port 2, with the port's settings written as the
// generated source writes them: the checksums of the methods that the wizard offers, a frame
// sent byte by byte as the transmitter asks, and frames received with a good or a bad checksum.
#include "firmware/common/ascii_line.h"

#include <gtest/gtest.h>

#include <string>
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

TEST_F(AsciiLine, AFrameIsJudgedByItsChecksumEvenWhereTheChecksumLooksLikeTheEndByte) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::uint16_t d100;
    bool taken;
    bool error;
  };
  // XOR over the data: 31 32 gives 03, the end byte itself; 31 33 gives 02.
  const Case cases[] = {
      {"a checksum equal to the end byte", {0x02, 0x31, 0x32, 0x03, 0x03}, 0x3231, true, false},
      {"a bad checksum, then silence", {0x02, 0x31, 0x33, 0x00, 0x03}, 0, false, true},
      {"a bad checksum equal to the end byte", {0x02, 0x31, 0x33, 0x03, 0x03}, 0, false, true},
      {"a bad frame and at once a good one",
       {0x02, 0x31, 0x33, 0x00, 0x03, 0x02, 0x31, 0x33, 0x02, 0x03},
       0x3331,
       true,
       true},
  };
  for (const Case& c : cases) {
    SetUp();
    Receive(c.bytes);
    for (int tick = 0; tick < 100; ++tick) ascii::AsciiTick(line_);
    EXPECT_EQ(D(100), c.d100) << c.what;
    EXPECT_EQ(Coil(12), c.taken) << c.what << ": the reception completion bit";
    EXPECT_EQ(AsciiFrameIn2 == 1, c.taken) << c.what << ": the port's ladder blocks are due";
    EXPECT_EQ(Coil(13), c.error) << c.what << ": the checksum error bit";
  }
}

TEST_F(AsciiLine, AFrameWithADamagedByteIsDropped) {
  RXD_NoOfCRCBytes2 = 0;
  Receive({0x02, 0x31});
  ascii::AsciiByteReceived(line_, 0x32, true);
  Receive({0x03});
  EXPECT_EQ(D(100), 0);
  EXPECT_FALSE(Coil(12));
  EXPECT_FALSE(Coil(13)) << "no checksum was wrong";
  Receive({0x02, 0x31, 0x32, 0x03});
  EXPECT_EQ(D(100), 0x3231) << "the next frame is taken";
}

TEST_F(AsciiLine, AStartSequenceThatRepeatsItsOwnBeginningIsFound) {
  RXD_NoOfSTXBytes2 = 3;
  RXD_STX_ARRAY2[0] = RXD_STX_ARRAY2[1] = 0xAA;
  RXD_STX_ARRAY2[2] = 0xBB;
  RXD_NoOfCRCBytes2 = 0;
  Receive({0xAA, 0xAA, 0xAA, 0xBB, 0x31, 0x32, 0x03});
  EXPECT_EQ(D(100), 0x3231);
}

TEST_F(AsciiLine, TheStartRulesAndTheFormsOfData) {
  RXD_NoOfCRCBytes2 = 0;
  auto quiet = [this](int ms) {
    for (int tick = 0; tick < 10 * ms; ++tick) ascii::AsciiTick(line_);
  };
  // After a break, by count: a break in the middle of a frame drops what came before it.
  RXD_NoOfSTXBytes2 = 0;
  RXD_ETX_F2 = 0;
  RXD_After_break2 = 1;
  Value_RXD_After_break2 = 5;
  RXD_No_Bytes2 = 1;
  RxNoBytes2 = 4;
  Receive({0x11, 0x22});
  quiet(5);
  EXPECT_FALSE(Coil(12)) << "half a frame is not a frame";
  Receive({0x31, 0x32, 0x33, 0x34});
  EXPECT_EQ(D(100), 0x3231);
  EXPECT_EQ(D(101), 0x3433);
  // With no end rule, the break ends the frame, however long it is set.
  SetUp();
  RXD_NoOfSTXBytes2 = 0;
  RXD_ETX_F2 = 0;
  RXD_NoOfCRCBytes2 = 0;
  RXD_After_break2 = 1;
  Value_RXD_After_break2 = 7000;
  Receive({0x31, 0x32});
  quiet(6999);
  EXPECT_FALSE(Coil(12)) << "6.999 s of a 7 s break";
  quiet(1);
  EXPECT_EQ(D(100), 0x3231);
  EXPECT_TRUE(Coil(12));
  // As soon as a byte is received.
  SetUp();
  RXD_NoOfSTXBytes2 = 0;
  RXD_ETX_F2 = 0;
  RXD_NoOfCRCBytes2 = 0;
  ASA_Byte_RXD2 = 1;
  Receive({0x5A});
  EXPECT_EQ(D(100), 0x5A);
  EXPECT_TRUE(Coil(12));
  // On the enable bit: enabling again drops the half frame that came before.
  SetUp();
  RXD_ETX_F2 = 0;
  RXD_NoOfSTXBytes2 = 0;
  RXD_NoOfCRCBytes2 = 0;
  RXD_No_Bytes2 = 1;
  RxNoBytes2 = 4;
  RXD_ON_bit2 = 1;
  RxEnabled2 = 1;
  Receive({0x11, 0x22});
  AsciiRxAfresh2 = 1;  // as the main loop sets it on the enable coil's rise
  Receive({0x31, 0x32, 0x33, 0x34});
  EXPECT_EQ(D(100), 0x3231);
  EXPECT_EQ(AsciiRxAfresh2, 0);
  // The main loop asks for the drop before it lets reception in: a byte that comes between the
  // two is one from before the enabling, and the frame after it comes whole.
  RxEnabled2 = 0;
  AsciiRxAfresh2 = 1;
  Receive({0x11});
  RxEnabled2 = 1;
  Receive({0x35, 0x36, 0x37, 0x38});
  EXPECT_EQ(D(100), 0x3635);
  EXPECT_EQ(D(101), 0x3837);
  // A number in decimal digits.
  SetUp();
  RXD_NoOfCRCBytes2 = 0;
  RXIntDataFlag2 = 1;
  Receive({0x02, '1', '2', '3', '4', '5', 0x03});
  EXPECT_EQ(D(100), 12345);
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

// A record may set both end rules: the end bytes follow the counted bytes and their checksum.
TEST_F(AsciiLine, WithACountAndEndBytesAFrameMustEndWithThem) {
  RXD_No_Bytes2 = 1;
  RxNoBytes2 = 2;
  Receive({0x02, 0x31, 0x32, 0x03, 0x04});
  EXPECT_FALSE(Coil(12)) << "other bytes where the end bytes belong";
  EXPECT_FALSE(Coil(13)) << "its checksum held";
  EXPECT_EQ(D(100), 0);
  Receive({0x02, 0x33, 0x34, 0x07, 0x03});
  EXPECT_EQ(D(100), 0x3433);
  EXPECT_TRUE(Coil(12));
}

// Digits take one register, or two, low word first, where the number has more than five digits
// or does not fit one; a number past two registers is dropped.
TEST_F(AsciiLine, AReceivedNumberTakesTheRegistersThatItNeeds) {
  const struct {
    std::string digits;
    bool taken;
    std::uint32_t value;  ///< D0100 and D0101.
  } kNumbers[] = {
      {"65535", true, 65535},        {"70000", true, 70000},
      {"123456", true, 123456},      {"4294967295", true, 4294967295u},
      {"4294967296", false, 0xBEEF}, {"99999999999", false, 0xBEEF},
  };
  for (const auto& n : kNumbers) {
    SetUp();
    RXD_NoOfCRCBytes2 = 0;
    RXIntDataFlag2 = 1;
    LadderMemory().Data_Reg_Arry[200] = 0xEF;
    LadderMemory().Data_Reg_Arry[201] = 0xBE;
    Bytes frame = {0x02};
    frame.insert(frame.end(), n.digits.begin(), n.digits.end());
    frame.push_back(0x03);
    Receive(frame);
    EXPECT_EQ(Coil(12), n.taken) << n.digits;
    EXPECT_EQ(D(100) | std::uint32_t{D(101)} << 16, n.value) << n.digits;
  }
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

TEST_F(AsciiLine, AnIntegerFrameSendsTheDigitsOfItsRegisterHoweverItStarts) {
  TXIntDataFlag2 = 1;
  TXD_NoOfCRCBytes2 = 0;
  auto& sent = test::Board().sent[1];
  const std::uint16_t values[] = {12345, 7};
  for (const std::uint16_t value : values) {
    LadderMemory().Data_Reg_Arry[0] = static_cast<std::uint8_t>(value);
    LadderMemory().Data_Reg_Arry[1] = static_cast<std::uint8_t>(value >> 8);
    for (const unsigned char dataType : {0, 1}) {
      TXDataTypeFlag2 = dataType;
      CompareCnt2 = dataType == 1 ? 9 : 4;  // as the main loop keeps it
      sent.clear();
      AllowTransmit2 = 1;
      for (int asked = 0; asked < 20; ++asked) ascii::AsciiTransmitEmpty(line_);
      std::string digits = std::to_string(value);
      digits.insert(0, (dataType == 1 ? 10 : 5) - digits.size(), '0');
      Bytes expected = {0x02};
      expected.insert(expected.end(), digits.begin(), digits.end());
      expected.push_back(0x03);
      EXPECT_EQ(sent, expected) << value << " " << int(dataType);
    }
  }
}

TEST_F(AsciiLine, TheSilencesAroundAFrameTheAnswersTimeAndItsRetries) {
  LadderMemory().Data_Reg_Arry[0] = 0x41;
  LadderMemory().Data_Reg_Arry[1] = 0x42;
  const Bytes frame = {0x02, 0x41, 0x42, 0x03, 0x03};
  auto& sent = test::Board().sent[1];
  auto sendWhileAsked = [this] {
    for (int asked = 0; asked < 10 && test::Board().transmitInterrupt[1]; ++asked) {
      ascii::AsciiTransmitEmpty(line_);
    }
  };
  auto ticks = [this, &sendWhileAsked](int count) {
    for (int tick = 0; tick < count; ++tick) {
      ascii::AsciiTick(line_);
      sendWhileAsked();
    }
  };

  // The silence before the frame, as the generated source asks for it: 3 ms.
  AllowTransmit2 = 1;
  Com2Delay = 1;
  Com2Timespan = 30;
  ticks(28);
  EXPECT_TRUE(sent.empty());
  ticks(2);
  EXPECT_EQ(sent, frame);

  // The silence before the end bytes, even one longer than 6.5 s.
  for (const unsigned short ms : {2, 7000}) {
    sent.clear();
    Slient_ETX_Time2 = 1;
    Value_Slient_ETX_Time2 = ms;
    AllowTransmit2 = 1;
    test::Board().transmitInterrupt[1] = true;
    sendWhileAsked();
    EXPECT_EQ(sent, (Bytes{0x02, 0x41, 0x42, 0x03})) << ms;
    ticks(10 * ms - 1);
    EXPECT_EQ(sent.size(), 4u) << ms;
    ticks(1);
    EXPECT_EQ(sent, frame) << ms;
  }
  Slient_ETX_Time2 = 0;

  // No answer within 80 ms: the frame again while retries are left, then the time-out.
  auto tenMs = [this, &sendWhileAsked](int count) {
    for (int step = 0; step < count; ++step) {
      ascii::AsciiTenMilliseconds(line_);
      sendWhileAsked();
    }
  };
  Response_Time2 = 1;
  TimeOut2 = 8;
  Retry_Count2 = 1;
  RetryCount2 = 2;
  sent.clear();
  AllowTransmit2 = 1;
  test::Board().transmitInterrupt[1] = true;
  sendWhileAsked();
  ASSERT_EQ(sent, frame);
  for (int retry = 1; retry <= 2; ++retry) {
    tenMs(7);
    EXPECT_EQ(sent.size(), frame.size() * retry) << retry;
    tenMs(1);
    EXPECT_EQ(sent.size(), frame.size() * (retry + 1)) << retry;
    EXPECT_EQ(CommTimeOut2, 0);
  }
  tenMs(8);
  EXPECT_EQ(sent.size(), frame.size() * 3) << "no retries left";
  EXPECT_EQ(CommTimeOut2, 1);

  // An answer in time stops the clock.
  CommTimeOut2 = 0;
  RetryCount2 = 2;
  sent.clear();
  AllowTransmit2 = 1;
  test::Board().transmitInterrupt[1] = true;
  sendWhileAsked();
  tenMs(4);
  Receive({0x02, 0x31, 0x33, 0x02, 0x03});
  tenMs(20);
  EXPECT_EQ(sent, frame);
  EXPECT_EQ(CommTimeOut2, 0);
}

}  // namespace
}  // namespace orvek::firmware
