/*
 * Checks how tags are read from and written to the panel's own memory, the tables of polled PLCs
 * and the memory a slave port serves. SetUp loads an image with three nodes: the panel itself, a
 * Modbus master on Com1 and a Modbus slave on Com2. Reads take a TagReference, whose letter picks
 * the area and width; writes take a FoundTag that SearchTag looks up in the image. Most write
 * tests read the value back through another reference, so both paths must agree on address and
 * byte order.
 */
#include "firmware/common/tag_values.h"

#include <gtest/gtest.h>

#include <cstring>

#include "firmware/common/ladder.h"
#include "firmware/common/port_tables.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/common/image_builder.h"

namespace orvek::firmware {
namespace {

using formats::DataKind;
using formats::OperandLetter;
using formats::Port;
using formats::TagReference;
using test::Block;
using test::Tag;

// The selector's meaning depends on the letter: a byte for B, b and Q, a bit for C, c, e, N and r,
// and for d the flag that asks for the high word alone.
TagReference Ref(char letter, std::uint16_t number, std::uint8_t selector = 0,
                 Port location = Port::Own) {
  return {.letter = OperandLetter{letter},
          .number = number,
          .selector = selector,
          .location = location};
}

// The position counts bytes, not registers, so callers scale it themselves: 2 per data register, 4
// per counter, and one byte for eight coils. Nothing checks the end of the area; the caller must
// stay inside it.
void Put(std::uint8_t* area, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) area[at++] = byte;
}

class TagValues : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    LadderMemory() = {};
    test::LoadImage({
        .nodes = test::Concat({
            test::OwnNode({Block(
                "D0000", 0,
                {Tag(DataKind::Register, "D0010", 2), Tag(DataKind::Register, "D0011", 1, 0, 1),
                 Tag(DataKind::RegisterBit, "D0012", 0, 9), Tag(DataKind::Coil, "B0013", 0),
                 Tag(DataKind::Register, "C0002", 4), Tag(DataKind::Register, "R0003", 4),
                 Tag(DataKind::Register, "Z0003", 2)})}),
            test::Node(Port::Com1, 1, formats::kPlcModbusRtuMaster,
                       {Block("40001", 4, {Tag(DataKind::Register, "40001", 2)})}),
            test::Node(
                Port::Com2, 7, formats::kPlcModbusRtuSlave,
                {Block("400001", 4,
                       {Tag(DataKind::Register, "450005", 2), Tag(DataKind::Register, "410357", 2),
                        Tag(DataKind::Coil, "010003", 0)})},
                2),
        }),
    });
    // Comes after LoadImage because the tables are built from the loaded nodes; a test that loads
    // another image has to call it again.
    InitPortTables();
  }

  // The tag number is the position in the block's list in SetUp, so reordering that list changes
  // what the write tests address.
  static FoundTag Own(std::uint8_t tag) {
    return SearchTag({.port = Port::Own, .nodeAddress = 0, .block = 0, .tag = tag});
  }
  static FoundTag Slave(std::uint8_t tag) {
    return SearchTag({.port = Port::Com2, .nodeAddress = 7, .block = 0, .tag = tag});
  }
};

TEST_F(TagValues, ReadEveryKindOfPanelMemory) {
  formats::LadderMemoryMap& memory = LadderMemory();
  // Registers are stored low byte first: bytes 0x34, 0x82 make W4 0x8234, and D4 takes W5 as its
  // high word, giving 0x56788234.
  Put(memory.Data_Reg_Arry, 2 * 4, {0x34, 0x82, 0x78, 0x56});
  Put(memory.Sys_Reg_Arry, 2 * 5, {7, 0});
  Put(memory.SystemCoil, 2, {0x10});
  // Coils are packed eight to a byte from bit 0: bit 7 of byte 625 is coil 625 * 8 + 7 = 5007.
  Put(memory.InternalCoil, 626 - 1, {0x80});
  Put(memory.InputCoil, 2, {0xCD, 0xAB});
  Put(memory.TimerRegister, 2 * 127, {0xFF, 0xFF});
  Put(memory.CounterRegister, 4 * 177, {1, 2, 3, 4});
  test::Board().eeprom[6] = 0x22;
  test::Board().eeprom[7] = 0x11;

  const struct {
    TagReference reference;
    std::uint32_t value;
  } kCases[] = {
      {Ref('W', 4), 0x8234},  {Ref('D', 4), 0x56788234}, {Ref('B', 4, 1), 0x82},
      {Ref('B', 4, 0), 0x34}, {Ref('C', 4, 15), 1},      {Ref('C', 4, 0), 0},
      {Ref('S', 5), 7},       {Ref('N', 5, 2), 1},       {Ref('s', 20), 1},
      {Ref('s', 21), 0},      {Ref('h', 5007), 1},       {Ref('U', 1), 0xABCD},
      {Ref('x', 16), 1},      {Ref('T', 127), 0xFFFF},   {Ref('K', 177), 0x04030201},
      {Ref('R', 3), 0x1122},  {Ref('P', 3), 0x1122},     {Ref('Q', 3, 1), 0x11},
      {Ref('r', 3, 1), 1},
  };
  for (const auto& c : kCases) {
    const TagValue read = ReadDataFromTagTable(c.reference);
    EXPECT_TRUE(read.present) << static_cast<char>(c.reference.letter) << c.reference.number;
    EXPECT_EQ(read.value, c.value) << static_cast<char>(c.reference.letter) << c.reference.number;
  }
}

TEST_F(TagValues, ATagOutsideItsMemoryReadsAsAbsent) {
  // Mostly the first number past each area. D999 fails although W999 exists, because a double word
  // would also need register 1000.
  for (const TagReference& reference :
       {Ref('W', 1000), Ref('D', 999), Ref('h', 5008), Ref('K', 178), Ref('T', 128), Ref('R', 2000),
        Ref('w', 128, 0, Port::Com1), Ref('?', 0)}) {
    const TagValue read = ReadDataFromTagTable(reference);
    EXPECT_FALSE(read.present) << static_cast<char>(reference.letter) << reference.number;
    EXPECT_EQ(read.value, 0u);
  }
}

TEST_F(TagValues, PlcTagsComeFromTheTagTableUntilTheEngineMarksThemFailed) {
  auto& port = test::Board().ports[0];
  port.tagTable[10] = 0x5678;
  port.tagTable[11] = 0x1234;
  EXPECT_EQ(ReadDataFromTagTable(Ref('w', 10, 0, Port::Com1)).value, 0x5678u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('d', 10, 0, Port::Com1)).value, 0x12345678u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('d', 11, TagReference::kHighWordOnly, Port::Com1)).value,
            0x1234u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('b', 10, 1, Port::Com1)).value, 0x56u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('c', 11, 12, Port::Com1)).value, 1u);

  // The double word at 10 also covers slot 11, so one failed slot makes it absent while the word
  // at 10 stays present.
  port.tagStatus[1] = 1 << 3;  // slot 11
  EXPECT_TRUE(ReadDataFromTagTable(Ref('w', 10, 0, Port::Com1)).present);
  const TagValue stale = ReadDataFromTagTable(Ref('d', 10, 0, Port::Com1));
  EXPECT_FALSE(stale.present);
  // The port engine marks a block failed while a picture of it may be half drawn: what the
  // picture then reads is the value last received, not a 0 that no PLC sent.
  EXPECT_EQ(stale.value, 0x12345678u);
}

TEST_F(TagValues, ASlavePortsAddressesAreThePanelsOwnMemory) {
  // Address 50001 + n is data register n, so 50005 reads W4. Counter n takes two addresses from
  // 10001 + 2n, low word first: counter 1 is 10003 and 10004.
  Put(LadderMemory().Data_Reg_Arry, 2 * 4, {0x34, 0x12});
  Put(LadderMemory().CounterRegister, 4 * 1, {0x11, 0x22, 0x33, 0x44});
  EXPECT_EQ(ReadDataFromTagTable(Ref('w', 50005, 0, Port::Com2)).value, 0x1234u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('w', 10003, 0, Port::Com2)).value, 0x2211u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('w', 10004, 0, Port::Com2)).value, 0x4433u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('e', 50005, 4, Port::Com2)).value, 1u);
  EXPECT_FALSE(ReadDataFromTagTable(Ref('w', 60000, 0, Port::Com2)).present);
}

TEST_F(TagValues, WritesChangeOnlyTheTagsBytesOrBit) {
  formats::LadderMemoryMap& memory = LadderMemory();
  // Fills the neighbour, register 11, so that a write to D0010 wider than two bytes would show in
  // the high word of D10.
  Put(memory.Data_Reg_Arry, 2 * 11, {0xAA, 0xBB, 0x00, 0x00});
  EXPECT_EQ(WriteTag(Own(0), 0xFFFF1234), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('D', 10)).value, 0xBBAA1234u) << "two bytes only";

  EXPECT_EQ(WriteTag(Own(1), 0x77), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('W', 11)).value, 0x77AAu) << "the high byte";

  EXPECT_EQ(WriteTag(Own(2), 1), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('W', 12)).value, 0x0200u);
  EXPECT_EQ(WriteTag(Own(2), 0), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('W', 12)).value, 0u);

  // Coil 13 is bit 5 of byte 1, so clearing it turns 0xFF into 0xDF and leaves the other seven
  // coils set.
  memory.InternalCoil[1] = 0xFF;
  EXPECT_EQ(WriteTag(Own(3), 0), WriteResult::Written);
  EXPECT_EQ(memory.InternalCoil[1], 0xDF);

  EXPECT_EQ(WriteTag(Own(4), 0x87654321), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('K', 2)).value, 0x87654321u);

  EXPECT_EQ(WriteTag(Own(5), 0x01020304), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('M', 3)).value, 0x01020304u) << "the EEPROM";

  EXPECT_EQ(WriteTag(Own(6), 1), WriteResult::Refused) << "no such area";
}

TEST_F(TagValues, ANodeThePanelServesIsWrittenByItsModbusAddress) {
  // The addresses as the configuration program writes them: the type's prefix, then the number.
  EXPECT_EQ(WriteTag(Slave(0), 0x4321), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('W', 4)).value, 0x4321u);
  EXPECT_EQ(WriteTag(Slave(2), 1), WriteResult::Written);
  EXPECT_EQ(ReadDataFromTagTable(Ref('y', 2)).value, 1u);

  // Counters end at C0177: the addresses of counters past them write nothing.
  const formats::LadderMemoryMap before = LadderMemory();
  // 410357 leaves 10357, which would be the low word of counter 178, one past the last.
  EXPECT_EQ(WriteTag(Slave(1), 0xFFFF), WriteResult::Refused);
  EXPECT_EQ(std::memcmp(&before, &LadderMemory(), sizeof(before)), 0);

  const FoundTag plc = SearchTag({.port = Port::Com1, .nodeAddress = 1, .block = 0, .tag = 0});
  EXPECT_EQ(WriteTag(plc, 1), WriteResult::ForPlc);
}

TEST_F(TagValues, ASlaveOfTheOlderModelHasItsOwnAreaInThePlaceOfTheMap) {
  // The slave node's last argument is 1 here instead of 2, and its registers then live in the
  // port's tag table, numbered from 1.
  test::LoadImage({
      .nodes = test::Concat({
          test::OwnNode({Block("D0000", 0, {Tag(DataKind::Register, "D0010", 2)})}),
          test::Node(
              Port::Com2, 7, formats::kPlcModbusRtuSlave,
              {Block("400001", 4,
                     {Tag(DataKind::Register, "400001", 2), Tag(DataKind::Register, "400111", 4),
                      Tag(DataKind::RegisterBit, "400003", 0, 9), Tag(DataKind::Coil, "000255", 0),
                      Tag(DataKind::Register, "400113", 2)})},
              1),
      }),
  });
  InitPortTables();
  const formats::LadderMemoryMap before = LadderMemory();
  EXPECT_EQ(WriteTag(Slave(0), 0x1234), WriteResult::Written);
  // Four bytes at register 111 fill 111 and 112, the last pair that fits.
  EXPECT_EQ(WriteTag(Slave(1), 0x89ABCDEF), WriteResult::Written);
  EXPECT_EQ(WriteTag(Slave(2), 1), WriteResult::Written);
  EXPECT_EQ(WriteTag(Slave(3), 1), WriteResult::Written);
  EXPECT_EQ(WriteTag(Slave(4), 1), WriteResult::Refused) << "past the 112 registers";
  EXPECT_EQ(std::memcmp(&before, &LadderMemory(), sizeof(before)), 0) << "not the panel's memory";

  const std::uint8_t* bytes =
      reinterpret_cast<const std::uint8_t*>(test::Board().ports[1].tagTable.data());
  EXPECT_EQ(bytes[0], 0x12) << "register 1 high byte first, as it travels";
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(ReadDataFromTagTable(Ref('w', 1, 0, Port::Com2)).value, 0x1234u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('d', 111, 0, Port::Com2)).value, 0x89ABCDEFu);
  EXPECT_EQ(ReadDataFromTagTable(Ref('w', 3, 0, Port::Com2)).value, 0x0200u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('e', 3, 9, Port::Com2)).value, 1u);
  EXPECT_EQ(ReadDataFromTagTable(Ref('c', 255, 0, Port::Com2)).value, 1u);
  EXPECT_FALSE(ReadDataFromTagTable(Ref('w', 113, 0, Port::Com2)).present);
  EXPECT_FALSE(ReadDataFromTagTable(Ref('c', 256, 0, Port::Com2)).present);
}

TEST_F(TagValues, WritesLeaveTheRetentiveRegistersThatTheBoardKeepsForItself) {
  // The I/O units' R1500 to R1599, EEPROM bytes 3000 to 3199, hold their analog calibration.
  std::vector<std::uint8_t>& eeprom = test::Board().eeprom;
  const auto before = eeprom;
  const PanelPlace r1499 = {.area = PanelArea::Eeprom, .number = 1499};
  const PanelPlace r1550 = {.area = PanelArea::Eeprom, .number = 1550};
  const PanelPlace r1599 = {.area = PanelArea::Eeprom, .number = 1599};
  EXPECT_TRUE(WriteToPanelMemory(r1550, 0x1234, 2));
  EXPECT_EQ(eeprom[3100], 0x34) << "a build that keeps nothing writes them";

  // Undoes the write above, which changed bytes 3100 and 3101; otherwise the final comparison with
  // the earlier copy would fail.
  eeprom = before;
  test::Board().variant.keptRetentive = {.first = 1500, .count = 100};
  // Straddles the lower edge: 0x44 and 0x33 land in bytes 2998 and 2999, while 0x22 and 0x11 would
  // fall on the kept 3000 and 3001 and are dropped. The write still reports true.
  EXPECT_TRUE(WriteToPanelMemory(r1499, 0x11223344, 4));
  // Straddles the upper edge: the low half falls on kept bytes 3198 and 3199, and only 0x66 and
  // 0x55 are stored, in 3200 and 3201.
  EXPECT_TRUE(WriteToPanelMemory(r1599, 0x55667788, 4));
  EXPECT_TRUE(WriteToPanelMemory(r1550, 0x1234, 2));
  EXPECT_TRUE(WriteToPanelMemory(r1550, 0x56, 1, true));
  EXPECT_EQ(eeprom[2998], 0x44);
  EXPECT_EQ(eeprom[2999], 0x33);
  EXPECT_EQ(eeprom[3200], 0x66);
  EXPECT_EQ(eeprom[3201], 0x55);
  for (std::size_t byte = 3000; byte < 3200; ++byte) {
    ASSERT_EQ(eeprom[byte], before[byte]) << byte;
  }
}

}  // namespace
}  // namespace orvek::firmware
