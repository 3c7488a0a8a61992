/*
 * Plays the alarm dialog the way a user would and then checks the project's alarm table. One test
 * adds an alarm, saves the project and opens it again; the other deletes the only alarm. The
 * dialog works on its own list until its OK button is clicked, so the application is checked both
 * before and after that click. Message boxes are real modal windows here, and each one needs its
 * handler in place before the click or key that brings it up.
 */
#include "studio/tags/alarm_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/message_box_prompts.h"
#include "studio/appfile/application_file.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/editing/alarm_rules.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::tags {
namespace {

using test::Child;
using test::Click;
using test::Type;

TEST(Alarms, Alarm017FireInGroup02IsSavedWithItsOptions) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  // Real message boxes, unlike the scripted prompts used for saving below, so their texts are read
  // from the window that appears.
  ui::MessageBoxPrompts prompts;
  TagEditState tagEditing;
  AlarmsDialog dialog(nullptr, app, prompts, home, tagEditing);
  test::Open(dialog);
  EXPECT_EQ(dialog.objectName(), "alarms_History");
  auto& tags = Child<QComboBox>(dialog, "tag");
  ASSERT_GE(tags.count(), 2) << "the panel's system registers";

  Click(dialog, "add");
  // Groups hold 16 alarms each, so group 02 covers 16 to 31 and the number field starts at its
  // first, 016.
  test::Choose(dialog, "group", "02  [ 016 - 031 ]");
  EXPECT_EQ(Child<QLabel>(dialog, "range").text(), "[ 016 - 031 ]");
  EXPECT_EQ(Child<QLineEdit>(dialog, "number").text(), "016");
  {
    // The handler has to exist before the click, since the click does not return until the message
    // box is closed. The braces end its life before the next step.
    test::WhenModal refusal(test::ClickOn("OK"));
    Click(dialog, "accept");
    EXPECT_EQ(refusal.Text(), "Alarm Text is not entered.");
  }
  Type(dialog, "number", "32");
  EXPECT_TRUE(Child<QLabel>(dialog, "errorMark").isVisible()) << "32 lies outside group 02";
  // From the refused 32 the up button lands on 031, the group's highest number.
  Click(dialog, "up");
  EXPECT_EQ(Child<QLineEdit>(dialog, "number").text(), "031") << "the arrows stay in the group";
  Type(dialog, "number", "17");
  EXPECT_FALSE(Child<QLabel>(dialog, "errorMark").isVisible());
  Type(dialog, "text", "Fire");
  // Row 1 is why at least two tags were asserted above.
  test::Choose(dialog, "tag", tags.itemText(1));
  Click(dialog, "history");
  EXPECT_TRUE(Child<QWidget>(dialog, "acknowledge").isVisible());
  Click(dialog, "withoutAcknowledge");
  test::SavePicture(dialog, "orvek32_alarms");
  Click(dialog, "accept");

  auto& list = Child<QTreeWidget>(dialog, "alarmList");
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "017");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "Y");
  EXPECT_EQ(list.topLevelItem(0)->text(2), "Fire");
  // The accepted alarm is so far only in the dialog's list; the application has no table at all.
  EXPECT_FALSE(app.alarms) << "nothing is written before OK";
  Click(dialog, "ok");

  ASSERT_TRUE(app.alarms);
  EXPECT_EQ(app.alarms->texts[17], "Fire");
  // The texts and options are indexed by the alarm's own number, while the tags are indexed by
  // group from zero: alarm 17 lies in group 17 / 16 = 1, shown as 02.
  EXPECT_EQ(app.alarms->options[17], editing::kAlarmHistory | editing::kAlarmWithoutAcknowledge);
  EXPECT_TRUE(app.alarms->groupTags[1]);
  EXPECT_FALSE(app.alarms->groupTags[0]);

  // The saved project brings the alarm back with its options and its group's tag.
  appfile::test::InstallModbusDriver(home, app.productId);
  appfile::PanelObjectRecords records;
  test::ScriptedPrompts quiet;
  const appfile::ImageServices services{home, records, quiet};
  const Path file = home.Resolve("..\\Projects\\alarms.ovk");
  // The tag is remembered by name, so that the check after reopening does not depend on its id
  // staying the same.
  const std::string groupTag = app.FindTag(app.alarms->groupTags[1])->name;
  ASSERT_TRUE(appfile::SaveApplication(app, file, services)) << quiet.Last();
  const Result<appfile::OpenedImage> again = appfile::OpenApplication(file, services);
  ASSERT_TRUE(again) << again.Why().text;
  const model::Application& reopened = again->app;
  ASSERT_TRUE(reopened.alarms);
  EXPECT_EQ(reopened.alarms->texts[17], "Fire");
  EXPECT_EQ(reopened.alarms->options[17],
            editing::kAlarmHistory | editing::kAlarmWithoutAcknowledge);
  ASSERT_TRUE(reopened.alarms->groupTags[1]);
  EXPECT_EQ(reopened.FindTag(reopened.alarms->groupTags[1])->name, groupTag);
  EXPECT_EQ(reopened.alarms->CountAlarms(), 1);
}

TEST(Alarms, DeletingTheLastAlarmOnOKReleasesTheTable) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  app.alarms = model::AlarmTable::For(app.productId);
  const auto tag = app.tags.begin()->id;
  // The table is filled directly, without the dialog, so that the dialog opens on an alarm it has
  // to read from the project.
  ASSERT_TRUE(editing::AcceptAlarm(*app.alarms, 0, 3, "Low oil", tag, 0));
  ui::MessageBoxPrompts prompts;
  TagEditState tagEditing;
  AlarmsDialog dialog(nullptr, app, prompts, home, tagEditing);
  test::Open(dialog);
  auto& list = Child<QTreeWidget>(dialog, "alarmList");
  ASSERT_EQ(list.topLevelItemCount(), 1);
  // The click selects the row, so that the Delete key has an alarm to act on.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(list.topLevelItem(0)).center());
  test::WhenModal sure(test::ClickOn("Yes"));
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(sure.Text(), "Are you sure you want to delete this Alarm?");
  EXPECT_EQ(list.topLevelItemCount(), 0);
  Click(dialog, "ok");
  // An emptied table is dropped from the application, not kept with zero alarms.
  EXPECT_FALSE(app.alarms);
}

}  // namespace
}  // namespace orvek::tags
