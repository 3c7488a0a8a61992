/*
 * Checks the builders that turn what a dialog holds into a finished task or into a refusal with
 * its message. The block copy and wait tests share a fixture with three tags on the panel's own
 * node and one on a PLC node, so the direction of a copy follows from which tag stands where. The
 * last test needs no tags: it covers delays, clock steps and key functions, whose acceptance
 * depends on the logger groups and on the model.
 */
#include "studio/editing/task_parameters.h"

#include <gtest/gtest.h>

#include "studio/editing/task_rules.h"
#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

using model::Task;
using model::TaskCode;
namespace sample = model::sample;

class BlockCopies : public testing::Test {
 protected:
  // The member initializer of the project has run before this body starts, so the bare project
  // already has the first node that is taken here as the panel's own.
  BlockCopies() {
    model::NetworkNode& own = *app.nodes.begin();
    model::NetworkNode& plc = sample::AddPlcNode(app, model::Port::Com1, 1, 9);
    const model::PlcBlock& data = sample::AddBlock(own, "D0000", 16, "D");
    const model::PlcBlock& retentive = sample::AddBlock(own, "R0000", 16, "R");
    const model::PlcBlock& registers = sample::AddBlock(plc, "400001", 16, "4");
    panel = sample::AddTag(app, own, data, "D0000", "Recipe").id;
    high = sample::AddTag(app, own, data, "D0990", "High").id;
    kept = sample::AddTag(app, own, retentive, "R0010", "Kept").id;
    plcTag = sample::AddTag(app, plc, registers, "400001", "Source").id;
  }

  model::Application app = sample::Bare(523);
  model::TagId panel, high, kept, plcTag;
};

TEST_F(BlockCopies, AreCheckedOnOKAsTheDialogsCheckThem) {
  const TaskListKind powerOn{TaskOwner::Application, 0};
  const TaskListKind global{TaskOwner::Application, 1};
  // A refusal yields an empty task here, so a failed build shows up as wrong fields in the checks
  // below and does not stop the test.
  const Task copy = BuildPlcToPanelCopy(app, panel, plcTag, "10", powerOn).ValueOr({});
  EXPECT_EQ(copy.code, TaskCode::CopyPlcBlockToPanel);
  EXPECT_EQ(copy.tagA, panel);
  EXPECT_EQ(copy.tagB, plcTag);
  EXPECT_EQ(copy.value, 10);
  EXPECT_TRUE(BuildPlcToPanelCopy(app, kept, plcTag, "1", powerOn));
  // The tags and the size are those just accepted for the power on list; only the kind of list has
  // changed.
  EXPECT_EQ(BuildPlcToPanelCopy(app, kept, plcTag, "1", global).Why().text,
            "Copying PLC tags to Retentive tags is not allowed for\nGlobal task and screen while "
            "showing task.");
  EXPECT_EQ(BuildPlcToPanelCopy(app, panel, plcTag, "0", powerOn).Why().text,
            "Invalid block size.");
  EXPECT_EQ(BuildPlcToPanelCopy(app, {}, plcTag, "1", powerOn).Why().text, "Tag is not selected.");
  // The destination's range counts as much as the source's.
  EXPECT_EQ(BuildPlcToPanelCopy(app, high, plcTag, "999", powerOn).Why().text, kBlockPastRange);
  // Here the panel tag is the source: 999 registers from D0990 would run to D1988, past the range,
  // although the PLC tag's own range is not the problem.
  EXPECT_EQ(BuildPanelToPlcCopy(app, plcTag, high, "999").Why().text, kBlockPastRange);
  EXPECT_EQ(BuildPanelToPlcCopy(app, plcTag, panel, "5").ValueOr({}).code,
            TaskCode::CopyPanelBlock);

  EXPECT_EQ(BuildClockCopy(app, plcTag, "").Why().text, "Number is not entered.");
  EXPECT_FALSE(BuildClockCopy(app, plcTag, "601")) << "checked again on OK";
  EXPECT_EQ(BuildClockCopy(app, plcTag, "30").ValueOr({}).value, 30);
  EXPECT_FALSE(BuildClockCopy(app, panel, "30")) << "the clock goes to a PLC";
}

TEST_F(BlockCopies, WaitsCompareARegisterOrWaitForABit) {
  WaitChoice choice{.tag = panel, .operation = 4, .number = "12"};
  Task wait = BuildWait(app, choice).ValueOr({});
  EXPECT_EQ(wait.code, TaskCode::Wait);
  EXPECT_EQ(wait.option, 4);
  EXPECT_EQ(wait.constant, 12);
  choice.number = "";
  EXPECT_EQ(BuildWait(app, choice).Why().text, "Invalid Entry.");
  // The number is still empty from the check before, yet the message is now about the tags: with
  // this flag set the second tag is compared and the number is not looked at.
  choice.againstTag = true;
  choice.tagB = panel;
  EXPECT_EQ(BuildWait(app, choice).Why().text, "Both tags can not be same.");
  choice.tagB = high;
  wait = BuildWait(app, choice).ValueOr({});
  EXPECT_EQ(wait.valueFormat, 1);
  // Reading the task back into a choice must give the same second tag, so that a stored wait can
  // be opened for editing again.
  EXPECT_EQ(WaitChoiceOf(wait).tagB, high);
  // The assignment replaces the whole choice, which also clears the comparison with a tag and
  // makes the number count again.
  choice = {.tag = panel, .number = "12.5", .dataType = 4};
  EXPECT_EQ(BuildWait(app, choice).Why().text, "For float data type tag must be of 4 bytes.");
  EXPECT_EQ(BuildWait(app, {}).Why().text, "Tag is not selected.");
}

TEST(TaskParameters, DelaysClockStepsAndKeyFunctions) {
  EXPECT_EQ(BuildDelay("0", DelayUnit::Seconds).Why().text, "Invalid Entry.");
  EXPECT_FALSE(BuildDelay("3601", DelayUnit::Seconds));
  const Task delay = BuildDelay("90", DelayUnit::Seconds).ValueOr({});
  EXPECT_EQ(delay.value, 90);
  EXPECT_EQ(delay.option, 1);
  EXPECT_EQ(BuildClockStep(10).subCode, 10) << "the hour, down";

  model::Application app = sample::Bare(523);
  EXPECT_EQ(BuildKeyFunction(app, 35, 0, 1).Why().text,
            "Selected task can be used for data logging with key task mode only.");
  // Logger group 0 names no group: refused on OK instead of reading group -1.
  EXPECT_FALSE(BuildKeyFunction(app, 43, 0, 1));
  // Groups are numbered from 1 in the task and from 0 in the array, so this entry is the group
  // that the next call names as 2.
  app.logger.groups[1].mode = formats::LoggingMode::ByTasks;
  EXPECT_EQ(BuildKeyFunction(app, 43, 2, 1).ValueOr({}).value, 2);
  EXPECT_EQ(BuildKeyFunction(app, 52, 0, 1).Why().text,
            "You must define valid logger group number(1 to 4) for selected task.");
  // Group 2 is a valid number, so the check gets past the message above and stops at the missing
  // printing tags.
  EXPECT_EQ(BuildKeyFunction(app, 52, 2, 1).Why().text,
            "Printing tags are not defined for selected group, hence this group can not be used "
            "with this task.");
  EXPECT_EQ(BuildKeyFunction(app, 4, 0, 0).ValueOr({}).subCode, 4);

  // The logger and trend keys need a panel that logs; the older ones lack the history keys too.
  EXPECT_FALSE(IsKeyFunctionOffered(sample::Bare(505), 48));
  // The 505 offers function 38 but not 48, the 10 offers neither of the two, and the 523 has 48.
  EXPECT_TRUE(IsKeyFunctionOffered(sample::Bare(505), 38));
  EXPECT_FALSE(IsKeyFunctionOffered(sample::Bare(10), 38));
  EXPECT_TRUE(IsKeyFunctionOffered(sample::Bare(523), 48));
}

}  // namespace
}  // namespace orvek::editing
