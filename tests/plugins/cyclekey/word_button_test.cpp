/*
 * Checks the multi-state word button from its state list to its stored bytes. One group of tests
 * adds, deletes and limits states, another computes boxes and draws into an in-memory image, and a
 * third runs the settings sheet with a callback in place of the user. The last test writes a
 * record, reads it back and has damaged ones refused. Most of the tests on states start from a
 * shared three-state record whose states differ in every field it sets, so that a value from the
 * wrong state shows.
 */
#include <gtest/gtest.h>

#include "plugins/common/settings_bytes.h"
#include "plugins/cyclekey/word_button_drawing.h"
#include "plugins/cyclekey/word_button_record.h"
#include "plugins/cyclekey/word_button_sheet.h"
#include "plugins/cyclekey/word_button_states.h"
#include "raster/pixel_image.h"

namespace orvek::cyclekey {
namespace {

/// A button of three states 0-100, 101-200 and 201-300 whose states differ in all they keep.
WordButtonSettings ThreeStates() {
  WordButtonSettings s;
  s.model = 523;
  s.stateCount = 1;
  // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so cannot be used
  // in a function that returns one.
  EXPECT_EQ(AddState(s, 0, -1), std::nullopt);
  EXPECT_EQ(AddState(s, 1, -1), std::nullopt);
  for (int state = 0; state < 3; ++state) {
    WordButtonState& st = s.State(state);
    st.text[0] = u"S" + std::u16string(1, static_cast<char16_t>(u'1' + state));
    st.pictureWidth = 10 * (state + 1);
    st.pictureHeight = 5 * (state + 1);
    // Pictures 7, 8 and 9 here and 20, 21 and 22 below: the numbers tell which state a picture
    // came from after a deletion.
    st.languagePicture[0] = 7 + state;
    st.libraryPicture = 20 + state;
    st.fillColour = 0x101010u * static_cast<unsigned>(state + 1);
  }
  return s;
}

// A new state begins one above the last limit and spans a hundred values, so the 32nd ends at
// 3200. That is far below 65535, which means that the refusal after it comes from the count and
// not from the limits.
TEST(WordButtonStates, AddedStatesFollowByAHundredUpToTheLastOfThirtyTwo) {
  WordButtonSettings s = ThreeStates();
  EXPECT_EQ(s.State(1).lowLimit, 101);
  EXPECT_EQ(s.State(1).highLimit, 200);
  EXPECT_EQ(s.State(2).lowLimit, 201);
  EXPECT_EQ(s.State(2).highLimit, 300);
  EXPECT_EQ(s.currentState, 2);
  while (s.stateCount < kMaxStates) ASSERT_EQ(AddState(s, 0, -1), std::nullopt);
  EXPECT_EQ(AddState(s, 0, -1), kCannotAdd);
  EXPECT_EQ(s.stateCount, kMaxStates);
  // Five states to a page, pages counted from 0: (12 - 1) / 5 is 2, (5 - 1) / 5 is 0 and (32 - 1)
  // / 5 is 6.
  EXPECT_EQ(LastPage(12), 2);
  EXPECT_EQ(LastPage(5), 0);
  EXPECT_EQ(LastPage(32), 6);
}

TEST(WordButtonStates, LimitsStayInOrderAndWithinSixteenBits) {
  WordButtonSettings s = ThreeStates();
  // The rows run in order on one record, and an accepted row changes what the next ones meet.
  // State 1 starts as 101-200 between 0-100 and 201-300: a low limit of 100 touches the state
  // before and 201 passes its own high limit. A high limit of 101 is accepted, so a state may
  // cover a single value.
  const struct {
    bool high;
    int state;
    long long value;
    std::optional<std::string_view> refused;
  } kCases[] = {
      {false, 1, 100, kLowBelowPrevious}, {false, 1, 201, kLowAboveHigh},
      {true, 0, 101, kHighAboveNext},     {true, 1, 100, kHighBelowLow},
      {true, 1, 101, std::nullopt},       {false, 0, 0, std::nullopt},
      {true, 2, 65536, kLimitTooLarge},   {true, 2, 99999, kLimitTooLarge},
      {true, 2, 65535, std::nullopt},
  };
  for (const auto& c : kCases) {
    // A copy for each row, since a refusal must leave the whole record as it was and not just the
    // limit in question.
    const WordButtonSettings before = s;
    const auto refused =
        c.high ? AcceptHighLimit(s, c.state, c.value) : AcceptLowLimit(s, c.state, c.value);
    EXPECT_EQ(refused, c.refused) << c.state << " " << c.value;
    if (refused) {
      EXPECT_EQ(s, before);
    }
  }
  // State 1 now ends at 101 while state 2 still begins at 201, so gaps between states are allowed;
  // overlaps are not.
  EXPECT_EQ(s.State(1).highLimit, 101);
  EXPECT_EQ(s.State(2).highLimit, 65535);
  // No state can follow one that ends at the highest limit.
  EXPECT_EQ(AddState(s, 0, -1), kCannotAddPastLimit);
  // Leaves room for 35 more values. The new state would reach 65600 at the usual width, so its end
  // is cut to 65535.
  s.State(2).highLimit = 65500;
  EXPECT_EQ(AddState(s, 0, -1), std::nullopt);
  EXPECT_EQ(s.State(3).lowLimit, 65501);
  EXPECT_EQ(s.State(3).highLimit, 65535);
}

// Deleting acts on the current state. In the middle of the list the index stays and names the
// state that moved down; at the end it steps back by one. The last remaining state cannot be
// deleted.
TEST(WordButtonStates, ADeletedStateTakesItsPicturesAndTheLaterStatesMoveDownWhole) {
  WordButtonSettings s = ThreeStates();
  // Copied before the deletion, because the slot it sits in is given up when the states move down.
  const WordButtonState third = s.State(2);
  s.currentState = 1;
  ASSERT_EQ(DeleteState(s), std::nullopt);
  EXPECT_EQ(s.stateCount, 2);
  EXPECT_EQ(s.currentState, 1);
  EXPECT_EQ(s.State(1), third) << "limits, captions, sizes and pictures together";
  EXPECT_EQ(s.State(1).libraryPicture, 22);
  EXPECT_EQ(s.State(1).languagePicture[0], 9);
  s.currentState = 1;
  ASSERT_EQ(DeleteState(s), std::nullopt);
  EXPECT_EQ(s.currentState, 0) << "the state before the deleted last one";
  EXPECT_EQ(DeleteState(s), kCannotDelete);
}

// A state needs a picture once its style is a picture style, and it counts as missing until the
// state has a picture size. Changing to that style also turns the text off.
TEST(WordButtonStates, APictureStateWithoutItsPictureKeepsThePage) {
  WordButtonSettings s;
  EXPECT_EQ(StateWithoutPicture(s), std::nullopt);
  ChangeStyle(s, static_cast<int>(StateStyle::PictureFile), -1);
  EXPECT_FALSE(s.Current().textOn);
  // The result is the state's number as the user sees it, counted from 1, not its index 0.
  EXPECT_EQ(StateWithoutPicture(s), 1);
  EXPECT_EQ(PictureMissingText(1), "Picture is not defined for state number 01");
  s.Current().pictureWidth = 30;
  s.Current().pictureHeight = 20;
  EXPECT_EQ(StateWithoutPicture(s), std::nullopt);
}

// The button's centre is (150, 70). "ab" in font 0 takes two cells of 6 x 8, so its box is 12 x 8
// and runs from 144 to 156 and from 66 to 74. Font 1 doubles both sizes.
TEST(WordButtonDrawing, BoxesAreCentredOnTheButtonByTheirFontCells) {
  WordButtonSettings s;
  s.stateCount = 2;
  s.State(0).text[0] = u"ab";
  s.State(1).text[0] = u"ab";
  s.State(1).fontSize = 1;
  s.labelText[0] = u"Label";
  s.labelFontSize = 3;
  ComputeBoxes(s, {100, 50, 200, 90});
  EXPECT_EQ(s.State(0).textBox, (EdgeRect{144, 66, 156, 74}));
  EXPECT_EQ(s.State(1).textBox, (EdgeRect{138, 62, 162, 78}));
  // Five characters of 8 make 40, centred on 150, and the 16 high label ends exactly at the
  // button's top edge of 50.
  EXPECT_EQ(s.label, (EdgeRect{130, 34, 170, 50}));
  s.labelAtBottom = true;
  ComputeBoxes(s, {100, 50, 200, 90});
  // Below the button the label starts two pixels under the bottom edge of 90.
  EXPECT_EQ(s.label, (EdgeRect{130, 92, 170, 108}));
}

TEST(WordButtonDrawing, TheButtonFitsItsPicturesOrTakesEightyWithoutThem) {
  WordButtonSettings s;
  s.stateCount = kMaxStates;
  FitToPictures(s);
  EXPECT_EQ(s.objectWidth, 80) << "nothing is read after the last of 32 states";
  EXPECT_EQ(s.objectHeight, 80);
  s.State(4).style = 4;
  s.State(4).pictureWidth = 120;
  s.State(4).pictureHeight = 30;
  s.State(7).style = 5;
  s.State(7).pictureWidth = 40;
  s.State(7).pictureHeight = 90;
  FitToPictures(s);
  // The largest width and the largest height are taken separately, 120 from state 4 and 90 from
  // state 7, so no single picture needs to have the resulting size.
  EXPECT_EQ(s.objectWidth, 120);
  EXPECT_EQ(s.objectHeight, 90);
  // (340 - 120) / 2 is 110 and (280 - 90) / 2 is 95.
  EXPECT_EQ(CentreInPreview(s, {0, 0, 340, 280}), (EdgeRect{110, 95, 230, 185}));
}

/// The pixels of a drawing that have the colour code.
int Count(const raster::PixelImage& image, raster::Colour code) {
  int count = 0;
  for (int y = 0; y < image.Extent().height; ++y) {
    for (int x = 0; x < image.Extent().width; ++x) count += image.At(x, y) == code ? 1 : 0;
  }
  return count;
}

TEST(WordButtonDrawing, ALabelStripTakesTheTopAndTheShapeOfItsStyleTheRest) {
  WordButtonSettings s;
  s.labelOn = true;
  s.labelBackColour = 0x00F000;
  s.State(0).fillColour = 0xF00000;
  // With the text off, the pixel in the middle of the shape shows the fill and cannot be part of a
  // letter.
  s.State(0).textOn = false;
  const raster::ColourModel colours = raster::ColourModel::Palette;
  raster::PixelImage image({100, 60}, raster::ColourCodeOf(colours, 0xFFFFFF));
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours};
  const ButtonParts parts = DrawButton(canvas, {0, 0, 100, 60}, s, 0, 0);
  EXPECT_EQ(parts.labelStrip, (EdgeRect{0, 0, 100, 10}));
  EXPECT_EQ(parts.shape, (EdgeRect{0, 10, 100, 60}));
  EXPECT_EQ(image.At(50, 30), raster::ColourCodeOf(colours, 0xF00000));
  EXPECT_EQ(image.At(0, 30), raster::ColourCodeOf(colours, 0)) << "the border";
  // An invisible state draws its label strip alone.
  s.State(0).style = static_cast<int>(StateStyle::Invisible);
  // A fresh image, so that nothing of the first drawing can be counted.
  raster::PixelImage invisible({100, 60}, raster::ColourCodeOf(colours, 0xFFFFFF));
  DrawButton({invisible.MakeCanvas(), colours}, {0, 0, 100, 60}, s, 0, 0);
  EXPECT_EQ(Count(invisible, raster::ColourCodeOf(colours, 0xF00000)), 0);
  EXPECT_GT(Count(invisible, raster::ColourCodeOf(colours, 0x00F000)), 0);
}

// The callback edits a working copy with trimmed texts, and its result says whether the edits are
// kept. On false the record keeps everything but the model, which becomes its family's base
// number.
TEST(WordButtonSheet, CancelKeepsTheRecordButItsModelAndOkCentresTheTexts) {
  WordButtonSettings s = ThreeStates();
  s.model = 801;
  s.zoom = 2;
  s.languageCount = 2;
  s.labelText[0] = u" ab ";
  s.labelText[1] = u"abcde";
  WordButtonSession session;
  // Odd on purpose: at zoom 2, 11 is halved to 5 and doubled to 10, so the lost pixel is visible
  // in the corners returned.
  raster::Point topLeft{11, 21};
  raster::Point bottomRight{211, 101};
  WordButtonSettings before = s;
  EdgeRect preview;
  DisplayMultiState(topLeft, bottomRight, s, session,
                    [&](WordButtonSettings& working, WordButtonSession&, const EdgeRect& shown) {
                      preview = shown;
                      EXPECT_EQ(working.labelText[0], u"ab");
                      working.stateCount = 1;
                      return false;
                    });
  // The base model 508 replaces 801 even when the sheet is cancelled.
  before.model = 508;
  EXPECT_EQ(s, before);
  EXPECT_EQ(topLeft, (raster::Point{10, 20})) << "halved for the sheet, doubled after";
  EXPECT_EQ(bottomRight, (raster::Point{210, 100}));
  // 100 x 40, the size of the halved rectangle from (5, 10) to (105, 50).
  EXPECT_EQ(preview, (EdgeRect{458, 127, 558, 167}));

  DisplayMultiState(topLeft, bottomRight, s, session,
                    [](WordButtonSettings&, WordButtonSession&, const EdgeRect&) { return true; });
  EXPECT_TRUE(s.accepted);
  EXPECT_TRUE(s.edited);
  // The longest text has five characters, so "ab" gets three spaces, one before and two after it.
  // The longest text itself is unchanged.
  EXPECT_EQ(s.labelText[0], u" ab  ");
  EXPECT_EQ(s.labelText[1], u"abcde");
}

TEST(WordButtonSheet, AModelOfNoFamilyTakesTheProgramsDisplayClass) {
  WordButtonSettings s;
  // The first three rows give a host display that contradicts the family, so the model must win.
  // The last two have base 0, and there the host's display is used.
  const struct {
    plugins::ProductId id;
    plugins::PluginDisplay host;
    plugins::ProductId base;
    plugins::PluginDisplay display;
  } kCases[] = {
      {522, plugins::PluginDisplay::Small, 521, plugins::PluginDisplay::Large},
      {801, plugins::PluginDisplay::Large, 508, plugins::PluginDisplay::Small},
      {700, plugins::PluginDisplay::Small, 521, plugins::PluginDisplay::Large},
      {507, plugins::PluginDisplay::Small, 0, plugins::PluginDisplay::Small},
      {511, plugins::PluginDisplay::Wide, 0, plugins::PluginDisplay::Wide},
  };
  for (const auto& c : kCases) {
    s.model = c.id;
    s.hostDisplay = c.host;
    EXPECT_EQ(DisplayOf(s), c.display) << c.id;
    EXPECT_EQ(WordButtonModel(c.id), c.base) << c.id;
  }
}

TEST(WordButtonSheet, TheLayoutOfBeforeComesBackWhateverTheSheetChose) {
  WordButtonSettings s;
  s.languageCount = 2;
  s.languageName[1] = "German (Standard)";
  s.languageLoadsLayout[1] = 1;
  WordButtonSession session;
  // Stands in for the system's layout, so the test never changes the real keyboard.
  std::u16string active = u"00000409";
  session.layouts = {active, [&](std::u16string_view layout) { active = layout; }};
  raster::Point a{0, 0};
  raster::Point b{80, 80};
  DisplayMultiState(a, b, s, session,
                    [&](WordButtonSettings& working, WordButtonSession& open, const EdgeRect&) {
                      ActivateLanguageLayout(working, 1, open);
                      EXPECT_EQ(active, u"00000407");
                      ActivateLanguageLayout(working, 0, open);
                      EXPECT_EQ(active, u"00000409") << "a language that asks for none";
                      // German again before closing. If the sheet closed on the first language,
                      // the final check would pass without anything being restored.
                      ActivateLanguageLayout(working, 1, open);
                      return true;
                    });
  EXPECT_EQ(active, u"00000409");
}

TEST(WordButtonRecord, ReadsBackWhatItWroteAndRefusesALimitBeyondSixteenBits) {
  WordButtonSettings s = ThreeStates();
  // A caption in a later language slot, so that a record which stored the first languages alone
  // would not compare equal.
  s.State(1).text[4] = u"Zustand";
  ByteWriter out;
  ASSERT_TRUE(WriteWordButtonSettings(out, s));
  WordButtonSettings read;
  ByteReader in(out.Data());
  ASSERT_TRUE(ReadWordButtonSettings(in, read));
  EXPECT_EQ(read, s);
  // Writing a damaged record still succeeds; the checks sit in the reading. Each case damages a
  // fresh record, so one fault cannot hide behind another.
  const auto refused = [&](auto damage) {
    WordButtonSettings damaged = ThreeStates();
    damage(damaged);
    ByteWriter bad;
    EXPECT_TRUE(WriteWordButtonSettings(bad, damaged));
    ByteReader badIn(bad.Data());
    return !ReadWordButtonSettings(badIn, read);
  };
  EXPECT_TRUE(refused([](WordButtonSettings& d) { d.State(2).highLimit = 70000; }));
  EXPECT_TRUE(refused([](WordButtonSettings& d) { d.State(1).sizeFactor = 9; }));
  EXPECT_TRUE(refused([](WordButtonSettings& d) { d.State(1).style = 1 << 30; }));
  // With three states the valid indexes are 0 to 2, so 3 is the first one out of range.
  EXPECT_TRUE(refused([](WordButtonSettings& d) { d.currentState = 3; }));
}

}  // namespace
}  // namespace orvek::cyclekey
