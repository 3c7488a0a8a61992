// The wizard objects' texts exported into a multilingual text file, edited there and imported
// back: only the edited text changes, in its own language wherever the file lists it; a file
// that is damaged or that cannot be written changes nothing.
#include "studio/objects/language_texts.h"

#include <gtest/gtest.h>

#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/word_button_objects.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"

namespace orvek::objects {
namespace {

/// Two languages, and on screen 1 a text wizard object, a word button of two states and a
/// keypad with empty keys.
model::Application TwoLanguageProject() {
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 29, 9, 0, 0}, "");
  app.unit.languageCount = 2;
  app.unit.languageNames[0] = "English";
  app.unit.languageNames[1] = "German";
  app.languageFlags[1] = 1;
  model::Screen screen;
  screen.number = 1;
  screen.name = "Texts";
  // InsertScreenSorted takes the screen over and hands back a reference to the one in the project.
  // The objects go in through it, and their order here gives the indexes 0, 1 and 2 that the tests
  // use.
  model::Screen& shown = app.screens.InsertScreenSorted(std::move(screen));
  auto text = std::make_unique<TextWizardObject>();
  text->settings.objectText[0] = u"Level";
  text->settings.objectText[1] = u"Pegel";
  shown.InsertObjectIntoScreen(std::move(text));
  auto button = std::make_unique<WordButtonObject>(ObjectTypeCode::WordButton);
  for (cyclekey::WordButtonState& state : button->settings.states) {
    state.text = {u"Off", u"Aus"};
  }
  button->settings.states[1].text = {u"On", u"Ein"};
  button->settings.labelText = {u"Pump", u"Pumpe"};
  shown.InsertObjectIntoScreen(std::move(button));
  auto keypad = std::make_unique<KeypadObject>();
  keypad->settings.keys[0].text = {u"1", u"1"};
  shown.InsertObjectIntoScreen(std::move(keypad));
  return app;
}

// Finds a text of screen 1 for the tests. A text object has no states, so state is ignored there;
// for a word button a negative state means the label. The reference cast throws std::bad_cast for
// the keypad, so only objects 0 and 1 may be asked for.
const std::u16string& Text(const model::Application& app, std::size_t object, int state,
                           std::size_t language) {
  const model::Screen& screen = *app.screens.FindScreenByNumber(1);
  const model::ScreenObject& shown = *screen.objects[object];
  if (const auto* text = dynamic_cast<const TextWizardObject*>(&shown)) {
    return text->settings.objectText[language];
  }
  const auto& word = dynamic_cast<const WordButtonObject&>(shown);
  return state < 0 ? word.settings.labelText[language]
                   : word.settings.states[static_cast<std::size_t>(state)].text[language];
}

/// Whether the wizard objects of screen 1 hold the same settings in both projects.
void ExpectSameObjects(const model::Application& app, const model::Application& expected) {
  const auto& got = app.screens.FindScreenByNumber(1)->objects;
  const auto& wanted = expected.screens.FindScreenByNumber(1)->objects;
  // The size is asserted before the elements are indexed, because an ASSERT leaves the function
  // and the lines below would otherwise read past the end.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(dynamic_cast<const TextWizardObject&>(*got[0]).settings,
            dynamic_cast<const TextWizardObject&>(*wanted[0]).settings);
  EXPECT_EQ(dynamic_cast<const WordButtonObject&>(*got[1]).settings,
            dynamic_cast<const WordButtonObject&>(*wanted[1]).settings);
  EXPECT_EQ(dynamic_cast<const KeypadObject&>(*got[2]).settings,
            dynamic_cast<const KeypadObject&>(*wanted[2]).settings);
}

class LanguageTexts : public testing::Test {
 protected:
  // request is built from app, so app must stay declared before it: members are initialised in the
  // order of their declaration, whatever the order of this list.
  LanguageTexts() : app(TwoLanguageProject()), request(ProjectLanguages(app)) {
    request.outputPath = (folder.Get() / "plant.out").string();
  }
  LanguageTextFile Exported() {
    EXPECT_EQ(LanguageConversion(app).ExportTexts(request), kTextsExchanged);
    return *ReadLanguageTextFile(*os::ReadFile(request.outputPath));
  }

  orvek::test::TemporaryFolder folder;
  model::Application app;
  TextExchangeRequest request;
};

TEST_F(LanguageTexts, AnEditedTextComesBackInItsLanguageWhereverTheFileListsIt) {
  const LanguageTextFile file = Exported();
  ASSERT_EQ(file.languageNames, (std::vector<std::string>{"English", "German"}));
  // One item for the text, 32 states and a label for the word button, and 31 for the keypad,
  // though only its first key was given a text. State index 1 is therefore item 1 + 1 = 2, and the
  // label is item 1 + 32 = 33.
  ASSERT_EQ(file.items.size(), 1u + 33u + 31u);
  EXPECT_EQ(file.items[2].texts[1], u"Ein");
  EXPECT_EQ(file.items[1 + 32].texts[0], u"Pump");
  EXPECT_EQ(file.items[1].screen, 1);

  for (const bool reversed : {false, true}) {
    model::Application project = TwoLanguageProject();
    // The file with its languages in the order given, and state 2's German caption edited.
    TextExchangeRequest written = request;
    std::vector<LanguageTextItem> items = file.items;
    items[2].texts[1] = u"An";
    if (reversed) {
      // Names, edit flags and each item's texts have to be swapped together, so that the file
      // agrees with itself and merely lists German first. The import below still gets the request
      // in the project's order and must find German by more than its position.
      std::swap(written.languageNames[0], written.languageNames[1]);
      std::swap(written.allowEdit[0], written.allowEdit[1]);
      for (LanguageTextItem& item : items) std::swap(item.texts[0], item.texts[1]);
    }
    ASSERT_TRUE(os::ReplaceFile(request.outputPath, WriteLanguageTextFile(written, items)));
    LanguageConversion conversion(project);
    EXPECT_EQ(conversion.ImportTexts(request), kTextsExchanged) << reversed;
    EXPECT_TRUE(conversion.TextsChanged());
    EXPECT_EQ(Text(project, 1, 1, 1), u"An") << "German, second in the project";
    model::Application expected = TwoLanguageProject();
    dynamic_cast<WordButtonObject&>(*expected.screens.FindScreenByNumber(1)->objects[1])
        .settings.states[1]
        .text[1] = u"An";
    ExpectSameObjects(project, expected);
  }
  // Imported again, the same file changes nothing more.
  LanguageConversion again(app);
  ASSERT_TRUE(os::ReplaceFile(request.outputPath, WriteLanguageTextFile(request, file.items)));
  EXPECT_EQ(again.ImportTexts(request), kTextsExchanged);
  EXPECT_FALSE(again.TextsChanged());
}

TEST_F(LanguageTexts, TwoLanguagesOfOneNameEachKeepTheirOwnTexts) {
  app.unit.languageNames[1] = app.unit.languageNames[0];
  const std::string output = request.outputPath;
  // The request has to be made again because it carries the language names. The new one replaces
  // the output path too, so that is saved and put back.
  request = ProjectLanguages(app);
  request.outputPath = output;
  const LanguageTextFile file = Exported();
  LanguageConversion unchanged(app);
  EXPECT_EQ(unchanged.ImportTexts(request), kTextsExchanged);
  EXPECT_FALSE(unchanged.TextsChanged());
  EXPECT_EQ(Text(app, 0, 0, 1), u"Pegel");
  std::vector<LanguageTextItem> items = file.items;
  items[0].texts[1] = u"Stand";
  ASSERT_TRUE(os::ReplaceFile(request.outputPath, WriteLanguageTextFile(request, items)));
  EXPECT_EQ(LanguageConversion(app).ImportTexts(request), kTextsExchanged);
  EXPECT_EQ(Text(app, 0, 0, 0), u"Level");
  EXPECT_EQ(Text(app, 0, 0, 1), u"Stand") << "the second of the name takes the file's second";
}

TEST_F(LanguageTexts, ACutOrDamagedFileIsRefusedAndChangesNothing) {
  (void)Exported();
  const Bytes whole = *os::ReadFile(request.outputPath);
  const model::Application before = TwoLanguageProject();
  // Each proper prefix is tried, from the empty file to one byte short, so a missing length check
  // shows up with the length at which it matters.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(ReadLanguageTextFile(ByteView(whole).first(length))) << length;
  }
  ASSERT_TRUE(os::ReplaceFile(request.outputPath, ByteView(whole).first(whole.size() - 1)));
  EXPECT_EQ(LanguageConversion(app).ImportTexts(request), kNotALanguageTextFile);
  // Counts and lengths that pass the buffers or the file's end.
  const auto patched = [&](std::size_t at, std::uint32_t value, int width) {
    Bytes bytes = whole;
    // Writes value with its low byte first; the shift binds tighter than the mask. 151 over two
    // bytes becomes 0x97, 0x00.
    for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = value >> 8 * i & 0xFF;
    return bytes;
  };
  // The two offsets come to 162 and 171. They are written out by hand, so a change of the file's
  // layout has to be carried over here, or the patches hit other fields.
  const std::size_t itemCount = 54 + 2 * 54;
  const std::size_t firstText = itemCount + 4 + 4 + 1;
  for (const Bytes& damaged :
       {patched(50, 10, 4), patched(50, 0xFFFFFFFF, 4), patched(itemCount, 0x7FFFFFFF, 4),
        patched(firstText, 151, 2), patched(firstText, 0xFFFF, 2)}) {
    ASSERT_TRUE(os::ReplaceFile(request.outputPath, damaged));
    EXPECT_EQ(LanguageConversion(app).ImportTexts(request), kNotALanguageTextFile);
  }
  EXPECT_EQ(Text(app, 0, 0, 0), Text(before, 0, 0, 0));
  EXPECT_EQ(Text(app, 1, 0, 1), Text(before, 1, 0, 1));
  request.outputPath = (folder.Get() / "missing.out").string();
  EXPECT_EQ(LanguageConversion(app).ImportTexts(request), kTextFileFailed);
}

TEST_F(LanguageTexts, AnExportThatCannotBeWrittenLeavesTheOldFileWhole) {
  ASSERT_TRUE(os::ReplaceFile(request.outputPath, std::string_view("the old file")));
  app.screens.FindScreenByNumber(1)->objects.clear();
  // The step rises until an export runs through with no failure, which ends the loop; each round
  // before that has to report the failure and leave the old bytes. The objects were removed first,
  // so the export that succeeds has languages but no items.
  for (int step = 0;; ++step) {
    test::FailingWrite failing(step);
    const int result = LanguageConversion(app).ExportTexts(request);
    if (!failing.HasFailed()) {
      EXPECT_EQ(result, kTextsExchanged);
      break;
    }
    EXPECT_EQ(result, kTextFileFailed) << step;
    EXPECT_EQ(AsText(*os::ReadFile(request.outputPath)), "the old file") << step;
  }
  const LanguageTextFile file = *ReadLanguageTextFile(*os::ReadFile(request.outputPath));
  EXPECT_TRUE(file.items.empty());
  EXPECT_EQ(file.allowEdit, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(LanguageTexts, UnmatchedItemsAndOtherFlagsAreTold) {
  const LanguageTextFile file = Exported();
  {
    // Another project's word button: its items match nothing here, the others do.
    std::vector<LanguageTextItem> items = file.items;
    // Off becomes Stop in the first language, and that is enough for the item to find no partner;
    // an edit in the second language, as in the tests above, still matches.
    items[1].texts[0] = u"Stop";
    ASSERT_TRUE(os::ReplaceFile(request.outputPath, WriteLanguageTextFile(request, items)));
    EXPECT_EQ(LanguageConversion(app).ImportTexts(request), kTextsUnmatched);
  }
  // The file is written with German's edit flag cleared while the import asks with the flag set.
  // The import reports the difference and leaves German alone, although the item itself still says
  // Level in English.
  TextExchangeRequest other = request;
  other.allowEdit[1] = 0;
  std::vector<LanguageTextItem> items = file.items;
  items[0].texts[0] = u"Level";
  items[0].texts[1] = u"Stand";
  ASSERT_TRUE(os::ReplaceFile(request.outputPath, WriteLanguageTextFile(other, items)));
  EXPECT_EQ(LanguageConversion(app).ImportTexts(request), kLanguagesDiffer);
  EXPECT_EQ(Text(app, 0, 0, 1), u"Pegel") << "German was not imported";
}

}  // namespace
}  // namespace orvek::objects
