// The rules below the bar graph and alarm window dialogs: a bar's limits, and the columns of the
// two alarm windows with the checks of their OK.

#include <gtest/gtest.h>

#include "studio/placement/alarm_window_rules.h"
#include "studio/placement/bar_graph_rules.h"
#include "tests/studio/placement/project_tags.h"

namespace orvek::test {
namespace {

using formats::AlarmField;
using formats::NumberType;
using placement::AlarmWindowForm;
using placement::AlarmWindowSettings;

// The three fields act separately: history picks the kind of window and its defaults, ev3 decides
// on date columns and the digits of the alarm number, and the product number decides whether time
// columns are supported at all.
constexpr AlarmWindowForm kEv3Alarms{.history = false, .ev3 = true, .productId = 686};
constexpr AlarmWindowForm kOlderAlarms{.history = false, .ev3 = false, .productId = 510};
constexpr AlarmWindowForm kHistory{.history = true, .ev3 = true, .productId = 686};

// Applies the defaults of the form's own window; the two kinds differ in the titles their unused
// slots hold, which a later column may take over.
AlarmWindowSettings NewWindow(const AlarmWindowForm& form) {
  AlarmWindowSettings settings;
  if (form.history) {
    placement::SetDefaultHistAlarmWindowSettings(settings);
  } else {
    placement::SetDefaultAlarmWindowSettings(settings);
  }
  return settings;
}

// The names come in the order the dialog offers them. The settings matter too, since a kind
// already used by a column is left out.
std::vector<std::string> ChoiceNames(const AlarmWindowForm& form,
                                     const AlarmWindowSettings& settings) {
  std::vector<std::string> names;
  for (const AlarmField kind : placement::AlarmFieldChoices(form, settings)) {
    names.emplace_back(placement::AlarmFieldName(form, kind));
  }
  return names;
}

// Reads only up to columnCount, because the slots after it exist and hold values without being
// shown.
std::vector<AlarmField> Fields(const AlarmWindowSettings& settings) {
  std::vector<AlarmField> fields;
  for (int column = 0; column < settings.columnCount; ++column) {
    fields.push_back(settings.columns[column].field);
  }
  return fields;
}

// A Checked holds a refusal, so it is empty when the input is accepted. EXPECT_FALSE on an accept
// call therefore means "accepted", the reverse of a Status, which is true on success.
std::string RefusalText(const placement::Checked& checked) {
  return checked ? checked->why.text : std::string();
}

TEST(AlarmWindowColumns, ANewWindowShowsOneAlarmTextOfTenAndKeepsItsListOption) {
  for (const AlarmWindowForm& form : {kEv3Alarms, kHistory}) {
    // NewWindow can't be used here: the list option and the titles have to be set before the
    // defaults are applied, to show that the first survives and the second is reset.
    AlarmWindowSettings settings;
    settings.listOption = 2;
    settings.titles = true;
    if (form.history) {
      placement::SetDefaultHistAlarmWindowSettings(settings);
    } else {
      placement::SetDefaultAlarmWindowSettings(settings);
    }
    EXPECT_EQ(settings.listOption, 2);
    EXPECT_FALSE(settings.titles);
    EXPECT_EQ(Fields(settings), std::vector{AlarmField::Text});
    EXPECT_EQ(settings.columns[0].format, 10);
    // One column of ten has no separator, so the line is 10 and not 11.
    EXPECT_EQ(placement::MeasureAlarmSettingsLine(form, settings), 10) << form.history;
  }
  EXPECT_EQ(NewWindow(kEv3Alarms).alarmType, 0);
  EXPECT_EQ(NewWindow(kEv3Alarms).extraFormat, 1);
}

TEST(AlarmWindowColumns, OffersTheKindsOfTheWindowAndModelThatNoColumnUses) {
  using Names = std::vector<std::string>;
  // Seven kinds are offered because the text column already uses the eighth.
  EXPECT_EQ(
      ChoiceNames(kEv3Alarms, NewWindow(kEv3Alarms)),
      (Names{"Number", "OnTime", "OffTime", "Active", "Acknowledged", "On Date", "Off Date"}));
  EXPECT_EQ(ChoiceNames(kOlderAlarms, NewWindow(kOlderAlarms)),
            (Names{"Number", "OnTime", "OffTime", "Active", "Acknowledged"}));
  // The historical window offers its acknowledge time, and its print mark has no name.
  EXPECT_EQ(ChoiceNames(kHistory, NewWindow(kHistory)),
            (Names{"Number", "Ack Time", "OnTime", "OffTime", "Active", "Acknowledged", ""}));
}

TEST(AlarmWindowColumns, EightColumnsLeaveNothingToAddUntilOneIsDeleted) {
  AlarmWindowSettings settings = NewWindow(kEv3Alarms);
  // The list of choices is taken once, before the first column is added, so the loop still goes
  // through all seven kinds while the choices shrink. With the text column that makes eight.
  for (const AlarmField kind : placement::AlarmFieldChoices(kEv3Alarms, settings)) {
    ASSERT_TRUE(placement::AddColumn(kEv3Alarms, kind, false, settings));
  }
  ASSERT_EQ(settings.columnCount, 8);
  EXPECT_TRUE(placement::AlarmFieldChoices(kEv3Alarms, settings).empty());
  // The count is checked after the refusal too: a refused column must not take a slot.
  const Status ninth = placement::AddColumn(kEv3Alarms, AlarmField::Number, false, settings);
  EXPECT_FALSE(ninth);
  EXPECT_EQ(settings.columnCount, 8);

  // Copied by value, since the deletion overwrites slot 3. The slots hold Text, Number, OnTime,
  // OffTime, Active and so on, so slot 3 is OffTime and slot 4 is Active.
  const objects::AlarmColumnSetting fourth = settings.columns[3];
  const objects::AlarmColumnSetting active = settings.columns[4];
  placement::DeleteColumn(settings, 3);
  EXPECT_EQ(settings.columnCount, 7);
  EXPECT_EQ(settings.columns[3], active) << "the later columns move up, title and format too";
  // The deleted kind, and no other, can be chosen again.
  EXPECT_EQ(placement::AlarmFieldChoices(kEv3Alarms, settings), std::vector{fourth.field});
}

TEST(AlarmWindowColumns, MovesAColumnPastItsNeighbourButNotPastTheEnds) {
  AlarmWindowSettings settings = NewWindow(kEv3Alarms);
  ASSERT_TRUE(placement::AddColumn(kEv3Alarms, AlarmField::Number, false, settings));
  ASSERT_TRUE(placement::AddColumn(kEv3Alarms, AlarmField::OnTime, false, settings));
  // A full copy, so that a refused move is shown to leave titles and formats alone as well as the
  // order.
  const AlarmWindowSettings before = settings;
  EXPECT_FALSE(placement::MoveColumn(settings, 0, -1));
  EXPECT_FALSE(placement::MoveColumn(settings, 2, +1));
  EXPECT_EQ(settings, before);
  // Text, Number, OnTime becomes Number, Text, OnTime when the column at index 1 moves up by one.
  EXPECT_TRUE(placement::MoveColumn(settings, 1, -1));
  EXPECT_EQ(Fields(settings),
            (std::vector{AlarmField::Number, AlarmField::Text, AlarmField::OnTime}));
  // The title moves with its column; swapping the kinds alone would leave the text column's title
  // here.
  EXPECT_EQ(settings.columns[0].title, "Num");
}

TEST(AlarmWindowColumns, AddRefusesWhatTheWindowCannotShow) {
  struct Case {
    AlarmWindowForm form;
    bool historical;
    AlarmField kind;
    std::string refusal;
  };
  // Products 41 and 42 stand on the two sides of a limit: time columns are refused for the first
  // and accepted for the second.
  const AlarmWindowForm oldest{.history = true, .ev3 = false, .productId = 41};
  const AlarmWindowForm later{.history = true, .ev3 = false, .productId = 42};
  const Case cases[] = {
      {kEv3Alarms, true, AlarmField::Active, "This field is not supported for historical alarms."},
      {kEv3Alarms, true, AlarmField::Acknowledged,
       "This field is not supported for historical alarms."},
      {kEv3Alarms, true, AlarmField::OnTime, ""},
      {kEv3Alarms, false, AlarmField::Active, ""},
      {oldest, false, AlarmField::OnTime, "No support for on-time in alarm object."},
      {oldest, false, AlarmField::OffTime, "No support for off-time in alarm object."},
      {oldest, false, AlarmField::Number, ""},
      {later, false, AlarmField::OnTime, ""},
  };
  // Each case starts from a fresh window, so no column is refused because an earlier case had used
  // its kind.
  for (const Case& c : cases) {
    AlarmWindowSettings settings = NewWindow(c.form);
    const Status added = placement::AddColumn(c.form, c.kind, c.historical, settings);
    // The reason is read only when the column was refused; an accepted one counts as an empty
    // text.
    EXPECT_EQ(added ? "" : added.Why().text, c.refusal) << static_cast<int>(c.kind);
    // One text column to start with, and a second only if the new one was accepted.
    EXPECT_EQ(settings.columnCount, c.refusal.empty() ? 2 : 1);
  }
}

TEST(AlarmWindowColumns, AnAddedColumnTakesItsKindsTitleAndFormat) {
  AlarmWindowSettings ev3 = NewWindow(kEv3Alarms);
  AlarmWindowSettings older = NewWindow(kOlderAlarms);
  ASSERT_TRUE(placement::AddColumn(kEv3Alarms, AlarmField::Number, false, ev3));
  ASSERT_TRUE(placement::AddColumn(kOlderAlarms, AlarmField::Number, false, older));
  // The digits depend on the model: three for the EV3 form, two for the older one, whose number
  // column is narrower.
  EXPECT_EQ(ev3.columns[1].format, 3) << "three digits of the alarm number";
  EXPECT_EQ(older.columns[1].format, 2);
  EXPECT_EQ(ev3.columns[1].title, "Num");

  // The acknowledge time keeps the title and the format of the slot it lands in.
  AlarmWindowSettings history = NewWindow(kHistory);
  // In the historical window the kind Nothing stands for the acknowledge time. It brings no title
  // or format, so slot 1 keeps the "Tag" and the 0 that the defaults put there.
  ASSERT_TRUE(placement::AddColumn(kHistory, AlarmField::Nothing, false, history));
  EXPECT_EQ(history.columns[1].title, "Tag");
  EXPECT_EQ(history.columns[1].format, 0);
  ASSERT_TRUE(placement::AddColumn(kHistory, AlarmField::OnDate, false, history));
  EXPECT_EQ(history.columns[2].title, "Prn");
  EXPECT_EQ(history.columns[2].format, 1);
  // The same kind has two meanings: OnDate is the print mark, with a choice of two forms, in the
  // historical window and a plain date without options in the other.
  EXPECT_EQ(placement::OptionOf(kHistory, AlarmField::OnDate), placement::AlarmOption::YesNo);
  EXPECT_EQ(placement::OptionOf(kEv3Alarms, AlarmField::OnDate), placement::AlarmOption::None);

  // Only a length below the least is changed: 2 becomes 3, while 40 and 55 stay.
  EXPECT_EQ(placement::StoredTextLength(kEv3Alarms, 2), 3);
  EXPECT_EQ(placement::StoredTextLength(kEv3Alarms, 40), 40);
  EXPECT_EQ(placement::StoredTextLength(kHistory, 55), 55);
}

TEST(AlarmWindowColumns, ALineIsAsWideAsItsColumnsAndTheirSeparators) {
  struct Case {
    AlarmWindowForm form;
    AlarmField kind;
    std::uint8_t format;
    std::string title;
    int width;
  };
  // A column usually takes the wider of its value and its title: a number of 3 under "Alarm no"
  // needs 8. Some formats ignore the title: "Act" with format 0 takes 1, and a time of format 1
  // takes 5 under the six letters of "OnTime", while format 2 widens to 7 for "OffTime".
  const Case cases[] = {
      {kEv3Alarms, AlarmField::Number, 3, "No", 3},
      {kEv3Alarms, AlarmField::Number, 3, "Alarm no", 8},
      {kEv3Alarms, AlarmField::Text, 20, "Alarm", 20},
      {kEv3Alarms, AlarmField::OnTime, 0, "OnTime", 8},
      {kEv3Alarms, AlarmField::OnTime, 1, "OnTime", 5},
      {kEv3Alarms, AlarmField::OffTime, 2, "OffTime", 7},
      {kEv3Alarms, AlarmField::OffTime, 2, "Off", 5},
      {kEv3Alarms, AlarmField::Active, 0, "Act", 1},
      {kEv3Alarms, AlarmField::Acknowledged, 1, "Acked", 5},
      {kEv3Alarms, AlarmField::OnDate, 0, "OnTime", 8},
      {kHistory, AlarmField::Nothing, 1, "Acknowledged", 12},
      {kHistory, AlarmField::OnDate, 0, "Prn", 1},
      {kHistory, AlarmField::OnDate, 1, "Prn", 3},
  };
  for (const Case& c : cases) {
    AlarmWindowSettings settings = NewWindow(c.form);
    // The slot is written directly, not through AddColumn, because the cases need formats and
    // titles that a newly added column would not have.
    settings.columns[1] = {c.kind, c.format, c.title};
    settings.columnCount = 2;
    // The first column, a text of ten, and one separator.
    EXPECT_EQ(placement::MeasureAlarmSettingsLine(c.form, settings), 10 + 1 + c.width)
        << static_cast<int>(c.kind) << " format " << int{c.format};
  }
}

// The numbers passed to each check are the cell width and the display width in pixels, 8 and 320,
// followed by whether the window has a border.
TEST(AlarmWindowColumns, OkRefusesAWindowThatCannotShowOrDoesNotFit) {
  AlarmWindowSettings empty = NewWindow(kEv3Alarms);
  empty.columnCount = 0;
  // Without columns an ordinary window has nothing to show and is refused, while the historical
  // one below is accepted as it is.
  EXPECT_EQ(RefusalText(placement::AcceptAlarmWindow(kEv3Alarms, empty, false, 8, 320, false)),
            "No field defined in alarm object.");
  AlarmWindowSettings noHistoryColumns = NewWindow(kHistory);
  noHistoryColumns.columnCount = 0;
  EXPECT_FALSE(placement::AcceptAlarmWindow(kHistory, noHistoryColumns, {}, 8, 320, false));

  // Switching to the history is refused only at OK, with the active column in place.
  AlarmWindowSettings active = NewWindow(kEv3Alarms);
  ASSERT_TRUE(placement::AddColumn(kEv3Alarms, AlarmField::Active, false, active));
  // The third argument is the choice of historical alarms. AddColumn refuses such a column while
  // that choice is on, but here the column came first, so OK has to look at the columns again.
  EXPECT_EQ(RefusalText(placement::AcceptAlarmWindow(kEv3Alarms, active, true, 8, 320, false)),
            "Active/Acknowledge fields are not supported for historical alarms.");
  EXPECT_FALSE(placement::AcceptAlarmWindow(kEv3Alarms, active, false, 8, 320, false));
  // The accepted call was for real-time alarms, which are stored as type 0.
  EXPECT_EQ(active.alarmType, 0);

  // Forty cells of eight pixels fill 320; a border takes six of them.
  const std::string tooWide =
      "Can not fit this object within Screen limits, Adjust format length for selected fields.";
  for (const AlarmWindowForm& form : {kEv3Alarms, kHistory}) {
    AlarmWindowSettings settings = NewWindow(form);
    settings.columns[0].format = 40;
    settings.titles = true;  // As an older project may have it.
    // 40 * 8 = 320 just fits. Accepting also clears the titles, so the settings are changed by the
    // check and not merely read.
    EXPECT_FALSE(placement::AcceptAlarmWindow(form, settings, {}, 8, 320, false));
    EXPECT_FALSE(settings.titles) << "the dialog has no control for it";
    // With the border the ordinary window needs 320 + 6 = 326 pixels and is refused. The
    // historical one passes, as its border is not counted.
    EXPECT_EQ(RefusalText(placement::AcceptAlarmWindow(form, settings, {}, 8, 320, true)),
              form.history ? "" : tooWide);
    settings.columns[0].format = 41;
    // 41 * 8 = 328 is too wide for both windows even without a border.
    EXPECT_EQ(RefusalText(placement::AcceptAlarmWindow(form, settings, {}, 8, 320, false)),
              tooWide);
  }
  AlarmWindowSettings bordered = NewWindow(kEv3Alarms);
  bordered.columns[0].format = 39;
  // 39 * 8 + 6 = 318, the widest text that still fits inside a border.
  EXPECT_FALSE(placement::AcceptAlarmWindow(kEv3Alarms, bordered, {}, 8, 320, true));
}

/// A project's buffer and a bar's typed fields.
class BarLimits : public testing::Test {
 protected:
  // Runs the check as the dialog's OK would, with the limits still as text. The first argument
  // tells whether the form has a data type; an empty tag name stands for no tag chosen.
  placement::Checked Accept(bool typed, NumberType type, std::string_view tag, std::string low,
                            std::string high) {
    placement::BarGraphFields fields;
    fields.tag = TagNamed(app, tag);
    fields.minimum = std::move(low);
    fields.maximum = std::move(high);
    // Differs from the buffer's initial BottomToTop, so the direction shows whether an accepted
    // call was written or a refused one was not.
    fields.direction = formats::FillDirection::TopToBottom;
    fields.type = type;
    return placement::AcceptBarGraph(fields, typed, app, buffer);
  }

  model::Application app = ProjectWithTags(686);
  // GoogleTest builds a new fixture for each test, so the buffer starts with its defaults there
  // but carries over from one Accept to the next within a test.
  objects::ObjectEditBuffer buffer;
};

TEST_F(BarLimits, WholeLimitsMustRiseAndNeedATag) {
  EXPECT_EQ(RefusalText(Accept(false, {}, "Level", "100", "100")),
            "Max value of range must be greater than min value.");
  // The refusal also names the field to correct, which is where the dialog puts the focus.
  EXPECT_EQ(Accept(false, {}, "Level", "100", "100")->field, "maximum");
  EXPECT_EQ(RefusalText(Accept(false, {}, "", "0", "10")), "Tag is not selected.");
  // The second refusal was for a maximum of 10, so the 100 still in the buffer is its default.
  EXPECT_EQ(buffer.barMax, 100.0) << "a refusal writes nothing";
  EXPECT_EQ(buffer.barDirection, formats::FillDirection::BottomToTop);

  // Float is passed on purpose with a 2-byte tag: the older form ignores the data type, so there
  // is no refusal about the tag's size and the buffer keeps Unsigned.
  EXPECT_FALSE(Accept(false, NumberType::Float, "Level", "0", "65535"));
  EXPECT_EQ(buffer.barMin, 0.0);
  EXPECT_EQ(buffer.barMax, 65535.0);
  EXPECT_EQ(buffer.valueTag, TagNamed(app, "Level"));
  EXPECT_EQ(buffer.barDirection, formats::FillDirection::TopToBottom);
  EXPECT_EQ(buffer.barDataType, NumberType::Unsigned) << "the older form has no data type";
}

TEST_F(BarLimits, TypedLimitsAreReadByTheirDataType) {
  struct Case {
    NumberType type;
    std::string low;
    std::string high;
    double min;
    double max;
  };
  // The BCD case shows the reading: "10" is 1 * 16 + 0 = 16, and "9999" is 9 * 4096 + 9 * 256 + 9
  // * 16 + 9 = 39321.
  const Case cases[] = {
      {NumberType::Hexadecimal, "0", "FFFF", 0.0, 65535.0},
      {NumberType::Hexadecimal, "0", "FFFFFFFF", 0.0, 4294967295.0},
      {NumberType::Bcd, "10", "9999", 16.0, 39321.0},  // BCD digits read as hexadecimal ones.
      {NumberType::Signed, "-100", "100", -100.0, 100.0},
      {NumberType::Unsigned, "5", "4000000000", 5.0, 4000000000.0},
      {NumberType::Float, "-1.5", "99.25", -1.5, 99.25},
      {NumberType::Float, "0", "123456.789", 0.0, 123456.789},  // More than a float's digits.
  };
  for (const Case& c : cases) {
    // The 4-byte tag "Total" serves all the types, as the float cases would be refused with
    // "Level".
    ASSERT_FALSE(Accept(true, c.type, "Total", c.low, c.high)) << c.high;
    EXPECT_EQ(buffer.barMin, c.min) << c.low;
    EXPECT_EQ(buffer.barMax, c.max) << c.high;
    EXPECT_EQ(buffer.barDataType, c.type);
    // Shown again as it was typed.
    EXPECT_EQ(placement::BarLimitText(c.type, c.max), c.high);
  }
  // A whole float keeps one decimal, so it can be told from an integer limit.
  EXPECT_EQ(placement::BarLimitText(NumberType::Float, 3.0), "3.0");
  // A limit typed for a wider type shows at the end of the range of the one chosen after.
  EXPECT_EQ(placement::BarLimitText(NumberType::Signed, 4000000000.0), "2147483647");
  // The lower end works alike: hexadecimal has no negative numbers, so -1 shows as 0.
  EXPECT_EQ(placement::BarLimitText(NumberType::Hexadecimal, -1.0), "0");
}

TEST_F(BarLimits, AFloatBarNeedsAFourByteTagOnceItsLimitsPass) {
  // Both rules are broken here, equal limits and a 2-byte tag, and the limits are reported first.
  // The tag's size comes up only once they rise, as with 1.5 and 2.
  EXPECT_EQ(RefusalText(Accept(true, NumberType::Float, "Level", "5", "5")),
            "Max value of range must be greater than min value.");
  EXPECT_EQ(RefusalText(Accept(true, NumberType::Float, "Level", "1.5", "2")),
            "For float data type, tag must be of 4 bytes.");
  EXPECT_FALSE(Accept(true, NumberType::Float, "Total", "1.5", "2"));
}

}  // namespace
}  // namespace orvek::test
