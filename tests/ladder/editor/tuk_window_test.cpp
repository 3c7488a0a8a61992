/*
 * Drives the whole editor window as a user would, with keys, mouse clicks, menu commands and
 * dropped files, and checks the block, the prompts, the stored library and the look of the window.
 * The Tuk fixture gives each test its own home folder, scripted prompts and an open window with an
 * empty block. Modal dialogs are handled by a WhenModal set up before the call that opens them.
 * Answers to questions are likewise queued in advance, in the order in which the questions will
 * come.
 */
#include "ladder/editor/tuk_window.h"

#include <gmock/gmock.h>

#include <random>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "ladder/editor/ladder_view.h"
#include "ladder/editor/search_instruction_dialog.h"
#include "ladder/editor/simulator_panel.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;
using test::Must;
using testing::HasSubstr;

class Tuk : public testing::Test {
 protected:
  Tuk() {
    // The launch record must be in the home before it can be read on the next line. The length is
    // given because the content is a raw byte, not text.
    home.Write(std::string(kLaunchRecordName), std::string_view("\1", 1));
    window.Launch(Must(ReadEditorLaunchRecord(home.Resolve(kLaunchRecordName))));
    test::Open(window);
    // The rungs take the keyboard input, so they need the focus before keys are sent.
    window.View().setFocus();
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window.View(), key, modifiers);
  }
  void Type(const char* text) { QTest::keyClicks(&window.View(), text); }

  /// Answers the Save Block As dialog with a name.
  static std::function<void(QDialog&)> Names(QString name) {
    // The name is captured by value, since the function runs after Names has returned.
    return [name](QDialog& dialog) {
      test::Child<QLineEdit>(dialog, "blockName").setText(name);
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
  }

  void DrawContactAndCoil() {
    Key(Qt::Key_F2);
    Type("B0000");
    Key(Qt::Key_Right);
    Key(Qt::Key_F6);
    Type("B0001");
    Key(Qt::Key_Down);
  }

  /// Presses a TOOLBOX button with the mouse.
  void ChooseTool(const QString& tip) {
    // The tools are spread over two bars, so both are searched for the tip.
    for (const char* bar : {"toolbox1", "toolbox2"}) {
      for (QAction* action : test::Child<QToolBar>(window, bar).actions()) {
        if (action->toolTip() != tip) continue;
        QWidget* button = test::Child<QToolBar>(window, bar).widgetForAction(action);
        // Clicks the real button rather than triggering its action, so that the mouse path is
        // covered too.
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    FAIL() << "no tool " << tip.toStdString();
  }
  /// Clicks the middle of a cell with the mouse.
  void ClickCell(int column, int line) {
    // Holds for the plain view, where rows are 50 high: cell (1, 0) is clicked at one and a half
    // column widths across and 25 down.
    QTest::mouseClick(&window.View(), Qt::LeftButton, {},
                      QPoint(column * kColumnWidth + kColumnWidth / 2, line * 50 + 25));
  }
  Qt::CursorShape ViewCursor() { return window.View().cursor().shape(); }

  /// Runs an enabled command of the menus or bars by its text.
  void Command(const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
      // Disabled actions are passed over, so a command that the window doesn't offer at the moment
      // ends in the failure below.
      if (action->text() == text && action->isEnabled()) return action->trigger();
    }
    FAIL() << "no command " << text.toStdString();
  }

  LadderBlockLibrary Library() const { return LadderBlockLibrary(home.Resolve(kLibraryFileName)); }

  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  // Declared after the home and the prompts it is built with, so it is created after them and
  // destroyed before them.
  TukWindow window{home, prompts};
};

TEST_F(Tuk, DrawsSavesAndOpensABlockFromTheKeyboard) {
  EXPECT_EQ(window.windowTitle(), "EDIT LOGIC BLOCK - [Untitled]");
  EXPECT_EQ(home.Read(std::string(kTitleRecordName)),
            "[Name]\r\nBlock_Name = EDIT LOGIC BLOCK - [Untitled]\r\n");
  DrawContactAndCoil();
  // Without an End the block is not saved; the user is told to insert one.
  window.Document().Save();
  EXPECT_EQ(prompts.Last(), kInsertEndText);
  prompts.TakeShown();

  Key(Qt::Key_F3, Qt::ShiftModifier);
  const LadderBlockStore& block = window.Editor().Block();
  EXPECT_EQ(block.Cell(1, 0).code, NormallyOpen);
  EXPECT_EQ(block.Cell(11, 0).code, Output);
  // End is drawn in the output column of the line the cursor was on.
  EXPECT_EQ(block.Cell(11, 1).code, End);
  test::SavePicture(window, "tuk_contact_coil_end");
  window.Editor().MoveCursorTo({1, 0});
  // Home opens the help page of the element under the cursor, so the cursor is moved back to the
  // contact first.
  Key(Qt::Key_Home);
  EXPECT_EQ(window.CurrentHelpPage(), "normallyopen.htm");

  {
    test::WhenModal name(Names("Pump"));
    EXPECT_TRUE(window.Document().Save());
  }
  EXPECT_EQ(window.windowTitle(), "EDIT LOGIC BLOCK - [Pump]");
  // A real copy is needed: block refers to the editor's own store, which Load fills anew.
  const LadderBlockStore saved = block;
  window.Document().Load("Pump");
  for (int line = 0; line < 2; ++line) {
    for (int column = 0; column < kColumnCount; ++column) {
      EXPECT_EQ(window.Editor().Block().Cell(column, line).code, saved.Cell(column, line).code);
      // Operands are compared without padding, because blanks at the end make no difference to the
      // instruction.
      EXPECT_EQ(WithoutPadding(window.Editor().Block().Cell(column, line).operand),
                WithoutPadding(saved.Cell(column, line).operand));
    }
  }
  EXPECT_THAT(Library().Read()->Find("Pump")->block.capture.code, HasSubstr("BitOnOff('0',0,2,"));
}

// A tool places one element and hands back the selection tool; a refused click keeps it.
TEST_F(Tuk, AToolPlacesOneElementAndThenTheSelectionToolIsBack) {
  const LadderBlockStore& block = window.Editor().Block();
  ChooseTool("Normally open");
  EXPECT_EQ(ViewCursor(), Qt::BitmapCursor) << "the cursor shows the armed tool";
  window.View().cursor().pixmap().save(
      QString::fromStdString(test::PicturePath("tuk_tool_cursor").string()));
  // A contact can't stand in the output column, so this click is refused.
  ClickCell(11, 0);
  EXPECT_EQ(prompts.Last(), kPositionErrorText);
  // Empties the list, so that the check at the end of the test covers the clicks from here on.
  prompts.TakeShown();
  EXPECT_EQ(block.Cell(11, 0).code, Empty);
  EXPECT_EQ(ViewCursor(), Qt::BitmapCursor) << "a refused position keeps the tool";

  ClickCell(1, 0);
  EXPECT_EQ(block.Cell(1, 0).code, NormallyOpen);
  EXPECT_EQ(ViewCursor(), Qt::ArrowCursor);
  ClickCell(2, 0);
  EXPECT_EQ(block.Cell(2, 0).code, Empty) << "the selection tool only moves the cursor";
  EXPECT_EQ(window.Editor().Cursor(), (CellPosition{2, 0}));

  // An output placed from the first free column links the cells up to it.
  ChooseTool("Output");
  ClickCell(2, 0);
  // Links fill columns 2 to 10, and the output itself lands in 11.
  for (int column = 2; column < kOutputColumn; ++column) {
    EXPECT_EQ(block.Cell(column, 0).code, HorizontalLink) << column;
  }
  EXPECT_EQ(block.Cell(kOutputColumn, 0).code, Output);
  EXPECT_TRUE(prompts.TakeShown().empty());
  window.Editor().MarkSaved();
}

TEST_F(Tuk, EscapeAndTheBarKeysPutTheToolAway) {
  // F7 stands for the keys that open a bar. Either key must leave the arrow cursor and a click
  // that places nothing.
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                       std::pair{Qt::Key_F7, Qt::KeyboardModifiers()}}) {
    ChooseTool("Normally closed");
    Key(key, modifiers);
    EXPECT_EQ(ViewCursor(), Qt::ArrowCursor) << key;
    ClickCell(3, 2);
    EXPECT_EQ(window.Editor().Block().Cell(3, 2).code, Empty) << key;
    // Puts away whatever the click or the bar key left, so the next round starts alike.
    Key(Qt::Key_Escape);
  }
}

TEST_F(Tuk, TheRungsStayInPlaceWhenAFamilyBarComesAndGoes) {
  const auto rungsAt = [this] {
    // Lets pending layout work finish first; otherwise the old position would be measured.
    QApplication::processEvents();
    return window.View().mapTo(&window, QPoint(0, 0));
  };
  const QPoint before = rungsAt();
  // Math opens a further bar instead of arming an element, and that bar must not push the rungs
  // down or aside.
  ChooseTool("Math");
  ASSERT_TRUE(test::Child<QToolBar>(window, "familyBar").isVisible());
  EXPECT_EQ(rungsAt(), before);
  test::SavePicture(window, "tuk_math_bar");
  Key(Qt::Key_Escape);
  EXPECT_EQ(rungsAt(), before);
  Key(Qt::Key_F9);
  EXPECT_EQ(rungsAt(), before);
}

TEST_F(Tuk, ABlockDescriptionOfTheLongestLengthStaysInSight) {
  DrawContactAndCoil();
  Key(Qt::Key_F3, Qt::ShiftModifier);
  // Two dialogs are nested here. The click opens the description dialog and returns once the
  // second handler has accepted it; then the outer dialog is rejected, which is why SaveAs reports
  // false.
  test::WhenModal saveAs([](QDialog& dialog) {
    test::ButtonLabelled(dialog, "Block Description").click();
    dialog.reject();
  });
  test::WhenModal description([](QDialog& dialog) {
    auto& text = test::Child<QLineEdit>(dialog, "blockDescription");
    text.setText("Feed pump of the main tank, run by its level marks");
    EXPECT_GT(text.width(), text.fontMetrics().horizontalAdvance(text.text()) + 10);
    dialog.accept();
  });
  EXPECT_FALSE(window.Document().SaveAs());
  // Makes sure the inner dialog really opened; otherwise its width check would be skipped
  // unnoticed.
  EXPECT_TRUE(description.Came());
  window.Editor().MarkSaved();
}

TEST_F(Tuk, MarksTheCursorCellOnlyInEditMode) {
  const auto marked = [this] {
    const QImage picture = window.View().grab().toImage();
    int blue = 0;
    for (int x = kColumnWidth; x < 2 * kColumnWidth; ++x) {
      // Counts pixels with more blue than red within cell (1, 0), where the cursor stands. Black,
      // white and grey have equal parts and add nothing.
      for (int y = 0; y < 50; ++y) blue += qBlue(picture.pixel(x, y)) > qRed(picture.pixel(x, y));
    }
    return blue > 0;
  };
  EXPECT_TRUE(marked());
  window.Editor().SetEditMode(false);
  window.View().Refresh();
  EXPECT_FALSE(marked());
}

TEST_F(Tuk, TheRungsStandInTheMiddleOfTheWindowsBackground) {
  window.resize(1000, 760);
  window.show();
  QApplication::processEvents();
  const QWidget& view = window.View();
  const QWidget& around = *view.parentWidget();
  // More than 100 pixels to spare means at least about 50 on each side, so the point sampled 20
  // pixels right of the rungs lies on the background.
  ASSERT_GT(around.width(), view.width() + 100);
  // One pixel of tolerance covers the rounding when the space left over is odd.
  EXPECT_NEAR(view.x(), (around.width() - view.width()) / 2, 1);
  const QImage shown = window.grab().toImage();
  const QPoint beside = around.mapTo(&window, QPoint(view.x() + view.width() + 20, 40));
  EXPECT_EQ(shown.pixelColor(beside).rgb(), around.palette().color(QPalette::Dark).rgb());
}

TEST_F(Tuk, ShowsNoRungsWhileNoBlockIsOpen) {
  const auto command = [this](const QString& text) {
    for (QAction* action : window.findChildren<QAction*>()) {
      if (action->text() == text && action->isEnabled()) return action->trigger();
    }
    FAIL() << "no command " << text.toStdString();
  };
  ASSERT_TRUE(window.View().isVisible());
  command("&Close");
  // Closing the block leaves the window up but hides the rungs; New brings them back.
  EXPECT_FALSE(window.Document().IsOpen());
  EXPECT_FALSE(window.View().isVisible());
  command("&New");
  EXPECT_TRUE(window.View().isVisible());
}

TEST_F(Tuk, ClosesAtTheRequestOfTheProgramThatReadsItsTitle) {
  // The title record is how another program finds the window: it reads the title there and asks
  // the window of that title to close. A request with another title must find nothing.
  const std::optional<std::string> title = ReadEditorTitleRecord(home.Resolve(kTitleRecordName));
  ASSERT_TRUE(title);
  EXPECT_FALSE(os::RequestClose(home, "EDIT LOGIC BLOCK - [Other]"));
  ASSERT_TRUE(os::RequestClose(home, *title));
  // The request is handled by the event loop, so the test keeps it running for up to 100 waits of
  // 10 ms, about a second.
  for (int tries = 0; tries < 100 && window.isVisible(); ++tries) QTest::qWait(10);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(Tuk, ClosingWithYesStoresTheChangedCoilAndItsCode) {
  DrawContactAndCoil();
  Key(Qt::Key_F3, Qt::ShiftModifier);
  {
    test::WhenModal name(Names("Pump"));
    ASSERT_TRUE(window.Document().Save());
  }
  const std::string before = Library().Read()->Find("Pump")->block.capture.code;
  // Retypes the coil's operand, B0001 to B0007, and leaves the cell with Up, as a user would.
  window.Editor().MoveCursorTo({11, 0});
  Key(Qt::Key_Backspace);
  Type("B0007");
  Key(Qt::Key_Up);
  // The first Yes is for saving on close, the second for overwriting the stored Pump.
  prompts.WillAnswer(os::Answer::Yes);
  prompts.WillAnswer(os::Answer::Yes);
  EXPECT_TRUE(window.close());
  const std::string after = Library().Read()->Find("Pump")->block.capture.code;
  EXPECT_NE(after, before);
  // The operand's number picks the bit: B0007 gives 1 shifted left by 7, which is 128, where B0001
  // gave 2 before.
  EXPECT_THAT(after, HasSubstr("BitOnOff('0',0,128,"));
}

TEST_F(Tuk, NoToTheOverwriteQuestionKeepsTheBlockOpenAndChanged) {
  DrawContactAndCoil();
  Key(Qt::Key_F3, Qt::ShiftModifier);
  {
    test::WhenModal name(Names("Pump"));
    ASSERT_TRUE(window.Document().Save());
  }
  window.Editor().MoveCursorTo({1, 0});
  Key(Qt::Key_Delete);
  // Yes to saving, then No to overwriting. The block is then not stored, so closing has to stop or
  // the change would be lost.
  prompts.WillAnswer(os::Answer::Yes);
  prompts.WillAnswer(os::Answer::No);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.Editor().Changed());
  EXPECT_TRUE(window.Document().IsOpen());
  prompts.TakeShown();
  window.Editor().MarkSaved();
}

TEST_F(Tuk, TheResultsPaneOpensLowAndLeavesTheRungsInSight) {
  Key(Qt::Key_F3, Qt::ShiftModifier);
  // Compiles the block, which opens the results pane.
  Key(Qt::Key_F5, Qt::ControlModifier);
  QApplication::processEvents();
  const QWidget& pane = test::Child(window, "results");
  ASSERT_TRUE(pane.isVisible());
  // Whole rows still in sight: nine of them need at least 450 pixels.
  const int rungsShown = window.View().visibleRegion().boundingRect().height() / 50;
  EXPECT_GE(rungsShown, 9) << "the pane is " << pane.height() << " high";
  // Room for four result lines of 18 pixels each, 72 in all.
  EXPECT_GE(test::Child<QTableWidget>(window, "resultsList").viewport()->height(), 4 * 18);
}

TEST_F(Tuk, AClickOnAnErrorLineFramesTheCell) {
  // The contact is left without an operand on purpose, to get an error at (1, 0).
  Key(Qt::Key_F2);
  Key(Qt::Key_Right);
  Key(Qt::Key_F6);
  Type("Y0001");
  Key(Qt::Key_Down);
  Key(Qt::Key_F3, Qt::ShiftModifier);
  Key(Qt::Key_F5, Qt::ControlModifier);
  auto& results = test::Child<QTableWidget>(window, "resultsList");
  // Stays at -1 when no line reports the error, which the assertion below catches.
  int errorRow = -1;
  for (int row = 0; row < results.rowCount(); ++row) {
    if (results.item(row, 0)->text().contains("No operand specified at 1, 0")) errorRow = row;
  }
  ASSERT_GE(errorRow, 0);
  const QRect cell = results.visualItemRect(results.item(errorRow, 0));
  // The item's rectangle is given in the coordinates of the viewport, so the click goes there and
  // not to the table itself.
  QTest::mouseClick(results.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(window.Editor().Cursor(), (CellPosition{1, 0}));
  test::SavePicture(window, "tuk_framed_error");
  // A block that fails the check leaves no code file behind.
  EXPECT_FALSE(home.Has("Ladder.c"));
  window.Editor().MarkSaved();
}

TEST_F(Tuk, ShowsCommentsInTheirViews) {
  DrawContactAndCoil();
  Key(Qt::Key_F3, Qt::ShiftModifier);
  LadderBlockStore& block = window.Editor().Block();
  block.lines[0].rungComment = "Starts the pump";
  block.AddOperandTag("B0000");
  block.FindOperandTag("B0000")->comments = {"Start", "button", "", ""};
  window.View().SetCommentView(true);
  const LadderLayout layout(block, true, false);
  EXPECT_TRUE(layout.IsCommentRow(0));
  EXPECT_EQ(layout.LineOfRow(1), 0);
  EXPECT_EQ(layout.RowOfLine(1), 2);
  window.View().SetTagView(true);
  test::SavePicture(window, "tuk_comment_views");
  window.Editor().MarkSaved();
}

TEST_F(Tuk, ARungCommentMarksTheBlockChanged) {
  DrawContactAndCoil();
  Key(Qt::Key_F3, Qt::ShiftModifier);
  // Drawing has already marked the block changed. Clearing that first means the check at the end
  // can be met by the comment alone.
  window.Editor().MarkSaved();
  window.Editor().MoveCursorTo({1, 0});
  {
    test::WhenModal comment([](QDialog& dialog) {
      test::Child<QLineEdit>(dialog, "rungComment").setText("Starts the pump");
      dialog.accept();
    });
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(comment.Came());
    EXPECT_EQ(comment.Title(), "Insert/Edit Rung Comments");
  }
  EXPECT_EQ(window.Editor().Block().lines[0].rungComment, "Starts the pump");
  EXPECT_TRUE(window.Editor().Changed());
  window.Editor().MarkSaved();
}

TEST_F(Tuk, PrintsALongBlockOnSeveralPages) {
  for (int line = 0; line < 60; ++line) {
    window.Editor().MoveCursorTo({1, line});
    Key(Qt::Key_F2);
    Type("X0001");
    Key(Qt::Key_F6);
    Type("Y0001");
  }
  window.Editor().MoveCursorTo({1, 60});
  Key(Qt::Key_F3, Qt::ShiftModifier);
  // The file stays beside the pictures, for a person to look at.
  const Path file = test::PicturePath("tuk_print").replace_extension(".pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file.string()));
  window.PrintBlock(printer);
  const std::string pdf = Must(os::ReadTextFile(file));
  int pages = 0;
  // The line break in the search text keeps the "/Type /Pages" entry of the page tree from being
  // counted as a page.
  for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
       at = pdf.find("/Type /Page\n", at + 1)) {
    ++pages;
  }
  EXPECT_EQ(pages, 4);
  window.Editor().MarkSaved();
}

TEST_F(Tuk, SurvivesRandomKeysAndClicks) {
  // A fixed seed gives the same keys and clicks on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Gives a number from 0 to count - 1; count must be above zero.
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  constexpr Qt::Key kKeys[] = {Qt::Key_F2,        Qt::Key_F3,     Qt::Key_F4,     Qt::Key_F5,
                               Qt::Key_F6,        Qt::Key_F7,     Qt::Key_F8,     Qt::Key_F9,
                               Qt::Key_F11,       Qt::Key_F12,    Qt::Key_Up,     Qt::Key_Down,
                               Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Return, Qt::Key_Delete,
                               Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_X,      Qt::Key_1,
                               Qt::Key_0,         Qt::Key_D,      Qt::Key_Home,   Qt::Key_End};
  for (int round = 0; round < 3000; ++round) {
    // About one round in five is a click somewhere on the top twelve rows. The others press a key
    // from the list, a quarter of them with Shift.
    if (pick(5) == 0) {
      QTest::mouseClick(&window.View(), Qt::LeftButton, {},
                        QPoint(pick(kPictureWidth), pick(12 * 50)));
    } else {
      const Qt::KeyboardModifiers modifiers =
          pick(4) == 0 ? Qt::ShiftModifier : Qt::KeyboardModifiers();
      QTest::keyClick(&window.View(), kKeys[pick(std::size(kKeys))], modifiers);
    }
    // Random input runs into many refusals; their texts are of no interest here and are dropped
    // each round.
    prompts.TakeShown();
  }
  const LadderBlockStore& block = window.Editor().Block();
  // Whatever the input left behind must still be a block that can be written and read back.
  const auto read = ReadBlockFile(WriteBlockFile(block));
  ASSERT_TRUE(read);
  test::SavePicture(window, "tuk_random");
  window.Editor().MarkSaved();
}

TEST_F(Tuk, StoringOverAListedBlockKeepsItsDescription) {
  // Puts an entry with a description but no code into the library before the window saves.
  ASSERT_TRUE(Library().SaveBlockToLibrary({.name = "Pump", .description = "Main pump"}));
  DrawContactAndCoil();
  Key(Qt::Key_F3, Qt::ShiftModifier);
  // Agrees to overwriting the listed block, which is the entry chosen in row 0 below.
  prompts.WillAnswer(os::Answer::Yes);
  {
    test::WhenModal chooses([](QDialog& dialog) {
      test::Child<QListWidget>(dialog, "blockList").setCurrentRow(0);
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(window.Document().Save());
  }
  const LadderLibraryEntry* stored = Library().Read()->Find("Pump");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->description, "Main pump");
  EXPECT_TRUE(stored->IsCompiled());
}

TEST_F(Tuk, ThePrintPreviewKeepsTheBlockOpenUntilItIsPutAway) {
  DrawContactAndCoil();
  {
    // This runs while the preview is open inside Command, so the window can be asked to close in
    // the middle of it.
    test::WhenModal preview([this](QDialog& dialog) {
      // The pages are shown at most of the editor's size.
      EXPECT_GE(dialog.width(), window.width() * 3 / 4);
      EXPECT_GE(dialog.height(), window.height() * 3 / 4);
      // The close box, Exit and a close request from the configuration program alike.
      EXPECT_FALSE(window.close());
      EXPECT_EQ(prompts.Last(), kClosePreviewFirstText);
      EXPECT_TRUE(window.Document().IsOpen());
      QAction* close = dialog.findChild<QAction*>("closePreview");
      ASSERT_NE(close, nullptr);
      // Ends the preview through its own action, after which Command returns.
      close->trigger();
    });
    Command("Print Pre&view");
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.Document().PrintPreviewActive());
  // The drawn block is still unsaved; No lets the window close without storing it.
  prompts.WillAnswer(os::Answer::No);
  EXPECT_TRUE(window.close());
}

TEST_F(Tuk, ALaterStartInTheSameHomeBringsTheRunningEditorForward) {
  std::unique_ptr<os::InstanceLock> first = CheckSingleInstance(home);
  ASSERT_NE(first, nullptr);
  // The window takes over the lock, so the home counts as in use for as long as the window holds
  // it.
  window.HoldInstance(std::move(first));
  window.showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(window.isMinimized());

  // A second start gets no lock and signals the running editor instead. That reaches the window
  // through its event loop, hence the wait.
  EXPECT_EQ(CheckSingleInstance(home), nullptr);
  for (int tries = 0; tries < 100 && window.isMinimized(); ++tries) QTest::qWait(10);
  EXPECT_FALSE(window.isMinimized());
  // The lock belongs to a home, so a start in another one is not held back.
  EXPECT_NE(CheckSingleInstance(test::TemporaryHome()), nullptr);

  // Once closed, the editor lets the next one start at once.
  prompts.WillAnswer(os::Answer::No);
  DrawContactAndCoil();
  ASSERT_TRUE(window.close());
  // The window object still exists here, so closing must have given up the lock, not its
  // destruction.
  EXPECT_NE(CheckSingleInstance(home), nullptr);
}

TEST_F(Tuk, OpensBlockFilesAndOffersTheLastFourAgain) {
  std::vector<Path> files;
  // Five files are opened for a list of four, so the first has to drop off. The operand tells
  // which one is open: X0001 to X0005.
  for (int number = 1; number <= 5; ++number) {
    LadderBlockStore block;
    block.PutElement(NormallyOpen, 1, 0);
    block.EditCell(1, 0).operand = "X000" + std::to_string(number);
    const std::string name = "..\\Tuk\\Block" + std::to_string(number) + ".tuk";
    home.Write(name, WriteBlockFile(block));
    files.push_back(home.Resolve(name));
    prompts.WillChoose(files.back());
    Command("Open &File...");
    ASSERT_EQ(window.Editor().Block().Cell(1, 0).operand, "X000" + std::to_string(number));
  }
  EXPECT_TRUE(window.Document().IsUntitled());
  test::SavePicture(window, "tuk_recent_files");

  // The latest first, four of them, and so again at the next start.
  TukWindow later(home, prompts);
  for (TukWindow* shown : {&window, &later}) {
    for (int entry = 1; entry <= 4; ++entry) {
      const auto* action = shown->findChild<QAction*>(QString("recentFile%1").arg(entry));
      ASSERT_NE(action, nullptr);
      // Entry 1 is files[4], the last one opened, and entry 4 is files[1].
      EXPECT_THAT(action->text().toStdString(), HasSubstr(files[5 - entry].string()));
    }
    EXPECT_EQ(shown->findChild<QAction*>("recentFile5"), nullptr);
  }
  // The third entry is files[5 - 3], the block with X0003.
  Command("&3 " + QString::fromStdString(files[2].string()));
  EXPECT_EQ(window.Editor().Block().Cell(1, 0).operand, "X0003");

  // A block file dropped on the window opens too, and comes first in the list.
  QMimeData dragged;
  dragged.setUrls({QUrl::fromLocalFile(QString::fromStdString(files[0].string()))});
  // A drop is preceded by an enter event that the window must accept. Both are sent by hand, since
  // no real drag takes place.
  QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  EXPECT_EQ(window.Editor().Block().Cell(1, 0).operand, "X0001");
  EXPECT_THAT(window.findChild<QAction*>("recentFile1")->text().toStdString(),
              HasSubstr(files[0].string()));

  // A file that holds no block is refused before anything is asked, and the open block stays.
  window.Editor().MarkChanged();
  home.Write("..\\Tuk\\Notes.tuk", "Pump notes");
  prompts.WillChoose(home.Resolve("..\\Tuk\\Notes.tuk"));
  Command("Open &File...");
  EXPECT_THAT(prompts.TakeShown(),
              testing::ElementsAre(HasSubstr("holds no ladder block and can not be opened")));
  EXPECT_EQ(window.Editor().Block().Cell(1, 0).operand, "X0001");
  EXPECT_TRUE(window.Editor().Changed());
  window.Editor().MarkSaved();
}

// B0001 stands in two cells, the coil at (11, 0) and the contact at (1, 1). Find goes line by line
// and starts over after the last hit, so the third click is back at the first cell.
TEST_F(Tuk, FindFramesTheCellsOfAnOperandOneAfterTheOther) {
  DrawContactAndCoil();
  window.Editor().MoveCursorTo({1, 1});
  Key(Qt::Key_F2);
  Type("B0001");
  Key(Qt::Key_Right);
  Key(Qt::Key_F6);
  Type("B0002");
  Key(Qt::Key_Down);
  Key(Qt::Key_F3, Qt::ShiftModifier);
  // Moves the cursor below both hits, so the first search has to reach cells above it.
  window.Editor().MoveCursorTo({5, 3});
  Command("&Find...");
  auto& find = test::Child<QDialog>(window, "FindDialog");
  ASSERT_TRUE(find.isVisible());
  test::Child<QLineEdit>(find, "findText").setText("B0001");
  auto& next = test::Child<QPushButton>(find, "next");
  next.click();
  EXPECT_EQ(window.Editor().Cursor(), (CellPosition{11, 0}));
  test::SavePicture(window, "tuk_find");
  test::SavePicture(find, "tuk_find_dialog");
  next.click();
  EXPECT_EQ(window.Editor().Cursor(), (CellPosition{1, 1}));
  next.click();
  EXPECT_EQ(window.Editor().Cursor(), (CellPosition{11, 0}));

  test::Child<QLineEdit>(find, "findText").setText("B0009");
  next.click();
  EXPECT_EQ(prompts.Last(), "Can not find \"B0009\"");
  // A search without a hit leaves the cursor where it was.
  EXPECT_EQ(window.Editor().Cursor(), (CellPosition{11, 0}));
  window.Editor().MarkSaved();
}

TEST(SearchInstruction, SearchesForTheOneCheckedInstruction) {
  LadderBlockStore block;
  block.PutElement(NormallyClosed, 4, 6);
  SearchInstructionDialog search(block);
  auto& instructions = test::Child<QListWidget>(search, "instructions");
  instructions.item(3)->setCheckState(Qt::Checked);
  // Checking a second instruction must clear the first, so row 1 alone stays checked.
  instructions.item(1)->setCheckState(Qt::Checked);
  for (int row = 0; row < instructions.count(); ++row) {
    EXPECT_EQ(instructions.item(row)->checkState() == Qt::Checked, row == 1) << row;
  }
  std::optional<CellPosition> framed;
  search.positionChosen = [&](CellPosition at) { framed = at; };
  search.OnSearchClicked();
  auto& positions = test::Child<QListWidget>(search, "positions");
  ASSERT_EQ(positions.count(), 1);
  EXPECT_EQ(positions.item(0)->text(), "Line: 7Cell: 4");
  // Selecting a position reports it through positionChosen, in the block's own numbering again.
  positions.setCurrentRow(0);
  EXPECT_EQ(framed, (CellPosition{4, 6}));
}

TEST_F(Tuk, TheSimulatorPanelAnswersItsButtonsAndFlipsItsSwitch) {
  SimulatorPanelDialog panel(prompts, &window);
  panel.show();
  QTest::mouseClick(&test::Child(panel, "pushButton"), Qt::LeftButton);
  EXPECT_EQ(prompts.TakeShown(), std::vector<std::string>{"button clicked"});
  auto& switched = test::Child<SelfDrawnButton>(panel, "switch");
  // The button paints itself, so its state is compared through pictures taken before and after the
  // clicks.
  const QImage first = switched.grab().toImage();
  QTest::mouseClick(&switched, Qt::LeftButton);
  EXPECT_EQ(prompts.TakeShown(), std::vector<std::string>{"button clicked"});
  EXPECT_TRUE(panel.SwitchOn());
  const QImage on = switched.grab().toImage();
  EXPECT_NE(on, first);
  test::SavePicture(panel, "tuk_simulator_panel");
  QTest::mouseClick(&switched, Qt::LeftButton);
  EXPECT_FALSE(panel.SwitchOn());
  EXPECT_NE(switched.grab().toImage(), on);
  prompts.TakeShown();
}

// The centre pixel tells which picture is shown: 16 pixels wide in a button of 40, it covers the
// middle. The border is looked for by comparing the edge at x 0 with the ground at x 5.
TEST(SelfDrawnButton, AFlatButtonShowsItsBorderAndFirstPictureOnlyUnderTheMouse) {
  QPixmap active(16, 16), rest(16, 16);
  active.fill(Qt::red);
  rest.fill(Qt::blue);
  SelfDrawnButton button;
  button.SetFlat(true);
  button.SetPictures(active, rest);
  button.resize(40, 40);
  const QImage away = button.grab().toImage();
  EXPECT_EQ(away.pixelColor(20, 20), QColor(Qt::blue));
  EXPECT_EQ(away.pixelColor(0, 20), away.pixelColor(5, 20));  // No border.
  // The enter and leave events are sent by hand, so the test doesn't depend on where the real
  // mouse is.
  QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
  QApplication::sendEvent(&button, &enter);
  ASSERT_TRUE(button.IsHot());
  const QImage over = button.grab().toImage();
  EXPECT_EQ(over.pixelColor(20, 20), QColor(Qt::red));
  EXPECT_NE(over.pixelColor(0, 20), over.pixelColor(5, 20));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  EXPECT_EQ(button.grab().toImage(), away);
}

TEST_F(Tuk, AHardwareUnitMustBeChosenAndIsForgottenWithTheBlock) {
  {
    test::WhenModal choose([this](QDialog& dialog) {
      // OK without a choice shows the message and leaves the dialog open.
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      EXPECT_EQ(prompts.Last(), kChooseHardwareUnitText);
      // Rejecting, as Escape would, must not close it either: the dialog ends once a unit has been
      // chosen.
      dialog.reject();
      EXPECT_TRUE(dialog.isVisible());
      test::SavePicture(dialog, "tuk_hardware_unit");
      test::Child<QRadioButton>(dialog, "Tuk-10").click();
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Command("&Hardware Unit...");
  }
  prompts.TakeShown();
  EXPECT_EQ(window.Document().ChosenHardwareUnit(), HardwareUnit::Tuk10);
  // The choice belongs to the open block, so closing the block sets it back to None.
  Command("&Close");
  EXPECT_EQ(window.Document().ChosenHardwareUnit(), HardwareUnit::None);
}

}  // namespace
}  // namespace orvek::ladder
