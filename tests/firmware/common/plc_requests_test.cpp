#include "firmware/common/plc_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/common/ladder.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/port_tables.h"
#include "firmware/common/tag_values.h"
#include "firmware/common/task_interpreter.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::DataKind;
using formats::Port;
using formats::StoredTagReference;

constexpr std::uint16_t kNode = 1;

/// A request as the port's engine took it.
struct Served {
  char letter;
  std::string address;
  unsigned bytes;
  std::vector<std::uint16_t> words;
};

class PlcRequests : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    taskState = {};
    portFormats[0] = {};
    for (volatile pclink::Handshake& handshake : pclink::handshakes) handshake.count = 5;
    test::LoadImage({
        .nodes = test::Concat({
            test::OwnNode({test::Block("D0000", 0, {test::Tag(DataKind::Register, "D0000", 2)})}),
            test::Node(Port::Com1, kNode, formats::kPlcModbusRtuMaster,
                       {test::Block("400001", 4,
                                    {test::Tag(DataKind::Register, "400001", 2),
                                     test::Tag(DataKind::Register, "400003", 4),
                                     test::Tag(DataKind::RegisterBit, "400005", 0, 3)}),
                        test::Block("400101", 40, {test::Tag(DataKind::Register, "400101", 2)})}),
        }),
    });
    engine().command = {};
    for (std::uint8_t& byte : engine().NodeAttached) byte = 0;
    engine().NodeAttached[0] = 1 << kNode;
    // The engine, as the interrupts run it: each request is served while the task waits.
    test::Board().onIdle = [this] {
      CommandEntry& command = engine().command;
      if (command.pending == 0) return;
      Served served{command.letter,
                    std::string(command.address, command.addressLength),
                    command.dataBytes,
                    {}};
      const unsigned words = command.dataBytes < 2 ? 1 : command.dataBytes / 2u;
      if (command.letter == 'R') {
        for (unsigned i = 0; i < words; ++i) command.words[i] = answer[i % answer.size()];
      } else {
        served.words.assign(command.words, command.words + words);
      }
      served_.push_back(served);
      command.pending = 0;
    };
  }
  void TearDown() override { test::Board().onIdle = nullptr; }

  static PlcPort& engine() { return PlcPortOf(1); }
  static FoundTag Plc(std::uint16_t block, std::uint8_t tag) {
    return SearchTag({.port = Port::Com1, .nodeAddress = kNode, .block = block, .tag = tag});
  }
  /// The queued request of a write, which the task does not wait for.
  Served Queued() {
    const CommandEntry& command = engine().command;
    const unsigned words = command.dataBytes < 2 ? 1 : command.dataBytes / 2u;
    return {command.letter, std::string(command.address, command.addressLength), command.dataBytes,
            std::vector<std::uint16_t>(command.words, command.words + words)};
  }

  std::vector<std::uint16_t> answer = {0x1234};
  std::vector<Served> served_;
};

TEST_F(PlcRequests, AWriteGoesOutInThePortsWordAndByteOrder) {
  const struct {
    PortFormats formats;
    std::vector<std::uint16_t> words;
  } kCases[] = {
      {{}, {0x5678, 0x1234}},
      {{.integerWordOrder = true}, {0x1234, 0x5678}},
      {{.byteSwap = true}, {0x7856, 0x3412}},
      {{.floatWordOrder = true}, {0x5678, 0x1234}},  // an integer keeps its order
  };
  for (const auto& c : kCases) {
    portFormats[0] = c.formats;
    engine().command.pending = 0;
    ASSERT_TRUE(WriteTagValue(Plc(0, 1), 0x12345678));
    const Served queued = Queued();
    EXPECT_EQ(queued.letter, 'W');
    EXPECT_EQ(queued.address, "400003");
    EXPECT_EQ(queued.bytes, 4u);
    EXPECT_EQ(queued.words, c.words);
    EXPECT_EQ(engine().command.pending, 1);
  }
  portFormats[0] = {.floatWordOrder = true};
  engine().command.pending = 0;
  ASSERT_TRUE(WriteTagValue(Plc(0, 1), 0x12345678, /*isFloat=*/true));
  EXPECT_EQ(Queued().words, (std::vector<std::uint16_t>{0x1234, 0x5678}));
}

TEST_F(PlcRequests, AReadChangeWriteKeepsTheRegistersBytes) {
  portFormats[0] = {.byteSwap = true};
  answer = {0x3412};  // 0x1234 as the PLC holds it
  ASSERT_EQ(SendEntryToCMDQ(Plc(0, 0), false), 0x1234u);
  ASSERT_TRUE(WriteTagValue(Plc(0, 0), 0x1234 + 1));
  EXPECT_EQ(Queued().words, (std::vector<std::uint16_t>{0x3512}));
}

TEST_F(PlcRequests, ABitOfARegisterChangesOnlyThatBitAsThePlcHoldsIt) {
  answer = {0x00F0};
  ASSERT_TRUE(WriteTagValue(Plc(0, 2), 1));
  EXPECT_EQ(Queued().words, (std::vector<std::uint16_t>{0x00F8}));
  ASSERT_TRUE(WriteTagValue(Plc(0, 2), 0));
  EXPECT_EQ(Queued().words, (std::vector<std::uint16_t>{0x00F0}));
}

TEST_F(PlcRequests, NothingIsQueuedForANodeThatIsNotAttached) {
  engine().NodeAttached[0] = 0;
  EXPECT_FALSE(WriteTagValue(Plc(0, 0), 5));
  EXPECT_EQ(engine().command.pending, 0);
  EXPECT_FALSE(SendEntryToCMDQ(Plc(0, 0), false));
  EXPECT_TRUE(served_.empty());
}

TEST_F(PlcRequests, APortThatNeverServesGivesUpAndDropsTheRequest) {
  test::Board().onIdle = nullptr;
  EXPECT_FALSE(SendEntryToCMDQ(Plc(0, 0), false));
  EXPECT_EQ(engine().command.pending, 0) << "the request is not sent later";
  EXPECT_GE(test::Board().time, kCommandWaitSteps);
}

TEST_F(PlcRequests, ABlockCopyGoesInChunksOfTheBlockSizeAndNeverBeyondTheEntry) {
  for (int i = 0; i < 30; ++i) LadderMemory().Data_Reg_Arry[2 * i] = static_cast<std::uint8_t>(i);
  const formats::TagReference d0{.letter = formats::OperandLetter::DataWord, .number = 0};
  CopyRecipeToPLCBlk(
      {.destination = {.port = Port::Com1, .nodeAddress = kNode}, .source = d0, .count = 10});
  ASSERT_EQ(served_.size(), 2u) << "the first two requests waited; the last is still queued";
  EXPECT_EQ(served_[0].address, "400001");
  EXPECT_EQ(served_[0].words, (std::vector<std::uint16_t>{0, 1, 2, 3}));
  EXPECT_EQ(served_[1].address, "400005");
  EXPECT_EQ(Queued().address, "400009");
  EXPECT_EQ(Queued().letter, 'B');
  EXPECT_EQ(Queued().words, (std::vector<std::uint16_t>{8, 9}));

  served_.clear();
  engine().command.pending = 0;
  CopyRecipeToPLCBlk({.destination = {.port = Port::Com1, .nodeAddress = kNode, .block = 1},
                      .source = d0,
                      .count = 30});
  ASSERT_EQ(served_.size(), 1u);
  const unsigned room = sizeof(CommandEntry::words) / sizeof(CommandEntry::words[0]);
  EXPECT_EQ(served_[0].words.size(), room) << "a block of 40 registers goes in entry-sized parts";
  EXPECT_EQ(Queued().address, "400" + std::to_string(101 + room));
}

TEST_F(PlcRequests, APlcBlockIsReadIntoPanelRegisters) {
  answer = {7, 8, 9, 10};
  CopyPLCBlkToRecipe(
      {.destination = {}, .source = {.port = Port::Com1, .nodeAddress = kNode}, .count = 6});
  ASSERT_EQ(served_.size(), 2u);
  EXPECT_EQ(served_[0].bytes, 8u);
  EXPECT_EQ(served_[1].address, "400005");
  EXPECT_EQ(served_[1].bytes, 4u);
  const std::uint8_t* d = LadderMemory().Data_Reg_Arry;
  EXPECT_EQ(d[0], 7);
  EXPECT_EQ(d[6], 10);
  EXPECT_EQ(d[8], 7) << "the second chunk's first word";
  EXPECT_EQ(d[10], 8);
}

TEST_F(PlcRequests, BlockCopiesOnAServedNodeStopAtTheLastCounterTheyMap) {
  constexpr std::uint16_t kServed = 3;
  test::LoadImage({
      .nodes = test::Concat({
          test::OwnNode({test::Block("D0000", 0, {test::Tag(DataKind::Register, "D0000", 2)})}),
          test::Node(Port::Com2, kServed, formats::kPlcModbusRtuSlave,
                     {test::Block("410191", 4, {test::Tag(DataKind::Register, "410191", 2)})}, 2),
      }),
  });
  for (int i = 0; i < 16; ++i) LadderMemory().Data_Reg_Arry[2 * i] = static_cast<std::uint8_t>(i);
  std::uint8_t* counters = LadderMemory().CounterRegister;
  std::fill_n(counters + 4 * 95, 12, std::uint8_t{0xEE});
  const formats::TagReference d0{.letter = formats::OperandLetter::DataWord, .number = 0};
  CopyRecipeToPLCBlk(
      {.destination = {.port = Port::Com2, .nodeAddress = kServed}, .source = d0, .count = 4});
  EXPECT_TRUE(served_.empty()) << "the panel's own memory is the block";
  EXPECT_EQ(counters[4 * 95], 0) << "10191: the low half of counter 95";
  EXPECT_EQ(counters[4 * 95 + 2], 1) << "10192: its high half";
  for (int i = 4 * 96; i < 4 * 98; ++i) EXPECT_EQ(counters[i], 0xEE) << "beyond 10192, byte " << i;

  counters[4 * 96] = 0x55;
  CopyPLCBlkToRecipe({.destination = {.nodeAddress = 0, .block = 0, .tag = 0},
                      .source = {.port = Port::Com2, .nodeAddress = kServed},
                      .count = 4});
  const std::uint8_t* d = LadderMemory().Data_Reg_Arry;
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[2], 1);
  EXPECT_EQ(d[4], 2) << "a register beyond the map reads nothing and stays";
  EXPECT_EQ(d[6], 3);
}

TEST_F(PlcRequests, BlockCopiesOnASlaveOfTheOlderModelUseItsOwnArea) {
  constexpr std::uint16_t kSlave = 3;
  test::LoadImage({
      .nodes = test::Concat({
          test::OwnNode({test::Block("D0000", 0, {test::Tag(DataKind::Register, "D0000", 2)})}),
          test::Node(Port::Com2, kSlave, formats::kPlcModbusRtuSlave,
                     {test::Block("400110", 4, {test::Tag(DataKind::Register, "400110", 2)})}, 1),
      }),
  });
  InitPortTables();
  for (int i = 0; i < 16; ++i)
    LadderMemory().Data_Reg_Arry[2 * i] = static_cast<std::uint8_t>(i + 1);
  const formats::LadderMemoryMap before = LadderMemory();
  const formats::TagReference d0{.letter = formats::OperandLetter::DataWord, .number = 0};
  CopyRecipeToPLCBlk(
      {.destination = {.port = Port::Com2, .nodeAddress = kSlave}, .source = d0, .count = 4});
  EXPECT_TRUE(served_.empty()) << "the slave's own area is the block";
  EXPECT_EQ(std::memcmp(&before, &LadderMemory(), sizeof(before)), 0) << "not the panel's memory";
  for (std::uint16_t n = 110; n <= 112; ++n) {
    const formats::TagReference image{
        .letter = formats::OperandLetter::PlcWord, .number = n, .location = Port::Com2};
    EXPECT_EQ(ReadDataFromTagTable(image).value, n - 109u) << "register " << n;
  }

  LadderMemory().Data_Reg_Arry[2 * 10] = 0xEE;
  CopyPLCBlkToRecipe({.destination = {.nodeAddress = 0, .block = 0, .tag = 0},
                      .source = {.port = Port::Com2, .nodeAddress = kSlave},
                      .count = 4});
  const std::uint8_t* d = LadderMemory().Data_Reg_Arry;
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[2], 2);
  EXPECT_EQ(d[4], 3);
  EXPECT_EQ(d[6], 4) << "register 113 lies past the area: D3 keeps its value";
}

TEST_F(PlcRequests, ABlockCopyEndsAtAPanelRegisterThatCannotBeRead) {
  const formats::TagReference d998{.letter = formats::OperandLetter::DataWord, .number = 998};
  CopyRecipeToPLCBlk({.destination = {.port = Port::Com1, .nodeAddress = kNode, .block = 0},
                      .source = d998,
                      .count = 6});
  EXPECT_TRUE(served_.empty()) << "D1000 lies past the data registers: nothing goes out";
}

TEST_F(PlcRequests, TheClockGoesToSevenRegistersOncePerPeriod) {
  test::Board().clock[2] = 0x13;  // hours, packed BCD
  ResetClockCopy();
  CopyRTCToPLCBlk({.destination = {.port = Port::Com1, .nodeAddress = kNode}, .periodSeconds = 5});
  ASSERT_FALSE(served_.empty());
  EXPECT_EQ(served_[0].words[0], 13) << "hours, in binary";
  engine().command.pending = 0;
  const std::size_t requests = served_.size();
  CopyRTCToPLCBlk({.destination = {.port = Port::Com1, .nodeAddress = kNode}, .periodSeconds = 5});
  EXPECT_EQ(served_.size(), requests) << "not again within the period";
  EXPECT_EQ(engine().command.pending, 0);
}

TEST_F(PlcRequests, ABuildThatSendsTheClockInBcdSendsItAsTheChipHoldsIt) {
  test::Board().variant.plc.clockInBcd = true;
  test::Board().clock[2] = 0x23;  // hours
  test::Board().clock[1] = 0x59;  // minutes
  ResetClockCopy();
  CopyRTCToPLCBlk({.destination = {.port = Port::Com1, .nodeAddress = kNode}});
  ASSERT_FALSE(served_.empty());
  EXPECT_EQ(served_[0].words[0], 0x23);
  EXPECT_EQ(served_[0].words[1], 0x59);
}

TEST_F(PlcRequests, AddressTextsTakeTheRegisterNumberInTheirDigits) {
  const struct {
    std::string text;
    std::uint32_t number;
    std::uint8_t plc;
    std::string written;
  } kCases[] = {
      {"400001", 123, 9, "400123"},
      {"D:0010", 25, 9, "D:0025"},
      {"X00000000", 0x1A2B, 176, "X00001A2B"},
  };
  for (const auto& c : kCases) {
    std::string text = c.text;
    SetAddressNumber(text, c.number, c.plc);
    EXPECT_EQ(text, c.written);
    EXPECT_EQ(AddressTextNumber(text, c.plc) % 100000, c.number % 100000) << c.written;
  }
}

}  // namespace
}  // namespace orvek::firmware
