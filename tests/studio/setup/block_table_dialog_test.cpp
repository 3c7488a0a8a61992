/*
 * Drives the forms that set up the function blocks of a unit as a user would, with clicks, keys
 * and choices in a grid, and then reads the application's record. Each form runs modally, so a
 * handler that works the dialog is set up first and acts while the Run function waits. That
 * function returns true when the form was accepted and false when it was cancelled, in which case
 * the record must be unchanged.
 */
#include "studio/setup/block_table_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

// A fresh application for each test, so the forms open on default records.
model::Application NewUnit() {
  return model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
}

// Columns are found by their heading, so the tests do not depend on their order. An unknown
// heading throws and fails the test, where a made-up index would reach a wrong cell.
int ColumnOf(const QTableWidget& grid, const QString& title) {
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (grid.horizontalHeaderItem(c)->text() == title) return c;
  }
  throw std::runtime_error("no column " + title.toStdString());
}

/// Clicks a cell and types into it, ending with Enter, as a user does.
void TypeIntoCell(QTableWidget& grid, int row, const QString& column, const QString& text) {
  const int c = ColumnOf(grid, column);
  // The cell is scrolled into view first, since a click outside the visible part of the grid would
  // miss it.
  grid.scrollToItem(grid.item(row, c));
  // The rectangle is in the viewport's coordinates, which is why the click goes to the viewport
  // and not to the grid.
  const QRect cell = grid.visualItemRect(grid.item(row, c));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  QTest::keyClicks(grid.viewport()->focusWidget() ? grid.viewport()->focusWidget() : &grid, text);
  // Typing can open an editor that takes the focus, so the widget for Enter is looked up after the
  // keys; Enter there ends the edit.
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClick(editor != nullptr ? editor : &grid, Qt::Key_Return);
}

/// Steps a choice of the grid down by one with the keyboard.
void StepChoice(QWidget& dialog, QTableWidget& grid, int row, const QString& column) {
  // A choice is a combo box of its own, named by row and column, both counted from 0.
  auto& choice =
      test::Child<QComboBox>(dialog, QString("choice_%1_%2").arg(row).arg(ColumnOf(grid, column)));
  choice.setFocus();
  QTest::keyClick(&choice, Qt::Key_Down);
}

TEST(BlockForms, APidLoopIsConfiguredByKeyAndMouse) {
  model::Application app = NewUnit();
  ui::MessageBoxPrompts prompts;
  // The whole dialogue with the form takes place in this handler, which runs inside RunPidForm
  // further down.
  test::WhenModal form([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Configure PID Block");
    test::Type(dialog, "count", "2");
    auto& grid = test::Child<QTableWidget>(dialog, "rows");
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(1, ColumnOf(grid, "Set point"))->text(), "D0000");
    TypeIntoCell(grid, 1, "Set point", "D0100");
    // Typed short and in lower case; the record is expected to hold it as B0013.
    TypeIntoCell(grid, 1, "Enable bit", "b13");
    // The hint names the column last typed into and the range of addresses it takes.
    EXPECT_EQ(test::Child<QLabel>(dialog, "hint").text(), "Enable bit  ( B0000 - B4999 )");
    StepChoice(dialog, grid, 1, "Direction");
    test::SavePicture(dialog, "orvek32_pid_blocks");

    // A register past the last pair is refused, and the form stays open to mend it.
    TypeIntoCell(grid, 0, "Dead band", "D0999");
    test::WhenModal refusal(test::ClickOn("OK"));
    test::Click(dialog, "ok");
    // The message counts blocks from 1, so grid row 0 is block 1. D0998 is the last start that
    // leaves room for a pair, D0998 and D0999.
    EXPECT_EQ(refusal.Text(), "The dead band of block 1 must be D0000 - D0998.");
    EXPECT_TRUE(dialog.isVisible());
    TypeIntoCell(grid, 0, "Dead band", "D0998");
    test::Click(dialog, "ok");
  });
  EXPECT_TRUE(RunPidForm(nullptr, prompts, app));
  ASSERT_TRUE(form.Came());
  const model::PidBlockTable& pid = app.functionBlocks.pid;
  EXPECT_EQ(pid.count, 2);
  // The first index is the operand and the second the block: set points are at addresses[1], and
  // grid row 1 is texts[1].
  EXPECT_STREQ(pid.addresses[1].texts[1].data(), "D0100");
  EXPECT_STREQ(pid.addresses[0].texts[1].data(), "B0013");
  EXPECT_STREQ(pid.addresses[4].texts[0].data(), "D0998");
  // One step down moved the direction of the second block from 0 to 1; the other eleven stay 0.
  EXPECT_EQ(pid.directions, (std::array<std::int32_t, 12>{0, 1}));
}

TEST(BlockForms, CancelKeepsTheRecordAndEachFormOpensOnItsOwn) {
  model::Application app = NewUnit();
  // All five forms work on the same application, so one comparison at the end catches a change
  // left by any of them.
  const model::FunctionBlocks before = app.functionBlocks;
  ui::MessageBoxPrompts prompts;
  struct Form {
    bool (*run)(QWidget*, os::Prompts&, model::Application&);
    const char* picture;
    QString firstColumn;
  };
  for (const Form& form : {Form{RunLinearizationForm, "orvek32_linearization", "Mode"},
                           Form{RunTimePropPwmForm, "orvek32_time_proportional_pwm", "Enable bit"},
                           Form{RunTotalizerForm, "orvek32_analog_totalizer", "Enable bit"},
                           Form{RunPulseOutputForm, "orvek32_pulse_output", "Output"},
                           Form{RunHighSpeedTimerForm, "orvek32_high_speed_timer", "Timer"}}) {
    test::WhenModal shown([&](QDialog& dialog) {
      auto& grid = test::Child<QTableWidget>(dialog, "rows");
      // Not every form has a count. Where there is one it is changed, so that Cancel has something
      // to throw away.
      if (dialog.findChild<QWidget*>("count") != nullptr) test::Type(dialog, "count", "3");
      EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), form.firstColumn);
      EXPECT_GE(grid.rowCount(), 1);
      // The limit is the heading, the one row, the frame at top and bottom and two pixels to
      // spare.
      if (grid.rowCount() == 1 && dialog.findChild<QWidget*>("count") == nullptr) {
        // A form of one row has no empty room below it.
        EXPECT_LE(grid.height(),
                  grid.horizontalHeader()->height() + grid.rowHeight(0) + 2 * grid.frameWidth() + 2)
            << form.picture;
      }
      test::SavePicture(dialog, form.picture);
      test::Click(dialog, "cancel");
    });
    EXPECT_FALSE(form.run(nullptr, prompts, app)) << form.picture;
    // Shows that the form really opened; a Run function that returned false at once would
    // otherwise pass.
    EXPECT_TRUE(shown.Came()) << form.picture;
  }
  EXPECT_EQ(app.functionBlocks, before);
}

TEST(BlockForms, ATotalizerAndTheHighSpeedTimerTakeTheirSettings) {
  model::Application app = NewUnit();
  ui::MessageBoxPrompts prompts;
  test::WhenModal totals([&](QDialog& dialog) {
    test::Type(dialog, "count", "1");
    auto& grid = test::Child<QTableWidget>(dialog, "rows");
    TypeIntoCell(grid, 0, "Enable bit", "B0001");
    TypeIntoCell(grid, 0, "Input", "D0010");
    TypeIntoCell(grid, 0, "Total", "C0005");
    test::Click(dialog, "ok");
  });
  EXPECT_TRUE(RunTotalizerForm(nullptr, prompts, app));
  const model::TotalizerTable& table = app.functionBlocks.totalizers;
  EXPECT_EQ(table.count, 1);
  // The second number is the address: B0001, D0010 and C0005 give 1, 10 and 5. The first is 0 for
  // the bit and the D register and 1 for the C register.
  EXPECT_EQ(table.enableBits[0], (model::Operand{0, 1}));
  EXPECT_EQ(table.inputs[0], (model::Operand{0, 10}));
  EXPECT_EQ(table.outputs[0], (model::Operand{1, 5}));

  test::WhenModal timer([&](QDialog& dialog) {
    auto& grid = test::Child<QTableWidget>(dialog, "rows");
    // One step down from the first choice switches the timer on, which is read back as enabled =
    // 1.
    StepChoice(dialog, grid, 0, "Timer");
    TypeIntoCell(grid, 0, "Preset", "K0500");
    TypeIntoCell(grid, 0, "Block", "Tick");
    test::Click(dialog, "ok");
  });
  EXPECT_TRUE(RunHighSpeedTimerForm(nullptr, prompts, app));
  const model::HstTimer& fast = app.functionBlocks.highSpeedTimer.timers[0];
  EXPECT_EQ(fast.enabled, 1);
  // K0500 is split into a kind, 2, and the number 500, while the block is kept by its name.
  EXPECT_EQ(fast.presetKind, 2);
  EXPECT_EQ(fast.preset, 500);
  EXPECT_STREQ(fast.block.data(), "Tick");
}

}  // namespace
}  // namespace orvek::setup
