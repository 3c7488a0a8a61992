/*
 * Checks which uses of a tag stop it from being deleted or changed, and what a successful deletion
 * takes with it. The tests put a tag into a place of use and then put the same question to
 * IsTagReferenced, CheckTagDeletable and DeleteTag. The answers can differ: CheckTagDeletable may
 * refuse a tag that IsTagReferenced reports as free, and some tests exist to hold that difference
 * in place. The logger's own lookup comes last, with channels inside and beyond a group's count.
 */
#include "studio/model/tag_references.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddScreen;
using sample::AddTag;
using sample::Place;
using sample::TwoTags;

// Members are initialised in the order of declaration and each one builds on those above it, so
// the order has to stay: application, node, block, tags. The references plc and block point into
// this app; a test that works on a copy of app has to go by ids instead.
class TagUses : public testing::Test {
 protected:
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  PlcBlock& block = AddBlock(plc, "400001", 16, "4");
  TagId speed = AddTag(app, plc, block, "400001", "Speed").id;
  TagId other = AddTag(app, plc, block, "400002", "Other").id;
};

TEST_F(TagUses, EachPlaceRefusesWithItsNotice) {
  struct Case {
    std::string expected;
    std::function<void(Application&, TagId)> use;
  };
  // The notices are compared whole, so their spacing and spelling are part of the check. They
  // differ by place: the value tag's notice has "Screen No:7", the show/hide one "Screen No :7".
  const Case cases[] = {
      {"This Tag is used in 'Alarms' and hence can not be deleted.",
       [](Application& a, TagId t) {
         // The next line writes through alarms, so a table has to be there first.
         a.alarms = AlarmTable::For(a.productId);
         a.alarms->groupTags[3] = t;
       }},
      {"This Tag is used in 'Data Logger' and hence can not be changed or deleted.",
       [](Application& a, TagId t) { a.logger.furtherTags[11] = t; }},
      {"This Tag is used in power on TaskList and hence can not be deleted.",
       [](Application& a, TagId t) {
         // The first tag is left empty and the second one holds the use, so a search of first tags
         // alone would miss it.
         a.List(ApplicationList::PowerOn).push_back(TwoTags(TaskCode::Copy, {}, t));
       }},
      {"This Tag is used in Global TaskList and hence can not be deleted.",
       [](Application& a, TagId t) {
         a.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Write, t));
       }},
      {"This Tag is used in 'Global Key Pressed TaskList' and hence can not be deleted.",
       [](Application& a, TagId t) {
         KeyTaskLists key{.keyCode = 3};
         key.List(KeyPhase::Pressed).push_back(TwoTags(TaskCode::Add, t));
         a.globalKeys.push_back(key);
       }},
      {"This Tag is used in 'Display data register' Object of Screen No:7 and hence can not be "
       "deleted.",
       [](Application& a, TagId t) {
         Place(AddScreen(a, 7), ObjectTypeCode::RegisterDisplay).valueTag = t;
       }},
      {"This Tag is used in Show/Hide Animaton property of 'Lamp' Object of Screen No :7 and "
       "hence can not be deleted.",
       [](Application& a, TagId t) {
         Place(AddScreen(a, 7), ObjectTypeCode::BitLamp).showHide = {formats::RangeMode::Within, t};
       }},
      {"This Tag is used in Release TaskList of BitButton Object of Screen No :7 and hence can "
       "not be deleted.",
       [](Application& a, TagId t) {
         sample::TestObject& button = Place(AddScreen(a, 7), ObjectTypeCode::BitButton);
         button.states.resize(1);
         // The first index is the state, the second the phase: phase 2 is the list that the notice
         // calls Release.
         button.states[0][2].push_back(TwoTags(TaskCode::Bit, t));
       }},
      {"This Tag is used in 'Trend' Object of Screen No:7 and hence can not be deleted.",
       [](Application& a, TagId t) {
         // A part that books no block still counts as a use of its tag.
         Place(AddScreen(a, 7), ObjectTypeCode::Trend).parts = {{t, false}};
       }},
      {"This Tag is used in 'While Showing' TaskList of Screen No :  7  hence can not be deleted",
       [](Application& a, TagId t) {
         AddScreen(a, 7).List(ScreenPhase::WhileShowing).push_back(TwoTags(TaskCode::Wait, t));
       }},
      {"This Tag is used in 'Key Release' TaskList of Screen No : 7  hence can not be deleted",
       [](Application& a, TagId t) {
         KeyTaskLists key{.keyCode = 4};
         key.List(KeyPhase::Release).push_back(TwoTags(TaskCode::Swap, {}, t));
         AddScreen(a, 7).keys.push_back(key);
       }},
  };
  for (const Case& c : cases) {
    // Each case gets its own copy, so the use it adds does not reach the next case. The ids of
    // speed and other hold in the copy as well.
    Application used = app;
    c.use(used, speed);
    EXPECT_TRUE(IsTagReferenced(used, speed)) << c.expected;
    EXPECT_EQ(::orvek::test::RefusalText(CheckTagDeletable(used, speed)), c.expected);
    EXPECT_EQ(::orvek::test::RefusalText(DeleteTag(used, speed)), c.expected);
    EXPECT_TRUE(used.tags.Contains(speed));
    // The use of one tag must not hold back its neighbour in the same block.
    EXPECT_OK(CheckTagDeletable(used, other));
  }
}

TEST_F(TagUses, AnInterruptListRefusesTooThoughTheWalksOfUseSkipIt) {
  app.List(ApplicationList::TimerInterrupt).push_back(TwoTags(TaskCode::Copy, speed));
  EXPECT_FALSE(IsTagReferenced(app, speed));
  EXPECT_FALSE(CheckTagDeletable(app, speed));
}

TEST_F(TagUses, AnotherRecordOfTheSameRegisterKeepsATagFromGoing) {
  // A bit of another kind at the same address and bit counts; another bit does not.
  Tag& twin = AddTag(app, plc, block, "400001", "Twin", DataKind::Register, 4);
  app.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Copy, twin.id));
  // No list names speed itself. Twin has the same address on the same node, which is enough for a
  // refusal, while IsTagReferenced does not count the use of Twin as a use of speed.
  EXPECT_FALSE(CheckTagDeletable(app, speed));
  EXPECT_FALSE(IsTagReferenced(app, speed));

  NetworkNode& elsewhere = AddPlcNode(app, Port::Com2, 1, 9);
  PlcBlock& far = AddBlock(elsewhere, "400001", 4, "4");
  const TagId sameText = AddTag(app, elsewhere, far, "400001", "Far").id;
  // Twin's task has to go first, or it would still hold speed back and hide what the tag on the
  // other node does.
  app.List(ApplicationList::Global).clear();
  app.List(ApplicationList::Global).push_back(TwoTags(TaskCode::Copy, sameText));
  EXPECT_OK(CheckTagDeletable(app, speed));
}

// The same slot keeps a tag when a register display uses it. For these three kinds it does not
// count, whereas a tag among a trend's parts does.
TEST_F(TagUses, TheValueTagOfPensAndBarsAloneDoesNotKeepATag) {
  for (const ObjectTypeCode kind :
       {ObjectTypeCode::Trend, ObjectTypeCode::HistoryTrend, ObjectTypeCode::Multibar}) {
    Application used = app;
    Place(AddScreen(used, 2), kind).valueTag = speed;
    EXPECT_OK(CheckTagDeletable(used, speed));
  }
  Application bars = app;
  Place(AddScreen(bars, 2), ObjectTypeCode::Multibar).valueTag = speed;
  EXPECT_FALSE(IsTagReferenced(bars, speed));
}

TEST_F(TagUses, DeletingATagOfTheClipboardOnlyEmptiesTheClipboard) {
  Screen clipboard;
  clipboard.name = "Clipboard";
  sample::Place(clipboard, ObjectTypeCode::RegisterDisplay).valueTag = speed;
  sample::Place(clipboard, ObjectTypeCode::Text);
  // The id is copied now because block refers to an object that the second deletion removes.
  const auto blockId = block.id;  // The block itself goes with its last tag.
  ASSERT_OK(DeleteTag(app, speed, &clipboard));
  // Both objects are gone, even the text that shows no tag: the clipboard is emptied as a whole,
  // and its use of speed does not cause a refusal.
  EXPECT_TRUE(clipboard.objects.empty());
  EXPECT_FALSE(app.tags.Contains(speed));
  EXPECT_TRUE(plc.blocks.Contains(blockId));
  ASSERT_OK(DeleteTag(app, other, &clipboard));
  EXPECT_FALSE(plc.blocks.Contains(blockId)) << "a block without tags goes";
}

TEST_F(TagUses, SystemTagsStay) {
  Application fresh = NewApplication(523, formats::Orientation::Horizontal, {}, "");
  for (const Tag& tag : fresh.tags) {
    EXPECT_EQ(::orvek::test::RefusalText(CheckTagDeletable(fresh, tag.id)),
              "This tag is system tag, hence can not be deleted.")
        << tag.address;
  }
  NetworkNode& own = fresh.nodes.front();
  PlcBlock& user = AddBlock(own, "S0128", 1, "S");
  // The tag sits in the panel's own node and has an S address, yet it may go, so neither of these
  // alone makes a system tag.
  EXPECT_OK(CheckTagDeletable(fresh, AddTag(fresh, own, user, "S0128", "Mine").id));
  PlcBlock& plcS = AddBlock(plc, "S0005", 1, "S");
  EXPECT_FALSE(CheckSystemTagAddress(app, AddTag(app, plc, plcS, "S0005", "PlcS")));
}

TEST_F(TagUses, TheLoggerFindsTheLastGroupThatLogsATag) {
  // Groups 0 and 2 both log speed within their counts, channel 3 of 4 and channel 1 of 2. The
  // lookup has to answer with the later group.
  app.logger.groupCount = 3;
  app.logger.groups[0].channelCount = 4;
  app.logger.groups[0].channels[3] = speed;
  app.logger.groups[2].channelCount = 2;
  app.logger.groups[2].channels[1] = speed;
  const std::optional<LoggerChannel> channel = FindLoggerChannelOfTag(app, speed);
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->group, 2);
  EXPECT_EQ(channel->channel, 1);
  EXPECT_TRUE(IsTagUsedByLogger(app, speed));
  EXPECT_FALSE(CheckTagChangeable(app, speed));
  EXPECT_FALSE(FindLoggerChannelOfTag(app, other));

  // A channel beyond the group's count is not in use.
  app.logger.groups[1].channels[5] = other;
  // A count of 5 puts channels 0 to 4 in use, so index 5 is the first one outside.
  app.logger.groups[1].channelCount = 5;
  EXPECT_FALSE(IsTagUsedByLogger(app, other));
}

}  // namespace
}  // namespace orvek::model
