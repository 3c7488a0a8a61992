// Orvek32 placing the time, the date, the bar graph and the alarm windows by the mouse and the
// keys as a user does, editing them by a double-click, and the saved project opening with every
// field as it was.

#include <gtest/gtest.h>

#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "studio/editing/in_place_text.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "tests/studio/placement/orvek32_screen.h"

namespace orvek::test {
namespace {

using K = model::ObjectTypeCode;
using formats::AlarmField;

/// The item of a list box with this text, clicked (twice for a double-click) by the mouse.
void ClickItem(QDialog& dialog, const QString& list, const QString& text, bool twice = false) {
  // An exact match tells "Number" from a longer text that contains it. With duplicate texts, the
  // first row is the one clicked.
  auto& box = Child<QListWidget>(dialog, list);
  const QList<QListWidgetItem*> found = box.findItems(text, Qt::MatchExactly);
  // Calling front() on an empty list is undefined, so a missing text has to stop the test here,
  // with the list and the text named.
  if (found.isEmpty())
    throw std::runtime_error(list.toStdString() + " has no " + text.toStdString());
  // The rectangle read next is in viewport coordinates as the list stands now. An item scrolled
  // out of view would give a point outside the viewport, so the scrolling comes first.
  box.scrollToItem(found.front());
  const QPoint at = box.visualItemRect(found.front()).center();
  // An item view takes its mouse events on its viewport, not on the list box itself.
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, at);
}

// Rows are read from top to bottom, so comparing the result checks the order as well as the
// contents. A row without text still counts, as an empty string.
QStringList Items(QDialog& dialog, const QString& list) {
  QStringList items;
  const auto& box = Child<QListWidget>(dialog, list);
  for (int row = 0; row < box.count(); ++row) items << box.item(row)->text();
  return items;
}

/// Orvek32 with a project of the model and tags of its own, screen 1 open.
class Orvek32Clocks : public Orvek32Screen {
 protected:
  // The product decides which dialogs and limits a test meets: 686 is an EV3 model, 510 an older
  // one and 506 a text display. Each test calls this before anything else.
  void Start(model::ProductId product) { Orvek32Screen::Start(ProjectWithTags(product)); }
};

/// What the file keeps of a time, date, bar or alarm window, with its tags by their names.
struct Kept {
  // The first nine members, down to the colour animation, have no initializers of their own and
  // are filled by position in KeptOf. Changing their order here means changing it there.
  K kind;
  raster::Rect rect;
  raster::Rgb background;
  raster::Rgb foreground;
  // A tag is held by name rather than by id, so the comparison doesn't depend on ids being the
  // same after the project is opened again.
  std::string tag;
  struct Animation {
    formats::RangeMode mode;
    std::string tag;
    std::uint16_t low;
    std::uint16_t high;
    bool operator==(const Animation&) const = default;
  };
  Animation showHide;
  Animation flash;
  formats::BlinkRate flashRate;
  objects::ColourAnimation colours;
  // Holds the time format or the date format, whichever the object has. It stays 0 for a bar or an
  // alarm window.
  int format = 0;
  bool day = false;
  double low = 0;
  double high = 0;
  int direction = 0;
  int type = 0;
  objects::AlarmWindowSettings columns;
  // Compares member by member, so a field added above joins the comparison by itself. KeptOf must
  // fill it too, or both sides hold the default and a lost value goes unnoticed.
  bool operator==(const Kept&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Kept. It makes a failed comparison show readable fields instead of raw bytes.
void PrintTo(const Kept& kept, std::ostream* out) {
  const auto animation = [out](const Kept::Animation& a) {
    *out << int(a.mode) << " " << a.tag << " " << a.low << "-" << a.high << "; ";
  };
  *out << "kind " << int(kept.kind) << " at " << kept.rect.left << "," << kept.rect.top << "-"
       << kept.rect.right << "," << kept.rect.bottom << " colours " << kept.background << "/"
       << kept.foreground << " tag " << kept.tag << "; show ";
  animation(kept.showHide);
  *out << "flash ";
  animation(kept.flash);
  *out << "rate " << int(kept.flashRate) << " colour animation " << kept.colours.on << " "
       << kept.colours.backgroundRegister << "/" << kept.colours.foregroundRegister << " format "
       << kept.format << " day " << kept.day << " limits " << kept.low << "-" << kept.high
       << " direction " << kept.direction << " type " << kept.type << " columns "
       << int(kept.columns.columnCount) << ":";
  // The loop prints the unused slots as well, so the count before the colon is what tells which
  // columns the window shows.
  for (const auto& column : kept.columns.columns) {
    *out << " " << int(column.field) << "/" << int(column.format) << "/" << column.title;
  }
  *out << " options " << int(kept.columns.listOption) << int(kept.columns.columnSpacing)
       << kept.columns.titles << int(kept.columns.extraFormat) << int(kept.columns.alarmType);
}

// An id without a tag gives an empty name, so "no tag" and "tag not found" look the same in a
// Kept. The round-trip test therefore also checks two names directly.
std::string NameOf(const model::Application& app, model::TagId id) {
  const model::Tag* tag = app.FindTag(id);
  return tag != nullptr ? tag->name : "";
}

Kept KeptOf(const model::Application& app, const model::ScreenObject& object) {
  // The result is dereferenced without a check, so callers may pass only objects that have panel
  // colours, as the five kinds placed here do.
  const auto& panel = *objects::AsPanelObject(object);
  // An animation's range is kept only while it is on.
  const auto animation = [&app](const model::Animation& a) {
    // The mode is still compared, but leftovers are not: a range of 1-9 left in an animation that
    // is off becomes 0-0 with no tag, both before saving and after opening.
    if (!a.IsOn()) return Kept::Animation{a.mode, "", 0, 0};
    return Kept::Animation{a.mode, NameOf(app, a.tag), a.low, a.high};
  };
  // Positional initialization up to the colour animation; the members after it keep their defaults
  // until one of the branches below fills those of its kind.
  Kept kept{object.Kind(),
            object.rect,
            panel.background,
            panel.foreground,
            NameOf(app, object.valueTag),
            animation(object.showHide),
            animation(object.flash),
            object.flashRate,
            panel.colourAnimation};
  // The class of the object, not its kind code, picks the branch. The real-time and the historical
  // alarm window share one class and so share the last branch.
  if (const auto* time = dynamic_cast<const objects::TimeObject*>(&object)) {
    kept.format = static_cast<int>(time->format);
  } else if (const auto* date = dynamic_cast<const objects::DateObject*>(&object)) {
    kept.format = static_cast<int>(date->format);
    kept.day = date->showDayOfWeek;
  } else if (const auto* bar = dynamic_cast<const objects::SingleBarObject*>(&object)) {
    kept.low = bar->minimum;
    kept.high = bar->maximum;
    kept.direction = static_cast<int>(bar->direction);
    kept.type = static_cast<int>(bar->type);
  } else if (const auto* window = dynamic_cast<const objects::AlarmWindowObject*>(&object)) {
    // Assigning the whole object copies just its settings part: the columns, the list option and
    // the alarm type.
    kept.columns = *window;
  }
  return kept;
}

// Objects are placed in a fixed order that the later indexes rely on: 0 time, 1 date, 2 bar, 3
// alarm window, 4 historical window. The references to the bar and the windows are held across
// later edits, so the checks also need an edit to change the object in place rather than replace
// it.
TEST_F(Orvek32Clocks, EachIsPlacedSizedEditedAndReopenedAsItWasOnAnEv3Model) {
  Start(686);
  // The dialogs below differ on an older model, for instance in the bar's data type, so going on
  // without an EV3 model would only give misleading failures.
  ASSERT_TRUE(App().IsEv3());
  const editing::CellSize cell = Cell();

  // The time: a row of eight cells from the click, then five for HH:MM.
  ClickWith(176, At({8, 8}));
  EXPECT_EQ(LastAs<objects::TimeObject>(K::Time).rect.Width(), 8 * cell.width);
  EXPECT_EQ(Last().rect.Height(), cell.height);
  // The callback runs while the dialog is open and has to close it by "ok" or "cancel" before Edit
  // can return.
  Edit(Last(), [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "time_date");
    // Time and date share one dialog; the half that doesn't belong to the edited object is
    // disabled. The date's edit below checks the other half.
    EXPECT_FALSE(Child(dialog, "date").isEnabled());
    Click(dialog, "hoursMinutes");
    Click(dialog, "ok");
  });
  EXPECT_EQ(LastAs<objects::TimeObject>(K::Time).format, formats::TimeFormat::HoursMinutes);
  EXPECT_EQ(Last().rect.Width(), 5 * cell.width);

  // The date, with the day: twelve cells.
  ClickWith(177, At({8, 40}));
  // A new date starts without the day at eight cells; choosing the day adds four, which gives the
  // twelve checked after the edit.
  EXPECT_EQ(Last().rect.Width(), 8 * cell.width);
  Edit(Last(), [](QDialog& dialog) {
    EXPECT_FALSE(Child(dialog, "time").isEnabled());
    EXPECT_TRUE(Child(dialog, "day").isEnabled());
    Click(dialog, "monthFirst");
    Click(dialog, "day");
    SavePicture(dialog, "orvek32_time_date");
    Click(dialog, "ok");
  });
  const auto& date = LastAs<objects::DateObject>(K::Date);
  EXPECT_EQ(date.format, formats::DateFormat::MonthDayYear);
  EXPECT_TRUE(date.showDayOfWeek);
  EXPECT_EQ(date.rect.Width(), 12 * cell.width);

  // A bar of hexadecimal limits, 25 by 65 pixels from the click.
  Place(157, At({200, 20}), [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "fillgauge_ev3");
    EXPECT_EQ(Child<QLineEdit>(dialog, "maximum").text(), "100");
    Choose(dialog, "tag", "R0020 ( Total )");
    Choose(dialog, "type", "Hexadecimal");
    // The range label follows the data type, so the type has to be chosen before this check and
    // before the hexadecimal digits are typed.
    EXPECT_EQ(Child<QLabel>(dialog, "maximumRange").text(), "Low <= High <= FFFFFFFF");
    Type(dialog, "minimum", "0");
    Type(dialog, "maximum", "FFFFG");  // G is no hexadecimal digit.
    EXPECT_EQ(Child<QLineEdit>(dialog, "maximum").text(), "FFFF");
    Click(dialog, "topToBottom");
    SavePicture(dialog, "orvek32_fillgauge_ev3");
    Click(dialog, "ok");
  });
  const auto& bar = LastAs<objects::SingleBarObject>(K::SingleBar);
  // The edges are inclusive: 200 to 224 is 25 pixels across and 20 to 84 is 65 down.
  EXPECT_EQ(bar.rect, (raster::Rect{200, 20, 224, 84}));
  EXPECT_EQ(bar.valueTag, TagNamed("Total"));
  // The text "FFFF" that was left after the refused G, read as hexadecimal: 15 * 4096 + 15 * 256 +
  // 15 * 16 + 15 = 65535.
  EXPECT_EQ(bar.maximum, 65535.0);
  EXPECT_EQ(bar.type, formats::NumberType::Hexadecimal);
  EXPECT_EQ(bar.direction, formats::FillDirection::TopToBottom);
  EXPECT_NE(bar.background, bar.foreground) << "the level shows against the rest of the bar";

  // Edited to float limits: refused for the 2-byte tag, then taken for the 4-byte one.
  Edit(bar, [](QDialog& dialog) {
    // The limit is stored as the number 65535 and shown again in the digits of the bar's own data
    // type.
    EXPECT_EQ(Child<QLineEdit>(dialog, "maximum").text(), "FFFF");
    Choose(dialog, "tag", "R0010 ( Level )");
    Choose(dialog, "type", "Float");
    Type(dialog, "minimum", "-1.5");
    Type(dialog, "maximum", "99.25");
    // The refusal leaves the dialog open with its fields as typed. Only the tag is changed before
    // the next OK, yet the limits -1.5 and 99.25 arrive in the bar.
    EXPECT_EQ(RefusalOf(dialog), "For float data type, tag must be of 4 bytes.");
    Choose(dialog, "tag", "R0020 ( Total )");
    Click(dialog, "ok");
  });
  EXPECT_EQ(bar.type, formats::NumberType::Float);
  // Both limits are exact in binary, -1.5 as well as 99.25, so plain equality is enough.
  EXPECT_EQ(bar.minimum, -1.5);
  EXPECT_EQ(bar.maximum, 99.25);
  // A third opening shows that the stored float comes back as the text typed, and Cancel leaves
  // the bar alone.
  Edit(bar, [](QDialog& dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "minimum").text(), "-1.5");
    Click(dialog, "cancel");
  });

  // An alarm window of three columns, in the order chosen.
  ClickWith(179, At({8, 120}));
  const auto& alarms = LastAs<objects::AlarmWindowObject>(K::AlarmWindow);
  // A new window holds a single text column of ten characters, hence ten cells without a
  // separator.
  EXPECT_EQ(alarms.rect.Width(), 10 * cell.width);
  EXPECT_EQ(alarms.rect.Height(), 2 * cell.height);
  Edit(alarms, [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "alarmwin");
    EXPECT_EQ(Items(dialog, "selected"), QStringList{"Alarm Text"});
    // The double-click adds the column after "Alarm Text" and leaves it selected, which "up"
    // relies on. The list goes from Text to Text, Number and then Number, Text; OnTime is added at
    // the end.
    ClickItem(dialog, "from", "Number", true);
    Click(dialog, "up");
    ClickItem(dialog, "from", "OnTime");
    Click(dialog, "add");
    // The format goes to the selected column, which is still the OnTime just added. Selecting
    // "Alarm Text" first would leave OnTime without its HH:MM.
    Choose(dialog, "timeFormat", "HH:MM");
    ClickItem(dialog, "selected", "Alarm Text");
    Type(dialog, "length", "2");  // Stored as 3, the least.
    // The later length replaces the earlier one, so the column ends at 12 and not at the least of
    // 3.
    Type(dialog, "length", "12");
    Click(dialog, "historical");
    {
      // The watcher is set before the double-click because the message opens during that click and
      // has to be answered there. The inner scope ends the watch before the dialog is used
      // further.
      WhenModal refusal(ClickOn("OK"));
      ClickItem(dialog, "from", "Active", true);
      EXPECT_EQ(refusal.Text(), "This field is not supported for historical alarms.");
    }
    // Back to real time, since OK refuses nothing here but would otherwise store the window as one
    // for historical alarms.
    Click(dialog, "realTime");
    SavePicture(dialog, "orvek32_alarmwin");
    Click(dialog, "ok");
  });
  // Three columns also prove that the refused "Active" was not added. The check is an ASSERT
  // because the lines below index by column.
  ASSERT_EQ(alarms.columnCount, 3);
  EXPECT_EQ(alarms.columns[0].field, AlarmField::Number);
  EXPECT_EQ(alarms.columns[0].format, 3);
  EXPECT_EQ(alarms.columns[1].field, AlarmField::Text);
  EXPECT_EQ(alarms.columns[1].format, 12);
  EXPECT_EQ(alarms.columns[2].field, AlarmField::OnTime);
  EXPECT_EQ(alarms.columns[2].format, 2);
  // "Num" 3, the text 12 and "OnTime" in HH:MM 6, with two separators.
  EXPECT_EQ(alarms.rect.Width(), 23 * cell.width);

  // A historical alarm window, which no palette offers: an older project brings it.
  ASSERT_TRUE(window.Editor()->Editing().ChooseTool(200));
  QTest::mouseClick(canvas, Qt::LeftButton, {}, At({160, 120}));
  const auto& history = LastAs<objects::AlarmWindowObject>(K::HistoryAlarmWindow);
  EXPECT_EQ(history.columnCount, 1);
  Edit(history, [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "alarmwin_HIS");
    // The control is absent from this dialog altogether, whereas the older model's ordinary dialog
    // has it but hides it.
    EXPECT_FALSE(dialog.findChild<QWidget*>("alarmType"));
    EXPECT_EQ(Items(dialog, "from"), (QStringList{"Number", "Ack Time", "OnTime", "OffTime",
                                                  "Active", "Acknowledged", ""}));
    ClickItem(dialog, "from", "", true);  // The print mark, which has no name.
    EXPECT_TRUE(Child(dialog, "print").isEnabled());
    // The short print mark is what gives format 0 below; a newly added one has format 1.
    Click(dialog, "printShort");
    ClickItem(dialog, "selected", "Alarm Text");
    // Deleting the text column moves the print mark from the second slot to the first, where the
    // checks below look for it.
    Click(dialog, "delete");
    SavePicture(dialog, "orvek32_alarmwin_HIS");
    Click(dialog, "ok");
  });
  ASSERT_EQ(history.columnCount, 1);
  EXPECT_EQ(history.columns[0].field, AlarmField::OnDate);  // The print mark's kind.
  EXPECT_EQ(history.columns[0].format, 0);

  // Animated as far as each kind allows.
  Animate(*Screen().objects[0], [](QDialog& dialog) {
    Click(dialog, "flash");
    Choose(dialog, "flashTag", "R0020 ( Total )");
    Type(dialog, "flashLow", "1");
    Type(dialog, "flashHigh", "9");
    Choose(dialog, "flashSpeed", "Medium");
    Click(dialog, "ok");
  });
  // Ticking "flash" without choosing inside or outside gives Within, the mode the dialog starts
  // from.
  EXPECT_EQ(Screen().objects[0]->flash.mode, formats::RangeMode::Within);
  Animate(bar, [](QDialog& dialog) {
    // A bar can be hidden and coloured but not flashed. The alarm window further down can only be
    // hidden.
    EXPECT_FALSE(Child(dialog, "flash").isEnabled());
    Click(dialog, "showHide");
    Choose(dialog, "showHideTag", "R0010 ( Level )");
    Click(dialog, "showHideOutside");
    Type(dialog, "showHideLow", "5");
    Type(dialog, "showHideHigh", "50");
    Click(dialog, "colour");
    Type(dialog, "backgroundRegister", "12");
    Type(dialog, "foregroundRegister", "13");
    Click(dialog, "ok");
  });
  EXPECT_EQ(bar.showHide.high, 50);
  Animate(alarms, [](QDialog& dialog) {
    EXPECT_FALSE(Child(dialog, "flash").isEnabled());
    EXPECT_FALSE(Child(dialog, "colour").isEnabled());
    Click(dialog, "showHide");
    Choose(dialog, "showHideTag", "R0010 ( Level )");
    Click(dialog, "ok");
  });
  EXPECT_EQ(alarms.showHide.mode, formats::RangeMode::Within);

  SavePicture(window, "orvek32_clock_bar_alarm_screen");
  std::vector<Kept> before;
  // Plain values are copied out before saving, so the comparison at the end is not one of an
  // object with itself.
  for (const auto& object : Screen().objects) before.push_back(KeptOf(App(), *object));
  ASSERT_EQ(before.size(), 5u);
  // Without these two names, a lookup that failed on both sides would give equal empty names and
  // the comparison would still pass.
  EXPECT_EQ(before[2].tag, "Total");
  EXPECT_EQ(before[0].flash.tag, "Total");
  const model::Screen& reopened = SaveAndReopen("clocks.ovk");
  std::vector<Kept> after;
  for (const auto& object : reopened.objects) after.push_back(KeptOf(App(), *object));
  // Vector equality also compares the count and the order of the objects on the screen.
  EXPECT_EQ(after, before);
}

TEST_F(Orvek32Clocks, ATimeLongerAfterItsEditAsksOnceAtTheEdgeAndMovesBackOnlyWhenAllowed) {
  Start(686);
  ClickWith(176, At({8, 8}));
  Edit(Last(), [](QDialog& dialog) {
    Click(dialog, "hoursMinutes");
    Click(dialog, "ok");
  });
  // HH:MM ending on the last column of text, where HH:MM:SS has no room.
  const int limit = editing::TextLimit(State(), State().style.font).x;
  // The rectangle is changed directly, not by dragging, so that the right edge lands exactly on
  // the limit whatever the cell width.
  raster::Rect& rect = Screen().objects.back()->rect;
  rect = rect.Moved(limit - rect.right, 0);
  const raster::Rect atEdge = rect;
  // Cancel comes first because it must leave the time untouched; the round with OK then starts
  // from the same five cells at the edge.
  for (const QString answer : {"Cancel", "OK"}) {
    // Declared outside the callback because the question's text is read after Edit has returned.
    std::optional<WhenModal> asked;
    Edit(Last(), [&](QDialog& dialog) {
      Click(dialog, "hoursMinutesSeconds");
      // Set only now, just before OK, so that it waits for the question and not for the edit
      // dialog that is already open.
      asked.emplace(ClickOn(answer));
      Click(dialog, "ok");
    });
    ASSERT_TRUE(asked && asked->Came()) << answer.toStdString();
    EXPECT_TRUE(asked->Text().startsWith("Not enough space for an object."));
    if (answer == "Cancel") {
      EXPECT_EQ(LastAs<objects::TimeObject>(K::Time).format, formats::TimeFormat::HoursMinutes);
      EXPECT_EQ(Last().rect, atEdge);
    }
  }
  // Allowed, the edit moved the time back to end on the edge; no one asked twice.
  EXPECT_EQ(LastAs<objects::TimeObject>(K::Time).format, formats::TimeFormat::HoursMinutesSeconds);
  // The right edge stays on the limit while the width goes from five cells to eight, so the left
  // edge moves three cells to the left and the top does not change.
  EXPECT_EQ(Last().rect.right, limit);
  EXPECT_EQ(Last().rect.Width(), 8 * Cell().width);
  EXPECT_EQ(Last().rect.top, atEdge.top);
}

// No question is expected or answered here, unlike for the time that grew at the edge: the window
// is simply moved back.
TEST_F(Orvek32Clocks, AnAlarmWindowThatGrowsPastTheRightEdgeEndsOnIt) {
  Start(686);
  ClickWith(179, At({200, 8}));
  const model::ScreenObject& alarms = Last();
  Edit(alarms, [](QDialog& dialog) {
    for (const char* kind : {"Number", "OnTime", "OffTime"}) ClickItem(dialog, "from", kind, true);
    Click(dialog, "ok");
  });
  // A text of ten, "Num", and two times of eight, with three separators.
  const int width = 32 * Cell().width;
  const int displayWidth = State().geometry.width;
  // The right edge is inclusive. With cells of 8 pixels on a display 320 wide, the 256 pixels
  // would run from 64 to 319.
  EXPECT_EQ(alarms.rect.right, displayWidth - 1);
  EXPECT_EQ(alarms.rect.left, displayWidth - width);
}

TEST_F(Orvek32Clocks, CancelChangesNothingAndLeavesNoNewBar) {
  Start(686);
  Place(157, At({100, 100}), [](QDialog& dialog) {
    // A tag is chosen first, so that Cancel has a filled form to discard and not just an untouched
    // one.
    Choose(dialog, "tag", "R0010 ( Level )");
    Click(dialog, "cancel");
  });
  EXPECT_TRUE(Screen().objects.empty());
  EXPECT_EQ(State().tool, 0) << "the next click selects";

  ClickWith(177, At({8, 8}));
  ClickWith(179, At({8, 40}));
  // Snapshots by value; references would follow any change the cancelled edits made and hide it.
  const std::vector<Kept> placed{KeptOf(App(), *Screen().objects[0]),
                                 KeptOf(App(), *Screen().objects[1])};
  Edit(*Screen().objects[0], [](QDialog& dialog) {
    Click(dialog, "monthFirst");
    Click(dialog, "day");
    Click(dialog, "cancel");
  });
  // Adding and deleting columns happens inside the open dialog, so this fails if the dialog works
  // on the window's own columns instead of a copy.
  Edit(*Screen().objects[1], [](QDialog& dialog) {
    ClickItem(dialog, "from", "Number", true);
    ClickItem(dialog, "selected", "Alarm Text");
    Click(dialog, "delete");
    Click(dialog, "cancel");
  });
  EXPECT_EQ(KeptOf(App(), *Screen().objects[0]), placed[0]);
  EXPECT_EQ(KeptOf(App(), *Screen().objects[1]), placed[1]);
}

TEST_F(Orvek32Clocks, AnOlderModelsBarTakesWholeLimitsAndItsDateNoDay) {
  Start(510);
  ASSERT_FALSE(App().IsEv3());
  ClickWith(177, At({8, 8}));
  Edit(Last(), [](QDialog& dialog) {
    EXPECT_FALSE(Child(dialog, "day").isEnabled());
    Click(dialog, "ok");
  });
  EXPECT_FALSE(LastAs<objects::DateObject>(K::Date).showDayOfWeek);

  Place(157, At({200, 20}), [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "fillgauge");
    EXPECT_FALSE(dialog.findChild<QWidget*>("type"));
    EXPECT_TRUE(Child(dialog, "rightToLeft").isEnabled());
    Choose(dialog, "tag", "R0010 ( Level )");
    Type(dialog, "minimum", "100");
    Type(dialog, "maximum", "100");
    // Equal limits are refused as well: the maximum must be greater, not just no smaller. The
    // focus then goes to the field to correct.
    EXPECT_EQ(RefusalOf(dialog), "Max value of range must be greater than min value.");
    EXPECT_EQ(dialog.focusWidget(), &Child(dialog, "maximum"));
    Type(dialog, "minimum", "0");
    Type(dialog, "maximum", "655359");  // The last digit passes the limit.
    Click(dialog, "rightToLeft");
    SavePicture(dialog, "orvek32_fillgauge");
    Click(dialog, "ok");
  });
  const auto& bar = LastAs<objects::SingleBarObject>(K::SingleBar);
  EXPECT_EQ(bar.minimum, 0.0);
  // Typing stops at 65535, because the next 9 would make 655359, above what the field takes.
  EXPECT_EQ(bar.maximum, 65535.0);
  EXPECT_EQ(bar.direction, formats::FillDirection::RightToLeft);
  // This dialog has no choice of data type, so the bar keeps the unsigned one.
  EXPECT_EQ(bar.type, formats::NumberType::Unsigned);

  // Its alarm window lists the alarms as they stand, by two-digit numbers, without dates.
  ClickWith(179, At({8, 120}));
  Edit(Last(), [](QDialog& dialog) {
    EXPECT_FALSE(Child(dialog, "alarmType").isVisible());
    EXPECT_EQ(Items(dialog, "from"),
              (QStringList{"Number", "OnTime", "OffTime", "Active", "Acknowledged"}));
    ClickItem(dialog, "from", "OnTime", true);
    EXPECT_EQ(Child<QComboBox>(dialog, "timeFormat").count(), 2) << "no HH:MM";
    ClickItem(dialog, "from", "Number", true);
    EXPECT_FALSE(Child(dialog, "length").isEnabled()) << "a number's digits are fixed";
    EXPECT_EQ(Child<QLineEdit>(dialog, "length").text(), "2");
    Click(dialog, "ok");
  });
  // The text the window starts with, plus OnTime and Number.
  EXPECT_EQ(LastAs<objects::AlarmWindowObject>(K::AlarmWindow).columnCount, 3);
}

// The text display shares the EV3 form of the dialog, but only one direction can be chosen. A new
// bar takes eight cells by one instead of 25 by 65 pixels.
TEST_F(Orvek32Clocks, ATextDisplaysBarFillsAlongItsRowOfEightCells) {
  Start(506);
  ASSERT_TRUE(State().TextDisplay());
  Place(157, At({0, 0}), [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "fillgauge_ev3");
    EXPECT_TRUE(Child<QAbstractButton>(dialog, "leftToRight").isChecked());
    for (const char* other : {"rightToLeft", "bottomToTop", "topToBottom"}) {
      EXPECT_FALSE(Child(dialog, other).isEnabled()) << other;
    }
    Choose(dialog, "tag", "R0010 ( Level )");
    Click(dialog, "ok");
  });
  const auto& bar = LastAs<objects::SingleBarObject>(K::SingleBar);
  EXPECT_EQ(bar.direction, formats::FillDirection::LeftToRight);
  EXPECT_EQ(bar.rect.Width(), 8 * Cell().width);
  EXPECT_EQ(bar.rect.Height(), Cell().height);
}

}  // namespace
}  // namespace orvek::test
