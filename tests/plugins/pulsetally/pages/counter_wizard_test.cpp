// The counter wizard as an engineer goes through it: an input chosen, its mode, and its sheet's
// pages, each refused value told as it is left; a cancelled window gives its input back.
#include "plugins/pulsetally/pages/counter_wizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::pulsetally {
namespace {

using test::Child;
using test::Choose;
using test::Click;

/// Types into a box and leaves it, as when the focus moves on.
void Enter(QWidget& page, const char* box, const char* text) {
  test::Type(page, box, text);
  // Qt sends this signal on Return or when the focus goes; it is emitted by hand so that the
  // page's check runs without either.
  emit Child<QLineEdit>(page, box).editingFinished();
}

// Finding a page also brings it to the front, as a click on its tab would, and that is what sets
// off the check of its stored values. Tests therefore call this in the order in which the engineer
// opens the pages.
QWidget& Page(QDialog& sheet, const QString& title) {
  auto& pages = Child<QTabWidget>(sheet, "pages");
  for (int i = 0; i < pages.count(); ++i) {
    if (pages.tabText(i) == title) {
      pages.setCurrentIndex(i);
      return *pages.widget(i);
    }
  }
  ADD_FAILURE() << "no page " << title.toStdString();
  // The failure is already recorded; the first page is returned only so that the caller has a
  // valid reference to go on with.
  return *pages.widget(0);
}

class CounterWizard : public ::testing::Test {
 protected:
  CounterWizard() {
    for (int i = 0; i < kEntries; ++i) table[static_cast<std::size_t>(i)].inputA = i;
  }
  /// Configures X000`input` in `mode` through the main window, dealing with its sheet.
  void Configure(int input, const char* mode, std::function<void(QDialog&)> sheet) {
    // The window works on the fixture's own table, so tests can prepare entries before this call
    // and inspect them after it.
    CounterWizardWindow window({table, home, prompts});
    test::Open(window);
    Choose(window, "input", QString("X%1").arg(input, 4, 10, QChar('0')));
    Choose(window, "type", mode);
    {
      // The handler must be in place before the click, because a modal sheet holds up the click
      // until it is closed.
      test::WhenModal shown(std::move(sheet));
      Click(window, "configure");
    }
    // The main window is accepted even when the sheet was cancelled, so a cancelled edit has to be
    // undone by the sheet's own cancel.
    Click(window, "ok");
  }

  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  CounterTable table;
};

TEST_F(CounterWizard, ACounterWithRateTakesAQuadratureInputAndAnEvenPresetRegister) {
  Configure(3, "Counter with Rate", [this](QDialog& sheet) {
    EXPECT_EQ(sheet.windowTitle(), "Configure counter X0003");
    QWidget& general = Page(sheet, "General");
    Click(general, "enableCounter");
    // The count decides which preset pages are offered; "Preset 2" can be opened below only once
    // it is 2.
    Choose(general, "presetCount", "2");
    Choose(general, "counterType", "Quadrature");
    EXPECT_EQ(Child<QLabel>(general, "directionInputShown").text(), "X0001");
    QWidget& preset = Page(sheet, "Preset 2");
    Enter(preset, "presetValue", "7");
    EXPECT_EQ(prompts.Last(), "Select only Even value of Data Register");
    // The refused odd number is replaced by zero in the box, so no bad value is left to store on
    // OK.
    EXPECT_EQ(Child<QLineEdit>(preset, "presetValue").text(), "0000");
    Enter(preset, "presetValue", "8");
    // Pending repaints are handled first, so that the picture shows the value just entered.
    QApplication::processEvents();
    test::SavePicture(sheet, "pulsetally_preset");
    Click(sheet, "ok");
  });
  const CounterEntry& x3 = table[3];
  EXPECT_EQ(x3.mode, CounterWithRate);
  EXPECT_EQ(x3.counterType, 1);
  EXPECT_EQ(x3.directionInput, 1);
  EXPECT_EQ(x3.presetCount, 2);
  // Pages are counted from 1 and the array from 0, so "Preset 2" is element 1.
  EXPECT_EQ(x3.presetValue[1], 8);

  // A second "Configure" that is cancelled gives back what the first one kept.
  Configure(3, "Counter with Rate", [this](QDialog& sheet) {
    QWidget& preset = Page(sheet, "Preset 2");
    // 10 is even and in range, so nothing but the cancel can keep it from replacing the stored 8.
    Enter(preset, "presetValue", "10");
    Click(sheet, "cancel");
  });
  EXPECT_EQ(table[3].presetValue[1], 8);
  EXPECT_EQ(table[3].counterType, 1);
}

// Starts from stored values that the pages cannot show as they are: a count of 0 and a reset
// letter R.
TEST_F(CounterWizard, AZeroPresetCountKeepsTheOneShownAndARetypedLetterIsTakenAgain) {
  table[2].presetCount = 0;
  table[2].resetValueKind = 1;  // R, which the Reset page does not take
  table[2].resetValue = 7;
  Configure(2, "Counter with Rate", [this](QDialog& sheet) {
    QWidget& reset = Page(sheet, "Reset");
    ASSERT_EQ(Child<QLineEdit>(reset, "resetValueLetter").text(), "R");
    // The box already shows R. Leaving it again must still count as an entry, which is refused and
    // replaced by D.
    Enter(reset, "resetValueLetter", "R");
    EXPECT_EQ(prompts.Last(), "Invalid Entry.\nValid Entry:- D or K");
    EXPECT_EQ(Child<QLineEdit>(reset, "resetValueLetter").text(), "D");
    Enter(reset, "resetValueValue", "12");
    // Retyping the same D is likewise taken as a new choice, so the 12 entered just before is
    // lost.
    Enter(reset, "resetValueLetter", "D");
    EXPECT_EQ(Child<QLineEdit>(reset, "resetValueValue").text(), "0000") << "D sets it back";
    Click(sheet, "ok");
  });
  EXPECT_EQ(table[2].presetCount, 1) << "the one preset that the page showed";
  EXPECT_EQ(table[2].resetValueKind, 0);
  EXPECT_EQ(table[2].resetValue, 0);
}

// Each stored fault lies on a different page and has its own message or stays silent, so the
// messages tell which pages have been checked. TakeShown empties the list, and each expectation
// sees only what came since the last one.
TEST_F(CounterWizard, APagesStoredValuesAreCheckedWhenItFirstOpensAndOnlyThen) {
  CounterEntry& x1 = table[1];
  x1.presetCount = 2;
  x1.counterRegister = 500;
  x1.rateRegister = 5000;
  x1.presetValue[1] = 7;  // D, odd
  x1.presetValue[2] = 9;  // on a page that the count hides
  Configure(1, "Counter with Rate", [this, &x1](QDialog& sheet) {
    EXPECT_EQ(prompts.TakeShown(),
              std::vector<std::string>{"Invalid Entry.\nValid Range:- 0000 to 0177"})
        << "the General page opens with the sheet";
    // The rate register is over its limit of 999 too, but its page has not been opened, so it is
    // neither reported nor changed.
    EXPECT_EQ(x1.rateRegister, 5000);
    QWidget& preset = Page(sheet, "Preset 2");
    EXPECT_EQ(prompts.TakeShown(),
              std::vector<std::string>{"Select only Even value of Data Register"});
    EXPECT_EQ(Child<QLineEdit>(preset, "presetValue").text(), "0000");
    EXPECT_EQ(Child<QLabel>(preset, "outputShown").text(), "B0000");
    EXPECT_EQ(Child<QLabel>(preset, "presetShown").text(), "D0000");
    Page(sheet, "Rate");
    EXPECT_EQ(prompts.TakeShown(),
              std::vector<std::string>{"Invalid Entry.\nValid Entry:- 0000 to 0999"});
    // The page was checked and repaired on its first visit; coming back must not tell the engineer
    // again.
    Page(sheet, "Preset 2");
    EXPECT_TRUE(prompts.TakeShown().empty()) << "a page is checked once";
    // The number boxes take digits alone.
    QWidget& general = Page(sheet, "General");
    Click(general, "enableCounter");
    // The letter is dropped and the digits close up to 12, which lies within the register's range
    // of 0 to 177.
    Enter(general, "counterRegisterNumber", "1a2");
    EXPECT_EQ(Child<QLineEdit>(general, "counterRegisterNumber").text(), "12");
    Click(sheet, "ok");
  });
  EXPECT_EQ(x1.counterRegister, 12);
  EXPECT_EQ(x1.presetValue[1], 0);
  EXPECT_EQ(x1.presetValue[2], 9) << "a page never opened keeps what it held";
  // OK adds no messages of its own, not even for the odd 9 on the hidden page.
  EXPECT_TRUE(prompts.TakeShown().empty());
}

TEST_F(CounterWizard, TheHighSpeedModeOffersOnePresetAndNoRate) {
  Configure(1, "High Speed Mode", [](QDialog& sheet) {
    QWidget& general = Page(sheet, "General");
    EXPECT_EQ(Child<QComboBox>(general, "presetCount").count(), 1);
    auto& pages = Child<QTabWidget>(sheet, "pages");
    QStringList titles;
    // The titles are compared as a whole list, so an extra page such as "Rate" fails the test as
    // surely as a missing one.
    for (int i = 0; i < pages.count(); ++i) titles << pages.tabText(i);
    EXPECT_EQ(titles, (QStringList{"General", "Reset", "Preset 1"}));
    QWidget& preset = Page(sheet, "Preset 1");
    EXPECT_FALSE(Child<QComboBox>(preset, "lowerBlock").isEnabled());
    EXPECT_FALSE(Child<QComboBox>(preset, "higherBlock").isEnabled());
    Click(sheet, "ok");
  });
  EXPECT_EQ(table[1].mode, HighSpeed);
}

TEST_F(CounterWizard, AnInterruptInputKeepsAStoredBlockThatTheLibraryLacks) {
  std::strcpy(table[2].interruptBlock.data(), "Gone");
  Configure(2, "Interrupt only", [](QDialog& window) {
    EXPECT_EQ(window.windowTitle(), "Configure interrupt X0002");
    // The list cannot show a name it lacks and falls back to "None". As the engineer does not
    // touch it, OK must not take that for a choice and wipe the stored name.
    EXPECT_EQ(Child<QComboBox>(window, "block").currentText(), "None");
    Click(window, "enableInterrupt");
    Click(window, "ok");
  });
  EXPECT_EQ(table[2].interruptEnabled, 1);
  EXPECT_STREQ(table[2].interruptBlock.data(), "Gone");
}

}  // namespace
}  // namespace orvek::pulsetally
