/*
 * Checks the keypad's rules without a dialog: sizes, key shapes and hits, tasks and captions,
 * styles, colours, typing layouts and the enlarged key preview. The functions change a settings
 * object directly, and many hand back an optional refusal, where an empty one means the entry was
 * accepted. Accepted does not mean stored as given, since a spin step can wrap without a word. A
 * joined key covers several cells that all name one owner, so hits, shape changes and enabling
 * have to treat those cells together.
 */
#include <gtest/gtest.h>

#include "plugins/numentry/keypad_keys.h"
#include "plugins/numentry/keypad_languages.h"
#include "plugins/numentry/keypad_sizes.h"
#include "plugins/numentry/keypad_style_page.h"
#include "plugins/numentry/keypad_styles.h"
#include "raster/pixel_image.h"

namespace orvek::numentry {
namespace {

// Style 1 has four columns. Key and gap width together may take 315 / 4 = 78 at most on this
// display, and the expected sizes below follow from that.
KeypadSettings LargeStyle1() {
  KeypadSettings s;  // No model: the host's class, 52.
  s.style = 1;
  s.keyWidth = 30;
  s.keyGapWidth = 7;
  s.keyGapHeight = 7;
  s.keyHeight = 20;
  return s;
}

TEST(KeypadSizes, TypedGapWidthIsToldAndReplaced) {
  KeypadSettings s = LargeStyle1();
  // A typed gap under 7 is told and replaced by the largest that fits beside the key, 78 - 30 =
  // 48.
  auto told = ApplyKeypadSize(s, KeypadSize::GapWidth, SizeEntry::Typed, 3);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->text, "Invalid Key Gap");
  EXPECT_EQ(told->caption, "");  // The system's own title, "Error".
  EXPECT_EQ(s.keyGapWidth, 315 / 4 - 30);

  // Too large goes the other way: 60 + 30 is over 78, so the least gap, 7, is stored. This refusal
  // also has its own caption.
  told = ApplyKeypadSize(s, KeypadSize::GapWidth, SizeEntry::Typed, 60);
  ASSERT_TRUE(told);
  EXPECT_EQ(*told, (Refusal{"Invalid Key Gap", "Keypad"}));
  EXPECT_EQ(s.keyGapWidth, 7);

  // 40 + 30 = 70 stays within 78, so the gap is taken as typed and nothing is told.
  EXPECT_FALSE(ApplyKeypadSize(s, KeypadSize::GapWidth, SizeEntry::Typed, 40));
  EXPECT_EQ(s.keyGapWidth, 40);
  // Text that is no number reads as 0, below the least gap.
  EXPECT_TRUE(ApplyKeypadSize(s, KeypadSize::GapWidth, SizeEntry::Typed, SizeBoxValue(u"ab")));
  EXPECT_EQ(s.keyGapWidth, 48);
}

TEST(KeypadSizes, SpinButtonsWrapRound) {
  // The value is the one already stepped, as the box would show it, and stored is what the rule
  // makes of it.
  struct Case {
    const char* what;
    KeypadSettings start;
    KeypadSize size;
    SizeEntry entry;
    int value;
    int stored;
  };
  KeypadSettings style4 = LargeStyle1();
  style4.style = 4;
  KeypadSettings small = LargeStyle1();
  small.hostDisplay = plugins::PluginDisplay::Small;
  // Limits behind the table: key width 78 - 7 = 71 on the large display and 170 / 4 - 7 = 35 on
  // the small one. Style 4 fits its heights to 155 / 5 = 31, which gives 31 - 7 = 24 for the key
  // and 31 - 20 = 11 for the gap.
  const Case cases[] = {
      {"width up past the largest", LargeStyle1(), KeypadSize::KeyWidth, SizeEntry::Up, 72, 25},
      {"width up within", LargeStyle1(), KeypadSize::KeyWidth, SizeEntry::Up, 71, 71},
      {"width down below 25", LargeStyle1(), KeypadSize::KeyWidth, SizeEntry::Down, 24, 71},
      {"small width up past the largest", small, KeypadSize::KeyWidth, SizeEntry::Up, 40, 16},
      {"gap up past the largest", LargeStyle1(), KeypadSize::GapWidth, SizeEntry::Up, 49, 7},
      {"gap down below 7", LargeStyle1(), KeypadSize::GapWidth, SizeEntry::Down, 6, 48},
      {"key height up past 155", style4, KeypadSize::KeyHeight, SizeEntry::Up, 25, 15},
      {"key height up within", style4, KeypadSize::KeyHeight, SizeEntry::Up, 24, 24},
      {"key height down below 15", style4, KeypadSize::KeyHeight, SizeEntry::Down, 14, 24},
      {"gap height down below 7", style4, KeypadSize::GapHeight, SizeEntry::Down, 6, 11},
  };
  for (const Case& c : cases) {
    KeypadSettings s = c.start;
    // A wrapped step returns no refusal, unlike a typed value outside the same limits.
    EXPECT_FALSE(ApplyKeypadSize(s, c.size, c.entry, c.value)) << c.what;
    // Only the field that the case is about is compared.
    const int stored = c.size == KeypadSize::KeyWidth    ? s.keyWidth
                       : c.size == KeypadSize::GapWidth  ? s.keyGapWidth
                       : c.size == KeypadSize::KeyHeight ? s.keyHeight
                                                         : s.keyGapHeight;
    EXPECT_EQ(stored, c.stored) << c.what;
  }
}

TEST(KeypadSizes, TypedSizesOutOfBounds) {
  KeypadSettings small = LargeStyle1();
  small.hostDisplay = plugins::PluginDisplay::Small;
  // The spin button may give 16 on the small display, but typing it is below 25.
  EXPECT_TRUE(ApplyKeypadSize(small, KeypadSize::KeyWidth, SizeEntry::Typed, 16));
  // Below the least typed width the largest that fits is stored, 42 - 7 = 35, and not 25.
  EXPECT_EQ(small.keyWidth, 170 / 4 - 7);

  KeypadSettings s = LargeStyle1();
  s.style = 4;
  // Typed heights are held to 165, the spin buttons to 155.
  EXPECT_FALSE(ApplyKeypadSize(s, KeypadSize::KeyHeight, SizeEntry::Typed, 26));
  EXPECT_EQ(s.keyHeight, 26);
  // 165 / 5 - 7 = 26 is the last height that fits, so 27 is refused and falls back to the least,
  // 15.
  EXPECT_EQ(ApplyKeypadSize(s, KeypadSize::KeyHeight, SizeEntry::Typed, 27),
            (Refusal{"Invalid Key Size", "Keypad"}));
  EXPECT_EQ(s.keyHeight, 15);
  // 80 is over the largest width of 71, so the least typed width, 25, is stored.
  EXPECT_EQ(ApplyKeypadSize(s, KeypadSize::KeyWidth, SizeEntry::Typed, 80),
            (Refusal{"Invalid Key Size", "Keypad"}));
  EXPECT_EQ(s.keyWidth, 25);
}

KeypadSettings Style1Keys() {
  KeypadSettings s;
  s.style = 1;
  ApplyStyleDefaults(s);
  // Lays the 16 cells out in rows of four, each cell 30 by 20 with 10 free between neighbours.
  // Cell 13 is column 1 of row 3 and so starts at 40, 90. The hit test's points are chosen from
  // this grid.
  for (int k = 0; k < 16; ++k) {
    const int x = (k % 4) * 40;
    const int y = (k / 4) * 30;
    s.keys[k].cell = {x, y, x + 30, y + 20};
  }
  return s;
}

// The last argument is the key selected now. A result of -1 means there is no new key to select,
// whether the point misses the keys or lies on the selected one.
TEST(KeypadKeys, HitTestGivesOwnersAndInclusiveEdges) {
  KeypadSettings s = Style1Keys();
  EXPECT_EQ(HitKey(s, 30, 20, 5), 0);    // The right and bottom edges still hit.
  EXPECT_EQ(HitKey(s, 5, 5, 0), -1);     // The selected key again.
  EXPECT_EQ(HitKey(s, 35, 5, 0), -1);    // Between keys.
  EXPECT_EQ(HitKey(s, 45, 95, 0), 12);   // Cell 13 of the wide key owned by 12.
  EXPECT_EQ(HitKey(s, 125, 65, 0), 15);  // Cell 11 of the L owned by 15.
}

TEST(KeypadKeys, ShapesJoinAndDissolveCells) {
  KeypadSettings s = Style1Keys();
  s.keys[12].shape = s.keys[13].shape = {};  // Loosen the bottom row.
  // Key 0 joins the cell to its right, and cell 1 then names 0 as its owner.
  SetKeyShape(s, 0, KeyKind::Wide);
  EXPECT_EQ(s.keys[1].shape, (KeyShape{KeyKind::Wide, 0, 0, 1, kNoCell}));
  // Key 3 ends its row, so it has no right neighbour and joins cell 2 on its left.
  SetKeyShape(s, 3, KeyKind::Wide);
  EXPECT_EQ(s.keys[2].shape, (KeyShape{KeyKind::Wide, 3, 1, 2, kNoCell}));

  // A leftover drawing rectangle, set to prove that dissolving the L clears it along with the
  // joins of cells 11 and 14.
  s.keys[15].parts[0] = {1, 2, 3, 4};
  SetKeyShape(s, 15, KeyKind::Single);
  for (int c : {11, 14, 15}) EXPECT_EQ(s.keys[c].shape.kind, KeyKind::Single) << c;
  EXPECT_EQ(s.keys[15].parts[0], raster::Rect{});

  ASSERT_FALSE(CheckKeyShape(s, 10, KeyKind::Square));
  // A square reaches up and to the left of its owner: from cell 10 that is 9 beside it and 5 and 6
  // above.
  SetKeyShape(s, 10, KeyKind::Square);
  for (int c : {5, 6, 9, 10}) EXPECT_EQ(s.keys[c].shape.owner, 10) << c;
  // Switching the owner must switch the joined cells too, or parts of one key would differ.
  EnableKey(s, 10, false);
  for (int c : {5, 6, 9, 10}) EXPECT_FALSE(s.keys[c].enabled) << c;
}

TEST(KeypadKeys, ShapeChecks) {
  const Refusal refused{"This style can not be used with selected key.", "Keypad"};
  KeypadSettings s = Style1Keys();
  // A square needs a cell to the left and a row above, which cell 4, first in its row, and the top
  // row cannot both give.
  EXPECT_EQ(CheckKeyShape(s, 4, KeyKind::Square), refused);  // Left column.
  EXPECT_EQ(CheckKeyShape(s, 2, KeyKind::LShape), refused);  // Top row.
  SetKeyShape(s, 1, KeyKind::Wide);                          // Cells 1 and 2.
  // The L on key 6 takes 2, 5 and 6, but also looks at cell 1 above and to the left.
  EXPECT_EQ(CheckKeyShape(s, 6, KeyKind::LShape), refused);
  // Wide on key 6 can join cell 7 to its right, so the wide key on cells 1 and 2 does not matter.
  EXPECT_EQ(CheckKeyShape(s, 6, KeyKind::Wide), std::nullopt);
  EXPECT_EQ(CheckKeyShape(s, 14, KeyKind::Wide), refused);  // Cell 15 belongs to the L.
  // Which column a cell is in depends on the style: cell 4 starts a row in style 1 but stands in
  // the right column in style 6.
  s.style = 6;
  EXPECT_EQ(CheckKeyShape(s, 4, KeyKind::Square), refused);
  EXPECT_TRUE(IsRightColumn(6, 4));
  EXPECT_FALSE(IsRightColumn(7, 4));
}

TEST(KeypadKeys, UnsupportedTaskKeepsAndShowsTheStoredOne) {
  KeypadSettings s = Style1Keys();
  s.keys[3].function = 21;
  // Besides the refusal the choice carries the task to show, so that a list already moved to 24
  // can be set back to the stored 21.
  const TaskChoice refused = ChooseKeyTask(s, 3, 24);
  EXPECT_EQ(refused.shown, 21);
  EXPECT_EQ(s.keys[3].function, 21);
  EXPECT_EQ(refused.told,
            (Refusal{"This task is not supported for selected orvek model.", "KeyPad"}));
  EXPECT_EQ(ChooseKeyTask(s, 3, 23).shown, 23);
  EXPECT_EQ(s.keys[3].function, 23);
  // The text of a task is available even where choosing it is refused.
  EXPECT_STREQ(KeyTaskText(24), "Sign key (+/-) and 0");
}

TEST(KeypadKeys, EmptyCaptionKeepsTheStoredOne) {
  KeypadSettings s = Style1Keys();
  // Captions are kept for each language, and the edit language decides which one is committed:
  // here text[1].
  s.editLanguage = 1;
  s.keys[0].text[1] = u"A";
  EXPECT_EQ(CommitCaption(s, 0, u""), (Refusal{"Key text cannot be empty.", "Keypad"}));
  EXPECT_EQ(s.keys[0].text[1], u"A");
  EXPECT_FALSE(CommitCaption(s, 0, u"B"));
  EXPECT_EQ(s.keys[0].text[1], u"B");
}

}  // namespace
}  // namespace orvek::numentry

namespace orvek::numentry {
namespace {

TEST(KeypadStylePage, StylesOfferedAndTheirPictures) {
  KeypadSettings s;
  // The current style only matters for the picture names below, where style 2 gets the ending
  // _SEL.
  s.style = 2;
  for (int style = 1; style <= 8; ++style) EXPECT_TRUE(StyleOffered(s, style)) << style;
  EXPECT_FALSE(StyleOffered(s, 9));
  s.hostDisplay = plugins::PluginDisplay::Small;
  EXPECT_FALSE(StyleOffered(s, 4));
  EXPECT_TRUE(StyleOffered(s, 3));
  s.hostDisplay = plugins::PluginDisplay::Wide;
  // The upright wide display offers only styles 2, 6 and 8. The picture of style 1, which is not
  // offered, keeps its plain name, while 2 and 6 take the VSTYLE ones.
  s.vertical = true;
  for (int style = 1; style <= 8; ++style) {
    EXPECT_EQ(StyleOffered(s, style), style == 2 || style == 6 || style == 8) << style;
  }
  EXPECT_EQ(StylePictureName(s, 2), "IDB_MONO_VSTYLE2_SEL");
  EXPECT_EQ(StylePictureName(s, 6), "IDB_MONO_VSTYLE6");
  EXPECT_EQ(StylePictureName(s, 1), "IDB_MONO_STYLE1");
  // A model now decides instead of the host's display, so style 6 loses both MONO and V although
  // vertical is still set.
  s.model = 521;
  EXPECT_EQ(StylePictureName(s, 6), "IDB_STYLE6");
}

TEST(KeypadStylePage, ChoosingAStyleResetsKeysAndSelectsKeyZero) {
  KeypadSettings s;
  s.style = 1;
  ApplyStyleDefaults(s);
  s.keys[2].text[0] = u"X";
  // Starts away from 0 to tell a reset selection from an untouched one.
  int selected = 7;
  // Choosing the style already in use returns false and must keep the user's captions and
  // selection.
  EXPECT_FALSE(ChooseKeypadStyle(s, 1, selected));
  EXPECT_EQ(selected, 7);
  EXPECT_EQ(s.keys[2].text[0], u"X");
  ASSERT_TRUE(ChooseKeypadStyle(s, 2, selected));
  EXPECT_EQ(selected, 0);
  // Applying the defaults once more to a copy changes no key, which shows that the new style left
  // nothing of the old keys behind.
  KeypadSettings fresh = s;
  ApplyStyleDefaults(fresh);
  EXPECT_EQ(s.keys, fresh.keys);
}

TEST(KeypadStylePage, AllKeysColourRecoloursOnlyWhenItChanges) {
  KeypadSettings s;
  s.allKeysColour = 0xC0C0C0;
  s.keys[4].colour = 0x0000F0;  // Coloured one by one.
  // The colour passed is the one stored, so key 4 keeps its own. Recolouring here would wipe
  // single colours each time unchanged values are taken over.
  TakeAllKeysColours(s, 0xC0C0C0, s.allKeysTextColour);
  EXPECT_EQ(s.keys[4].colour, 0x0000F0U);
  // A new colour reaches all the keys, including the one coloured singly.
  TakeAllKeysColours(s, 0x00F000, 0xF00000);
  for (const KeypadKey& key : s.keys) {
    EXPECT_EQ(key.colour, 0x00F000U);
    EXPECT_EQ(key.textColour, 0xF00000U);
  }
}

TEST(KeypadGeneralPage, LabelFontEntriesAndCodes) {
  // The list's order is not the order of the codes: entry 1 stands for code 3 and entry 2 for code
  // 1.
  const int codes[] = {0, 3, 1};
  for (int entry = 0; entry < 3; ++entry) {
    EXPECT_EQ(LabelFontCodeOfEntry(entry), codes[entry]);
    EXPECT_EQ(LabelFontEntryOfCode(codes[entry]), entry);
  }
  // Code 2 shares entry 2 with code 1, so a stored 2 that goes through the list comes back as 1.
  EXPECT_EQ(LabelFontEntryOfCode(2), 2);
}

}  // namespace
}  // namespace orvek::numentry

namespace orvek::numentry {
namespace {

TEST(KeypadLanguages, EditLanguageAndTheLayoutToTypeWith) {
  KeypadSettings s;
  s.languageCount = 3;
  s.languageName = {"English (United States)", "German (Standard)", "Klingon"};
  // One choice moves the preview and the label to the same language as the editing.
  ChooseEditLanguage(s, 1);
  EXPECT_EQ(s.editLanguage, 1);
  EXPECT_EQ(s.previewLanguage, 1);
  EXPECT_EQ(s.labelLanguage, 1);
  // The language's name is what finds the layout: German (Standard) gives 00000407.
  EXPECT_EQ(LabelLayout(s, 1), u"00000407");
  // Captions are typed with the language's own layout only where the record asks for it.
  EXPECT_EQ(CaptionLayout(s, 1, u"00000409"), u"00000409");
  s.languageLoadsLayout[1] = 1;
  // With the flag set, the layout found by name replaces the one passed in.
  EXPECT_EQ(CaptionLayout(s, 1, u"00000409"), u"00000407");
  EXPECT_EQ(CaptionLayout(s, 2, u"00000409"), std::nullopt);  // A name no layout has.
}

}  // namespace
}  // namespace orvek::numentry

namespace orvek::numentry {
namespace {

// The points compared lie just inside and just outside each shape's edge, which makes the test
// sensitive to the preview's exact scale and position.
TEST(KeypadKeys, KeyPreviewShowsTheShapeEnlarged) {
  raster::PixelImage image({200, 460});
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), raster::ColourModel::Palette};
  KeypadSettings s;
  s.keypadBackColour = 0xC0C0C0;
  s.keys[0].colour = 0x0000F0;
  s.keys[0].text[0] = u"7";
  const raster::Colour back = canvas.Code(s.keypadBackColour);
  const raster::Colour fill = canvas.Code(s.keys[0].colour);
  struct Case {
    KeyKind kind;
    raster::Point inside;
    raster::Point outside;
  };
  const Case cases[] = {{KeyKind::Single, {150, 380}, {100, 380}},
                        {KeyKind::Square, {95, 365}, {88, 365}},
                        {KeyKind::LShape, {95, 420}, {95, 380}},
                        {KeyKind::Wide, {95, 390}, {95, 370}}};
  // The cases share one image, so each drawing must also paint over the shape before it. The L's
  // outside point, 95, 380, lies 15 rows below a point that the square had filled.
  for (const Case& c : cases) {
    // Only the kind is set, not the joins that SetKeyShape would make; the preview has to manage
    // with the one key.
    s.keys[0].shape.kind = c.kind;
    DrawKeyPreview(s, 0, canvas);
    EXPECT_EQ(image.At(c.inside.x, c.inside.y), fill) << static_cast<int>(c.kind);
    EXPECT_EQ(image.At(c.outside.x, c.outside.y), back) << static_cast<int>(c.kind);
  }
  // The shape is still Wide from the last case. With key and text switched off, points in its row
  // must show the background again.
  s.keys[0].enabled = false;
  s.keys[0].textOn = false;
  DrawKeyPreview(s, 0, canvas);
  EXPECT_EQ(image.At(100, 395), back);
  EXPECT_EQ(image.At(132, 395), back);
}

}  // namespace
}  // namespace orvek::numentry
