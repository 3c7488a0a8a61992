/*
 * Checks a caption object from its drawing to its stored bytes. The drawing cases render into a
 * small palette image and count or compare pixels, so they depend on text, border and background
 * having different colours. The sheet cases pass a callback in place of the dialog: it edits a
 * working copy, and its return value stands for OK or Cancel. The record cases write the
 * attributes, read them back and expect damaged values to be refused on reading.
 */
#include <gtest/gtest.h>

#include "plugins/captioner/caption_drawing.h"
#include "plugins/captioner/caption_sheet.h"
#include "plugins/captioner/text_record.h"
#include "raster/pixel_image.h"
#include "raster/text.h"

namespace orvek::captioner {
namespace {

// The arguments are the text's width, the rectangle's width and the number of line feeds. The
// width is divided rounding up and the line feeds are added: 12 / 100 gives 1, plus 1 is 2, while
// 200 / 100 is exactly 2 with no spare line. With a width of 0 only the line feeds plus one count.
TEST(TextWizardDrawing, CountsTheLinesOfAWrappedTextAndItsLineFeeds) {
  EXPECT_EQ(LineCount(12, 100, 1), 2) << "\"A\", a line feed, \"B\"";
  EXPECT_EQ(LineCount(250, 100, 0), 3) << "two and a half widths";
  EXPECT_EQ(LineCount(200, 100, 0), 2);
  EXPECT_EQ(LineCount(50, 0, 2), 3) << "no width divides nothing";
}

TEST(TextWizardDrawing, ThePanelFontsDrawAtOneToOne) {
  // The panel draws kinds 0 to 3 at 1:1 whatever the zoom.
  EXPECT_EQ(PanelFontOf(FontKind::Panel7x14), formats::FontSize::Font7x14);
  EXPECT_EQ(PanelFontOf(FontKind::Panel20x28), formats::FontSize::Font20x28);
}

// Pixels hold palette codes and not RGB values, so every comparison has to go through Code with
// the same colour model that the drawing used.
struct Drawn {
  raster::PixelImage image{{120, 60}, 0};
  raster::ColourModel colours = raster::ColourModel::Palette;
  raster::Colour Code(raster::Rgb rgb) const { return raster::ColourCodeOf(colours, rgb); }
  // Both ends of the area are included, so {0, 0, 119, 59} covers the whole 120 x 60 image.
  int Count(raster::Rgb rgb, const raster::Rect& area) const {
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) count += image.At(x, y) == Code(rgb) ? 1 : 0;
    }
    return count;
  }
};

Drawn Draw(const UnicodeTextAttributes& s, const plugins::EdgeRect& rect, int language = 0) {
  Drawn drawn;
  // A colour that the attributes in these tests do not set on purpose, so that pixels left
  // untouched can be told from drawn ones.
  drawn.image.Fill(drawn.image.Bounds(), drawn.Code(0x00F0F0));
  DrawCaptionText({drawn.image.MakeCanvas(), drawn.colours}, 10, rect, language, s);
  return drawn;
}

TEST(TextWizardDrawing, FillsItsRectangleOutlinesItAndCentresItsLinesInIt) {
  UnicodeTextAttributes s;
  s.fontKind = FontKind::Panel5x7;
  s.backColour = 0xFFFFFF;
  s.borderColour = 0xF00000;
  s.textColour = 0x0000F0;
  s.objectText[0] = u"AB\r\nCD";
  const Drawn bordered = Draw(s, {10, 10, 110, 50});
  EXPECT_EQ(bordered.image.At(10, 10), bordered.Code(0xF00000));
  EXPECT_EQ(bordered.image.At(9, 10), bordered.Code(0x00F0F0)) << "nothing outside";
  // Two lines of two characters, centred: 12 pixels wide from x 54, 16 high from y 22.
  EXPECT_EQ(bordered.Count(0x0000F0, {10, 10, 109, 49}),
            bordered.Count(0x0000F0, {54, 22, 65, 37}));
  // The left is 10 + (100 - 12) / 2 = 54 and the top 10 + (40 - 16) / 2 = 22. Each line is 8 high,
  // so the first takes rows 22 to 29 and the second 30 to 37.
  EXPECT_GT(bordered.Count(0x0000F0, {54, 22, 65, 29}), 0);
  EXPECT_GT(bordered.Count(0x0000F0, {54, 30, 65, 37}), 0);
  s.borderOn = false;
  const Drawn plain = Draw(s, {10, 10, 110, 50});
  EXPECT_EQ(plain.image.At(10, 10), plain.Code(0xFFFFFF));
  // Nothing of a rectangle without width, and no division by it.
  const Drawn none = Draw(s, {10, 10, 10, 50});
  // All 7200 pixels still have the fill colour.
  EXPECT_EQ(none.Count(0x00F0F0, {0, 0, 119, 59}), 120 * 60);
}

TEST(TextWizardDrawing, LinesMoreThanTheRectangleHoldsStartAtItsTop) {
  // "Sample Text" in the 20 x 28 font takes three lines in a box of two: the first stands whole
  // at the top, as it does alone, and the third is cut at the bottom.
  UnicodeTextAttributes s;
  s.fontKind = FontKind::Panel20x28;
  s.backColour = 0xFFFFFF;
  s.textColour = 0x0000F0;
  s.borderOn = false;
  s.objectText[0] = u"Sample Text";
  const Drawn three = Draw(s, {10, 0, 110, 60});
  const int line = raster::TextSize(formats::FontSize::Font20x28, 1).height;
  // Eleven characters of 20 pixels are 220 wide, which a width of 100 breaks into three lines, and
  // the first of them reads "Samp". Drawn alone, it gives the pixels that the top of the longer
  // text must match.
  s.objectText[0] = u"Samp";
  const Drawn first = Draw(s, {10, 0, 110, line + line % 2 + 1});
  for (int y = 0; y < line; ++y) {
    for (int x = 10; x < 110; ++x) {
      // ASSERT ends the test at the first differing pixel instead of reporting thousands of them.
      ASSERT_EQ(three.image.At(x, y), first.image.At(x, y)) << x << ", " << y;
    }
  }
}

TEST(TextWizardDrawing, ShowsTheLanguageAskedFor) {
  UnicodeTextAttributes s;
  s.fontKind = FontKind::Panel10x14;
  s.languageCount = 4;
  // Slot 0 keeps the text that a new record starts with, so language 0 draws something and
  // language 3 nothing.
  s.objectText[3] = u"";
  s.textColour = 0x0000F0;
  EXPECT_GT(Draw(s, {0, 0, 120, 60}, 0).Count(0x0000F0, {0, 0, 119, 59}), 0);
  EXPECT_EQ(Draw(s, {0, 0, 120, 60}, 3).Count(0x0000F0, {0, 0, 119, 59}), 0);
}

TEST(TextWizardSheet, CancelKeepsTheRecordButItsModelAndOkTakesTheCopy) {
  // Each id is paired with the model that the sheet puts in its place even when it is cancelled;
  // 507 has none and becomes 0.
  const struct {
    plugins::ProductId id;
    plugins::ProductId base;
  } kModels[] = {{515, 512}, {522, 521}, {523, 521}, {507, 0}};
  for (const auto& m : kModels) {
    UnicodeTextAttributes s;
    s.modelId = m.id;
    s.editLanguage = 2;
    s.languageCount = 3;
    UnicodeTextAttributes before = s;
    const UnicodeTextAttributes returned = DisplayCaptioner_Dlg(
        s, [](UnicodeTextAttributes& working, const plugins::KeyboardLayouts&) {
          // The preview opens in the language that was last edited.
          EXPECT_EQ(working.previewLanguage, 2);
          working.objectText[0] = u"changed";
          return false;
        });
    before.modelId = m.base;
    EXPECT_EQ(s, before) << m.id;
    // After Cancel the returned record is the caller's own, without the "changed" text of the
    // working copy.
    EXPECT_EQ(returned, s);
  }
  UnicodeTextAttributes s;
  const UnicodeTextAttributes returned =
      DisplayCaptioner_Dlg(s, [](UnicodeTextAttributes& working, const plugins::KeyboardLayouts&) {
        working.objectText[1] = u"zwei";
        return true;
      });
  EXPECT_TRUE(s.accepted);
  EXPECT_EQ(s.objectText[1], u"zwei");
  EXPECT_EQ(returned, s);
}

TEST(TextWizardSheet, RefusesAnEmptyFirstTextOnlyAndKeepsTheLayoutOfBefore) {
  UnicodeTextAttributes s;
  EXPECT_EQ(CheckTextDefined(s), std::nullopt);
  s.objectText[1] = u"";
  EXPECT_EQ(CheckTextDefined(s), std::nullopt);
  s.objectText[0] = u"";
  EXPECT_EQ(CheckTextDefined(s), "Text is not defined.");

  s.languageName[1] = "German (Standard)";
  s.switchLayout[1] = 1;
  std::u16string active = u"00000409";
  // The callback writes to the same variable that the test reads, so a switch made inside the
  // sheet shows up in active.
  const plugins::KeyboardLayouts layouts{active,
                                         [&](std::u16string_view layout) { active = layout; }};
  DisplayCaptioner_Dlg(
      s,
      [&](UnicodeTextAttributes& working, const plugins::KeyboardLayouts& in) {
        ActivateLanguageLayout(working, 1, in);
        EXPECT_EQ(active, u"00000407");
        return true;
      },
      layouts);
  // The sheet puts back the layout that was active when it opened, although the callback left the
  // German one on.
  EXPECT_EQ(active, u"00000409");
}

TEST(TextWizardRecord, ReadsBackWhatItWroteAndRefusesAnUnknownFontKindOrSize) {
  UnicodeTextAttributes s;
  s.objectText[2] = u"Drei";
  s.fontKind = FontKind::Panel20x28;
  s.textFont = {-20, 700, 130, u"DejaVu Sans"};
  ByteWriter out;
  ASSERT_TRUE(WriteTextAttributes(out, s));
  UnicodeTextAttributes read;
  ByteReader in(out.Data());
  ASSERT_TRUE(ReadTextAttributes(in, read));
  EXPECT_EQ(read, s);
  // The plus turns each lambda into a plain function pointer; without it the two would have
  // different types and could not share one list.
  for (const auto damage :
       {+[](UnicodeTextAttributes& d) { d.fontKind = static_cast<FontKind>(5); },
        +[](UnicodeTextAttributes& d) { d.textFont.height = -(1 << 30); }}) {
    UnicodeTextAttributes damaged = s;
    damage(damaged);
    ByteWriter bad;
    // Writing does not judge the values, so the refusal has to come from the reader.
    ASSERT_TRUE(WriteTextAttributes(bad, damaged));
    ByteReader badIn(bad.Data());
    EXPECT_FALSE(ReadTextAttributes(badIn, read));
  }
}

}  // namespace
}  // namespace orvek::captioner
