// Word buttons, word lamps and text wizard objects placed and edited in Orvek32's screen editor
// through their property sheets, as a user does: the states that "Add new state" makes, a
// deletion that Cancel takes back whole, and a text wizard's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "plugins/common/pages/word_button_pages.h"
#include "plugins/cyclekey/word_button_states.h"
#include "raster/pixel_image.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/word_button_objects.h"
#include "studio/placement/word_button_placement.h"
#include "tests/studio/placement/orvek32_screen.h"

namespace orvek::test {
namespace {

// The fixture starts on an empty project with one language, so each test places its own objects
// and the first one placed is the first on the screen.
class WordButtons : public Orvek32Screen {
 protected:
  WordButtons() {
    Start(model::NewApplication(523, formats::Orientation::Horizontal, {}, "English"));
  }

  // Gives the object placed last, so a second placing changes what a new call returns. It throws
  // std::bad_cast when that object is no word button, and the screen must not be empty.
  objects::WordButtonObject& Button() {
    return dynamic_cast<objects::WordButtonObject&>(*Screen().objects.back());
  }
};

QString Text(QDialog& dialog, const char* name) { return Child<QLineEdit>(dialog, name).text(); }

/// The size of what the states page's preview draws over the screen's colour.
QSize DrawnInPreview(QDialog& sheet) {
  // The label's pixmap is read back as an image, so the size is measured from what was drawn and
  // not from a setting.
  const QImage shown = Child<QLabel>(sheet, "preview").pixmap().toImage();
  // The top left pixel stands for the background, which holds as long as the drawn button does not
  // reach that corner.
  const QRgb paper = shown.pixel(0, 0);
  QRect drawn;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      // Uniting with a null rectangle gives the other one, so the first differing pixel starts the
      // box and later ones widen it. With nothing drawn the size stays 0 by 0.
      if (shown.pixel(x, y) != paper) drawn |= QRect(x, y, 1, 1);
    }
  }
  return drawn.size();
}

// The first state covers 0 to 100, and each added one starts one above the last high limit and
// ends a hundred above it: 101 to 200, then 201 to 300.
TEST_F(WordButtons, TwoAddedStatesFollowTheFirstByAHundredEach) {
  const bool came = user.Place(230, At({20, 40}), [](QDialog& sheet) {
    SavePicture(sheet, "word_button_states_page");
    Click(sheet, "addState");
    Click(sheet, "addState");
    // The fields are numbered from 0 like the states, so low1 belongs to the second state.
    EXPECT_EQ(Text(sheet, "low1"), "101");
    EXPECT_EQ(Text(sheet, "high1"), "200");
    EXPECT_EQ(Text(sheet, "low2"), "201");
    EXPECT_EQ(Text(sheet, "high2"), "300");
    SavePicture(sheet, "word_button_three_states");
    Child<QTabWidget>(sheet, "tabs").setCurrentIndex(1);
    SavePicture(sheet, "word_button_general_page");
    Click(sheet, "ok");
  });
  // Place tells whether the sheet came up at all; without this check the expectations inside the
  // lambda could be skipped unseen.
  ASSERT_TRUE(came);
  const objects::WordButtonObject& button = Button();
  ASSERT_EQ(button.settings.stateCount, 3);
  EXPECT_EQ(button.settings.states[1].lowLimit, 101);
  EXPECT_EQ(button.settings.states[2].highLimit, 300);
  EXPECT_EQ(button.rect.Extent(), (raster::Size{100, 60}));
  QApplication::processEvents();
  SavePicture(window, "orvek32_word_button_placed");
}

// The preview is measured three times: for the button being placed, for one that fits and for one
// that is larger than the preview's limit.
TEST_F(WordButtons, ThePreviewShowsTheButtonAtItsOwnSizeUpTo320By240) {
  QSize placed;
  ASSERT_TRUE(user.Place(230, At({20, 40}), [&placed](QDialog& sheet) {
    placed = DrawnInPreview(sheet);
    Click(sheet, "ok");
  }));
  EXPECT_EQ(placed, QSize(100, 60)) << "the size that the tool gives, not the record's 80 x 80";
  objects::WordButtonObject& button = Button();
  const struct {
    raster::Size object;
    QSize shown;
  } kSizes[] = {{{150, 90}, {150, 90}}, {{400, 300}, {320, 240}}};
  for (const auto& size : kSizes) {
    // The size is set on the object itself, so the sheet opened next has to take it from there.
    // 150 by 90 is shown as it is, while 400 by 300 is cut down to 320 by 240.
    button.rect = raster::Rect::At({0, 0}, size.object);
    QSize shown;
    ASSERT_TRUE(user.Edit(button, [&shown](QDialog& sheet) {
      shown = DrawnInPreview(sheet);
      // Cancel leaves the object alone, so the next turn of the loop changes nothing but the size.
      Click(sheet, "cancel");
    }));
    EXPECT_EQ(shown, size.shown) << size.object.width << " x " << size.object.height;
  }
}

/// The rows that a text of its colour inks within a word button drawn at 1:1, its border apart.
int InkedRows(const objects::WordButtonObject& button, int state, raster::Rgb ink) {
  // The colours are those of model 523, the one the fixture's project is made for.
  const raster::ColourModel colours = objects::ColoursOf(523);
  // The canvas starts in grey, so that black ink can be told from pixels never drawn on. It is 800
  // by 600 and has to hold the button at its place on the screen.
  raster::PixelImage pixels({800, 600}, raster::ColourCodeOf(colours, 0xC0C0C0));
  button.DrawState({pixels.MakeCanvas(), colours}, state, 0);
  // One pixel is taken off each side, so that a border in the ink's colour is not counted as text.
  // The right and bottom edges belong to the rectangle, hence the <= in both loops.
  const raster::Rect inside = {button.rect.left + 1, button.rect.top + 1, button.rect.right - 1,
                               button.rect.bottom - 1};
  int rows = 0;
  for (int y = inside.top; y <= inside.bottom; ++y) {
    for (int x = inside.left; x <= inside.right; ++x) {
      // Both sides are codes of the same colour model, so the ink is compared as it is really
      // drawn.
      if (pixels.At(x, y) == raster::ColourCodeOf(colours, ink)) {
        ++rows;
        // One inked pixel is enough for a row; without leaving the loop here the count would be of
        // pixels.
        break;
      }
    }
  }
  return rows;
}

TEST_F(WordButtons, TheFontButtonsTakeAFaceAStyleAndASizeThatTheTextsAreDrawnIn) {
  // Both font buttons are answered by this one function, so the caption and the label must end
  // with equal fonts.
  const auto chooseBold24 = [](QDialog& font) {
    EXPECT_EQ(font.windowTitle(), "Font");
    for (const char* heading : {"&Font:", "Font St&yle:", "&Size:", "Sample"}) {
      bool found = false;
      // A heading may be a label with a text or a group box with a title, so both properties are
      // read from every child. A property that a child lacks reads as an empty string and matches
      // nothing.
      for (const QObject* child : font.findChildren<QObject*>()) {
        found = found || child->property("text").toString() == heading ||
                child->property("title").toString() == heading;
      }
      EXPECT_TRUE(found) << heading;
    }
    auto& faces = Child<QListWidget>(font, "faces");
    // value(0) gives a null item when the face is not in the list, where indexing an empty result
    // would be undefined.
    faces.setCurrentItem(faces.findItems("DejaVu Sans", Qt::MatchExactly).value(0));
    Child<QListWidget>(font, "styles").setCurrentRow(1);
    auto& sizes = Child<QListWidget>(font, "sizes");
    sizes.setCurrentItem(sizes.findItems("24", Qt::MatchExactly).value(0));
    SavePicture(font, "word_button_font_dialog");
    Click(font, "ok");
  };
  ASSERT_TRUE(user.Place(230, At({20, 40}), [](QDialog& sheet) { Click(sheet, "ok"); }));
  objects::WordButtonObject& button = Button();
  // Enlarged before the first count, so that both counts are taken at the same size and differ by
  // the text alone.
  button.rect = raster::Rect::At({20, 40}, {160, 80});
  const int before = InkedRows(button, 0, 0);
  ASSERT_TRUE(user.Edit(button, [&](QDialog& sheet) {
    {
      // The handler is set before the click because the font dialog runs inside it. The block ends
      // its life before the next one is set up.
      WhenModal font(chooseBold24);
      Click(sheet, "captionFont");
    }
    Child<QTabWidget>(sheet, "tabs").setCurrentIndex(1);
    // The label is switched on here too, so the rows counted at the end come from both texts.
    Child<QCheckBox>(sheet, "labelOn").setChecked(true);
    {
      WhenModal font(chooseBold24);
      Click(sheet, "labelFont");
    }
    SavePicture(sheet, "word_button_general_page_fonts");
    Click(sheet, "ok");
  }));
  const cyclekey::WordButtonSettings& s = button.settings;
  for (const plugins::LogicalFont* font : {&s.stateFont, &s.labelFont}) {
    // 24 points at 96 dots an inch are 24 * 96 / 72 = 32 pixels. In a Windows logical font a
    // negative height means the height of the characters without their internal leading.
    EXPECT_EQ(font->height, -32);
    // 700 is the Windows weight for bold, which the second row of the styles gave.
    EXPECT_EQ(font->weight, 700);
    EXPECT_EQ(font->charSet, 131);
    EXPECT_EQ(font->face, u"DejaVu Sans");
  }
  // The point size is kept in tenths, so 24 points are stored as 240.
  EXPECT_EQ(s.statePointSize, 240);
  EXPECT_EQ(s.labelPointSize, 240);
  EXPECT_GT(InkedRows(button, 0, 0), before + 10) << "the caption and the label in 24 points";
  QApplication::processEvents();
  SavePicture(window, "orvek32_word_button_fonts");
}

// A deletion in the sheet moves settings, task lists and pictures together, so Cancel has to bring
// back all three and not the settings alone.
TEST_F(WordButtons, CancelAfterDeletingAStateKeepsEveryListAndPicture) {
  ASSERT_TRUE(user.Place(230, At({20, 40}), [](QDialog& sheet) {
    Click(sheet, "addState");
    Click(sheet, "addState");
    Click(sheet, "ok");
  }));
  objects::WordButtonObject& button = Button();
  // Every state gets contents of its own, so that a shift by one place shows. The third, for
  // example, goes to screen 4, holds picture bytes of 3 and names library picture 32.
  for (int state = 0; state < 3; ++state) {
    const auto at = static_cast<std::size_t>(state);
    button.stateLists[at][0].push_back(
        model::Task::GoToScreen(static_cast<std::uint16_t>(state + 2)));
    button.pictureCopies[at] = Bytes(8, static_cast<std::uint8_t>(state + 1));
    button.settings.states[at].libraryPicture = 30 + state;
  }
  // A full copy taken before the sheet opens, since `button` refers to the object being edited.
  const objects::WordButtonObject before = button;
  ASSERT_TRUE(user.Edit(button, [](QDialog& sheet) {
    // Delete works on the state whose field has the focus, so the second state is picked by its
    // low limit. Events are then run to let the focus arrive before the click.
    Child<QLineEdit>(sheet, "low1").setFocus();
    QApplication::processEvents();
    {
      // The deletion asks first, and the question is answered while the click is still running.
      WhenModal confirm(ClickOn("Yes"));
      Click(sheet, "deleteState");
    }
    EXPECT_EQ(Text(sheet, "low1"), "201") << "state 3 moved up";
    Click(sheet, "cancel");
  }));
  EXPECT_EQ(button.settings, before.settings);
  EXPECT_EQ(button.stateLists, before.stateLists);
  EXPECT_EQ(button.pictureCopies, before.pictureCopies);
  // The next button starts from the defaults, with one state of 0 to 100.
  EXPECT_TRUE(user.Place(230, At({200, 40}), [](QDialog& sheet) {
    // A new button must take nothing over from the sheet cancelled just before, where further
    // states were on show.
    EXPECT_EQ(Text(sheet, "low0"), "0");
    EXPECT_EQ(Text(sheet, "high0"), "100");
    Click(sheet, "ok");
  }));
  EXPECT_EQ(Button().settings.stateCount, 1);
  EXPECT_EQ(Button().settings.states[0].highLimit, 100);
}

// The language is chosen on the states page but also changes what the label on the other page
// shows, so a text typed earlier has to be stored under its own language before the switch.
TEST_F(WordButtons, ALanguageChosenOnOnePageLeavesTheOtherLanguagesTextsAlone) {
  // The second language is added before the sheet opens, so that German is there to choose.
  App().unit.languageCount = 2;
  App().unit.languageNames[1] = "German";
  ASSERT_TRUE(user.Place(230, At({20, 40}), [](QDialog& sheet) {
    auto& tabs = Child<QTabWidget>(sheet, "tabs");
    tabs.setCurrentIndex(1);
    // A click toggles the box, so it is made only when the label is off; otherwise it would switch
    // the label off.
    if (!Child<QCheckBox>(sheet, "labelOn").isChecked()) Click(sheet, "labelOn");
    Type(sheet, "labelText", "Pump");
    // QLineEdit sends this signal on Enter or when it loses the focus. The test sends it by hand,
    // so that the sheet takes the text as it would from a user leaving the field.
    emit Child<QLineEdit>(sheet, "labelText").editingFinished();
    tabs.setCurrentIndex(0);
    Choose(sheet, "captionLanguage", "German");
    Type(sheet, "caption", "Pumpe");
    tabs.setCurrentIndex(1);
    EXPECT_NE(Text(sheet, "labelText"), "Pump") << "the German label shows";
    Click(sheet, "ok");
  }));
  const auto& s = Button().settings;
  // Only the start is compared, so whatever the stored text holds after the word does not matter
  // here.
  EXPECT_EQ(s.labelText[0].substr(0, 4), u"Pump");
  // Index 0 is English and 1 German. The search covers the whole text, so the English word may not
  // turn up anywhere in the German label.
  EXPECT_EQ(s.labelText[1].find(u"Pump"), std::u16string::npos) << "English stays English";
  EXPECT_EQ(s.states[0].text[1].substr(0, 5), u"Pumpe");
  EXPECT_EQ(s.states[0].text[0].find(u"Pumpe"), std::u16string::npos);
}

// The counterpart of the cancelled deletion: after OK the third state has moved into the second
// place with everything that belongs to it.
TEST_F(WordButtons, ADeletedStateTakesItsListsAndPictureWithIt) {
  ASSERT_TRUE(user.Place(230, At({20, 40}), [](QDialog& sheet) {
    Click(sheet, "addState");
    Click(sheet, "addState");
    Click(sheet, "ok");
  }));
  objects::WordButtonObject& button = Button();
  for (int state = 0; state < 3; ++state) {
    const auto at = static_cast<std::size_t>(state);
    button.stateLists[at][0].push_back(
        model::Task::GoToScreen(static_cast<std::uint16_t>(state + 2)));
    button.pictureCopies[at] = Bytes(8, static_cast<std::uint8_t>(state + 1));
  }
  // Keeps the lists and pictures under their old numbers, to compare the moved ones with.
  const objects::WordButtonObject before = button;
  ASSERT_TRUE(user.Edit(button, [](QDialog& sheet) {
    Child<QLineEdit>(sheet, "low1").setFocus();
    QApplication::processEvents();
    {
      WhenModal confirm(ClickOn("Yes"));
      Click(sheet, "deleteState");
    }
    Click(sheet, "ok");
  }));
  ASSERT_EQ(button.settings.stateCount, 2);
  // The state that moved up keeps its own limits: 201 stays and is not renumbered to 101 to close
  // the gap.
  EXPECT_EQ(button.settings.states[1].lowLimit, 201);
  // What was at index 2 is now at index 1, while index 0 is not touched.
  EXPECT_EQ(button.stateLists[1], before.stateLists[2]);
  EXPECT_EQ(button.pictureCopies[1], before.pictureCopies[2]);
  EXPECT_EQ(button.stateLists[0], before.stateLists[0]);
  // The place left free is emptied, so that a state added later does not inherit the old tasks.
  EXPECT_TRUE(button.stateLists[2][0].empty());
}

// 99999 is more than the 65535 that sixteen bits hold.
TEST_F(WordButtons, ALimitPastSixteenBitsIsRefusedAndTheStoredOneComesBack) {
  ASSERT_TRUE(user.Place(230, At({20, 40}), [](QDialog& sheet) {
    auto& high = Child<QLineEdit>(sheet, "high0");
    high.setFocus();
    // The text is only set here; it is the click on "addState" that makes the sheet take it and
    // refuse it.
    high.setText("99999");
    WhenModal refusal(ClickOn("OK"));
    Click(sheet, "addState");
    EXPECT_EQ(refusal.Text().toStdString(), cyclekey::kLimitTooLarge);
    // The refused text gives way to the stored limit, so the OK that follows has a good value to
    // take.
    EXPECT_EQ(high.text(), "100");
    Click(sheet, "ok");
  }));
  // The refusal also stops the click that caused it: no second state was added.
  EXPECT_EQ(Button().settings.stateCount, 1);
  EXPECT_EQ(Button().settings.states[0].highLimit, 100);
}

// An empty text is refused and the sheet stays open, so the same sheet can then take a good one.
TEST_F(WordButtons, ATextWizardTakesItsTextAndIsSizedByItsSettings) {
  ASSERT_TRUE(user.Place(241, At({30, 50}), [](QDialog& sheet) {
    auto& text = Child<QPlainTextEdit>(sheet, "text");
    text.setPlainText("");
    EXPECT_EQ(RefusalOf(sheet).toStdString(), "Text is not defined.");
    text.setPlainText("Tank\nlevel");
    SavePicture(sheet, "text_wizard_page");
    Click(sheet, "ok");
  }));
  const auto& text = dynamic_cast<const objects::TextWizardObject&>(*Screen().objects.back());
  // The edit's single line feed is stored as a carriage return and a line feed.
  EXPECT_EQ(text.settings.objectText[0], u"Tank\r\nlevel");
  EXPECT_EQ(text.rect.Extent(), (raster::Size{100, 60}));
  QApplication::processEvents();
  SavePicture(window, "orvek32_text_wizard_placed");
}

TEST_F(WordButtons, ATextWizardKeepsEveryCharacterThatItsEditShows) {
  // Five lines of 28 letters and their breaks: 145 characters shown, 150 stored.
  QString typed;
  // Each line is 28 letters and a break, 29 characters in the edit and 30 in the store, which
  // makes 5 * 29 = 145 and 5 * 30 = 150.
  for (int line = 0; line < 5; ++line) typed += QString(28, QChar('a' + line)) + "\n";
  ASSERT_TRUE(user.Place(241, At({30, 50}), [&typed](QDialog& sheet) {
    auto& text = Child<QPlainTextEdit>(sheet, "text");
    // The added letter would be the 151st stored character, one more than there is room for.
    text.setPlainText(typed + "x");
    EXPECT_EQ(text.toPlainText(), typed) << "what the store has no room for is taken out at once";
    Click(sheet, "ok");
  }));
  const auto& wizard = dynamic_cast<const objects::TextWizardObject&>(*Screen().objects.back());
  EXPECT_EQ(wizard.settings.objectText[0].size(), 150u);
  // Taking out the carriage returns turns the stored form back into what was typed, so this proves
  // that no letter was lost at the end.
  EXPECT_EQ(QString::fromStdU16String(wizard.settings.objectText[0]).remove('\r'), typed);
  // The sheet is opened again to check the way back, from 150 stored characters to the 145 shown.
  Edit(wizard, [&typed](QDialog& sheet) {
    EXPECT_EQ(Child<QPlainTextEdit>(sheet, "text").toPlainText(), typed);
    Click(sheet, "cancel");
  });
}

// Level sorts before Total and pushes it from the first place among the registers to the second. A
// choice remembered by its position would then point to Level.
TEST_F(WordButtons, TheTagButtonKeepsTheChosenTagWhenAnEarlierOneIsAdded) {
  AddOwnTag(App(), formats::DataKind::Register, "R0020", "Total", 2);
  ASSERT_TRUE(user.Place(230, At({20, 40}), [this](QDialog& sheet) {
    Choose(sheet, "stateTag", "R0020 ( Total )");
    {
      // The tag dialog adds a tag that sorts before the chosen one.
      WhenModal tags([this](QDialog& dialog) {
        AddOwnTag(App(), formats::DataKind::Register, "R0010", "Level", 2);
        dialog.reject();
      });
      // The tag dialog runs within this click, and its handler adds the tag before closing it, so
      // the list has changed by the time the click returns.
      Click(sheet, "tag");
    }
    EXPECT_EQ(Child<QComboBox>(sheet, "stateTag").currentText(), "R0020 ( Total )");
    Click(sheet, "ok");
  }));
  // Checks the tag stored in the object as well, since the box could show the right text over a
  // wrong tag.
  EXPECT_EQ(Button().valueTag, TagNamed("Total"));
}

}  // namespace
}  // namespace orvek::test
