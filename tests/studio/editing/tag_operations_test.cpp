#include "studio/editing/tag_operations.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

using model::TaskCode;

class TagOperations : public testing::Test {
 protected:
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  model::PlcBlock& block = model::sample::AddBlock(plc, "400001", 16, "4");
  model::TagId word = model::sample::AddTag(app, plc, block, "400001", "Word").id;
  model::TagId dword =
      model::sample::AddTag(app, plc, block, "400002", "Dword", model::DataKind::Register, 4).id;
  model::TagId bit =
      model::sample::AddTag(app, plc, block, "400003", "Bit", model::DataKind::RegisterBit, 0,
                            model::TagAccess::ReadWrite, 3)
          .id;
};

TEST_F(TagOperations, NumbersAreCheckedAgainstTheTagChosenLast) {
  const auto built = BuildTagOperationTask(app, TagOperation::Write, dword, {}, "70000", 0);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->code, TaskCode::Write);
  EXPECT_EQ(built->constant, 70000);
  // The same number after a 2-byte tag is chosen is refused, not stored.
  EXPECT_FALSE(BuildTagOperationTask(app, TagOperation::Write, word, {}, "70000", 0));
  EXPECT_EQ(BuildTagOperationTask(app, TagOperation::Write, word, {}, "", 0).Why().text,
            "Number is not entered.");
  const auto bcd = BuildTagOperationTask(app, TagOperation::AddNumber, word, {}, "1234", 3);
  ASSERT_TRUE(bcd);
  EXPECT_EQ(bcd->constant, 0x1234);
  EXPECT_EQ(BuildTagOperationTask(app, TagOperation::SubtractNumber, word, {}, "101", 4)->constant,
            5);
}

TEST_F(TagOperations, TagsAreChosenAndOfOneKind) {
  EXPECT_EQ(BuildTagOperationTask(app, TagOperation::Toggle, {}, {}, "", 0).Why().text,
            "Tag is not selected.");
  EXPECT_EQ(BuildTagOperationTask(app, TagOperation::Copy, word, {}, "", 0).Why().text,
            "Tag is not selected.");
  EXPECT_EQ(BuildTagOperationTask(app, TagOperation::Copy, word, bit, "", 0).Why().text,
            "TagA and TagB should be of same type.");
  const auto swap = BuildTagOperationTask(app, TagOperation::Swap, word, dword, "", 0);
  ASSERT_TRUE(swap);
  EXPECT_EQ(swap->code, TaskCode::Swap);
  EXPECT_EQ(swap->tagB, dword);
  const auto toggle = BuildTagOperationTask(app, TagOperation::Toggle, bit, {}, "", 0);
  EXPECT_EQ(toggle->code, TaskCode::Bit);
  EXPECT_EQ(toggle->subCode, 4);
  EXPECT_EQ(BuildTagOperationTask(app, TagOperation::CopyToLed, word, {}, "", 0)->subCode, 1);
}

}  // namespace
}  // namespace orvek::editing
