#include "studio/appfile/monitor_files.h"

#include <gtest/gtest.h>

#include "tests/studio/appfile/projects.h"

namespace orvek::appfile {
namespace {

Bytes Of(std::initializer_list<int> bytes) {
  Bytes out;
  for (const int byte : bytes) out.push_back(static_cast<std::uint8_t>(byte));
  return out;
}

TEST(MonitorFiles, ListTheBlocksOfEachScreenAndTheUsedPanelTags) {
  model::Application app = test::FullProject(530);  // Its tags lie in the panel.
  model::Task run = model::Task::Of(formats::TaskCode::RunLadderBlock);
  run.text = "Ab";
  model::Screen& five = test::AddScreen(app, 5, "Five");
  five.List(model::ScreenPhase::WhileShowing).push_back(run);
  run.text = "C";
  five.List(model::ScreenPhase::WhileShowing).push_back(run);
  EXPECT_EQ(LadderBlockInfo(app), Of({0, 0, 2, 0, 5, 0, 2, 0, 2, 'A', 'b', 1, 'C'}));
  // A name too long for its length byte is cut with it, so the next name is read where it lies.
  five.List(model::ScreenPhase::WhileShowing).front().text = std::string(300, 'x');
  const Bytes info = LadderBlockInfo(app);
  ASSERT_EQ(info.size(), 8u + 1u + 255u + 2u);
  EXPECT_EQ(info[8], 255);
  EXPECT_EQ(Bytes(info.end() - 2, info.end()), Of({1, 'C'}));

  // Both tags are used by the tasks; a third, unused one is not listed.
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  test::AddTag(app, own, own.blocks.front(), "D0003", "Spare");
  EXPECT_EQ(PanelTagInfo(app), Of({2, 0, 5, 'D', '0', '0', '0', '1', 5, 'D', '0', '0', '0', '2'}));
}

}  // namespace
}  // namespace orvek::appfile
