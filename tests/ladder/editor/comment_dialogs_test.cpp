/*
 * Opens the comment and synonym dialogs on a block with texts of full length and checks that
 * nothing is cut off on screen and that edits reach the block on OK. The dialog functions are
 * modal, so each test first sets up a WhenModal whose function inspects the dialog and closes it;
 * then the call that opens it can return. The fixture supplies the block and the parent window.
 */
#include "ladder/editor/comment_dialogs.h"

#include <gmock/gmock.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "ladder/editing/placement.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

// Comments of the longest length, of characters of a common width.
constexpr char kLongRungComment[] =
    "Starts the feed pump while the level is low and the valve is shut";
constexpr char kLongTagLine[] = "Pump on";

int Advance(const QWidget& widget, const QString& text) {
  return widget.fontMetrics().horizontalAdvance(text);
}

class CommentDialogs : public testing::Test {
 protected:
  CommentDialogs() {
    // sizeof counts the closing null of the array, hence the + 1. If a length limit changes, the
    // build stops here until the sample texts fit it again.
    static_assert(sizeof kLongRungComment == kRungCommentLength + 1);
    static_assert(sizeof kLongTagLine == kTagCommentLength + 1);
    block.PutElement(HorizontalLink, 1, 0);
    EXPECT_TRUE(PlaceElement(block, Output, 2, 0, PlacementRoute::Tool).Placed());
    block.lines[0].rungComment = kLongRungComment;
    block.AddOperandTag("D0010K00100");
    // All four comment lines are full, so the grids are measured at their widest.
    block.FindOperandTag("D0010K00100")->comments = {kLongTagLine, kLongTagLine, kLongTagLine,
                                                     kLongTagLine};
    window.resize(1000, 760);
    test::Open(window);
  }

  /// Checks that every column of the dialog's grid shows its longest text whole.
  static void ExpectWholeColumns(QDialog& dialog) {
    auto& grid = *dialog.findChild<QTableWidget*>();
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << dialog.windowTitle().toStdString();
    for (int column = 0; column < grid.columnCount(); ++column) {
      // Row 0 carries the fixture's full-length texts. The 6 pixels stand for the space a cell
      // needs beside its text.
      EXPECT_GT(grid.columnWidth(column), Advance(grid, grid.item(0, column)->text()) + 6)
          << dialog.windowTitle().toStdString() << " column " << column;
    }
    // Closes the dialog, without which the modal call would not return.
    dialog.reject();
  }

  LadderBlockStore block;
  /// The dialogs are sized as they are centred on the window that opens them.
  QWidget window;
};

TEST_F(CommentDialogs, ShowACommentOfTheLongestLengthWhole) {
  test::WhenModal single([](QDialog& dialog) {
    auto& text = test::Child<QLineEdit>(dialog, "rungComment");
    // The field must be wider than its text, with 10 pixels to spare for frame and margins.
    EXPECT_GT(text.width(), Advance(text, text.text()) + 10);
    dialog.reject();
  });
  RungCommentDialog(&window, block, 0);
  test::WhenModal rungs(ExpectWholeColumns);
  RungCommentsGridDialog(&window, block);
  test::WhenModal tags(ExpectWholeColumns);
  TagCommentsGridDialog(&window, block);
  test::WhenModal synonyms(ExpectWholeColumns);
  TagSynonymDialog(&window, block);
}

TEST_F(CommentDialogs, TheSynonymDialogWalksTheOperandsAndKeepsWhatOkTakes) {
  block.AddOperandTag("X0001");
  block.FindOperandTag("X0001")->synonyms = {"Start", "", ""};
  const LadderBlockStore before = block;
  const auto edit = [](QDialog& dialog) {
    auto& grid = test::Child<QTableWidget>(dialog, "tagSynonyms");
    // Row 0 is the fixture's D0010K00100 and row 1 is X0001, in the order the tags were added. One
    // click on Next therefore leads to row 1.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(1, 1)->text(), "Start");
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text() == "Next") button->click();
    }
    EXPECT_EQ(grid.currentRow(), 1);
    // Column 2 is the second synonym and column 4 the first comment line, as the checks at the end
    // show.
    grid.item(grid.currentRow(), 2)->setText("Pushbutton");
    grid.item(grid.currentRow(), 4)->setText("Green");
  };
  // CANCEL goes first, while the block still has its starting texts, and the same edits are then
  // made again for OK.
  for (const char* ending : {"CANCEL", "OK"}) {
    test::WhenModal walk([&](QDialog& dialog) {
      edit(dialog);
      for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == ending) button->click();
      }
    });
    EXPECT_EQ(TagSynonymDialog(&window, block), std::string_view(ending) == "OK");
  }
  EXPECT_EQ(block.tagComments[0], before.tagComments[0]);
  const TagComment& edited = *block.FindOperandTag("X0001");
  // A synonym is cut to seven characters: "Pushbutton" is stored as "Pushbut". "Start" and "Green"
  // are short enough to stay whole.
  EXPECT_EQ(edited.synonyms, (std::array<std::string, 3>{"Start", "Pushbut", ""}));
  EXPECT_EQ(edited.comments[0], "Green");
}

}  // namespace
}  // namespace orvek::ladder
