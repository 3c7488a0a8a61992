/*
 * Checks the limits on the length of a task list and on the range of a block copy. List limits are
 * tested just below and just at the border, once by the number of tasks and once by the bytes that
 * their records take. The copy tests place tags near the ends of a range and swap destination and
 * source, since both ranges count but a protected range only matters for the destination.
 */
#include "studio/editing/task_rules.h"

#include <gtest/gtest.h>

#include "studio/model/task_table.h"
#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

using model::Task;
using model::TaskCode;

TEST(TaskRules, ListsRefuseTasksPastTheirCountOrTheirLengthField) {
  const model::Application app = model::sample::Bare(523);
  const Task small = Task::Of(TaskCode::KeyFunction, 4);
  // The largest record among some of the bigger tasks.
  Task large = Task::GoToScreen(1);
  for (const Task& task :
       {Task::Of(TaskCode::Write), Task::Of(TaskCode::Wait), Task::Of(TaskCode::RunLadderBlock),
        Task::Of(TaskCode::CopyPanelBlock)}) {
    // The size depends on the project, so the largest record is searched for and not assumed.
    if (model::TaskRecordSize(task, app) > model::TaskRecordSize(large, app)) large = task;
  }
  // The list already holds count tasks and the question is whether one more fits. With a limit of
  // 255, a count of 254 is accepted and a count of 255 is refused.
  const auto refused = [&](std::size_t count, TaskListLimit limit, const Task& task) {
    const model::TaskList list(count, task);
    return !CheckTaskLimit(app, list, limit, task);
  };
  EXPECT_FALSE(refused(254, TaskListLimit::BeforeShowing, small));
  EXPECT_TRUE(refused(255, TaskListLimit::BeforeShowing, small));
  EXPECT_TRUE(refused(5000, TaskListLimit::Key, small));
  // For a touch object a refusal at 5000 tasks is only accepted when 5001 tasks would take more
  // bytes than a list may have.
  EXPECT_FALSE(refused(5000, TaskListLimit::TouchObject, small) &&
               TaskListBytes(app, model::TaskList(5001, small)) <= kMaxTaskListBytes);
  // A list whose entries would pass 65,535 bytes is refused before it reaches 5000 tasks.
  const std::size_t entry =
      model::TaskRecordOverhead(app.productId) + model::TaskRecordSize(large, app);
  // The division rounds down, so this many entries still fit and one more does not. With an entry
  // of 20 bytes, for instance, it gives 3276, which take 65,520 bytes, while 3277 would take
  // 65,540.
  const std::size_t fits = kMaxTaskListBytes / entry;
  // Were this not below the limit on the number of tasks, the refusals that follow could come from
  // the count and would say nothing about the bytes.
  ASSERT_LT(fits, kMaxTasksPerList);
  EXPECT_FALSE(refused(fits - 1, TaskListLimit::Application, large));
  EXPECT_TRUE(refused(fits, TaskListLimit::Application, large));
  const model::TaskList full(fits, large);
  EXPECT_EQ(CheckTaskLimit(app, full, TaskListLimit::Application, large).Why().text, kMaxTasks);
}

TEST(TaskRules, BlockCopiesStayInTheRangeOfBothTags) {
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& own = *app.nodes.begin();
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  const model::PlcBlock& panelBlock = model::sample::AddBlock(own, "D0000", 16, "D");
  const model::PlcBlock& plcBlock = model::sample::AddBlock(plc, "400001", 16, "4");
  const model::TagId low = model::sample::AddTag(app, own, panelBlock, "D0000", "Low").id;
  const model::TagId high = model::sample::AddTag(app, own, panelBlock, "D0990", "High").id;
  const model::TagId source = model::sample::AddTag(app, plc, plcBlock, "400001", "Source").id;
  EXPECT_TRUE(CheckBlockCopyRange(app, low, source, 999));
  EXPECT_EQ(CheckBlockCopyRange(app, high, source, 999).Why().text, kBlockPastRange);
  EXPECT_EQ(CheckBlockCopyRange(app, source, high, 999).Why().text, kBlockPastRange);
  // The same high tag passes with a small size, so the refusals above come from the length and not
  // from the tag.
  EXPECT_TRUE(CheckBlockCopyRange(app, high, source, 5));
  EXPECT_FALSE(CheckBlockCopyRange(app, low, source, 0));
}

TEST(TaskRules, NoBlockCopyOverwritesAnIoUnitsCalibrationCopy) {
  // R1500 to R1599 of a 140 hold its analog calibration; reading them stays allowed.
  for (const auto& [product, guarded] : {std::pair{901u, true}, std::pair{523u, false}}) {
    model::Application app = model::sample::Bare(product);
    model::NetworkNode& own = *app.nodes.begin();
    const model::PlcBlock& block = model::sample::AddBlock(own, "R1490", 200, "R");
    const model::TagId below = model::sample::AddTag(app, own, block, "R1490", "Below").id;
    const model::TagId inside = model::sample::AddTag(app, own, block, "R1550", "Inside").id;
    const model::TagId above = model::sample::AddTag(app, own, block, "R1600", "Above").id;
    // Ten registers from R1490 end at R1499, just before the protected range. Eleven would write
    // R1500, which is what the next line tries.
    EXPECT_TRUE(CheckBlockCopyRange(app, below, above, 10)) << product;
    EXPECT_EQ(!CheckBlockCopyRange(app, below, above, 11), guarded) << product;
    EXPECT_EQ(!CheckBlockCopyRange(app, inside, above, 1), guarded) << product;
    EXPECT_TRUE(CheckBlockCopyRange(app, above, inside, 20)) << product;
  }
}

}  // namespace
}  // namespace orvek::editing
