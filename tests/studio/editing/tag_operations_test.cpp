#include "studio/editing/tag_operations.h"

#include <gtest/gtest.h>

#include "studio/editing/task_rules.h"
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

TEST(TagOperationsOnAnIoUnit, NoTaskWritesTheCalibrationCopyInR1500ToR1599) {
  for (const auto& [product, guarded] : {std::pair{901u, true}, std::pair{523u, false}}) {
    SCOPED_TRACE(product);
    model::Application app = model::sample::Bare(product);
    model::NetworkNode& own = *app.nodes.begin();
    const model::PlcBlock& block = model::sample::AddBlock(own, "R1490", 200, "R");
    const model::TagId inside = model::sample::AddTag(app, own, block, "R1550", "Inside").id;
    const model::TagId above = model::sample::AddTag(app, own, block, "R1600", "Above").id;
    // A double word at R1499 reaches R1500; a bit of R1599 changes R1599.
    const model::TagId reaching =
        model::sample::AddTag(app, own, block, "R1499", "Reaching", model::DataKind::Register, 4)
            .id;
    const model::TagId bit =
        model::sample::AddTag(app, own, block, "R1599", "Bit", model::DataKind::RegisterBit, 0,
                              model::TagAccess::ReadWrite, 3)
            .id;
    const struct {
      TagOperation op;
      model::TagId a, b;
      const char* number;
      bool refused;
    } cases[] = {
        {TagOperation::Write, inside, {}, "5", guarded},
        {TagOperation::AddNumber, reaching, {}, "5", guarded},
        {TagOperation::Toggle, bit, {}, "", guarded},
        {TagOperation::Copy, inside, above, "", guarded},
        {TagOperation::Swap, above, inside, "", guarded},
        {TagOperation::Copy, above, inside, "", false},
        {TagOperation::Write, above, {}, "5", false},
        {TagOperation::CopyToStr, inside, {}, "", false},
    };
    for (const auto& c : cases) {
      const auto built = BuildTagOperationTask(app, c.op, c.a, c.b, c.number, 0);
      EXPECT_EQ(!built, c.refused) << static_cast<int>(c.op);
      if (!built) {
        EXPECT_EQ(built.Why().text, kBlockPastRange);
      }
    }
  }
}

}  // namespace
}  // namespace orvek::editing
