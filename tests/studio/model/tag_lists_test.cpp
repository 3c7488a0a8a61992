/*
 * Covers the lists in which a user picks or views tags: filtering by kind and access, the texts
 * shown for each choice, the way back from a text to its tag, and the tab-separated rows for tags
 * and blocks. The tests share one PLC block with three tags of different kind and access. The last
 * part builds its own application with a broadcast node.
 */
#include "studio/model/tag_lists.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"

namespace orvek::model {
namespace {

using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddTag;

// Each tag meets a different mix of filters: Word is a register with the default access, Bit is
// bit 5 of the same register and read-only, and Out is the next register and write-only. The
// members refer to one another, so their order matters.
class TagChoosers : public testing::Test {
 protected:
  Application app = NewApplication(523, formats::Orientation::Horizontal, {}, "");
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  PlcBlock& block = AddBlock(plc, "400100", 16, "4");
  const Tag& word = AddTag(app, plc, block, "400100", "Word");
  const Tag& bit =
      AddTag(app, plc, block, "400100", "Bit", DataKind::RegisterBit, 0, TagAccess::ReadOnly, 5);
  const Tag& writeOnly =
      AddTag(app, plc, block, "400101", "Out", DataKind::Register, 2, TagAccess::WriteOnly);
};

TEST_F(TagChoosers, FiltersByKindAndAccess) {
  const std::vector<TagId> bits =
      ChooseTags(app, TagChooser::PlcNodes, KindFilter::Bits, AccessFilter::Readable);
  ASSERT_EQ(bits.size(), 1u);
  EXPECT_EQ(ChooserTexts(app, bits), (std::vector<std::string>{"400100_05 ( Bit )"}));
  // Word and Out pass; Bit drops out because it is read-only. In the next check Out drops out as
  // write-only and Bit as no register, which leaves Word.
  EXPECT_EQ(ChooseTags(app, TagChooser::PlcNodes, KindFilter::Any, AccessFilter::Writable).size(),
            2u);
  EXPECT_EQ(
      ChooseTags(app, TagChooser::PlcNodes, KindFilter::Registers, AccessFilter::Readable).size(),
      1u);
  const std::size_t all =
      ChooseTags(app, TagChooser::All, KindFilter::Any, AccessFilter::Readable).size();
  const std::size_t withoutSystem =
      ChooseTags(app, TagChooser::WithoutSystemTags, KindFilter::Any, AccessFilter::Readable)
          .size();
  // Only the order of the two sizes is compared, so the test does not depend on how many system
  // tags a new application has.
  EXPECT_LT(withoutSystem, all);
  // The index counts only the tags that pass the filters. Word is at 0 and Bit is left out, so Out
  // is at 1.
  EXPECT_EQ(TagIndexInChooser(app, TagChooser::PlcNodes, KindFilter::Any, AccessFilter::Writable,
                              writeOnly),
            1);
  EXPECT_EQ(FindPlcTagByDisplayText(app, "400100_05 ( Bit )"), &bit);
  EXPECT_EQ(FindPanelTagByDisplayText(app, "400100_05 ( Bit )"), nullptr);
  EXPECT_NE(FindPanelTagByAddress(app, "S0017"), nullptr);
}

TEST_F(TagChoosers, TheTagListRows) {
  // A bit shows its number after the address, as _05, and a dash where a register shows its width
  // in bytes.
  EXPECT_EQ(TagListRow(app, bit, 3), "\t00003\t01\t001\t400100 : 016\t400100_05\t-\tBit");
  EXPECT_EQ(TagListRow(app, word, 2), "\t00002\t01\t001\t400100 : 016\t400100\t2\tWord");
  EXPECT_EQ(BlockListRow(app, block), "\t400100\t016\tblock\t3");
  EXPECT_EQ(BlockChoiceText(block), "400100 : 016 ( block )");

  Application broadcast = sample::Bare(523);
  NetworkNode& all = AddPlcNode(broadcast, Port::Com1, 0, 9);
  all.special[0] = ModbusTag::kBroadcast;
  PlcBlock& b = AddBlock(all, "400001", 4, "4");
  const TagId tag = AddTag(broadcast, all, b, "400001", "All").id;
  const TagListRows rows = ListTags(broadcast);
  EXPECT_TRUE(rows.status);
  EXPECT_EQ(rows.rows.size(), 1u);
  // Once listed, the tag of the broadcast node stands as write-only, so the tag is fetched again
  // by id instead of relying on an earlier value.
  EXPECT_EQ(broadcast.FindTag(tag)->access, TagAccess::WriteOnly);
}

}  // namespace
}  // namespace orvek::model
