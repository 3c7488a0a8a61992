/*
 * Checks what the task table knows about a task: the size of its record, the line that describes
 * it, its index in the list of task types and the rules for offering it. Sizes go by the product
 * as well as by the task, so the same task is tried on several products. Tasks hold only tag ids,
 * so the tests that need an address or a kind of data first build a node, a block and tags in the
 * application.
 */
#include "studio/model/task_table.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddTag;
using sample::TwoTags;

TEST(TaskTable, SizesGoByCodeAndGeneration) {
  struct Case {
    ProductId id;
    Task task;
    std::size_t size;
  };
  // The two waits differ in valueFormat alone, which takes the record on a 523 from 22 to 30.
  Task wait = Task::Of(TaskCode::Wait);
  Task waitForTag = wait;
  waitForTag.valueFormat = 1;
  // One code can have several sizes. Add takes 20 on a 523, 26 there with sub code 1, and 9 on a
  // 500. A change to one row's rule should therefore be tried against the other rows of the same
  // code.
  const Case cases[] = {
      {523, Task::GoToScreen(3), 4},
      {523, Task::Of(TaskCode::GoToScreen, 1), 2},
      {520, Task::Of(TaskCode::Write), 14},
      {40, Task::Of(TaskCode::Write), 9},
      {523, Task::Of(TaskCode::Add), 20},
      {523, Task::Of(TaskCode::Add, 1), 26},
      {500, Task::Of(TaskCode::Add), 9},
      {520, Task::Of(TaskCode::Subtract), 8},
      {523, wait, 22},
      {523, waitForTag, 30},
      {40, wait, 2},
      {523, Task::Key(KeyFunction::StartLoggerGroup), 4},
      {523, Task::Key(KeyFunction::AcceptEntry), 2},
      {500, Task::Of(TaskCode::Delay), 5},
      {523, Task::Of(TaskCode::RunLadderBlock), 40},
      {510, Task::Of(TaskCode::CopyPanelBlock), 12},
      {523, Task::GoToPopup(65001), 8},
  };
  for (const Case& c : cases) {
    const Application app = sample::Bare(c.id);
    EXPECT_EQ(TaskRecordSize(c.task, app), c.size)
        << c.id << " code " << int(c.task.code) << " sub " << int(c.task.subCode);
  }
  EXPECT_EQ(TaskRecordOverhead(523), 2u);
  EXPECT_EQ(TaskRecordOverhead(40), 1u);
}

TEST(TaskTable, AnOlderWaitIsSizedByItsTag) {
  Application app = sample::Bare(500);
  NetworkNode& plc = AddPlcNode(app, Port::Own, 1, 9);
  PlcBlock& block = AddBlock(plc, "400001", 4, "4");
  // The tag has to exist in app, since the size of this wait is found through it.
  Task wait = TwoTags(TaskCode::Wait, AddTag(app, plc, block, "400001", "R").id);
  EXPECT_EQ(TaskRecordSize(wait, app), 10u);
  wait.valueFormat = 1;
  EXPECT_EQ(TaskRecordSize(wait, app), 12u);
  // valueFormat is still 1 from the step before, yet the size drops from 12 to 7: the kind of the
  // tag decides here.
  wait.tagA = AddTag(app, plc, block, "400002", "C", DataKind::Coil, 0).id;
  EXPECT_EQ(TaskRecordSize(wait, app), 7u);
}

TEST(TaskTable, EachTaskHasItsLine) {
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com2, 1, 9);
  PlcBlock& block = AddBlock(plc, "400001", 4, "4");
  const TagId a = AddTag(app, plc, block, "400001", "A").id;
  // The last argument is the bit number. It shows up in the lines as the ending _05 after the
  // address.
  const TagId bit =
      AddTag(app, plc, block, "400002", "Bit", DataKind::RegisterBit, 0, TagAccess::ReadWrite, 5)
          .id;
  Task write = TwoTags(TaskCode::Write, a);
  write.constant = 255;
  // Format 2 writes the constant in hexadecimal, so 255 becomes FFH in the line.
  write.valueFormat = 2;
  Task delay = Task::Of(TaskCode::Delay);
  delay.option = 1;
  delay.value = 3;
  Task scroll = Task::Key(KeyFunction::ScrollTrendRight);
  scroll.value = 1;
  Task print = Task::Key(KeyFunction::StartPrintingGroup);
  print.value = 2;
  print.port = 1;
  Task wait = TwoTags(TaskCode::Wait, a);
  // Option 3 selects the comparison that the line shows as <=.
  wait.option = 3;
  wait.constant = 2.5;
  // In waitValueFormat, 4 leaves 2.5 as a decimal number, while FormatTaskValue below writes 5 in
  // format 4 as 101B. The two numberings must not be mixed up.
  wait.waitValueFormat = 4;
  Task ladder = Task::Of(TaskCode::RunLadderBlock);
  ladder.text = "Mixer";
  struct Case {
    Task task;
    std::string line;
  };
  // The first tag of an Add is the target and the second the operand, so the line names them the
  // other way round: 400002_05 is added to 400001. The last row shows that a sub code without a
  // line gives an empty text, not a failure.
  const Case cases[] = {
      {Task::GoToScreen(12), "Goto Screen number : 00012"},
      {write, "Write FFH to Tag 400001 ( COM2 )"},
      {TwoTags(TaskCode::Add, a, bit, 1), "Add Tag 400002_05 ( COM2 ) to Tag 400001 ( COM2 )"},
      {TwoTags(TaskCode::Bit, bit, {}, 4), "Toggle Bit 400002_05 ( COM2 )"},
      {TwoTags(TaskCode::Swap, a, bit), "Swap Tag 400001 ( COM2 ) and Tag 400002_05 ( COM2 )"},
      {Task::Of(TaskCode::StepClock, 7), "Decrement Year by  1"},
      {delay, "Delay of 3 Second(s)"},
      {wait, "Wait till 400001 ( COM2 ) <= 2.5"},
      {TwoTags(TaskCode::Wait, bit), "Wait till coil 400002_05 ( COM2 ) is Off"},
      {Task::Key(formats::DigitKey(15)), "Numeric Key F"},
      {Task::Key(KeyFunction::HidePopup), "Hide popup screen"},
      {Task::Key(KeyFunction::PreviousEntry), "Switch to Prev Data Entry"},
      {scroll, "Scroll Historical Trend Right By 1 Minute"},
      {print, "Start printing of group :2 with port :1"},
      {ladder, "Execute PLC Block Mixer"},
      {TwoTags(TaskCode::CopyClockToPlc, a), "Copy RTC to Tag 400001 ( COM2 ) "},
      {Task::GoToPopup(65002), "Goto poup screen number :65002"},
      {Task::Of(TaskCode::Bit, 9), ""},
  };
  // The comparison is exact, down to the two spaces before the 1 of the clock line and the space
  // that ends the Copy RTC line.
  for (const Case& c : cases) EXPECT_EQ(DescribeTask(app, c.task), c.line);
  EXPECT_EQ(FormatTaskValue(5, 4), "101B");
  EXPECT_EQ(FormatTaskValue(-3, 1), "-3");
}

TEST(TaskTable, TheDialogRules) {
  EXPECT_TRUE(IsTaskAllowedAsPressedTask(Task::Key(KeyFunction::IncreaseValue)));
  EXPECT_FALSE(IsTaskAllowedAsPressedTask(Task::Key(KeyFunction::AcceptEntry)));
  EXPECT_TRUE(IsTaskAllowedAsPressedTask(Task::Of(TaskCode::Copy)));
  EXPECT_FALSE(IsTaskAllowedAsPressedTask(Task::GoToScreen(1)));
  EXPECT_EQ(GetTaskTypeListIndex(Task::Of(TaskCode::Subtract, 1)), 7);
  EXPECT_EQ(GetTaskTypeListIndex(Task::Of(TaskCode::Bit, 3)), 11);
  EXPECT_EQ(GetTaskTypeListIndex(Task::GoToPopup(65001)), 28);
  // A task without an entry in the list gives -1, so a caller has to test the result before using
  // it as an index.
  EXPECT_EQ(GetTaskTypeListIndex(Task::Of(TaskCode::MultiStateKey)), -1);

  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  PlcBlock& block = AddBlock(plc, "400001", 4, "4");
  const TagId w =
      AddTag(app, plc, block, "400001", "W", DataKind::Register, 2, TagAccess::WriteOnly).id;
  const TagId rw = AddTag(app, plc, block, "400002", "RW").id;
  // Add needs the old value of its target to work out the new one, which a write-only tag cannot
  // give.
  EXPECT_EQ(::orvek::test::RefusalText(CheckWriteOnlyTagInTask(app, TwoTags(TaskCode::Add, w))),
            "Tag selected in this task is Write only, hence this tag can not be used with task "
            "having read/write operation.");
  // Swap reads both of its tags. Only the second is write only here, and the notice says so by
  // naming Tag B.
  EXPECT_EQ(
      ::orvek::test::RefusalText(CheckWriteOnlyTagInTask(app, TwoTags(TaskCode::Swap, rw, w))),
      "Tag B selected in this task is Write only, hence this tag can not be used with task "
      "having read/write operation.");
  // A plain write only stores into its tag, so the rule lets it pass.
  EXPECT_OK(CheckWriteOnlyTagInTask(app, TwoTags(TaskCode::Write, w)));
  EXPECT_OK(CheckWriteOnlyTagInTask(app, TwoTags(TaskCode::Bit, w)));
}

}  // namespace
}  // namespace orvek::model
