/*
 * Builds new applications for many product numbers and compares their system tags, default keys
 * and unit settings with the expected ones, then adds system tags to applications built without
 * them. NewApplication delivers the own node already in place, whereas the tests that start from
 * ConstructApplication insert it themselves before they add tags. The functions that add tags run
 * more than once on the same application, because a repeated run has to leave the tag count as it
 * was.
 */
#include "studio/model/application.h"

#include <gtest/gtest.h>

#include "studio/model/system_tags.h"

namespace orvek::model {
namespace {

using formats::Orientation;

// Fixes orientation and language so that the product number is the one thing that varies between
// the tests.
Application New(ProductId id) {
  return NewApplication(id, Orientation::Horizontal, {}, "English (United States)");
}

/// The models that the new-application choice can make.
std::vector<ProductId> MakeableModels() {
  std::vector<ProductId> ids;
  // Tries 22 indexes with both values of ev3 and 10 variants, 440 choices in all. A choice without
  // a product is passed over, and a product reached by several choices is listed once.
  for (unsigned index = 0; index < 25; ++index) {
    if (index == 10 || index == 13 || index == 17) continue;  // Refused by the choice.
    for (bool ev3 : {false, true}) {
      for (unsigned variant = 0; variant < 10; ++variant) {
        const std::optional<ProductId> id = ProductIdForChoice(index, ev3, variant);
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
      }
    }
  }
  return ids;
}

TEST(NewApplication, EveryModelHasItsOwnNodeAndItsSystemTags) {
  for (ProductId id : MakeableModels()) {
    const Application app = New(id);
    ASSERT_EQ(app.nodes.size(), 1u) << id;
    const NetworkNode& own = app.nodes.front();
    EXPECT_TRUE(own.IsOwn());
    EXPECT_EQ(own.name, "Operator Panel");
    EXPECT_EQ(own.definitionFile, "..\\plc\\0000_001.PLC");
    // Models before EV3 start without system tags, so the checks below would have nothing to look
    // at.
    if (!IsEV3OrLaterModel(id)) {
      EXPECT_TRUE(app.tags.empty()) << id;
      continue;
    }
    EXPECT_FALSE(app.tags.empty()) << id;
    for (const Tag& tag : app.tags) {
      EXPECT_EQ(tag.node, own.id);
      // Asserted before the pointer is used. The next check holds each system tag to the start of
      // its block, so no tag may sit inside a longer block.
      const PlcBlock* block = app.GetTagBlock(tag);
      ASSERT_NE(block, nullptr) << tag.address;
      EXPECT_EQ(block->start, tag.address);
    }
  }
}

TEST(NewApplication, The760ZHasItsSystemTags) {
  const Application app = New(522);
  EXPECT_EQ(app.tags.size(), 58u);
  const auto has = [&](std::string_view name) {
    return std::any_of(app.tags.begin(), app.tags.end(),
                       [&](const Tag& tag) { return tag.name == name; });
  };
  // The names cover both sides: tags this model must have and tags that belong to other models.
  EXPECT_TRUE(has("Comm3 status"));
  EXPECT_TRUE(has("Tag_S0127"));
  EXPECT_FALSE(has("High speed timer control bit"));
  EXPECT_FALSE(has("Enable focus for static Data Entry"));
  EXPECT_FALSE(has("Bit task for group 1"));
  // The bits of S0003 share one block.
  const NetworkNode& own = app.nodes.front();
  EXPECT_EQ(std::count_if(own.blocks.begin(), own.blocks.end(),
                          [](const PlcBlock& block) { return block.start == "S0003"; }),
            1);
}

TEST(NewApplication, AZetaModuleHasTheReducedSet) {
  const Application app = New(921);
  ASSERT_EQ(app.tags.size(), 11u);
}

TEST(NewApplication, KeypadModelsHaveTheirDefaultKeys) {
  const Application app = New(501);
  ASSERT_EQ(app.globalKeys.size(), 6u);
  // keyCode is stored apart from the position in the list: index 5 has code 6 here, while the
  // first key of model 722 has code 8.
  EXPECT_EQ(app.globalKeys[5].keyCode, 6);
  EXPECT_TRUE(app.globalKeys[5].List(KeyPhase::Press).front().Is(TaskCode::GoToScreen, 1));
  EXPECT_TRUE(app.globalKeys[3].List(KeyPhase::Press).front().Is(KeyFunction::ClearEntry));
  EXPECT_EQ(New(10).globalKeys.size(), 6u);
  EXPECT_EQ(New(823).globalKeys.size(), 6u);
  EXPECT_TRUE(New(826).globalKeys.empty());
  EXPECT_TRUE(New(511).globalKeys.empty());
  EXPECT_TRUE(New(523).globalKeys.empty());
  EXPECT_EQ(New(722).globalKeys.front().keyCode, 8);
}

TEST(NewApplication, StartsWithTheDefaultsOfItsModel) {
  const Application text = New(501);
  EXPECT_EQ(text.unit.memorySize, MemorySize::K25);
  EXPECT_FALSE(text.unit.touchScreen);
  EXPECT_EQ(text.unit.printer1.charactersPerLine, 16);
  EXPECT_EQ(text.unit.printer1.characters, 32);
  const Application touch = New(521);
  EXPECT_EQ(touch.unit.memorySize, MemorySize::M3);
  EXPECT_TRUE(touch.unit.touchScreen);
  EXPECT_EQ(New(520).unit.memorySize, MemorySize::M1);
  EXPECT_EQ(New(523).unit.memorySize, MemorySize::K64);
  EXPECT_EQ(touch.unit.languageNames[0], "English (United States)");
  EXPECT_EQ(touch.languageFlags[0], 1);
  EXPECT_EQ(New(40).languageFlags[0], 0);
  EXPECT_EQ(touch.broadcast[1].modbusAddress, 1);
  EXPECT_EQ(std::string(touch.functionBlocks.highSpeedCounters.channels[4].interruptBlock.data()),
            "None");
  // The default input of this channel equals its index.
  EXPECT_EQ(touch.functionBlocks.highSpeedCounters.channels[4].inputA, 4);
}

TEST(SystemTags, CompletingAnOlderFileAddsOnlyWhatIsMissing) {
  Application app = ConstructApplication(523, Orientation::Horizontal, {}, "");
  app.nodes.InsertNode(MakeOwnNode());
  // The own node has to be inserted first, since the tags and blocks below are placed in it.
  NetworkNode& own = app.nodes.front();
  // A user's tag at a system address keeps its name; a user's block takes the RTC tags.
  AddDefaultTag(
      app, own,
      InitTagRecord(DataKind::Coil, TagAccess::ReadWrite, "s0012", 0, "Mine", 0, 0, own, "s", {}),
      '1');
  // This block is read again after EnsureSystemTags, so the container must keep its elements in
  // place while others are added.
  PlcBlock& rtc = own.blocks.Append({.start = "S0010", .size = 7, .registerPrefix = "S"});

  EnsureSystemTags(app, 0);
  const std::size_t completed = app.tags.size();
  // The user's tag already holds the address of this system tag, so the system name must not
  // appear beside it.
  EXPECT_EQ(std::count_if(app.tags.begin(), app.tags.end(),
                          [](const Tag& tag) { return tag.name == "Update historical trend"; }),
            0);
  // The block covers seven registers from S0010, and the seven tags go into it instead of getting
  // blocks of their own.
  EXPECT_EQ(app.tags.CountIn(rtc.id), 7);
  EXPECT_EQ(std::count_if(app.tags.begin(), app.tags.end(),
                          [](const Tag& tag) { return tag.name == "Bit task for group 4"; }),
            1);
  EXPECT_EQ(std::count_if(app.tags.begin(), app.tags.end(),
                          [](const Tag& tag) { return tag.name == "Tag_S0116"; }),
            0);
  // A repeated run must find its own earlier tags, and the run with 2 must find nothing more to
  // add either.
  EnsureSystemTags(app, 0);
  EXPECT_EQ(app.tags.size(), completed);
  EnsureSystemTags(app, 2);
  EXPECT_EQ(app.tags.size(), completed);
}

TEST(SystemTags, TheContrastRegisterComesToThe05FamilyOnly) {
  Application app = ConstructApplication(801, Orientation::Horizontal, {}, "");
  app.nodes.InsertNode(MakeOwnNode());
  // With 1 as the second argument this model gets a single tag.
  EnsureSystemTags(app, 1);
  ASSERT_EQ(app.tags.size(), 1u);
  EXPECT_EQ(app.tags.front().address, "S0121");
}

TEST(SystemTags, Comm3TagsJoinTheStatusBlockWhereThereIsOne) {
  Application app = New(523);
  const std::size_t before = app.tags.size();
  AddComm3SystemTags(app);
  // Three tags are added where the status block exists. The bare application below has none and
  // gets two.
  EXPECT_EQ(app.tags.size(), before + 3);
  AddComm3SystemTags(app);
  EXPECT_EQ(app.tags.size(), before + 3);

  Application bare = ConstructApplication(523, Orientation::Horizontal, {}, "");
  bare.nodes.InsertNode(MakeOwnNode());
  AddComm3SystemTags(bare);
  EXPECT_EQ(bare.tags.size(), 2u);
}

}  // namespace
}  // namespace orvek::model
