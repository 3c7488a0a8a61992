/*
 * Tests a keypad's settings from their style defaults, through placement and drawing, to storage
 * and the settings sheet. Many tests begin with Colour, which lets ApplyStyleDefaults fill a
 * record, or with Plain, which then turns the extras off and fixes the key sizes so that positions
 * can be worked out by hand. ShowKeyPad writes the cell rectangles back into the same record even
 * when its canvas is null, so placement is tested without pixels, and images serve only where
 * colours or zoomed drawing matter.
 */
#include <gtest/gtest.h>

#include "plugins/common/settings_bytes.h"
#include "plugins/numentry/keypad_drawing.h"
#include "plugins/numentry/keypad_record.h"
#include "plugins/numentry/keypad_sheet.h"
#include "plugins/numentry/keypad_styles.h"
#include "raster/pixel_image.h"

namespace orvek::numentry {
namespace {

// Model and style are set before the defaults are applied, because the defaults depend on both:
// the style picks captions and shapes, and a small display changes the key colours.
KeypadSettings Colour(int style) {
  KeypadSettings settings;
  settings.model = 523;
  settings.style = style;
  ApplyStyleDefaults(settings);
  return settings;
}

TEST(KeypadStyles, Style1HasAWideZeroAndAnLShapedEnterInBlue) {
  const KeypadSettings s = Colour(1);
  EXPECT_EQ(s.keys[15].text[9], u"ENT");
  EXPECT_EQ(s.keys[15].colour, 0xF00000u);
  EXPECT_EQ(s.keys[15].textColour, 0xF0F0F0u);
  EXPECT_EQ(s.keys[3].textColour, 0x0000F0u);
  EXPECT_EQ(s.keys[7].text[0], u"CLR");
  EXPECT_EQ(s.keys[0].textColour, 0xF00000u);
  // The three cells under the L hold one identical shape, so reading it from any of them gives the
  // whole key.
  for (const int cell : {11, 14, 15}) {
    EXPECT_EQ(s.keys[static_cast<std::size_t>(cell)].shape,
              (KeyShape{KeyKind::LShape, 15, 11, 14, kNoCell}));
  }
  EXPECT_EQ(s.keys[13].shape, (KeyShape{KeyKind::Wide, 12, 0, 13, kNoCell}));
  EXPECT_EQ(s.displayAreaAllowed, 0);
}

TEST(KeypadStyles, Style5TypesTheLettersThatItsCoveredCellsShow) {
  const KeypadSettings s = Colour(5);
  EXPECT_EQ(s.keys[3].text[0], u"B");
  EXPECT_EQ(s.keys[3].function, 11);
  EXPECT_EQ(s.keys[8].function, 14);
  EXPECT_EQ(s.keys[9].function, 15);
  EXPECT_EQ(s.keys[14].shape, (KeyShape{KeyKind::Square, 14, 13, 9, 8}));
}

// Two styles are applied to one record in turn, so that what the second resets can be told from
// what it leaves alone: cell 12 loses its caption and its part in style 1's wide key, while the
// function put in cell 20 between the calls survives.
TEST(KeypadStyles, SmallDisplaysGetWhiteKeysAndCellsBeyondTheStyleKeepTheirFunctions) {
  KeypadSettings s;
  s.model = 601;  // 192 x 64
  s.style = 1;
  ApplyStyleDefaults(s);
  s.keys[20].function = 22;
  s.style = 8;
  ApplyStyleDefaults(s);
  EXPECT_EQ(s.keys[0].colour, 0xFFFFFFu);
  EXPECT_EQ(s.keys[2].textColour, 0u);
  EXPECT_EQ(s.keyGapHeight, 2);
  EXPECT_EQ(s.keyHeight, 10);
  EXPECT_EQ(s.keys[20].function, 22);
  EXPECT_EQ(s.keys[12].text[0], u"");
  EXPECT_EQ(s.keys[12].shape.kind, KeyKind::Single);
}

// With these sizes a column repeats every 30 + 7 = 37 pixels and a row every 20 + 7 = 27.
KeypadSettings Plain() {
  KeypadSettings s = Colour(1);
  s.labelOn = false;
  s.closeButton = false;
  s.displayArea = false;
  s.keyWidth = 30;
  s.keyGapWidth = 7;
  s.keyHeight = 20;
  s.keyGapHeight = 7;
  return s;
}

TEST(KeypadDrawing, ASmallRectangleGrowsToTheLeastSizeAroundItsMiddle) {
  KeypadSettings s = Plain();
  // Four keys and five gaps take 4 * 37 + 7 = 155 by 4 * 27 + 7 = 115 pixels; the least size is
  // two less each way.
  EXPECT_EQ(KeypadMinimumSize(s), (raster::Size{153, 113}));
  ShowKeyPad({100, 10}, {120, 30}, s, nullptr);
  // The cells start a gap in from the middle of the grown rectangle.
  const int left = (110 - 153 / 2 + 110 + 153 / 2) / 2 - (4 * 37 + 7) / 2 + 7;
  // The middle is 110, so the grown rectangle runs from 34 to 186; half of 155 to the left of 110
  // is 33, and one gap further in puts the first cell at 40.
  EXPECT_EQ(s.keys[0].cell.left, left);
  EXPECT_EQ(s.keys[1].cell.left - s.keys[0].cell.left, 37);
  EXPECT_EQ(s.keys[4].cell.top - s.keys[0].cell.top, 27);
  // The top would have gone below 0.
  KeypadSettings high = Plain();
  // Grown around its middle at 5, the rectangle would start at 5 - 56 = -51. It is moved down
  // instead of cut, so the last row still ends within the least height of 113.
  ShowKeyPad({0, 0}, {10, 10}, high, nullptr);
  EXPECT_GE(high.keys[0].cell.top, 0);
  EXPECT_LE(high.keys[15].cell.bottom, 113);
}

TEST(KeypadDrawing, ACaptionIsCentredOnItsCell) {
  KeypadSettings s = Plain();
  ShowKeyPad({0, 0}, {200, 160}, s, nullptr);
  const KeypadKey& clear = s.keys[7];
  // The three letters of "CLR" take 18 by 8 pixels. In a cell of 30 by 20 that leaves 6 pixels on
  // each side, both across and down.
  EXPECT_EQ(clear.caption.right - clear.caption.left, 18);
  EXPECT_EQ(clear.caption.bottom - clear.caption.top, 8);
  EXPECT_EQ(clear.caption.left, clear.cell.left + 15 - 9);
  EXPECT_EQ(clear.caption.top, clear.cell.top + 10 - 4);
}

TEST(KeypadDrawing, AtZoomTwoTheGeometryIsThatOfTheUnzoomedDrawingAtHalfTheCorners) {
  KeypadSettings once = Plain();
  ShowKeyPad({0, 0}, {200, 160}, once, nullptr);
  KeypadSettings twice = Plain();
  twice.zoom = 2;
  raster::PixelImage image({400, 320});
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  ShowKeyPad({0, 0}, {400, 320}, twice, &canvas);
  // The doubled size is for the picture alone: the record comes back with unzoomed cells and a key
  // width of 30, not 60, and can be drawn again as it is.
  EXPECT_EQ(twice.keys[5].cell, once.keys[5].cell);
  EXPECT_EQ(twice.keyWidth, 30);
  EXPECT_EQ(twice.zoom, 2);
}

TEST(KeypadDrawing, TheTitleBarIs15High20Or40AsPreviewedOrDrawnAtZoomOneOrTwo) {
  raster::PixelImage image({420, 340});
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  KeypadSettings s = Plain();
  s.labelOn = true;
  DrawKeypadPreview({0, 0, 200, 160}, s, canvas);
  // The label's rectangle measures one more than the bar's height, here 16 for 15 and below 21 for
  // 20.
  EXPECT_EQ(s.label.bottom - s.label.top, 16);
  ShowKeyPad({0, 0}, {200, 160}, s, &canvas);
  EXPECT_EQ(s.label.bottom - s.label.top, 21);
  s.zoom = 2;
  KeypadSettings zoomed = s;
  ShowKeyPad({0, 0}, {400, 320}, zoomed, &canvas);
  // The record keeps the unzoomed geometry; the picture has the 40-pixel bar.
  EXPECT_EQ(zoomed.label.bottom - zoomed.label.top, 21);
  const raster::Colour bar = canvas.Code(s.titleBarColour);
  // Row 38 is inside a bar of 2 * 20 = 40 rows but would be below one that was not zoomed; row 44
  // is past the bar's end and its extra rows.
  EXPECT_EQ(image.At(300, 38), bar);
  EXPECT_NE(image.At(300, 44), bar);
}

TEST(KeypadDrawing, ADisabledCellKeepsItsRectangleButDrawsNothing) {
  KeypadSettings s = Plain();
  s.keys[0].enabled = false;
  s.keypadBackColour = 0xF0F0F0;
  raster::PixelImage image({200, 160}, 1);
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  ShowKeyPad({0, 0}, {200, 160}, s, &canvas);
  const raster::Rect& cell = s.keys[0].cell;
  EXPECT_LT(cell.left, cell.right);
  const raster::Colour back = canvas.Code(s.keypadBackColour);
  EXPECT_EQ(image.At(cell.left + 3, cell.top + 3), back);
  // The same offset in the enabled neighbour must differ from the background; otherwise the check
  // on cell 0 could pass merely because the point misses the key's face.
  EXPECT_NE(image.At(s.keys[1].cell.left + 3, s.keys[1].cell.top + 3), back);
}

TEST(KeypadRecord, EveryFieldComesBack) {
  // Values in later array entries and in nested parts show up a loop that stops early or a field
  // left out on one side.
  KeypadSettings s = Colour(4);
  s.labelText[3] = u"Eingabe";
  s.languageName[3] = "German";
  s.keys[29].parts[1] = {1, 2, 3, 4};
  s.savedPictureAddress[2] = 777;
  s.hostDisplay = plugins::PluginDisplay::Wide;
  ByteWriter out;
  EXPECT_TRUE(WriteKeypadSettings(out, s));
  const Bytes bytes = out.Finish();
  KeypadSettings back;
  ByteReader in(bytes);
  ASSERT_TRUE(ReadKeypadSettings(in, back));
  // A field that is written but not read would leave bytes over here, even if the records compared
  // equal.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(back, s);
  ByteReader shortened(ByteView(bytes).first(bytes.size() - 1));
  EXPECT_FALSE(ReadKeypadSettings(shortened, back));
}

TEST(KeypadRecord, ANumberOutOfItsRangeIsRefusedOnRead) {
  const std::function<void(KeypadSettings&)> damages[] = {
      [](KeypadSettings& s) { s.style = 9; },
      [](KeypadSettings& s) { s.zoom = 0; },
      [](KeypadSettings& s) { s.languageCount = 11; },
      [](KeypadSettings& s) { s.previewLanguage = -1; },
      [](KeypadSettings& s) { s.keys[4].shape.owner = 31; },
      [](KeypadSettings& s) { s.keys[0].function = 31; },
      [](KeypadSettings& s) { s.keyWidth = 70000; },
      [](KeypadSettings& s) { s.languagePicture[1] = -5; },
  };
  // Each damage is done to a fresh, valid record, so a refusal can come only from that one field.
  // Writing still succeeds, since the ranges are checked on reading.
  for (std::size_t n = 0; n < std::size(damages); ++n) {
    KeypadSettings s = Colour(4);
    damages[n](s);
    ByteWriter out;
    EXPECT_TRUE(WriteKeypadSettings(out, s));
    KeypadSettings back;
    ByteReader in(out.Data());
    EXPECT_FALSE(ReadKeypadSettings(in, back)) << "damage " << n;
  }
}

TEST(KeypadRecord, ATextTooLongToReadBackIsRefusedOnWrite) {
  KeypadSettings s = Colour(4);
  s.labelText[0] = std::u16string(plugins::kMaxSettingsText + 1, u'x');
  ByteWriter out;
  // The writer reports the long text but stores its first 1024 characters and goes on, so the
  // bytes after it stay in step and the record can still be read.
  const Status written = WriteKeypadSettings(out, s);
  ASSERT_FALSE(written);
  EXPECT_NE(written.Why().text.find("1025 characters"), std::string::npos);
  KeypadSettings back;
  ByteReader in(out.Data());
  ASSERT_TRUE(ReadKeypadSettings(in, back)) << "what was written can be read";
  EXPECT_EQ(back.labelText[0].size(), plugins::kMaxSettingsText);
}

TEST(KeypadSheet, OkCentresTheTextsAndACancelChangesOnlyTheModel) {
  KeypadSettings s = Colour(1);
  s.model = 522;
  s.languageCount = 2;
  s.labelText[0] = u" AB ";
  s.labelText[1] = u"ABCDE";
  KeypadSettings before = s;
  // The callback edits a working copy whose texts have lost their outer spaces. Returning false
  // drops that copy, yet the model has already gone from 522 to 521 in the caller's record.
  DisplayKeyPad({0, 0}, {100, 100}, s, [](KeypadSettings& working, const raster::Rect& preview) {
    EXPECT_EQ(working.labelText[0], u"AB");
    EXPECT_EQ(preview, (raster::Rect{145, 104, 245, 173}));
    return false;
  });
  EXPECT_EQ(s.model, 521u);
  before.model = 521;
  EXPECT_EQ(s, before);
  DisplayKeyPad({0, 0}, {100, 100}, s, [](KeypadSettings&, const raster::Rect&) { return true; });
  // The longest text has five characters, so "AB" gets three spaces: one in front and, as the odd
  // one goes to the end, two behind.
  EXPECT_EQ(s.labelText[0], u" AB  ");
  EXPECT_EQ(s.labelText[1], u"ABCDE");
  EXPECT_TRUE(s.accepted);
  EXPECT_TRUE(s.labelDrawnApart);
}

TEST(KeypadSheet, AModelOfNoFamilyDrawsForTheClassItsHostGives) {
  KeypadSettings s = Plain();
  s.model = 511;
  s.hostDisplay = plugins::PluginDisplay::Small;
  ShowKeyPad({0, 0}, {200, 160}, s, nullptr);
  // A model that belongs to no family is set to 0, and the display class is then taken from
  // hostDisplay.
  EXPECT_EQ(s.model, 0u);
  EXPECT_EQ(DisplayOf(s), plugins::PluginDisplay::Small);
}

}  // namespace
}  // namespace orvek::numentry
