#include "studio/editing/tag_rules.h"

#include <gtest/gtest.h>

#include "studio/model/tag_references.h"
#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

using model::DataKind;
using model::Tag;
using model::TagAccess;

model::RegisterType DataRegisters(char access = '2') {
  model::RegisterType type;
  type.prefix = "D";
  type.access = access;
  type.parts.push_back({.radix = 'D', .digits = 4, .first = "0000", .last = "0999"});
  type.maxBlockSizeText = "16";
  return type;
}

class TagRules : public testing::Test {
 protected:
  Tag Draft(std::string address, std::string name, std::uint8_t bytes = 2) {
    return model::InitTagRecord(DataKind::Register, TagAccess::ReadWrite, std::move(address), 0,
                                std::move(name), bytes, 0, plc, "D", {});
  }
  std::string Refused(const Status& status) { return status ? "" : status.Why().text; }

  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  model::RegisterType type = DataRegisters();
};

TEST_F(TagRules, AddRefusesWhatTheDialogMustNotStore) {
  ASSERT_TRUE(AddTag(app, plc, type, Draft("D0010", "Speed")));
  struct Case {
    Tag tag;
    std::string_view refusal;
  };
  const Case cases[] = {
      {Draft("D0011", ""), kNoTagName},
      {Draft("D0011", "Speed"), kTagNameTaken},
      {Draft("D0010", "Other"), kTagDefined},
      {Draft("D0999", "Last", 4), kLastFourByteTag},
  };
  for (const Case& c : cases) {
    const auto added = AddTag(app, plc, type, c.tag);
    ASSERT_FALSE(added) << c.tag.address;
    EXPECT_EQ(added.Why().text, c.refusal);
  }
  EXPECT_EQ(app.tags.size(), 1u);
  EXPECT_EQ(plc.blocks.size(), 1u) << "a refused tag leaves no block behind";
}

TEST_F(TagRules, FourByteTagAtTheRangeEndIsAllowedForDriversThatAddressItWhole) {
  plc.protocol = 86;
  EXPECT_TRUE(AddTag(app, plc, type, Draft("D0999", "Last", 4)));
}

TEST_F(TagRules, ChangeRefusesAnEmptyNameAndATakenAddress) {
  const model::TagId speed = *AddTag(app, plc, type, Draft("D0010", "Speed"));
  ASSERT_TRUE(AddTag(app, plc, type, Draft("D0020", "Level")));
  EXPECT_EQ(Refused(ChangeTag(app, speed, type, Draft("D0010", ""))), kNoTagName);
  EXPECT_EQ(Refused(ChangeTag(app, speed, type, Draft("D0020", "Speed"))), kTagDefined);
  EXPECT_EQ(Refused(ChangeTag(app, speed, type, Draft("D0010", "Level"))), kTagNameTaken);
  EXPECT_EQ(app.FindTag(speed)->name, "Speed");
  EXPECT_TRUE(ChangeTag(app, speed, type, Draft("D0010", "Speed2")));
  EXPECT_EQ(app.FindTag(speed)->name, "Speed2");
}

TEST_F(TagRules, ChangeAtTheSameAddressKeepsAClashingLengthButTakesTheName) {
  const model::TagId speed = *AddTag(app, plc, type, Draft("D0010", "Speed"));
  ASSERT_TRUE(AddTag(app, plc, type, Draft("D0010", "Long", 4)));
  const auto clash = ChangeTag(app, speed, type, Draft("D0010", "Speed2", 4));
  ASSERT_TRUE(clash);
  EXPECT_TRUE(clash->lengthKept);
  EXPECT_EQ(app.FindTag(speed)->name, "Speed2");
  EXPECT_EQ(app.FindTag(speed)->byteCount, 2);
  const auto free = ChangeTag(app, speed, type, Draft("D0010", "Speed3", 1));
  ASSERT_TRUE(free);
  EXPECT_FALSE(free->lengthKept);
  EXPECT_EQ(app.FindTag(speed)->byteCount, 1);
  EXPECT_EQ(app.tags.size(), 2u);
}

TEST_F(TagRules, ChangeToFourBytesOnABlocksLastRegisterGrowsTheBlock) {
  const model::TagId first = *AddTag(app, plc, type, Draft("D0000", "First"));
  const model::TagId last = *AddTag(app, plc, type, Draft("D0015", "Last"));
  ASSERT_EQ(app.FindTag(first)->block, app.FindTag(last)->block);
  ASSERT_TRUE(ChangeTag(app, last, type, Draft("D0015", "Last", 4)));
  EXPECT_EQ(app.GetTagBlock(*app.FindTag(last))->size, 17);
}

TEST_F(TagRules, ChangeKeepsAccessCompatible) {
  Tag readOnly = Draft("D0030", "Sensor");
  readOnly.access = TagAccess::ReadOnly;
  const model::TagId id = *AddTag(app, plc, type, readOnly);
  EXPECT_EQ(Refused(CheckChangedTag(app, id, DataRegisters('1'), readOnly)), kAccessIncompatible);
  EXPECT_TRUE(CheckChangedTag(app, id, DataRegisters('0'), readOnly));
  EXPECT_TRUE(CheckChangedTag(app, id, DataRegisters('2'), readOnly));
}

TEST_F(TagRules, SystemTagsOfThePanelCannotBeChanged) {
  model::Application fresh = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  const Tag& system = *fresh.tags.begin();
  ASSERT_TRUE(model::CheckSystemTagAddress(fresh, system));
  EXPECT_EQ(Refused(CheckChangedTag(fresh, system.id, type, system)), kSystemTagUnchangeable);
}

TEST_F(TagRules, AnAddressOutsideItsRangeIsRefused) {
  const auto check = [&](std::string part, std::optional<int> bit = std::nullopt) {
    return Refused(CheckTypedAddress(type, {.parts = {{part}}, .bit = bit}));
  };
  EXPECT_EQ(check("0999"), "");
  EXPECT_EQ(check("1000"), kAddressOutOfRange);
  EXPECT_EQ(check("09x9"), kAddressOutOfRange);
  EXPECT_EQ(check(""), kAddressOutOfRange);
  EXPECT_EQ(check("0010", 15), "");
  EXPECT_EQ(check("0010", 16), kAddressOutOfRange);
}

}  // namespace
}  // namespace orvek::editing
