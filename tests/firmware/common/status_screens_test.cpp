#include "firmware/common/status_screens.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;

TEST(NodeNumbers, WrapTwoLinesLowerAndStartAgainAtTheTopOfACleanScreen) {
  // Cells of 10 x 20 on a screen of 45 x 70: four cells a line, lines at y 0, 40, and then past.
  NumberCursor cursor({20, 0}, {10, 20}, {45, 70});
  std::vector<NumberCursor::Step> steps;
  for (int i = 0; i < 8; ++i) steps.push_back(cursor.Advance());

  EXPECT_EQ(steps[0].at, (raster::Point{20, 0}));
  EXPECT_TRUE(steps[0].drawn);
  EXPECT_EQ(steps[1].at, (raster::Point{30, 0}));
  EXPECT_TRUE(steps[1].drawn) << "15 pixels remain before the edge";
  EXPECT_EQ(steps[2].at, (raster::Point{40, 0}));
  EXPECT_FALSE(steps[2].drawn) << "only 5 pixels remain: the cursor moves on without drawing";
  EXPECT_EQ(steps[3].at, (raster::Point{0, 40}));
  EXPECT_FALSE(steps[3].clears);
  EXPECT_EQ(steps[7].at, (raster::Point{40, 40}));
  EXPECT_EQ(cursor.Position(), (raster::Point{0, 0})) << "the next line would pass the bottom";
  EXPECT_TRUE(cursor.Advance().clears);
}

TEST(PlcResults, ShowOnlyThePortsThatStartAsMaster) {
  test::ResetBoard();
  const std::uint8_t nodes[] = {1, 2, 3};
  const std::uint8_t attached[32] = {0x02};
  const PortStart ports[] = {{.master = false}, {.master = false}};
  DispCheckPLCMsg(ports);
  DisplayDriverMsg(ports);
  EXPECT_FALSE(Board().AnyInk());
  EXPECT_EQ(Board().time, 0u) << "no pause without a screen";

  const PortStart master[] = {
      {.master = true, .present = true, .nodes = nodes, .attached = attached}};
  DispCheckPLCMsg(master);
  EXPECT_TRUE(Board().AnyInk());
  DisplayDriverMsg(master);
  // The attached list, the absent list and the last pause.
  EXPECT_EQ(Board().time, 3 * 250u);
}

}  // namespace
}  // namespace orvek::firmware
