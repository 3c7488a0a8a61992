/*
 * Tests the two searches over a ladder block: by instruction, and by operand or comment text. Each
 * test fills a LadderBlockStore by hand and compares the cell positions found, which are written
 * column first, then line.
 */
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
  // Results run line by line, so {3, 3} comes before {2, 40} despite its higher column. With false
  // the search gives the first match alone.
  EXPECT_THAT(FindInstruction(block, RetentiveOnTimer, true),
              ElementsAre(CellPosition{3, 3}, CellPosition{2, 40}));
  EXPECT_THAT(FindInstruction(block, RetentiveOnTimer, false), ElementsAre(CellPosition{3, 3}));
  EXPECT_TRUE(FindInstruction(block, Output, true).empty());
  // The line is shown counted from one and the column as stored.
  EXPECT_EQ(PositionText({3, 4}), "Line: 5Cell: 3");
}

TEST(FindOperandText, StepsThroughTheCellsThatHoldTheTextAndComesRound) {
  LadderBlockStore block;
  block.PutElement(NormallyOpen, 1, 0);
  block.EditCell(1, 0).operand = "X0001";
  block.PutElement(NormallyClosed, 3, 2);
  block.EditCell(3, 2).operand = "X0001";
  block.PutElement(UpCounter, 2, 4);
  block.EditCell(2, 4).operand = "K0000000005";
  // Leading blanks pad the operand to its field, and the search for "D0005" below still has to
  // match it.
  block.EditCell(2, 5).operand = "      D0005";
  block.AddOperandTag("X0001");
  block.FindOperandTag("X0001")->comments[1] = "Start";

  std::optional<CellPosition> found = FindOperandText(block, "X0001", std::nullopt, {});
  EXPECT_EQ(found, (CellPosition{1, 0}));
  found = FindOperandText(block, "X0001", found, {});
  EXPECT_EQ(found, (CellPosition{3, 2}));
  // The search goes on after the position passed in, so from the last match it wraps to the first.
  EXPECT_EQ(FindOperandText(block, "X0001", found, {}), (CellPosition{1, 0}));

  struct Case {
    std::string_view text;
    FindScope scope;
    std::optional<CellPosition> found;
  };
  const Case cases[] = {
      {"x0001", {}, std::nullopt},  // Case matters.
      {"X001", {}, std::nullopt},   // The whole operand, as the cell holds it.
      {"D0005", {}, CellPosition{2, 5}},
      {"K0000000005", {}, CellPosition{2, 4}},
      {"Start", {}, std::nullopt},
      {"Start", {.device = false, .comment = true}, CellPosition{1, 0}},
      {"X0001", {.device = false, .comment = true}, std::nullopt},
      {"", {}, std::nullopt},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(FindOperandText(block, item.text, std::nullopt, item.scope), item.found) << item.text;
  }
}

}  // namespace
}  // namespace orvek::ladder
