/*
 * Exercises placing and erasing elements on a ladder block held in memory, and inserting and
 * deleting rungs, without a window or a file. Each test starts from an empty LadderBlockStore,
 * changes it through Put, EraseElement, InsertRung or DeleteRung, and reads the cells back. A
 * cell's code says what stands there and its part says which piece of a larger shape it is.
 * Refusals are checked against a copy of the block taken before the call, so a change made halfway
 * would show.
 */
#include "ladder/editing/placement.h"

#include <gmock/gmock.h>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

Placement Put(LadderBlockStore& block, Code code, int column, int line = 0,
              PlacementRoute route = PlacementRoute::Tool) {
  return PlaceElement(block, code, column, line, route);
}

struct PositionCase {
  Code code;
  // The column asked for, not the one the element ends up in: an accepted output or five-column
  // box can move right.
  int column;
  int line;
  PlacementRefusal refusal;
};

TEST(PlaceElement, AcceptsAndRefusesPositionsByFamily) {
  // Pairs sit on both sides of a limit. An up counter covers two lines, so 254 leaves room for its
  // second row on 255 and 255 does not; an up-down counter covers three, so 254 is already too
  // low.
  const PositionCase cases[] = {
      {EqualWord, 9, 0, PlacementRefusal::Position},
      {EqualWord, 8, 0, PlacementRefusal::None},
      {AddWord, 8, 0, PlacementRefusal::Position},
      {AddWord, 3, 0, PlacementRefusal::None},
      {DoubleIntegerToFloat, 2, 0, PlacementRefusal::None},
      {DoubleIntegerToFloat, 9, 0, PlacementRefusal::None},
      {DoubleIntegerToFloat, 10, 0, PlacementRefusal::Position},
      {UpCounter, 2, 255, PlacementRefusal::CounterRoom},
      {UpCounter, 2, 254, PlacementRefusal::None},
      {UpDownCounter, 2, 254, PlacementRefusal::CounterRoom},
      {NormallyOpen, 0, 0, PlacementRefusal::Position},
      {Output, 1, 0, PlacementRefusal::Position},
      {NormallyOpen, 3, 256, PlacementRefusal::Position},
  };
  for (const PositionCase& c : cases) {
    // A fresh block for each case keeps one accepted element from influencing the next case.
    LadderBlockStore block;
    EXPECT_EQ(Put(block, c.code, c.column, c.line).refusal, c.refusal)
        << static_cast<int>(c.code) << " at " << c.column << "," << c.line;
  }
}

TEST(PlaceElement, FillsTheShapeOfTheFamily) {
  LadderBlockStore block;
  // A five-column box is moved to the right end of its line: asked for at 3 it starts at 7 and
  // ends at 11, and the cells passed over, 3 to 6, become links. Parts count from 1, so column 7
  // holds part 1 and column 11 part 5.
  EXPECT_EQ(Put(block, AddWord, 3).column, 7);
  for (int column = 3; column <= 6; ++column) EXPECT_EQ(block.Cell(column, 0).code, HorizontalLink);
  for (int column = 7; column <= 11; ++column) {
    EXPECT_EQ(block.Cell(column, 0).code, AddWord);
    EXPECT_EQ(block.Cell(column, 0).part, column - 6);
  }
  // A new element's operand is blanks of a fixed width, not an empty string: five here, eleven for
  // the counter below.
  EXPECT_EQ(block.Cell(7, 0).operand, "     ");

  LadderBlockStore output;
  EXPECT_EQ(Put(output, Output, 2, 1).column, kOutputColumn);
  for (int column = 2; column <= 10; ++column)
    EXPECT_EQ(output.Cell(column, 1).code, HorizontalLink);

  LadderBlockStore counter;
  ASSERT_TRUE(Put(counter, UpDownCounter, 4, 3).Placed());
  EXPECT_EQ(counter.Cell(5, 5).code, UpDownCounter);
  // Parts of a counter run across its two columns and then down. Cell (5, 5) is the second column
  // of the third row of a counter at (4, 3), so 2 * 2 + 2 = 6.
  EXPECT_EQ(counter.Cell(5, 5).part, 6);
  EXPECT_EQ(counter.Cell(4, 3).operand, std::string(11, ' '));
}

TEST(PlaceElement, RefusalLeavesEveryCellAsItWas) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, RetentiveOnTimer, 2).Placed());
  ASSERT_TRUE(Put(block, NormallyOpen, 1).Placed());
  const LadderBlockStore before = block;
  // A contact right of a timer on its line, and a compare over it whose box would end too far.
  EXPECT_FALSE(Put(block, NormallyOpen, 6).Placed());
  EXPECT_FALSE(Put(block, EqualWord, 9).Placed());
  EXPECT_TRUE(block == before);

  // The cells under a vertical link would be cleared before the line below is found to hold an
  // output.
  ASSERT_TRUE(Put(block, NormallyOpen, 3, 5).Placed());
  ASSERT_TRUE(Put(block, Output, 4, 6).Placed());
  const LadderBlockStore withOutput = block;
  EXPECT_FALSE(Put(block, VerticalLink, 3, 5, PlacementRoute::Key).Placed());
  EXPECT_TRUE(block == withOutput);
}

// A cell holds one code, so a vertical link under a new element lives on as the linksDown flag of
// that cell. Erasing the element must turn the flag back into a VerticalLink, or the branch would
// be lost.
TEST(PlaceElement, KeepsAVerticalLinkUnderTheNewElement) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, VerticalLink, 3).Placed());
  ASSERT_TRUE(Put(block, VerticalLink, 2).Placed());
  ASSERT_TRUE(Put(block, NormallyOpen, 3, 0, PlacementRoute::Key).Placed());
  EXPECT_EQ(block.Cell(3, 0).code, NormallyOpen);
  EXPECT_TRUE(block.Cell(3, 0).linksDown);

  LadderBlockStore timer;
  ASSERT_TRUE(Put(timer, VerticalLink, 2).Placed());
  ASSERT_TRUE(Put(timer, SingleShotTimer, 2, 0, PlacementRoute::Key).Placed());
  EXPECT_TRUE(timer.Cell(2, 0).linksDown);
  EXPECT_EQ(timer.Cell(2, 0).part, 1);
  // Column 4 is inside the timer that starts at 2. Erasing from there clears the whole box, and
  // the link comes back in the first cell alone.
  EraseElement(timer, 4, 0);
  EXPECT_EQ(timer.Cell(2, 0).code, VerticalLink);
  EXPECT_EQ(timer.Cell(3, 0).code, Empty);
  EXPECT_EQ(timer.Cell(4, 0).code, Empty);
}

TEST(PlaceElement, EdgesRightOfALinkFollowTheirOwnRules) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, VerticalLink, 3).Placed());
  // The refused edge goes first, so cell 4 is still free when the accepted one is tried.
  EXPECT_FALSE(Put(block, TrailingEdge, 4).Placed());
  EXPECT_TRUE(Put(block, LeadingEdge, 4).Placed());
}

TEST(PlaceElement, NeverWritesCodesThatNameNoInstruction) {
  for (int value : {28, 30, 32, 34, 76, 80}) {
    LadderBlockStore block;
    // The result is not looked at; what counts is that the block still equals an empty one.
    Put(block, static_cast<Code>(value), 3);
    EXPECT_TRUE(block == LadderBlockStore{});
  }
}

TEST(PlaceElement, NeverLeavesABoxInPart) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, IntegerToFloat, 5, 6).Placed());
  // The contact takes one cell. The box's cells right of it must go too, since they would be parts
  // without a beginning.
  ASSERT_TRUE(Put(block, NormallyClosed, 9, 6, PlacementRoute::SelectionClick).Placed());
  EXPECT_EQ(block.Cell(10, 6).code, Empty);
  EXPECT_EQ(block.Cell(11, 6).code, Empty);
}

TEST(EraseElement, ClearsTheWholeBoxOrTheEndLine) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, AddWord, 2).Placed());
  // The box asked for at 2 stands in 7 to 11, so column 9 is its middle.
  EraseElement(block, 9, 0);
  for (int column = 7; column <= 11; ++column) EXPECT_EQ(block.Cell(column, 0).code, Empty);

  ASSERT_TRUE(Put(block, NormallyOpen, 1, 1).Placed());
  ASSERT_TRUE(Put(block, End, 1, 2).Placed());
  block.lines[3].rungComment = "after";
  EraseElement(block, 4, 2);
  EXPECT_FALSE(block.HasEndInstruction());
  EXPECT_EQ(block.Cell(1, 1).code, NormallyOpen);
  EXPECT_EQ(block.lines[2].rungComment, "after");
}

TEST(Rungs, DeleteTakesACounterWholeAndInsertGoesAboveIt) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, UpCounter, 3, 4).Placed());
  ASSERT_TRUE(InsertRung(block, 5));
  EXPECT_EQ(block.Cell(3, 5).part, 1);
  EXPECT_EQ(block.Cell(3, 4).code, Empty);

  DeleteRung(block, 6);
  for (int line = 4; line <= 7; ++line) {
    EXPECT_EQ(block.Cell(3, line).code, Empty) << line;
    EXPECT_EQ(block.Cell(4, line).code, Empty) << line;
  }
}

// Inserting moves lines down, which would push an element off the last editable line. The call
// must refuse before it moves anything, comments included.
TEST(Rungs, InsertRefusesWhenTheLastLineIsInUse) {
  LadderBlockStore block;
  ASSERT_TRUE(Put(block, NormallyOpen, 1, kLastEditableLine).Placed());
  block.lines[3].rungComment = "kept";
  const LadderBlockStore before = block;
  EXPECT_FALSE(InsertRung(block, 3));
  EXPECT_TRUE(block == before);
}

}  // namespace
}  // namespace orvek::ladder
