/*
 * Runs the data logger dialog on an application with one PLC node and three tags, and reads the
 * result from app_.logger. A WhenModal holds the steps for a dialog and must exist before the call
 * or click that opens it, so a refusal gets a second one nested in the first. OK checks the groups
 * and leaves the dialog open on an error, while Cancel leaves the logger as it was. Widget names
 * count groups from 0, but messages count them from 1.
 */
#include "studio/setup/logger_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

using model::sample::AddBlock;
using model::sample::AddPlcNode;
using model::sample::AddTag;

class LoggerDialogTest : public testing::Test {
 protected:
  LoggerDialogTest() : app_(model::sample::Bare(523)) {
    model::NetworkNode& node = AddPlcNode(app_, model::Port::Com2, 1, 9);
    const model::PlcBlock& block = AddBlock(node, "40001", 8, "4");
    // Only the ids are kept, because the logger's channels refer to their tags by id.
    level_ = AddTag(app_, node, block, "40001", "Level").id;
    speed_ = AddTag(app_, node, block, "40002", "Speed").id;
    flow_ = AddTag(app_, node, block, "40003", "Flow").id;
  }

  model::Application app_;
  model::TagId level_, speed_, flow_;
  ui::MessageBoxPrompts prompts_;
};

TEST_F(LoggerDialogTest, AContinuousGroupOfTwoTagsIsSetUpByKeyAndMouse) {
  test::WhenModal shown([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Data Logger");
    test::Choose(dialog, "group_count", "1");
    // With one group in use, the tab at index 1, the second group's, can't be entered.
    EXPECT_FALSE(test::Child<QTabWidget>(dialog, "groups").isTabEnabled(1));
    test::Type(dialog, "group_0_interval_seconds", "1");
    for (const model::TagId tag : {level_, speed_}) {
      test::Choose(dialog, "group_0_channel_choice",
                   QString::fromStdString(app_.FindTag(tag)->DisplayText()));
      test::Click(dialog, "group_0_add");
    }
    test::Type(dialog, "group_0_text_1", "Tank levels");
    test::SavePicture(dialog, "orvek32_data_logger");
    // It fits a screen of 1024 x 768 with room for the task bar.
    EXPECT_LE(dialog.sizeHint().height(), 700);
    EXPECT_LE(dialog.sizeHint().width(), 1000);

    // A window that ends before it starts is refused, and the dialog stays open.
    test::Choose(dialog, "group_0_mode", "Between a start and a stop time");
    // Only the start is moved, to 8 hours. The stop time is left alone and is not after it, so OK
    // has to refuse.
    test::Type(dialog, "group_0_start_hours", "8");
    test::WhenModal refusal(test::ClickOn("OK"));
    test::Click(dialog, "ok");
    EXPECT_EQ(refusal.Text(), "Group 1: the stop time must be after the start time.");
    EXPECT_TRUE(dialog.isVisible());
    // Continuous logging has no window to check, so the times that were just refused no longer
    // stop OK.
    test::Choose(dialog, "group_0_mode", "Continuous logging");
    test::Click(dialog, "ok");
  });
  EXPECT_TRUE(RunLoggerDialog(nullptr, prompts_, app_));
  ASSERT_TRUE(shown.Came());
  const model::LoggerConfiguration& logger = app_.logger;
  EXPECT_EQ(logger.groupCount, 1);
  const model::LoggerGroup& group = logger.groups[0];
  EXPECT_EQ(group.mode, model::LoggingMode::Continuous);
  // Seconds are the first field of TimeOfDay: the 1 typed as seconds gives {1, 0, 0}.
  EXPECT_EQ(group.interval, (model::TimeOfDay{1, 0, 0}));
  ASSERT_EQ(group.channelCount, 2);
  // The channels keep the order in which they were added.
  EXPECT_EQ(group.channels[0], level_);
  EXPECT_EQ(group.channels[1], speed_);
  EXPECT_EQ(group.printTexts[0], "Tank levels");
}

TEST_F(LoggerDialogTest, AnIntervalOfZeroIsRefusedAndCancelKeepsTheLogger) {
  const model::LoggerConfiguration before = app_.logger;
  test::WhenModal shown([&](QDialog& dialog) {
    test::Choose(dialog, "group_count", "1");
    test::Type(dialog, "group_0_interval_seconds", "0");
    test::WhenModal refusal(test::ClickOn("OK"));
    test::Click(dialog, "ok");
    EXPECT_EQ(refusal.Text(), "Group 1: the sampling interval must be at least one second.");
    test::Click(dialog, "cancel");
  });
  EXPECT_FALSE(RunLoggerDialog(nullptr, prompts_, app_));
  EXPECT_TRUE(shown.Came());
  // The dialog held edits when it was cancelled; had they been written before OK, they would show
  // here.
  EXPECT_EQ(app_.logger, before);
}

TEST_F(LoggerDialogTest, OkKeepsThePrintTagsThatNoRowShowsAndEveryFormat) {
  app_.logger.groupCount = 1;
  model::LoggerGroup& group = app_.logger.groups[0];
  group.interval = {1, 0, 0};
  group.channels[0] = level_;
  group.channels[1] = speed_;
  group.channelCount = 2;
  // A print tag that is not a channel comes first, and each has a format of its own.
  group.printTags = {{.tag = flow_, .label = "Flow", .width = 6, .format = {'2', '1'}},
                     {.tag = speed_, .label = "Speed", .width = 7, .format = {'3', '0'}},
                     {.tag = level_, .label = "Level", .width = 8, .format = {'4', '2'}}};
  // A copy, because the dialog writes to the group that the reference above names.
  const std::vector<model::LoggerPrintTag> printTags = group.printTags;

  // Opens the dialog, lets edit change the channel table and accepts it. Each run starts from what
  // the run before it stored in app_.
  const auto run = [&](auto&& edit) {
    test::WhenModal shown([&](QDialog& dialog) {
      edit(test::Child<QTableWidget>(dialog, "group_0_channels"));
      test::Click(dialog, "ok");
    });
    RunLoggerDialog(nullptr, prompts_, app_);
    EXPECT_TRUE(shown.Came());
  };
  run([](QTableWidget&) {});
  EXPECT_EQ(app_.logger.groups[0].printTags, printTags);

  // The speed is no longer printed, and the level's column widens: the rest stays as it was.
  run([](QTableWidget& table) {
    // Rows follow the channels, so row 1 is the speed and row 0 the level. Column 1 holds the
    // print check and column 3 the width. The flow is no channel and has no row to edit.
    table.item(1, 1)->setCheckState(Qt::Unchecked);
    table.item(0, 3)->setText("12");
  });
  std::vector<model::LoggerPrintTag> expected = {printTags[0], printTags[2]};
  // Without the speed the level moves from index 2 to 1, and its width goes from 8 to 12.
  expected[1].width = 12;
  EXPECT_EQ(app_.logger.groups[0].printTags, expected);
}

}  // namespace
}  // namespace orvek::setup
