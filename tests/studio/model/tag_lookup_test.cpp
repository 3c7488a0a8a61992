/*
 * Checks how tags are found by address, by name and by index, and how tasks are added to and
 * removed from a list. A match by address takes in the node and the byte count, and the checks
 * made while editing can leave out the tag being edited. Searches without a result give a null
 * pointer or none.
 */
#include "studio/model/tag_lookup.h"

#include <gtest/gtest.h>

#include "studio/model/task_table.h"
#include "tests/studio/model/fixtures.h"

namespace orvek::model {
namespace {

using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddTag;

TEST(TagLookup, DuplicatesByKindAddressBitSelectAndWidth) {
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  NetworkNode& other = AddPlcNode(app, Port::Com2, 1, 9);
  PlcBlock& block = AddBlock(plc, "400001", 16, "4");
  const Tag& word = AddTag(app, plc, block, "400001", "Word");
  const TagAddress same{DataKind::Register, plc.id, "400001", 0, 0, 2};
  EXPECT_EQ(FindTagByAddress(app, same), &word);
  EXPECT_EQ(FindDuplicateTag(app, same, word.id), nullptr) << "the tag being edited";
  TagAddress wider = same;
  // Width is part of the match: a four-byte request does not find the two-byte tag at 400001. The
  // lookup that accepts any byte count does.
  wider.byteCount = 4;
  EXPECT_EQ(FindTagByAddress(app, wider), nullptr);
  EXPECT_EQ(FindTagByAddressAnyByteCount(app, wider), &word);
  TagAddress elsewhere = same;
  // The same register text on another node is a different address.
  elsewhere.node = other.id;
  EXPECT_EQ(FindTagByAddress(app, elsewhere), nullptr);
  EXPECT_EQ(FindTagByNodeAndAddress(app, plc.id, "400001"), &word);
  EXPECT_EQ(GetTagByIndex(app, 0), &word);
  EXPECT_EQ(GetTagByIndex(app, 1), nullptr);
}

TEST(TagLookup, RunsOfPanelRegistersAndNames) {
  Application app = sample::Bare(523);
  NetworkNode& own = app.nodes.front();
  PlcBlock& d = AddBlock(own, "D0990", 1, "D");
  const Tag& tag = AddTag(app, own, d, "D0990", "Near the end");
  // From D0990, an offset of 9 reaches D0999, which is still in range. An offset of 10 would need
  // D1000, which is not.
  EXPECT_TRUE(IsTagAddressInRange(app, tag, 9));
  EXPECT_FALSE(IsTagAddressInRange(app, tag, 10));
  EXPECT_FALSE(IsNewTagNameUnique(app, "Near the end"));
  EXPECT_TRUE(IsNewTagNameUnique(app, "Near the end", tag.id));
  // Names are compared with regard to letter case, so this spelling is still free.
  EXPECT_TRUE(IsNewTagNameUnique(app, "near the end"));

  NetworkNode& shared = AddPlcNode(app, Port::Com1, 2, 138);
  PlcBlock& m = AddBlock(shared, "M0001", 1, "M");
  AddTag(app, shared, m, "M0001", "Motor");
  EXPECT_FALSE(IsNewTagNameUnique(app, "Motor"));
  // The general check refuses the name, but the check for a prefix still accepts it for M on the
  // same application.
  EXPECT_TRUE(IsNewTagNameUniqueForPrefix(app, "Motor", {}, 'M'));
}

TEST(TaskLists, TasksAreAppendedAndRemovedByPosition) {
  Application app = sample::Bare(523);
  AppendTask(app.List(ApplicationList::Global), Task::GoToScreen(1));
  AppendTask(app.List(ApplicationList::Global), Task::Of(TaskCode::RunLadderBlock));
  // The list holds positions 0 and 1. A position past the end removes nothing and gives none.
  EXPECT_EQ(RemoveTask(app.List(ApplicationList::Global), 5), std::nullopt);
  EXPECT_TRUE(RemoveTask(app.List(ApplicationList::Global), 1));
  EXPECT_EQ(app.List(ApplicationList::Global).size(), 1u);
}

}  // namespace
}  // namespace orvek::model
