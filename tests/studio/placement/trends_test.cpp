// Real-time and historical trends placed in Orvek32's screen editor with their tools, through the
// Trend and Backchart dialogs, edited by a double-click and kept in the project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTabWidget>

#include "studio/objects/trend_objects.h"
#include "studio/placement/trend_placement.h"
#include "tests/studio/placement/orvek32_screen.h"
#include "tests/support/ui/sheet_pages.h"

namespace orvek::test {
namespace {

using model::ObjectTypeCode;

// The fixture starts the editor on a project whose logger already holds two tags, because the
// historical trend tool places nothing when no tag is logged.
class Trends : public Orvek32Screen {
 protected:
  // The logger is filled through the local application before Start, which takes that application
  // by move; a change to `app` after it would not reach the editor.
  Trends() {
    model::Application app = ProjectWithTags(523);
    // Group 0 logs Level and then Total.
    app.logger.groupCount = 1;
    app.logger.groups[0].channels[0] = test::TagNamed(app, "Level");
    app.logger.groups[0].channels[1] = test::TagNamed(app, "Total");
    // The count must agree with the channels filled above, as the last test sets it to 0 to stand
    // for a group without tags.
    app.logger.groups[0].channelCount = 2;
    Start(std::move(app));
  }
};

// QSpinBox holds setValue within its range, so a count beyond the dialog's limits would be clamped
// without a word rather than refused.
void SetPens(QDialog& dialog, int count) { Child<QSpinBox>(dialog, "penCount").setValue(count); }

// Follows one trend through placing, editing, a cancelled second placing and a save, with one
// reference to the placed object that stays good until the project is reopened.
TEST_F(Trends, ATrendTakesItsPensAndRefusesLimitsTheWrongWayRound) {
  Place(235, At({20, 40}), [](QDialog& dialog) {
    SetPens(dialog, 2);
    Choose(dialog, "penTag1", "R0010 ( Level )");
    Choose(dialog, "penTag2", "R0020 ( Total )");
    SavePicture(dialog, "trend_dialog");
    Child<QTabWidget>(dialog, "pages").setCurrentIndex(1);
    // A minimum of 100 is refused against the maximum that the dialog starts with, and 0 is
    // accepted against the same one. The refusal has to leave the dialog open, since the next
    // lines type into it again.
    Type(dialog, "yMin", "100");
    EXPECT_EQ(RefusalOf(dialog), "The minimum of the Y axis must be below its maximum.");
    Type(dialog, "yMin", "0");
    Click(dialog, "ok");
  });
  // This refers to the object on the screen and is no copy, so the checks after Edit see what the
  // dialog wrote back.
  const auto& trend = LastAs<objects::TrendObject>(ObjectTypeCode::Trend);
  EXPECT_EQ(trend.penTags[0], TagNamed("Level"));
  EXPECT_EQ(trend.penTags[1], TagNamed("Total"));
  EXPECT_EQ(trend.settings.penCount, 2);
  // 220 x 200 pixels on the large screens.
  EXPECT_EQ(trend.rect.Extent(), (raster::Size{220, 200}));

  // One pen fewer leaves the second pen's tag unused.
  Edit(trend, [](QDialog& dialog) {
    SetPens(dialog, 1);
    Click(dialog, "ok");
  });
  EXPECT_EQ(trend.penTags[0], TagNamed("Level"));
  // An empty TagId stands for no tag: the pen given up by the lower count must not keep Total in
  // the record.
  EXPECT_EQ(trend.penTags[1], model::TagId{});

  // Cancel has to leave the number of objects as it was and the trend tool still chosen, ready for
  // another click.
  const std::size_t before = Screen().objects.size();
  Place(235, At({300, 40}), [](QDialog& dialog) { Click(dialog, "cancel"); });
  EXPECT_EQ(Screen().objects.size(), before);
  EXPECT_EQ(State().tool, 235);

  // The save gives the caption its pictures, and the reopened project replaces the objects: keep
  // what the placed trend held once saved.
  objects::TrendSettings placed;
  const model::Screen& reopened = SaveAndReopen("Trends.ovk", [&] { placed = trend.settings; });
  // The trend is the last object because the second placing was cancelled. A last object of
  // another type would make the cast throw std::bad_cast and fail the test.
  const auto& back = dynamic_cast<const objects::TrendObject&>(*reopened.objects.back());
  EXPECT_EQ(back.penTags[0], TagNamed("Level"));
  EXPECT_EQ(back.settings, placed);
}

// The fixture's group 0 holds Level in channel 0 and Total in channel 1, and the pen is expected
// to keep that place as well as its tag.
TEST_F(Trends, AHistoricalTrendsPensAreLoggedTagsAndItNeedsSome) {
  Place(236, At({260, 40}), [](QDialog& dialog) {
    // The second logged tag: Total, the second tag of group 0.
    Choose(dialog, "penTag1", "R0020 ( Total )");
    SavePicture(dialog, "backchart_dialog");
    Child<QTabWidget>(dialog, "pages").setCurrentIndex(2);
    SavePicture(dialog, "backchart_dialog_span");
    Click(dialog, "ok");
  });
  const auto& history = LastAs<objects::HistoryTrendObject>(ObjectTypeCode::HistoryTrend);
  // The two numbers are the group and the channel, both counted from 0: Total is in group 0,
  // channel 1.
  EXPECT_EQ(history.pens[0], (objects::LoggedPen{TagNamed("Total"), 0, 1}));
  // The test chooses no span tag, so Level, the first logged tag, is what the dialog itself gives
  // to the twelfth one.
  EXPECT_EQ(history.spanTags[11], TagNamed("Level"));
  // Pending paint events are handled first, so that the picture shows the new object.
  QApplication::processEvents();
  SavePicture(window, "orvek32_trends_placed");

  // Without logged tags the tool places nothing.
  App().logger.groups[0].channelCount = 0;
  App().logger.groupCount = 0;
  // Takes off the trend placed above, so that the count of 0 at the end speaks for the second
  // click alone. `history` must not be used from here on.
  App().screens.FindScreenByNumber(1)->objects.pop_back();
  // The handler has to stand before the click, because the notice is modal and is answered while
  // ClickWith is still running.
  WhenModal notice(ClickOn("OK"));
  ClickWith(236, At({260, 40}));
  EXPECT_EQ(notice.Text(), "No tags are logged, hence can not create historical trend object.");
  EXPECT_EQ(Screen().CountObjects(ObjectTypeCode::HistoryTrend), 0);
}

// The choices form one flat list over all groups, and a pen is turned into a position in that list
// and back. Here it runs Total (group 0, channel 0), Level (group 1, channel 0), Total (group 1,
// channel 1).
TEST(LoggedTagChoices, ListEachGroupsTagsInTheirOrderAndFindThePenAgain) {
  model::Application app = ProjectWithTags(523);
  const model::TagId level = test::TagNamed(app, "Level");
  const model::TagId total = test::TagNamed(app, "Total");
  const model::TagId pump = test::TagNamed(app, "Pump");
  app.logger.groupCount = 2;
  // Pump is put between the registers on purpose: it is left out of the list, so positions in the
  // list and channel numbers part from each other.
  app.logger.groups[0].channels = {total, pump};
  app.logger.groups[0].channelCount = 2;
  app.logger.groups[1].channels = {level, total};
  app.logger.groups[1].channelCount = 2;
  using placement::kTrendTagAccess;
  using placement::kTrendTagKinds;
  const placement::TagPickList list =
      placement::BuildLoggedTagChoiceList(app, kTrendTagKinds, kTrendTagAccess);
  ASSERT_EQ(list.size(), 3u);  // the bit is not a register
  EXPECT_EQ(list[0].text, "R0020 ( Total )");
  EXPECT_EQ(list[1].text, "R0010 ( Level )");
  // Total is logged in both groups and is listed twice, so its tag alone does not tell which entry
  // a pen means.
  EXPECT_EQ(list[2].byteCount, 4);
  // Group 1, channel 1 is the third entry, position 2; the first entry has the same tag but is
  // another pen.
  const objects::LoggedPen second = {total, 1, 1};
  EXPECT_EQ(placement::LoggedPenAt(app, kTrendTagKinds, kTrendTagAccess, 2), second);
  EXPECT_EQ(placement::LoggedPenPosition(app, kTrendTagKinds, kTrendTagAccess, second), 2);
  // The three entries have positions 0 to 2, so 3 is the first that gives no pen.
  EXPECT_FALSE(placement::LoggedPenAt(app, kTrendTagKinds, kTrendTagAccess, 3));
  // A pen whose tag the logger moved finds it where it now stands.
  EXPECT_EQ(placement::LoggedPenPosition(app, kTrendTagKinds, kTrendTagAccess, {level, 0, 0}), 1);
}

// A check gives back an empty result when the settings are good, and otherwise names the field at
// fault. That is why EXPECT_FALSE means accepted here.
TEST(TrendChecks, RefuseWhatCannotBeDrawn) {
  objects::TrendSettings trend;
  EXPECT_FALSE(placement::CheckTrendSettings(trend, 2));
  struct Case {
    // The lambdas below capture nothing, which is what lets them convert to a plain function
    // pointer.
    void (*change)(objects::TrendSettings&);
    const char* field;
  };
  for (const Case c : {
           // The longest span accepted is 86399, checked after the loop, so 86400 is the first one
           // refused.
           Case{[](objects::TrendSettings& s) { s.span = 86400; }, "span"},
           Case{[](objects::TrendSettings& s) { s.span = 0; }, "span"},
           Case{[](objects::TrendSettings& s) { s.penTagPosition[0] = -1; }, "penTag1"},
           Case{[](objects::TrendSettings& s) {
                  // The option is switched on together with the bad position 5, which lies past
                  // the two tags on offer.
                  s.optionTagOn[objects::kSpanTag] = true;
                  s.optionTagPosition[objects::kSpanTag] = 5;
                },
                "spanTag"},
           Case{[](objects::TrendSettings& s) { s.yMax = s.yMin; }, "yMin"},
       }) {
    // Each case starts from fresh defaults, which pass the check, so the one change made is the
    // cause of the refusal.
    objects::TrendSettings s;
    c.change(s);
    const placement::Checked checked = placement::CheckTrendSettings(s, 2);
    // Stops the test before the next line reads through an empty result.
    ASSERT_TRUE(checked) << c.field;
    EXPECT_EQ(checked->field, c.field);
  }
  objects::TrendSettings longest;
  longest.span = 86399;
  EXPECT_FALSE(placement::CheckTrendSettings(longest, 2));

  objects::HistoryTrendSettings history;
  EXPECT_FALSE(placement::CheckHistoryTrendSettings(history, 2, 1));
  history.spanTagPosition[7] = -1;
  // Fields are numbered from 1 and positions in the record from 0, so index 7 is reported as
  // spanTag8.
  EXPECT_EQ(placement::CheckHistoryTrendSettings(history, 2, 1)->field, "spanTag8");
  // The span tag is mended first, so that the pen is the only thing left to refuse.
  history.spanTagPosition[7] = 0;
  history.penTagPosition[0] = 1;  // beyond the one logged tag
  EXPECT_EQ(placement::CheckHistoryTrendSettings(history, 2, 1)->field, "penTag1");
}

}  // namespace
}  // namespace orvek::test
