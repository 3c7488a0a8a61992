/*
 * Drives LadderEditor as a user would, by keys, clicks, menu commands and tool bar commands, and
 * checks the block, the cursor and the copy buffer afterwards. The fixed tests build small
 * drawings and compare single cells or whole blocks. The last test makes thousands of random
 * steps, checks after each that multi-cell boxes are intact, and at intervals passes the block
 * through its file form. Positions are column first, then line, and the cells of a box carry parts
 * numbered from 1 in reading order.
 */
#include "ladder/editing/ladder_editor.h"

#include <gmock/gmock.h>

#include <array>
#include <random>
#include <string_view>

#include "ladder/block/block_file.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

Status Press(LadderEditor& editor, EditKey key, bool shift = false, bool control = false) {
  return editor.Key({.key = key, .shift = shift, .control = control});
}

// A failed ASSERT_TRUE returns from this helper but not from the test that called it, so the test
// still runs its later checks.
void TypeText(LadderEditor& editor, std::string_view text, bool shift = false) {
  for (char c : text) {
    ASSERT_TRUE(editor.Key({.key = EditKey::Character, .character = c, .shift = shift}));
  }
}

TEST(KeyboardEditing, DrawsAContactACoilAndEnd) {
  LadderEditor editor;
  ASSERT_TRUE(Press(editor, EditKey::F2));
  TypeText(editor, "B0000");
  ASSERT_TRUE(Press(editor, EditKey::Right));
  // The cursor is at column 2 here, yet the coil lands in column 11 and the cells between are
  // filled with links, which the check of column 5 samples.
  ASSERT_TRUE(Press(editor, EditKey::F6));
  TypeText(editor, "B0001");
  ASSERT_TRUE(Press(editor, EditKey::Down));
  ASSERT_TRUE(Press(editor, EditKey::F3, true));

  const LadderBlockStore& block = editor.Block();
  EXPECT_EQ(block.Cell(1, 0).code, NormallyOpen);
  EXPECT_EQ(block.Cell(1, 0).operand, "B0000");
  EXPECT_EQ(block.Cell(5, 0).code, HorizontalLink);
  EXPECT_EQ(block.Cell(11, 0).code, Output);
  EXPECT_EQ(block.Cell(11, 0).operand, "B0001");
  EXPECT_EQ(block.Cell(11, 1).code, End);
  EXPECT_TRUE(editor.Changed());
}

TEST(KeyboardEditing, FamilyKeysFollowTheBarShown) {
  LadderEditor editor;
  ASSERT_TRUE(Press(editor, EditKey::F9));
  EXPECT_EQ(editor.Bar(), InstructionBarState::Compare);
  editor.MoveCursorTo({3, 0});
  // The same F2 gives EqualWord while the Compare bar is shown and NormallyOpen once Escape has
  // left it.
  ASSERT_TRUE(Press(editor, EditKey::F2));
  EXPECT_EQ(editor.Block().Cell(3, 0).code, EqualWord);
  ASSERT_TRUE(Press(editor, EditKey::Escape));
  editor.MoveCursorTo({1, 1});
  ASSERT_TRUE(Press(editor, EditKey::F2));
  EXPECT_EQ(editor.Block().Cell(1, 1).code, NormallyOpen);

  KeyAction action;
  const LadderBlockStore before = editor.Block();
  // A command key hands its action back through the second argument and must leave the drawing as
  // it was.
  ASSERT_TRUE(editor.Key({.key = EditKey::F5, .control = true}, &action));
  EXPECT_EQ(action, KeyAction::Compile);
  EXPECT_TRUE(editor.Block() == before);
}

TEST(KeyboardEditing, TypesIntoTheFieldFromTheRight) {
  LadderEditor editor;
  ASSERT_TRUE(Press(editor, EditKey::F2));
  // The field holds five characters and new ones enter at the right, so the sixth pushes the X
  // out.
  TypeText(editor, "X00012");
  EXPECT_EQ(editor.Block().Cell(1, 0).operand, "00012");
  // One Backspace blanks the whole field, which is why the next character stands alone behind four
  // blanks.
  ASSERT_TRUE(Press(editor, EditKey::Backspace));
  TypeText(editor, "S");
  EXPECT_EQ(editor.Block().Cell(1, 0).operand, "    s");
  // Shift keeps the capital S and turns 2 into @. The field goes from "    s" to "   sS" and then
  // to "  sS@".
  TypeText(editor, "S2", true);
  EXPECT_EQ(editor.Block().Cell(1, 0).operand, "  sS@");
}

TEST(KeyboardEditing, TypingInACounterRightHalfFillsItsLeftCell) {
  LadderEditor editor;
  editor.MoveCursorTo({2, 0});
  ASSERT_TRUE(Press(editor, EditKey::F7));
  ASSERT_TRUE(Press(editor, EditKey::F2));
  // The counter covers columns 2 and 3, and its operand is kept in the left cell of each line.
  // Typing from the right half therefore writes to column 2 and takes the cursor there. The field
  // is eleven characters wide, hence nine blanks before C5.
  editor.MoveCursorTo({3, 1});
  TypeText(editor, "C5");
  EXPECT_EQ(editor.Block().Cell(2, 1).operand, "         C5");
  EXPECT_EQ(editor.Cursor().column, 2);
}

TEST(KeyboardEditing, ARefusedOperandHoldsTheCursorUntilCleared) {
  LadderEditor editor;
  ASSERT_TRUE(Press(editor, EditKey::F2));
  TypeText(editor, "Q1");
  // Leaving the cell is what checks the operand: the move fails and the cursor stays in column 1.
  // A blank field is accepted, so one Backspace is enough to free it.
  EXPECT_FALSE(Press(editor, EditKey::Right));
  EXPECT_EQ(editor.Cursor().column, 1);
  ASSERT_TRUE(Press(editor, EditKey::Backspace));
  EXPECT_TRUE(Press(editor, EditKey::Right));
  EXPECT_EQ(editor.Cursor().column, 2);
}

TEST(KeyboardEditing, CursorStopsAtTheEdges) {
  LadderEditor editor;
  editor.MoveCursorTo({11, 0});
  ASSERT_TRUE(Press(editor, EditKey::Right));
  EXPECT_EQ(editor.Cursor(), (CellPosition{11, 0}));
  // Enter goes to column 1 of the next line, also from the last column.
  ASSERT_TRUE(Press(editor, EditKey::Enter));
  EXPECT_EQ(editor.Cursor(), (CellPosition{1, 1}));
  editor.MoveCursorTo({1, 240});
  ASSERT_TRUE(Press(editor, EditKey::PageDown));
  EXPECT_EQ(editor.Cursor().line, 255);
  editor.MoveCursorTo({1, 0});
  ASSERT_TRUE(Press(editor, EditKey::Up));
  EXPECT_EQ(editor.Cursor().line, 0);
}

TEST(ElementCommands, CopyTakesTheWholeBoxFromAnyOfItsCells) {
  LadderEditor editor;
  editor.MoveCursorTo({3, 0});
  editor.ArmInstruction(EqualWord);
  ASSERT_TRUE(editor.Click(3, 0));
  editor.Block().EditCell(3, 0).operand = "D0001";
  // The cursor stands on the middle cell of the three, so the buffer must start from the box's
  // first cell and not from the cursor.
  editor.MoveCursorTo({4, 0});
  editor.EditCopy();
  EXPECT_EQ(editor.Buffer().remembered, EqualWord);
  EXPECT_EQ(editor.Buffer().cells[0].part, 1);
  EXPECT_EQ(editor.Buffer().cells[0].operand, "D0001");
  EXPECT_EQ(editor.Buffer().cells[2].part, 3);

  // The Edit menu pastes a fresh element, the tool bar the cells with their operands.
  editor.MoveCursorTo({3, 2});
  ASSERT_TRUE(editor.EditPaste());
  EXPECT_EQ(editor.Block().Cell(3, 2).operand, "     ");
  editor.MoveCursorTo({3, 4});
  ASSERT_TRUE(editor.OnToolbarPaste());
  EXPECT_EQ(editor.Block().Cell(3, 4).operand, "D0001");

  const LadderBlockStore before = editor.Block();
  // The three cells in the buffer would need columns 10 to 12, and the cursor's last column is 11.
  // The block has to stay exactly as it was, with no part of the box written.
  editor.MoveCursorTo({10, 6});
  editor.OnToolbarPaste();
  EXPECT_TRUE(editor.Block() == before);
}

TEST(ElementCommands, TheToolBarMovesAnUpDownCounterWhole) {
  LadderEditor editor;
  editor.MoveCursorTo({2, 0});
  ASSERT_TRUE(Press(editor, EditKey::F7));
  ASSERT_TRUE(Press(editor, EditKey::F4));
  ASSERT_EQ(editor.Block().Cell(2, 0).code, UpDownCounter);
  editor.Block().EditCell(2, 0).operand = "K0000000005";
  editor.Block().EditCell(2, 2).operand = "      C0005";
  const LadderBlockStore drawn = editor.Block();
  // Clears the changed state left by the drawing, so that Changed() below can come from the cut
  // alone.
  editor.MarkSaved();

  // From the counter's lower right cell, the whole box goes, in reading order.
  editor.MoveCursorTo({3, 2});
  ASSERT_TRUE(editor.OnToolbarCut());
  EXPECT_TRUE(editor.Changed());
  for (int line : {0, 1, 2}) {
    for (int column : {2, 3}) EXPECT_EQ(editor.Block().Cell(column, line).code, Empty);
  }
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(editor.Buffer().cells[slot].code, UpDownCounter);
    EXPECT_EQ(editor.Buffer().cells[slot].part, slot + 1);
  }
  // The box is two columns wide, so the cell two lines down in the left column is slot 2 * 2 + 0 =
  // 4, which carries part 5.
  EXPECT_EQ(editor.Buffer().cells[4].operand, "      C0005");

  editor.MoveCursorTo({2, 0});
  ASSERT_TRUE(editor.OnToolbarPaste());
  for (int line : {0, 1, 2}) {
    for (int column : {2, 3}) {
      EXPECT_EQ(editor.Block().Cell(column, line), drawn.Cell(column, line)) << column << line;
    }
  }
}

TEST(ElementCommands, CutAndPasteKeepTheLinkDownFromTheElementsFirstCell) {
  // A contact and a timer, each with a link down from its first cell to the line below.
  LadderBlockStore block;
  block.EditCell(2, 0) = {.code = NormallyOpen, .linksDown = true, .operand = "B0000"};
  for (int part = 1; part <= 3; ++part) {
    block.EditCell(4 + part, 3) = {.code = RetentiveOnTimer, .part = part, .linksDown = part == 1};
  }
  // What a cut leaves in the first cell: a plain vertical link that keeps the line below
  // connected. The box's other cells become empty.
  const LadderCell link{.code = VerticalLink, .linksDown = true};
  // Both cuts run through one signature. EditCut needs the explicit bool() because its result is
  // not a plain bool.
  const auto cut = std::to_array<std::pair<std::string_view, bool (*)(LadderEditor&)>>({
      {"tool bar", [](LadderEditor& editor) { return editor.OnToolbarCut(); }},
      {"Edit menu", [](LadderEditor& editor) { return bool(editor.EditCut()); }},
  });
  for (const auto& [route, run] : cut) {
    LadderEditor editor;
    editor.Reset(block);
    editor.MoveCursorTo({2, 0});
    ASSERT_TRUE(run(editor)) << route;
    EXPECT_EQ(editor.Block().Cell(2, 0), link) << route;
    EXPECT_EQ(editor.Buffer().cells[0].operand, "B0000") << route;

    editor.MoveCursorTo({6, 3});
    ASSERT_TRUE(run(editor)) << route;
    EXPECT_EQ(editor.Block().Cell(5, 3), link) << route;
    for (int column : {6, 7}) EXPECT_EQ(editor.Block().Cell(column, 3), LadderCell{}) << route;
    EXPECT_EQ(editor.Buffer().cells[2].part, 3) << route;
  }

  // Pasted back from the tool bar onto the links, the contact and the timer take them up again.
  LadderEditor editor;
  editor.Reset(block);
  // The timer is cut from its middle cell in column 6 but pasted at column 5, because a paste puts
  // the first cell at the cursor. The whole block must then equal the one it started from, links
  // included.
  for (const auto& [cut, paste] : {std::pair{CellPosition{2, 0}, CellPosition{2, 0}},
                                   std::pair{CellPosition{6, 3}, CellPosition{5, 3}}}) {
    editor.MoveCursorTo(cut);
    ASSERT_TRUE(editor.OnToolbarCut());
    editor.MoveCursorTo(paste);
    ASSERT_TRUE(editor.OnToolbarPaste());
  }
  EXPECT_TRUE(editor.Block() == block);
}

TEST(ElementCommands, CutTakesTheElementAndMarksTheBlockChanged) {
  LadderEditor editor;
  editor.MoveCursorTo({2, 0});
  ASSERT_TRUE(Press(editor, EditKey::F7));
  ASSERT_TRUE(Press(editor, EditKey::F3));
  editor.MarkSaved();
  // Cutting from the lower right cell has to clear all four cells of the two by two box.
  editor.MoveCursorTo({3, 1});
  ASSERT_TRUE(editor.OnToolbarCut());
  EXPECT_TRUE(editor.Changed());
  for (int line : {0, 1}) {
    EXPECT_EQ(editor.Block().Cell(2, line).code, Empty);
    EXPECT_EQ(editor.Block().Cell(3, line).code, Empty);
  }
  EXPECT_EQ(editor.Buffer().cells[3].part, 4);

  ASSERT_TRUE(Press(editor, EditKey::Escape));
  editor.MoveCursorTo({2, 5});
  (void)editor.Key({.key = EditKey::F12, .shift = true});
  // After Shift+F12, F2 stands for RetentiveOnTimer, which covers columns 2 to 4 here. The cut is
  // made from its last cell and leaves the cursor there.
  ASSERT_TRUE(Press(editor, EditKey::F2));
  editor.MoveCursorTo({4, 5});
  ASSERT_TRUE(editor.EditCut());
  EXPECT_EQ(editor.Buffer().remembered, RetentiveOnTimer);
  EXPECT_EQ(editor.Block().Cell(2, 5).code, Empty);
  EXPECT_EQ(editor.Cursor(), (CellPosition{4, 5}));
}

TEST(ElementCommands, ARefusedPasteLeavesTheInstructionArmed) {
  LadderEditor editor;
  editor.MoveCursorTo({3, 0});
  ASSERT_TRUE(Press(editor, EditKey::F7));
  ASSERT_TRUE(Press(editor, EditKey::F2));
  editor.EditCopy();
  ASSERT_TRUE(Press(editor, EditKey::Escape));
  editor.MoveCursorTo({1, 3});
  ASSERT_TRUE(Press(editor, EditKey::F3, true));
  const LadderBlockStore before = editor.Block();
  editor.MoveCursorTo({3, 3});
  EXPECT_FALSE(editor.EditPaste());
  EXPECT_TRUE(editor.Block() == before);
  EXPECT_EQ(editor.PendingInstruction(), UpCounter);
  // The refused paste left UpCounter armed, so this click places it without arming it again.
  EXPECT_TRUE(editor.Click(3, 6, true));
  EXPECT_EQ(editor.Block().Cell(3, 6).code, UpCounter);
}

TEST(ElementCommands, EveryInstructionIsPlacedCopiedPastedAndErased) {
  for (const Instruction& instruction : Instructions()) {
    const Code code = instruction.code;
    LadderEditor editor;
    // An instruction of the Edge family goes in column 3 and gets a contact to its left on both
    // lines used, 0 and 4. The others start in column 2 on an empty line.
    const int column = instruction.family == Family::Edge ? 3 : 2;
    if (instruction.family == Family::Edge) {
      editor.MoveCursorTo({2, 0});
      ASSERT_TRUE(Press(editor, EditKey::F2));
      editor.MoveCursorTo({2, 4});
      ASSERT_TRUE(Press(editor, EditKey::F2));
    }
    editor.MoveCursorTo({column, 0});
    editor.ArmInstruction(code);
    ASSERT_TRUE(editor.Click(column, 0)) << instruction.name;
    // The column is read back from the cursor rather than taken from the click, as an element need
    // not start where it was asked for.
    const CellPosition first = editor.Cursor();
    ASSERT_EQ(editor.Block().Cell(first.column, 0).code, code) << instruction.name;
    if (editor.Block().Cell(first.column, 0).TakesOperand()) {
      TypeText(editor, "D0001");
      // Only the end is compared, since wider fields keep blanks in front of the text.
      EXPECT_THAT(editor.Block().Cell(first.column, 0).operand, testing::EndsWith("D0001"));
    }

    editor.EditCopy();
    editor.MoveCursorTo({column, 4});
    ASSERT_TRUE(editor.EditPaste()) << instruction.name;
    const LadderCell& pasted = editor.Block().Cell(editor.Cursor().column, 4);
    EXPECT_EQ(pasted.code, code) << instruction.name;
    EXPECT_TRUE(IsBlankOperand(pasted.operand)) << instruction.name;

    editor.MoveCursorTo({editor.Cursor().column, 4});
    ASSERT_TRUE(Press(editor, EditKey::Delete));
    // Asks just that the code is gone, so that a link left in the cell passes as well as an empty
    // one.
    EXPECT_NE(editor.Block().Cell(editor.Cursor().column, 4).code, code) << instruction.name;
  }
}

/// True when every cell of a box stands with the rest of its box.
bool BoxesAreWhole(const LadderBlockStore& block, int& badColumn, int& badLine) {
  // Checks each box again from every one of its cells, so a stray cell cut off from its box is
  // found as well as a box with a cell missing.
  for (int line = 0; line < kLineCount; ++line) {
    for (int column = 0; column < kColumnCount; ++column) {
      const LadderCell& cell = block.Cell(column, line);
      const Instruction& element = cell.Info();
      // Part 0 is right for a single-cell element. In a larger box it falls through and fails the
      // range check below.
      if (cell.part == 0 && element.Cells() == 1) continue;
      // Set before the checks, so on a false result they name the offending cell. After a true
      // result they mean nothing.
      badColumn = column;
      badLine = line;
      if (cell.part < 1 || cell.part > element.Cells()) return false;
      const CellPosition start = ElementStart(block, column, line);
      for (int index = 0; index < element.Cells(); ++index) {
        // Maps the index to a cell in reading order: in a box two columns wide, index 3 is one
        // column right and one line down, and must hold part 4.
        const LadderCell& part = block.Cell(start.column + index % element.Columns(),
                                            start.line + index / element.Columns());
        if (part.code != cell.code || part.part != index + 1) return false;
      }
    }
  }
  return true;
}

/// The codes and parts of the lines around one, for a failure to show.
std::string LinesAround(const LadderBlockStore& block, int line) {
  std::string text;
  for (int l = std::max(0, line - 3); l <= line + 3; ++l) {
    text += std::to_string(l) + ":";
    for (const LadderCell& cell : block.lines[l].cells) {
      // Each cell is printed as code/part, so a broken run of parts shows up along the line.
      text += " " + std::to_string(int(cell.code)) + "/" + std::to_string(cell.part);
    }
    text += "\n";
  }
  return text;
}

// Whatever the keys and clicks leave is a block that its file keeps.
TEST(RandomEditing, LeavesBlocksThatTheirFileKeeps) {
  // The seed is fixed, so the same build repeats the same steps and a failing round can be reached
  // again.
  std::mt19937 random(12);
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  constexpr EditKey kKeys[] = {
      EditKey::F2,       EditKey::F3,   EditKey::F4,     EditKey::F5,        EditKey::F6,
      EditKey::F7,       EditKey::F8,   EditKey::F9,     EditKey::F11,       EditKey::F12,
      EditKey::Up,       EditKey::Down, EditKey::Left,   EditKey::Right,     EditKey::Enter,
      EditKey::Home,     EditKey::End,  EditKey::Delete, EditKey::Backspace, EditKey::Escape,
      EditKey::Character};
  constexpr std::string_view kTyped = "0123456789XYBDKCTS@";
  LadderEditor editor;
  for (int round = 0; round < 6000; ++round) {
    // Out of twenty values, fourteen press a key and two arm an instruction and click. The other
    // four each stand for one kind of command: copy or cut, paste, a rung inserted or deleted, and
    // a tool bar cut at a random cell.
    const int what = pick(20);
    // Copied before the step, so that a failure can print the lines as they were beside what they
    // became.
    const LadderBlockStore previous = editor.Block();
    const CellPosition was = editor.Cursor();
    if (what < 14) {
      KeyStroke stroke{.key = kKeys[pick(std::size(kKeys))],
                       .character = kTyped[pick(kTyped.size())],
                       .shift = pick(3) == 0,
                       .control = pick(8) == 0};
      (void)editor.Key(stroke);
    } else if (what < 16) {
      editor.ArmInstruction(Instructions()[pick(Instructions().size())].code);
      (void)editor.Click(pick(13), pick(12), pick(4) == 0);
    } else if (what == 16) {
      pick(2) ? editor.EditCopy() : (void)editor.EditCut();
    } else if (what == 17) {
      pick(2) ? (void)editor.EditPaste() : (void)editor.OnToolbarPaste();
    } else if (what == 18) {
      pick(2) ? (void)editor.InsertRungAtCursor() : (void)editor.DeleteRungAtCursor();
    } else {
      // Keeping to the first twelve lines crowds the elements, so that steps often meet boxes
      // already drawn.
      editor.MoveCursorTo({pick(12), pick(12)});
      (void)editor.OnToolbarCut();
    }
    const LadderBlockStore& block = editor.Block();
    int column = 0;
    int line = 0;
    // The check fills in column and line before the message reads them, as the message is built
    // only on failure.
    ASSERT_TRUE(BoxesAreWhole(block, column, line))
        << "round " << round << " step " << what << " cell " << column << "," << line << " cursor "
        << was.column << "," << was.line << " pending " << int(editor.PendingInstruction()) << "\n"
        << LinesAround(previous, line) << "became\n"
        << LinesAround(block, line);
    // The file round trip runs on every fiftieth round, 120 times in 6000, while the box check
    // above runs on each.
    if (round % 50 == 0) {
      const auto read = ReadBlockFile(WriteBlockFile(block));
      ASSERT_TRUE(read) << "round " << round << ": " << read.Why().text;
      // Cells are compared down to the End line, or to the last line when the block has none.
      // Operands are left out of the comparison.
      const int last = block.EndLine().value_or(kLineCount - 1);
      for (int line = 0; line <= last; ++line) {
        for (int column = 0; column < kColumnCount; ++column) {
          const LadderCell& kept = read->Cell(column, line);
          const LadderCell& cell = block.Cell(column, line);
          ASSERT_TRUE(kept.code == cell.code && kept.part == cell.part &&
                      kept.linksDown == cell.linksDown)
              << "round " << round << " cell " << column << "," << line;
        }
      }
      // A block that came from a file must write, read and write again to the same content. The
      // comparison is with this second writing, not with the first one made from the editor's
      // block.
      const LadderBlockFile again = WriteBlockFile(*read);
      EXPECT_EQ(WriteBlockFile(*ReadBlockFile(again)), again) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace orvek::ladder
