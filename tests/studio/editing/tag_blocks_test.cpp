#include "studio/editing/tag_blocks.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

namespace sample = model::sample;

model::RegisterType Holding(std::string prefix = "4") {
  model::RegisterType type;
  type.name = "Holding Register";
  type.prefix = std::move(prefix);
  type.parts.push_back({.radix = 'D', .digits = 5, .first = "00001", .last = "09999"});
  type.maxBlockSizeText = "16";
  return type;
}

class Blocks : public testing::Test {
 protected:
  Blocks() : plc(sample::AddPlcNode(app, model::Port::Com1, 1, 9)) {
    addresses.Set(plc.id, {holding, coils});
  }
  BlockFields Fields(std::string start, int size, model::BlockId changing = {}) {
    return {.start = std::move(start), .size = size, .name = "Block", .changing = changing};
  }

  model::Application app = sample::Bare(523);
  model::NetworkNode& plc;
  model::RegisterType holding = Holding();
  model::RegisterType coils = Holding("0");
  model::AddressBook addresses;
};

TEST_F(Blocks, ASizeReachesNoFurtherThanTheRangeAndTheLargestBlock) {
  EXPECT_EQ(BlockSizeLimit(holding, model::SplitTagAddress(holding, "400001")), 16);
  EXPECT_EQ(BlockSizeLimit(holding, model::SplitTagAddress(holding, "409990")), 10);
  EXPECT_EQ(BlockSizeLimit(holding, model::SplitTagAddress(holding, "409999")), 1);
  EXPECT_FALSE(SaveBlock(app, plc, addresses, holding, Fields("409990", 11)));
}

TEST_F(Blocks, OnlyBlocksOfOneRegisterTypeOverlap) {
  const model::BlockId first =
      SaveBlock(app, plc, addresses, holding, Fields("400020", 10)).ValueOr({});
  ASSERT_TRUE(first);
  EXPECT_EQ(SaveBlock(app, plc, addresses, holding, Fields("400011", 10)).Why().text,
            "This Block is overlapping other block, hence not valid.")
      << "its end touches the start";
  EXPECT_TRUE(SaveBlock(app, plc, addresses, holding, Fields("400010", 10)));
  EXPECT_TRUE(SaveBlock(app, plc, addresses, coils, Fields("000020", 10))) << "another type";
  EXPECT_FALSE(SaveBlock(app, plc, addresses, holding, Fields("400025", 2)));
  // A changed block does not overlap itself, and keeps the blocks sorted by their starts.
  const model::BlockId moved =
      SaveBlock(app, plc, addresses, holding, Fields("400030", 10, first)).ValueOr({});
  ASSERT_TRUE(moved);
  std::vector<std::string> starts;
  for (const model::PlcBlock& block : plc.blocks) starts.push_back(block.start);
  EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end())) << starts.size();
  EXPECT_EQ(plc.blocks.Find(first), nullptr);
}

TEST_F(Blocks, ABlockThatHoldsATagStaysAsItIs) {
  BlockFields fields = Fields("400100", 4);
  fields.name = " ";
  EXPECT_EQ(SaveBlock(app, plc, addresses, holding, fields).Why().text,
            "Name of the block is not entered.");
  const model::BlockId id =
      SaveBlock(app, plc, addresses, holding, Fields("400100", 4)).ValueOr({});
  ASSERT_TRUE(id);
  EXPECT_TRUE(CheckBlockDeletable(app, id));
  sample::AddTag(app, plc, *plc.blocks.Find(id), "400101", "Speed");
  EXPECT_EQ(CountTagsInBlock(app, id), 1);
  EXPECT_EQ(BlockRow(app, *plc.blocks.Find(id)), "\t400100\t004\tBlock\t1");
  EXPECT_EQ(CheckBlockChangeable(app, id).Why().text,
            "Tags are defined for this block hence can not be changed");
  EXPECT_EQ(CheckBlockDeletable(app, id).Why().text,
            "Tags are defined for this block hence can not be deleted");
  EXPECT_FALSE(SaveBlock(app, plc, addresses, holding, Fields("400200", 4, id)));
  EXPECT_NE(plc.blocks.Find(id), nullptr);
}

}  // namespace
}  // namespace orvek::editing
