/*
 * Checks the master's half of Modbus RTU on plain byte arrays, with no port or timing involved.
 * Built requests and writes are compared byte for byte with frames written by hand. Answers are
 * sealed with WithCrc and handed to the functions that judge and store them. The last test feeds
 * seeded random answers to the storing functions and looks for writes outside the space they were
 * given.
 */
#include "firmware/common/modbus_master.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace orvek::firmware::modbus {
namespace {

using Bytes = std::vector<std::uint8_t>;

// AppendCrc fills the last two bytes, so the room must exist before it runs; its second argument
// is the length without the checksum.
Bytes WithCrc(Bytes frame) {
  frame.resize(frame.size() + 2);
  AppendCrc(frame, frame.size() - 2);
  return frame;
}

Bytes Built(std::size_t length, const std::uint8_t* frame) { return Bytes(frame, frame + length); }

TEST(ModbusFrames, RequestsCarryTheStandardChecksumLowByteFirst) {
  std::uint8_t frame[kMostFrame];
  const Request holding = *BlockRead(1, "400001", 10);
  EXPECT_EQ(Built(BuildRead(holding, frame), frame),
            (Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD}));
  // Node, function and byte count take 3 bytes, ten registers 20 and the checksum 2, which makes
  // 25.
  EXPECT_EQ(AnswerLength(holding), 25u);

  // A coil block reads one coil, whatever its size.
  const Request coil = *BlockRead(1, "000001", 4);
  EXPECT_EQ(Built(BuildRead(coil, frame), frame),
            (Bytes{0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0xFD, 0xCA}));
  EXPECT_EQ(AnswerLength(coil), 6u);
}

TEST(ModbusFrames, AddressTextsChooseTheFunction) {
  struct Case {
    const char* text;
    std::uint8_t function;
    std::uint16_t address;
  };
  // The first digit picks the function and the other five, less one, are the address: 412345
  // becomes function 3 at 12344. Function 0 marks a text that must be refused for its length, its
  // first character or the number 0, which has no address.
  for (const Case& c : {Case{"000001", 1, 0}, Case{"100010", 2, 9}, Case{"365536", 4, 65535},
                        Case{"412345", 3, 12344}, Case{"5", 0, 0}, Case{"400000", 0, 0},
                        Case{"4123456", 0, 0}, Case{"x00001", 0, 0}}) {
    const std::optional<Request> request = BlockRead(7, c.text, 2);
    EXPECT_EQ(request ? request->function : 0, c.function) << c.text;
    if (request) {
      EXPECT_EQ(request->address, c.address) << c.text;
    }
  }
  EXPECT_FALSE(BlockRead(7, "400001", 126));
  EXPECT_EQ(ThreeAndHalfCharacters(2), 18);
  EXPECT_EQ(ThreeAndHalfCharacters(6), 0);
}

TEST(ModbusFrames, WritesTakeTheFunctionOfTheNodeAndTheValue) {
  struct Case {
    WriteCommand command;
    bool multiple;
    Bytes frame;  // Without the checksum.
  };
  const std::uint16_t one[] = {1};
  const std::uint16_t two[] = {2};
  const std::uint16_t word[] = {0x1234};
  const std::uint16_t wide[] = {0x5678, 0x1234};
  const std::uint16_t block[] = {1, 2, 3};
  // The fourth field of a command counts bytes, so 4 makes two registers, sent in array order:
  // wide goes out as 0x5678, 0x1234. Function 6 carries one register, which is why wide takes
  // function 16 even with multiple off. A coil value of 2 goes out as off, so being nonzero does
  // not switch a coil on.
  const Case cases[] = {
      {{5, 'W', "000003", 2, one}, false, {5, 5, 0, 2, 0xFF, 0}},
      {{5, 'W', "000003", 2, two}, false, {5, 5, 0, 2, 0, 0}},
      // One coil by function 15: one data byte, and a byte count of 1.
      {{5, 'W', "000003", 2, one}, true, {5, 15, 0, 2, 0, 1, 1, 1}},
      {{5, 'W', "400010", 2, word}, false, {5, 6, 0, 9, 0x12, 0x34}},
      {{5, 'W', "400010", 2, word}, true, {5, 16, 0, 9, 0, 1, 2, 0x12, 0x34}},
      {{5, 'W', "400010", 4, wide}, false, {5, 16, 0, 9, 0, 2, 4, 0x56, 0x78, 0x12, 0x34}},
      {{0, 'B', "400001", 6, block}, false, {0, 16, 0, 0, 0, 3, 6, 0, 1, 0, 2, 0, 3}},
  };
  for (const Case& c : cases) {
    std::uint8_t frame[kMostFrame];
    const std::optional<BuiltFrame> built = BuildWrite(c.command, c.multiple, frame);
    ASSERT_TRUE(built) << c.command.addressText;
    EXPECT_EQ(Built(built->length, frame), WithCrc(c.frame)) << c.command.addressText;
  }
  std::uint8_t frame[kMostFrame];
  // Eight bytes would be four registers, while block holds three values.
  EXPECT_FALSE(BuildWrite({5, 'B', "400001", 8, block}, false, frame));
  EXPECT_FALSE(BuildWrite({5, 'W', "4", 2, word}, false, frame));
  // Node 0 is the broadcast address, to which no slave replies, so there are no bytes to wait for.
  EXPECT_EQ(AnswerLength(Request{0, kWriteRegisters, 0, 3}), 0u);
}

// The answers that a master may get to a read of two holding registers at 100 of node 9, and
// what each does to the block's two slots.
TEST(ModbusAnswers, OnlyAGoodAnswerFromTheNodeAskedChangesValues) {
  const Request request{9, kReadHoldingRegisters, 100, 2};
  struct Case {
    const char* what;
    Bytes answer;
    Answer verdict;
  };
  const Bytes good = WithCrc({9, 3, 4, 0x12, 0x34, 0xAB, 0xCD});
  Bytes badCrc = good;
  badCrc.back() ^= 1;
  // All but the bad checksum and the empty answer end in a right checksum, so those refusals must
  // come from the node, the function, the byte count or the length.
  const Case cases[] = {
      {"good", good, Answer::Good},
      {"exception", WithCrc({9, 0x83, 2}), Answer::Exception},
      {"bad checksum", badCrc, Answer::Unusable},
      {"another node", WithCrc({8, 3, 4, 0x12, 0x34, 0xAB, 0xCD}), Answer::Unusable},
      {"another function", WithCrc({9, 4, 4, 0x12, 0x34, 0xAB, 0xCD}), Answer::Unusable},
      {"wrong byte count", WithCrc({9, 3, 2, 0x12, 0x34, 0xAB, 0xCD}), Answer::Unusable},
      {"one register", WithCrc({9, 3, 2, 0x12, 0x34}), Answer::Unusable},
      {"long exception", WithCrc({9, 0x83, 2, 0}), Answer::Unusable},
      {"nothing", {}, Answer::Unusable},
  };
  for (const Case& c : cases) {
    // The block starts at slot 1, the last argument of TakeBlockAnswer, so slots 0 and 3 are
    // neighbours that must keep their values. The errors hold one bit for each slot: a failure
    // sets bits 1 and 2, which gives 0x07 with the neighbour's bit 0.
    std::uint16_t slots[4] = {11, 22, 33, 44};
    std::uint8_t errors[1] = {0x01};
    EXPECT_EQ(TakeBlockAnswer(request, c.answer, slots, errors, 1), c.verdict) << c.what;
    if (c.verdict == Answer::Good) {
      EXPECT_EQ(slots[1], 0x1234) << c.what;
      EXPECT_EQ(slots[2], 0xABCD) << c.what;
      EXPECT_EQ(errors[0], 0x01) << c.what;
    } else {
      EXPECT_EQ(slots[1], 22) << c.what;
      EXPECT_EQ(slots[2], 33) << c.what;
      EXPECT_EQ(errors[0], 0x07) << c.what;
    }
    EXPECT_EQ(slots[0], 11) << c.what;
    EXPECT_EQ(slots[3], 44) << c.what;

    std::uint16_t words[2] = {5, 6};
    EXPECT_EQ(TakeQueuedRead(request, c.answer, words), c.verdict) << c.what;
    EXPECT_EQ(words[0], c.verdict == Answer::Good ? 0x1234 : 5) << c.what;
  }

  // A coil's answer stores its one bit as the slot's value.
  std::uint16_t slots[1] = {7};
  std::uint8_t errors[1] = {1};
  // The data byte has two bits set but one coil was asked for, so the slot gets 1 and not 3. The
  // good answer also clears the error bit.
  EXPECT_EQ(TakeBlockAnswer(*BlockRead(9, "000001", 1), WithCrc({9, 1, 1, 0x03}), slots, errors, 0),
            Answer::Good);
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(errors[0], 0);
}

TEST(ModbusAnswers, WriteAnswersMustEchoTheRequest) {
  // The request does not hold the value written, so the echoed 0x1234 is not compared, while a
  // wrong address is refused. For function 16 the last two bytes are the quantity, which must
  // match.
  const Request single{4, kWriteRegister, 9, 1};
  EXPECT_EQ(CheckAnswer(single, WithCrc({4, 6, 0, 9, 0x12, 0x34})), Answer::Good);
  EXPECT_EQ(CheckAnswer(single, WithCrc({4, 6, 0, 8, 0x12, 0x34})), Answer::Unusable);
  EXPECT_EQ(CheckAnswer(single, WithCrc({4, 0x86, 3})), Answer::Exception);
  const Request several{4, kWriteRegisters, 9, 2};
  EXPECT_EQ(CheckAnswer(several, WithCrc({4, 16, 0, 9, 0, 2})), Answer::Good);
  EXPECT_EQ(CheckAnswer(several, WithCrc({4, 16, 0, 9, 0, 1})), Answer::Unusable);
}

// Whatever comes back, the tables around the block stay as they were, and an answer is only good
// when it is one.
TEST(ModbusAnswers, AnyBytesAtAllCorruptNothing) {
  std::mt19937 random(20261228);
  const Request requests[] = {{1, kReadCoils, 0, 1},
                              {1, kReadHoldingRegisters, 0, 125},
                              {1, kReadInputRegisters, 3, 2},
                              {1, kWriteRegisters, 3, 2}};
  for (int round = 0; round < 20000; ++round) {
    const Request& request = requests[round % std::size(requests)];
    Bytes answer(random() % 300);
    for (std::uint8_t& byte : answer)
      byte = static_cast<std::uint8_t>(random() % 4 == 0 ? 1 : random());
    // One round in three gets a right checksum. The requests repeat every four rounds, so each of
    // them meets such answers.
    if (round % 3 == 0 && answer.size() >= 4) AppendCrc(answer, answer.size() - 2);
    // The call sees 125 slots from index 2 and 16 error bytes, enough for 125 bits, from index 1.
    // What lies around them is the guard checked below.
    std::vector<std::uint16_t> slots(130, 0xEEEE);
    std::vector<std::uint8_t> errors(17, 0);
    const Answer verdict = TakeBlockAnswer(request, answer, std::span(slots).subspan(2, 125),
                                           std::span(errors).subspan(1, 16), 0);
    EXPECT_EQ(slots[0], 0xEEEE);
    EXPECT_EQ(slots[1], 0xEEEE);
    EXPECT_EQ(slots[127], 0xEEEE);
    EXPECT_EQ(errors[0], 0);
    if (verdict == Answer::Good) {
      EXPECT_EQ(answer.size(), AnswerLength(request));
      EXPECT_TRUE(CrcMatches(answer));
    }
    std::uint16_t words[2] = {};
    TakeQueuedRead(request, answer, words);
  }
}

}  // namespace
}  // namespace orvek::firmware::modbus
