/*
 * Drives the meter's property sheet as a user would: a test shows a page, types into a named box,
 * then compares the boxes, the record and the last prompt. The fixture joins a fresh record, a
 * fake tag list and scripted prompts to the pages, which change that same record. An entry can be
 * refused at two moments, when its box is committed or when the sheet is asked to leave the page,
 * and in both cases the stored value has to survive.
 */
#include "plugins/dialgauge/pages/meter_pages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/sheet_pages.h"

namespace orvek::dialgauge {
namespace {

enum Page { kForeground, kBackground, kGeneral, kOperation };

// Fields not set here keep the record's defaults, and the tests rely on them: 4 major divisions, a
// range of 0 to 500 and 5 colour ranges.
MeterAttributeRecord NewMeter() {
  MeterAttributeRecord r;
  r.model = MeterBaseModel(523);
  r.labelOn = true;
  r.languageCount = 2;
  r.languageName = {"English", "German"};
  r.labelText[1] = u"Druck";
  r.tagIndex = 1;
  return r;
}

struct Sheet {
  MeterAttributeRecord record = NewMeter();
  test::FakeSheetTags tags;
  test::ScriptedPrompts prompts;
  // Declared last because members are built in order and the pages are given the three above. They
  // are also destroyed first.
  MeterPages pages{record, tags, prompts, nullptr};

  Sheet() { test::Open(pages.Sheet()); }
  // Fetching a page brings it to the front, so even a test that only wants to read a box may set
  // off the leave check of the page shown before.
  QWidget& On(Page page) {
    pages.Sheet().ShowPage(page);
    return *pages.Sheet().Page(page);
  }
  void Enter(Page page, const char* box, const QString& text) {
    test::EnterIn(On(page), box, text);
  }
};

TEST(MeterPages, EachPageShowsTheMeterAndItsFields) {
  Sheet sheet;
  const char* names[] = {"meter_sheet_foreground", "meter_sheet_background", "meter_sheet_general",
                         "meter_sheet_operation"};
  for (int page = kForeground; page <= kOperation; ++page) {
    QWidget& shown = sheet.On(static_cast<Page>(page));
    EXPECT_GE(test::ColoursIn(test::Child<QWidget>(shown, "preview").grab().toImage()), 4)
        << names[page];
    test::SavePicture(sheet.pages.Sheet(), names[page]);
  }
  EXPECT_EQ(test::Child<QLineEdit>(sheet.On(kForeground), "max").text(), "500");
  EXPECT_EQ(test::Child<QComboBox>(sheet.On(kOperation), "tags").currentText(), "D0002 ( Flow )");
}

TEST(MeterPages, RefusedEntriesKeepTheStoredValues) {
  Sheet sheet;
  sheet.Enter(kForeground, "major", "11");
  EXPECT_EQ(sheet.prompts.Last(), "Invalid Major Divisions");
  EXPECT_EQ(sheet.prompts.LastCaption(), "Analog meter");
  EXPECT_EQ(sheet.record.majorDivisions, 4);
  sheet.Enter(kForeground, "min", "600");
  EXPECT_EQ(sheet.prompts.Last(), "Max value must be greatar than min value.");
  EXPECT_EQ(test::Child<QLineEdit>(sheet.On(kForeground), "min").text(), "0");
  // Equality is refused just as 600 was: the maximum is 500 and the minimum must stay below it.
  sheet.Enter(kForeground, "min", "500");
  EXPECT_EQ(sheet.prompts.Last(), "Max value must be greatar than min value.");
  EXPECT_EQ(sheet.prompts.LastCaption(), "") << "the default caption";

  sheet.Enter(kBackground, "colourPatches", "7");
  EXPECT_EQ(sheet.record.rangeCount, 5);
  EXPECT_EQ(test::Child<QLineEdit>(sheet.On(kBackground), "colourPatches").text(), "5");
  // Boundaries of 150 and then 120 run backwards. Asking for another page brings the refusal: the
  // background page stays in front and the stored 100 and 200 are back.
  sheet.Enter(kBackground, "boundary1", "150");
  sheet.Enter(kBackground, "boundary2", "120");
  sheet.pages.Sheet().ShowPage(kGeneral);
  EXPECT_EQ(sheet.prompts.Last(), "Invalid color range");
  EXPECT_EQ(sheet.pages.Sheet().CurrentPage(), sheet.pages.Sheet().Page(kBackground));
  EXPECT_EQ(sheet.record.rangeBoundary[1], 100);
  EXPECT_EQ(test::Child<QLineEdit>(sheet.On(kBackground), "boundary2").text(), "200");
}

TEST(MeterPages, AnglesRefusedOnTheLargeDisplaysKeepTheOperationPage) {
  Sheet sheet;
  // By the prompt's rule a start of 200 allows ends from 201 to 559, so 100 fails and the stored
  // 180 stays.
  sheet.Enter(kOperation, "startAngle", "200");
  sheet.Enter(kOperation, "endAngle", "100");
  sheet.pages.Sheet().ShowPage(kForeground);
  EXPECT_EQ(sheet.prompts.Last(),
            "End angle must be gretar than Start angle and less than (Start angle + 360) "
            "degrees.");
  EXPECT_EQ(sheet.pages.Sheet().CurrentPage(), sheet.pages.Sheet().Page(kOperation));
  EXPECT_EQ(sheet.record.endAngle, 180);
}

TEST(MeterPages, TheTagButtonKeepsTheChosenTagAndHexadecimalRereadsTheValues) {
  Sheet sheet;
  QWidget& operation = sheet.On(kOperation);
  test::Click(operation, "tagButton");
  EXPECT_EQ(sheet.tags.definitions, 1);
  // NewMeter had this tag at position 1. The definition moved it to 2, so the record's number has
  // to follow the tag.
  EXPECT_EQ(sheet.record.tagIndex, 2);
  EXPECT_EQ(test::Child<QComboBox>(operation, "tags").currentText(), "D0002 ( Flow )");

  test::Choose(operation, "dataType", "Hexadecimal");
  // The digits stay and their base changes: 500 read as hexadecimal is 5 x 256 = 1280.
  EXPECT_EQ(sheet.record.displayMax, 1280);
  EXPECT_EQ(test::Child<QLineEdit>(operation, "endValue").text(), "500");
  // A tag of a node that keeps BCD makes the meter read BCD.
  test::Choose(operation, "tags", "D0000 ( Speed )");
  EXPECT_EQ(sheet.record.dataType, ValueType::Bcd);
}

TEST(MeterPages, AnEqualRealRangeIsRefusedAndAStoredOneGivesWayToTheToolsRange) {
  Sheet sheet;
  sheet.record.dataType = ValueType::Float;
  sheet.record.displayMin = 40;
  sheet.record.displayMax = 40;
  // The minimum is 40, so 40.5 makes a valid real range, and typing 40 afterwards would close it
  // again.
  sheet.Enter(kForeground, "max", "40.5");
  EXPECT_EQ(sheet.record.displayMax, 40.5);
  sheet.Enter(kForeground, "max", "40");
  EXPECT_EQ(sheet.prompts.Last(), "Min and Max values for display range cannot be equal");
  EXPECT_EQ(sheet.prompts.LastCaption(), "Analog meter");
  EXPECT_EQ(sheet.record.displayMax, 40.5) << "the value before stays";

  Sheet loaded;
  loaded.record.dataType = ValueType::Float;
  loaded.record.displayMin = 40;
  loaded.record.displayMax = 40;
  // Here the stored range is already 40 to 40, so there is no valid one to go back to. Both ends
  // are replaced, by 0 and 500.
  loaded.Enter(kForeground, "max", "40");
  EXPECT_EQ(loaded.record.displayMin, 0);
  EXPECT_EQ(loaded.record.displayMax, 500);
}

}  // namespace
}  // namespace orvek::dialgauge
