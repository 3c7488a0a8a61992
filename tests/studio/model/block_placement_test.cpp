/*
 * Places tags into the blocks of a PLC node and checks which block each one lands in, where new
 * blocks start and how long they become. The fixture holds an application with one PLC node, and
 * its helpers build a register type, add a tag and look up the tag's block. Block ids are compared
 * to tell joining from creating. Later tests change the address of a tag already placed, which can
 * move it to another block and remove the one it leaves.
 */
#include "studio/model/block_placement.h"

#include <gtest/gtest.h>

#include "studio/model/address.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

// D0000 to D0999 with blocks of 16 registers unless a test asks otherwise. Flag 1 makes the
// registers bit addressed.
RegisterType DataRegisters(char flag = '2', std::string maxBlock = "16") {
  RegisterType type;
  type.flag = flag;
  type.prefix = "D";
  type.parts.push_back({.radix = 'D', .digits = 4, .first = "0000", .last = "0999"});
  type.maxBlockSizeText = std::move(maxBlock);
  return type;
}

class Placement : public testing::Test {
 protected:
  // With flag 1 the tag becomes a coil of 0 bytes, whatever byte count was passed.
  Tag& Add(std::string address, std::uint8_t bytes = 2, char flag = '2') {
    const RegisterType type = DataRegisters(flag);
    return AddTagInPlace(
        app, plc, type,
        InitTagRecord(flag == '1' ? DataKind::Coil : DataKind::Register, TagAccess::ReadWrite,
                      address, 0, "T" + address, flag == '1' ? 0 : bytes, 0, plc, "D", {}));
  }
  const PlcBlock& BlockOf(const Tag& tag) { return *app.GetTagBlock(tag); }

  // Must stay declared before plc: members are initialised in the order of declaration, and plc is
  // a node inside this application.
  Application app = sample::Bare(523);
  NetworkNode& plc = sample::AddPlcNode(app, Port::Com1, 1, 9);
};

TEST_F(Placement, TagsJoinTheBlockThatCoversThemOrMakeOne) {
  const PlcBlock& first = BlockOf(Add("D0000"));
  EXPECT_EQ(first.start, "D0000");
  EXPECT_EQ(first.size, 16);
  EXPECT_EQ(first.name, "block");
  // The first block covers D0000 to D0015, so D0005 joins it and D0020 needs a new one.
  EXPECT_EQ(BlockOf(Add("D0005")).id, first.id);
  const PlcBlock& second = BlockOf(Add("D0020"));
  EXPECT_EQ(second.start, "D0020");
  EXPECT_EQ(second.size, 16);
  EXPECT_EQ(plc.blocks.size(), 2u);
}

TEST_F(Placement, ANewBlockReachesUpToTheNextOrToTheRangesEnd) {
  Add("D0020");
  // A full block from D0010 would run to D0025, over the one at D0020, so it stops after 10
  // registers. From D0995 five registers are left up to D0999.
  EXPECT_EQ(BlockOf(Add("D0010")).size, 10);
  EXPECT_EQ(BlockOf(Add("D0995")).size, 5);
  // Blocks are kept in address order, not in the order of adding.
  EXPECT_EQ(plc.blocks.front().start, "D0010");
}

TEST_F(Placement, AFourByteTagAtABlocksEndGrowsIt) {
  Add("D0000");
  const Tag& wide = Add("D0015", 4);
  EXPECT_EQ(BlockOf(wide).start, "D0000");
  // Four bytes take two registers, D0015 and D0016, so the block grows by one, even past the
  // maximum of 16.
  EXPECT_EQ(BlockOf(wide).size, 17);
}

TEST_F(Placement, BitAddressedTagsOfOnePartAlwaysGetTheirOwnBlock) {
  Add("D0000", 0, '1');
  Add("D0001", 0, '1');
  EXPECT_EQ(plc.blocks.size(), 2u);
}

TEST_F(Placement, AChangedTagMovesAndLeavesNoEmptyBlock) {
  // The id is kept instead of a reference, since the tag is looked up again after the move.
  const TagId moving = Add("D0500").id;
  const PlcBlock& target = BlockOf(Add("D0000"));
  ASSERT_EQ(plc.blocks.size(), 2u);
  Tag changed = *app.FindTag(moving);
  changed.address = "D0003";
  ASSERT_OK(ChangeTagInPlace(app, moving, DataRegisters(), changed));
  EXPECT_EQ(app.FindTag(moving)->block, target.id);
  EXPECT_EQ(plc.blocks.size(), 1u);
  // The tag at D0000 was added second and still stands first.
  EXPECT_EQ(app.tags.front().address, "D0000");
}

TEST_F(Placement, AChangeTakesTheBlocksPrefixesFromTheDefinitionAnew) {
  RegisterType holding = DataRegisters();
  holding.prefix = "H";
  holding.parts[0].first = "0000";
  // H comes first in the list, so a correct D cannot come from simply taking the first entry; the
  // start address has to decide.
  const std::vector<RegisterType> types = {holding, DataRegisters()};
  const TagId moving = Add("D0500").id;
  // As older files store them: a block of D registers without a prefix and one marked with a
  // prefix that its start address does not have.
  PlcBlock& bare = InsertBlockSorted(plc, PlcBlock{.start = "D0000", .size = 16, .name = "old"});
  PlcBlock& stale =
      InsertBlockSorted(plc, PlcBlock{.start = "D0100", .size = 16, .registerPrefix = "H"});
  Tag changed = *app.FindTag(moving);
  changed.address = "D0104";
  ASSERT_OK(ChangeTagInPlace(app, moving, DataRegisters(), changed, types));
  EXPECT_EQ(app.FindTag(moving)->block, stale.id) << "the tag joins the block that holds it";
  EXPECT_EQ(stale.registerPrefix, "D");
  EXPECT_EQ(bare.registerPrefix, "") << "the first block is not passed by the search";
  EXPECT_EQ(plc.blocks.size(), 2u) << "the tag's old block went";
}

/// A timer's registers: its number, then the letter of the register within it.
RegisterType TimerRegisters(std::string letter) {
  RegisterType type;
  type.prefix = "T";
  type.parts.push_back({.radix = 'D', .digits = 3, .first = "000", .last = "127"});
  type.parts.push_back({.radix = 'X', .digits = 1, .first = letter, .last = letter});
  type.maxBlockSizeText = "16";
  return type;
}

TEST_F(Placement, TimerRegistersGoToTheBlocksOfTheirOwnLetter) {
  const auto add = [&](const std::string& address) -> const PlcBlock& {
    // Character 4 follows the T and three digits, so it is the register letter, and each address
    // gets the type with its own letter.
    const RegisterType type = TimerRegisters(address.substr(4));
    return BlockOf(AddTagInPlace(app, plc, type,
                                 InitTagRecord(DataKind::Register, TagAccess::ReadWrite, address, 0,
                                               "T" + address, 2, 0, plc, "T", {})));
  };
  const PlcBlock& accumulated = add("T010A");
  // Judged by number alone, 12 would fall within the 16 timers from 10. The fixed letter part
  // keeps P and A apart.
  const PlcBlock& preset = add("T012P");
  EXPECT_NE(preset.id, accumulated.id) << "a preset is not read from the accumulated block";
  EXPECT_EQ(preset.start, "T012P");
  EXPECT_EQ(add("T014P").id, preset.id);
  EXPECT_EQ(add("T011A").id, accumulated.id);
  EXPECT_EQ(plc.blocks.size(), 2u);
  EXPECT_EQ(OffsetOfAddress(TimerRegisters("P"), "T010A", 16, "T012P"), std::nullopt)
      << "a preset has no position in the accumulated block";
}

}  // namespace
}  // namespace orvek::model
