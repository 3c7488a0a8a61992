#include "studio/editing/task_list_editor.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

using model::Task;
using model::TaskCode;

TEST(TaskListEditor, AddsMovesChangesAndDeletes) {
  model::Application app = model::sample::Bare(523);
  model::TaskList& list = app.List(model::ApplicationList::PowerOn);
  TaskListEditor editor(app, list, TaskListLimit::Application);
  ASSERT_EQ(*editor.Add(Task::GoToScreen(3)), 0u);
  ASSERT_EQ(*editor.Add(Task::Of(TaskCode::Delay)), 1u);
  ASSERT_EQ(*editor.Add(Task::Of(TaskCode::RunLadderBlock)), 2u);
  EXPECT_EQ(editor.Lines().size(), 3u);

  EXPECT_EQ(editor.Move(0, true), std::nullopt);
  EXPECT_EQ(editor.Move(2, false), std::nullopt);
  EXPECT_EQ(editor.Move(5, true), std::nullopt);
  EXPECT_EQ(editor.Move(0, false), 1u);
  EXPECT_EQ(list[1], Task::GoToScreen(3));
  EXPECT_EQ(editor.Move(1, true), 0u);
  EXPECT_EQ(list[0], Task::GoToScreen(3));

  EXPECT_TRUE(editor.Replace(0, Task::GoToScreen(7)));
  EXPECT_EQ(list[0].value, 7);
  EXPECT_FALSE(editor.Replace(9, Task::GoToScreen(7)));

  const std::optional<Task> removed = editor.Delete(2);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->code, TaskCode::RunLadderBlock);
  EXPECT_EQ(editor.Delete(2), std::nullopt);
  EXPECT_EQ(list.size(), 2u);
}

TEST(TaskListEditor, RefusesPastTheListsLimit) {
  model::Application app = model::sample::Bare(523);
  model::TaskList list(kMaxBeforeShowingTasks, Task::GoToScreen(1));
  TaskListEditor editor(app, list, TaskListLimit::BeforeShowing);
  const auto added = editor.Add(Task::GoToScreen(2));
  ASSERT_FALSE(added);
  EXPECT_EQ(added.Why().text, kMaxTasks);
  EXPECT_EQ(list.size(), kMaxBeforeShowingTasks);
}

}  // namespace
}  // namespace orvek::editing
