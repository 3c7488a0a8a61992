#include "ladder/editing/instruction_search.h"

#include <gmock/gmock.h>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;
using testing::ElementsAre;

TEST(FindInstruction, ListsEachElementOnceAtItsFirstCell) {
  LadderBlockStore block;
  ASSERT_TRUE(PlaceElement(block, RetentiveOnTimer, 3, 3, PlacementRoute::Tool).Placed());
  ASSERT_TRUE(PlaceElement(block, RetentiveOnTimer, 2, 40, PlacementRoute::Tool).Placed());
  EXPECT_THAT(FindInstruction(block, RetentiveOnTimer, true),
              ElementsAre(CellPosition{3, 3}, CellPosition{2, 40}));
  EXPECT_THAT(FindInstruction(block, RetentiveOnTimer, false), ElementsAre(CellPosition{3, 3}));
  EXPECT_TRUE(FindInstruction(block, Output, true).empty());
  EXPECT_EQ(PositionText({3, 4}), "Line: 5Cell: 3");
}

}  // namespace
}  // namespace orvek::ladder
