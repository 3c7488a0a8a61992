/*
 * Checks the rules for editing a project's alarms. AcceptAlarm and DeleteAlarm change a working
 * AlarmTable, and StoreAlarms then puts that table into the application, or releases the
 * application's table when no alarm is left. Alarm numbers run through all groups in blocks of 16,
 * and each group is bound to one tag. Several limits depend on the model, so the tests repeat the
 * same steps for different product numbers or with the ev3 flag on and off.
 */
#include "studio/editing/alarm_rules.h"

#include <gtest/gtest.h>

namespace orvek::editing {
namespace {

model::Application AppOf(model::ProductId id) {
  return model::NewApplication(id, formats::Orientation::Horizontal, {}, "");
}

TEST(AlarmRules, TextLimitsAndGroupsFollowTheModel) {
  struct Case {
    model::ProductId id;
    int textLimit;
    int groups;
  };
  // An older 320x240 panel, an EV3 one, the 760 and a small text panel of the older models.
  for (const Case test :
       {Case{510, 53, 16}, Case{513, 40, 16}, Case{523, 40, 16}, Case{10, 16, 2}}) {
    const model::Application app = AppOf(test.id);
    EXPECT_EQ(AlarmTextLimit(app), test.textLimit) << test.id;
    EXPECT_EQ(OfferedAlarmGroups(app), test.groups) << test.id;
  }
  // Index 1 is the second group: it is shown as 02 and covers 1 * 16 = 16 to 16 + 15 = 31.
  EXPECT_EQ(AlarmGroupTexts(AppOf(523))[1], "02  [ 016 - 031 ]");
}

TEST(AlarmRules, AGroupHasOneTagAndATagOneGroup) {
  model::AlarmTable table;
  const model::TagId first{1};
  const model::TagId second{2};
  // Text and tag are checked one at a time, each call leaving out just one of them, so each
  // message has a single cause.
  EXPECT_EQ(AcceptAlarm(table, 1, 17, "", first, 0).Why().text, "Alarm Text is not entered.");
  EXPECT_EQ(AcceptAlarm(table, 1, 17, "Fire", {}, 0).Why().text, "Tag is not selected.");
  ASSERT_TRUE(AcceptAlarm(table, 1, 17, "Fire", first, kAlarmHistory));
  ASSERT_TRUE(AcceptAlarm(table, 1, 18, "Smoke", second, 0));
  // Alarm 17 was accepted with the first tag. Accepting 18 in the same group with the second tag
  // rebinds the group, and so alarm 17 as well.
  EXPECT_EQ(table.groupTags[1], second) << "the whole group follows the new tag";
  // The second tag now belongs to group 1, so group 0 may not take it, even though group 0 has no
  // tag yet.
  EXPECT_EQ(AcceptAlarm(table, 0, 2, "Door", second, 0).Why().text,
            "This Tag is already assigned to any other group.\nFor 16 groups, 16 different Tags "
            "are required.");

  // A number past the last alarm or outside the chosen group is refused, nothing stored.
  const model::AlarmTable before = table;
  // The bounds follow from the group: 15 * 16 = 240 to 255, so 256 is one too many. For group 1
  // the number 2 is a valid alarm of another group, and is still refused.
  for (const auto& [group, number] : {std::pair{15, 256}, std::pair{1, 2}, std::pair{0, -1}}) {
    EXPECT_EQ(AcceptAlarm(table, group, number, "Lost", first, 0).Why().text,
              group == 15  ? "The alarm number must lie between 240 and 255."
              : group == 1 ? "The alarm number must lie between 016 and 031."
                           : "The alarm number must lie between 000 and 015.")
        << number;
  }
  EXPECT_EQ(table.texts, before.texts);
  EXPECT_EQ(table.groupTags, before.groupTags);

  const auto lines = AlarmListLines(table, true);
  ASSERT_EQ(lines.size(), 2u);
  // Y marks the alarm accepted with kAlarmHistory, N the one accepted with no flags.
  EXPECT_EQ(lines[0].text, "017\tY\tFire");
  EXPECT_EQ(lines[1].text, "018\tN\tSmoke");
}

TEST(AlarmRules, DeletingTheLastAlarmOfAGroupUnbindsItsTagOnTheOlderModelsOnly) {
  for (const bool ev3 : {false, true}) {
    model::AlarmTable table;
    ASSERT_TRUE(AcceptAlarm(table, 0, 0, "A", model::TagId{5}, 0));
    ASSERT_TRUE(AcceptAlarm(table, 0, 1, "B", model::TagId{5}, 0));
    DeleteAlarm(table, 0, ev3);
    EXPECT_TRUE(table.groupTags[0]) << "one alarm is left";
    DeleteAlarm(table, 1, ev3);
    // With no alarm left the group keeps its tag when ev3 is true and loses it when it is false.
    EXPECT_EQ(static_cast<bool>(table.groupTags[0]), ev3);
    EXPECT_EQ(table.CountAlarms(), 0);
  }
}

TEST(AlarmRules, StoringATableWithoutAlarmsReleasesIt) {
  model::Application app = AppOf(523);
  model::AlarmTable working = model::AlarmTable::For(app.productId);
  working.mode = model::AlarmDisplayMode::Number;
  ASSERT_TRUE(AcceptAlarm(working, 0, 5, "Hot", model::TagId{9}, 0));
  StoreAlarms(app, working);
  ASSERT_TRUE(app.alarms);
  EXPECT_EQ(app.alarms->mode, model::AlarmDisplayMode::Sequence) << "EV3 lists by sequence";
  // With ev3 true the group keeps its tag, yet the table counts as empty: having no alarms is what
  // releases it.
  DeleteAlarm(working, 5, true);
  StoreAlarms(app, working);
  EXPECT_FALSE(app.alarms);
}

TEST(AlarmRules, TheModelsAbove500KeepTheirTextsEvenWithASpace) {
  for (const model::ProductId id : {523u, 10u}) {
    model::Application app = AppOf(id);
    model::AlarmTable working = model::AlarmTable::For(id);
    ASSERT_TRUE(AcceptAlarm(working, 0, 1, "Pump1", model::TagId{9}, 0));
    ASSERT_TRUE(AcceptAlarm(working, 0, 2, "Tank", model::TagId{9}, 0));
    StoreAlarms(app, working);
    // Above 500 a text of odd length gets one space, so "Pump1" grows from 5 to 6 characters.
    // "Tank" has 4 and stays as it is on both models.
    EXPECT_EQ(app.alarms->texts[1], id > 500 ? "Pump1 " : "Pump1") << id;
    EXPECT_EQ(app.alarms->texts[2], "Tank") << id;
  }
}

}  // namespace
}  // namespace orvek::editing
