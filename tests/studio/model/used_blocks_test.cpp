/*
 * Checks which PLC blocks have to be polled, for the application as a whole and for a single
 * screen. A tag in a task, an alarm, the panel's keys or an object leads to the block that holds
 * it, and the tests compare the resulting ids, word totals and list lengths. The blocks have 10, 4
 * and 8 words, so a total tells which of them were counted.
 */
#include "studio/model/used_blocks.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"

namespace orvek::model {
namespace {

using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddScreen;
using sample::AddTag;
using sample::Place;
using sample::TwoTags;

class UsedBlocks : public testing::Test {
 protected:
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  PlcBlock& a = AddBlock(plc, "400001", 10, "4");
  PlcBlock& b = AddBlock(plc, "400101", 4, "4");
  PlcBlock& c = AddBlock(plc, "400201", 8, "4");
  TagId inA = AddTag(app, plc, a, "400003", "A").id;
  TagId inB = AddTag(app, plc, b, "400103", "B").id;
  TagId inC = AddTag(app, plc, c, "400201", "C").id;
  // This tag shares block c with inC, so c turning up in a list when only this tag is used would
  // show that a write-only tag was polled.
  TagId writeOnly =
      AddTag(app, plc, c, "400202", "W", DataKind::Register, 2, TagAccess::WriteOnly).id;
};

TEST_F(UsedBlocks, TheApplicationReadsWhatItsTasksAlarmsAndLoggerRead) {
  app.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Copy, writeOnly, inB));
  // Only b is there: Copy reads its second tag, and the write-only first one brings in nothing.
  EXPECT_EQ(GlobalUsedBlocks(app), (BlockList{b.id}));

  // A write or a toggle reads nothing; an interrupt list is not polled.
  app.List(ApplicationList::PowerOn).push_back(TwoTags(TaskCode::Write, inA));
  app.List(ApplicationList::PowerOn).push_back(TwoTags(TaskCode::Bit, inA, {}, 4));
  app.List(ApplicationList::Interrupt1).push_back(TwoTags(TaskCode::Copy, inA));
  EXPECT_EQ(GlobalUsedBlocks(app), (BlockList{b.id}));

  app.alarms = AlarmTable::For(app.productId);
  app.alarms->groupTags[0] = inC;
  KeyTaskLists key{.keyCode = 5};
  key.List(KeyPhase::Release).push_back(TwoTags(TaskCode::Wait, inA));
  app.globalKeys.push_back(key);
  // The uses were added for b, then c, then a, but the list stands in the order of the blocks.
  EXPECT_EQ(GlobalUsedBlocks(app), (BlockList{a.id, b.id, c.id}));
  // 10 + 4 + 8 words.
  EXPECT_EQ(GlobalUsedBlockWords(app), 22);
  EXPECT_EQ(BlockListLength(app, GlobalUsedBlocks(app)), 2 * 3 + 6u);
}

TEST_F(UsedBlocks, AScreenReadsWhatItsObjectsAndTasksShow) {
  Screen& screen = AddScreen(app, 1);
  EXPECT_TRUE(ScreenUsedBlocks(app, screen).empty());
  Place(screen, ObjectTypeCode::RegisterDisplay).valueTag = inB;
  sample::TestObject& trend = Place(screen, ObjectTypeCode::Trend);
  trend.parts = {{inA, true}, {inC, false}};
  // The second pen books no block, so c stays out and the words come to 10 + 4 = 14.
  EXPECT_EQ(ScreenUsedBlocks(app, screen), (BlockList{a.id, b.id}));
  EXPECT_EQ(ScreenUsedBlockWords(app, screen), 14);
  EXPECT_FALSE(ScreenUsesBlock(app, screen, c.id));

  // A swap reads its tag before writing it, so this list brings c in.
  screen.List(ScreenPhase::AfterHiding).push_back(TwoTags(TaskCode::Swap, inC));
  EXPECT_TRUE(ScreenUsesBlock(app, screen, c.id));
  EXPECT_EQ(BlockListLength(app, ScreenUsedBlocks(app, screen)), 2 * 3 + 6u);
}

TEST_F(UsedBlocks, TheOlderModelsDataEntriesAndThePanelsMemoryAreNotPolled) {
  // The copy keeps the ids, so inA and inB still lead to their blocks; only the product differs.
  Application older = app;
  older.productId = 500;
  Screen& screen = AddScreen(older, 1);
  Place(screen, ObjectTypeCode::RegisterEntry).valueTag = inA;
  EXPECT_TRUE(ScreenUsedBlocks(older, screen).empty());
  Place(screen, ObjectTypeCode::RegisterDisplay).valueTag = inB;
  EXPECT_EQ(BlockListLength(older, ScreenUsedBlocks(older, screen)), 2u + 3u);

  Application fresh = NewApplication(523, formats::Orientation::Horizontal, {}, "");
  // The tag is in the slot that Copy reads, as inB was above, so the empty result comes from where
  // the tag lives: in the panel itself.
  fresh.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Copy, {}, fresh.tags.front().id));
  EXPECT_TRUE(GlobalUsedBlocks(fresh).empty());
}

}  // namespace
}  // namespace orvek::model
