/*
 * Works the bar gauge's property sheet through its boxes and buttons and checks that settings, box
 * texts and number of pages stay in step. The fixture opens the sheet on fresh settings, which the
 * pages change in place. An entry is typed and then left with Tab, so that the box is committed
 * before anything is compared. Three fixed pages come first and one page for each bar follows, so
 * a new bar count also changes which pages exist.
 */
#include "plugins/fillgauge/pages/multibar_pages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "plugins/fillgauge/multibar_rules.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/sheet_pages.h"

namespace orvek::fillgauge {
namespace {

// The bar pages follow one another from kBar1, so the second bar's page is kBar1 + 1. The helpers
// below take an int for that reason.
enum Page { kStyle, kGeneral, kAxis, kBar1 };

MultibarSettings NewBars() {
  MultibarSettings s;
  s.model = MultibarBaseModel(523);
  s.languageCount = 2;
  s.languageName = {"English", "German"};
  s.objectLabel[1] = u"Tanks";
  s.labelShown = true;
  // Different fills for the four bars help the preview reach the four colours that the page test
  // asks for.
  const Rgb fills[] = {0xF00000, 0x00F000, 0x0000F0, 0x00F0F0};
  for (std::size_t b = 0; b < s.bars.size(); ++b) s.bars[b].fillColour = fills[b];
  return s;
}

struct Sheet {
  MultibarSettings settings = NewBars();
  test::FakeSheetTags tags;
  test::ScriptedPrompts prompts;
  MultibarPages pages{settings, 161, tags, prompts, nullptr};

  Sheet() { test::Open(pages.Sheet()); }
  QWidget& On(int page) {
    pages.Sheet().ShowPage(page);
    return *pages.Sheet().Page(page);
  }
  void Enter(int page, const char* box, const QString& text) {
    QWidget& shown = On(page);
    test::Type(shown, box, text);
    QTest::keyClick(&test::Child<QLineEdit>(shown, box), Qt::Key_Tab);
  }
};

TEST(MultibarPages, EachPageShowsTheBarsAndItsFields) {
  Sheet sheet;
  ASSERT_EQ(sheet.pages.Sheet().PageCount(), 7);
  const char* names[] = {"multibar_sheet_style", "multibar_sheet_general", "multibar_sheet_axis",
                         "multibar_sheet_bar1",  "multibar_sheet_bar2",    "multibar_sheet_bar3",
                         "multibar_sheet_bar4"};
  for (int page = 0; page < 7; ++page) {
    QWidget& shown = sheet.On(page);
    EXPECT_GE(test::ColoursIn(test::Child<QWidget>(shown, "preview").grab().toImage()), 4)
        << names[page];
    test::SavePicture(sheet.pages.Sheet(), names[page]);
  }
}

TEST(MultibarPages, TheBarCountTakesItsPagesWithIt) {
  Sheet sheet;
  sheet.Enter(kStyle, "barCount", "5");
  EXPECT_EQ(sheet.prompts.Last(), "Invalid number of bars.");
  EXPECT_EQ(test::Child<QLineEdit>(sheet.On(kStyle), "barCount").text(), "4");
  EXPECT_EQ(sheet.pages.Sheet().PageCount(), 7);
  // Two bars leave 3 + 2 = 5 pages, and the third bar's box on the axis page is disabled.
  sheet.Enter(kStyle, "barCount", "2");
  EXPECT_EQ(sheet.pages.Sheet().PageCount(), 5);
  EXPECT_FALSE(test::Child<QLineEdit>(sheet.On(kAxis), "value3").isEnabled());
  test::Click(sheet.On(kStyle), "countUp");
  EXPECT_EQ(sheet.pages.Sheet().PageCount(), 6);
  EXPECT_EQ(sheet.settings.barCount, 3);
}

TEST(MultibarPages, TheGapSteppedDownFromNothingTakesTheMostThatFits) {
  Sheet sheet;
  QWidget& style = sheet.On(kStyle);
  sheet.Enter(kStyle, "gap", "0");
  test::Click(style, "gapDown");
  EXPECT_EQ(test::Child<QLineEdit>(style, "gap").text(), "45");
  // The gap goes back to 0 before the width grows. With 45 still set, a width of 68 would need 4 x
  // 113 + 5 = 457, while without a gap it needs 277.
  sheet.Enter(kStyle, "gap", "0");
  sheet.Enter(kStyle, "barWidth", "68");
  test::Click(style, "gapDown");
  EXPECT_EQ(test::Child<QLineEdit>(style, "gap").text(), "0");
  EXPECT_EQ(sheet.settings.gap, 0);
}

TEST(MultibarPages, RefusedLimitsKeepTheStoredOnesAndTagsStayChosen) {
  Sheet sheet;
  // A maximum of 0 does not lie above the stored minimum, so the box returns to 500.
  sheet.Enter(kBar1, "max", "0");
  EXPECT_EQ(sheet.prompts.Last(), "Max tag value must be greatar than min tag value.");
  EXPECT_EQ(test::Child<QLineEdit>(sheet.On(kBar1), "max").text(), "500");
  // 600 is over the limit of 500 that was just kept, so the simulated value stays at 250.
  sheet.Enter(kBar1, "value1", "600");
  EXPECT_EQ(sheet.settings.bars[0].simulatedValue, 250);
  sheet.Enter(kAxis, "major", "11");
  EXPECT_EQ(sheet.prompts.Last(), "Invalid major divisions");

  QWidget& bar = sheet.On(kBar1 + 1);
  test::Choose(bar, "tags", "D0002 ( Flow )");
  // The tag is chosen before the button is pressed, because defining tags may move it in the list.
  // Text and position are both compared afterwards.
  test::Click(bar, "tagButton");
  EXPECT_EQ(test::Child<QComboBox>(bar, "tags").currentText(), "D0002 ( Flow )");
  EXPECT_EQ(sheet.settings.bars[1].tagPosition, 2);
}

}  // namespace
}  // namespace orvek::fillgauge
