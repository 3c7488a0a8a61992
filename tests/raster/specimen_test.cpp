/*
 * Draws one picture with the four fonts, the shapes, the hatches, the bars and the palette, and
 * compares it pixel for pixel with the copy kept in the documents. DrawSpecimen lays the sections
 * out from top to bottom: each font section returns the row where the next one starts, so a change
 * of height in one moves all that follows. ToQImage then turns palette codes into enlarged RGB
 * pixels, and the test saves, optionally updates and compares the result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include <QImage>
#include <QString>

#include "raster/bar.h"
#include "raster/palette.h"
#include "raster/picture.h"
#include "raster/pixel_image.h"
#include "raster/shapes.h"
#include "raster/text.h"
#include "tests/raster/factory_font.h"
#include "tests/support/folders.h"

// The specimen of the fonts and shapes in the documents is drawn here, and compared with the one
// kept there. After a deliberate change, ORVEK_UPDATE_PICTURES=1 writes it anew.

namespace orvek::raster {
namespace {

constexpr Size kScreen{800, 940};
constexpr int kScale = 2;  // Panel pixels are small; a reader sees them enlarged.
constexpr Colour kInk = 0;
constexpr Colour kPaper = kPaletteWhite;
constexpr Colour kHeading = 225;  // A dark blue.
constexpr Colour kRed = 57;
constexpr Colour kGreen = 113;
constexpr Colour kYellow = 160;
constexpr Colour kGrey = 14;

/// Every character that the font draws, 32 to a line, then a sentence. Gives the next free row.
int DrawFontSpecimen(const Canvas& canvas, int y, FontSize size, const char* name) {
  const Font label = FactoryFont(FontSize::Font7x14);
  DrawText(canvas, {8, y}, name, label, kHeading, kPaper);
  y += label.Height() + 4;

  const Font font = FactoryFont(size);
  std::string line;
  // 0x20 to 0xFF are 224 codes, exactly seven lines of 32, so nothing is left in `line` after the
  // loop.
  for (int code = 0x20; code <= 0xFF; ++code) {
    line += static_cast<char>(code);
    if (line.size() == 32) {
      DrawText(canvas, {16, y}, line, font, kInk, kPaper);
      y += font.Height();
      line.clear();
    }
  }
  // The literal is split after \xB0 because the C that follows is a hexadecimal digit and would be
  // read as part of the escape.
  const std::string_view sentence =
      "Pump 3: 1450 rpm, 72.5 \xB0"
      "C. Gr\xFC\xDF"
      " Gott!";
  // Leaves a margin of 16 on both sides: a font 20 wide gets 768 / 20 = 38 characters. A count
  // beyond the sentence's end is harmless to substr.
  const int fits = (kScreen.width - 32) / font.Width();
  DrawText(canvas, {16, y}, sentence.substr(0, static_cast<size_t>(fits)), font, kRed, kPaper);
  return y + font.Height() + 10;
}

void DrawShapes(const Canvas& canvas, int y) {
  // The tips are listed every second one, so the edges cross as in a star drawn in one stroke.
  const Point star[] = {{60, y}, {75, y + 60}, {20, y + 22}, {100, y + 22}, {45, y + 60}};
  DrawPolygon(canvas, star, kInk, Brush{kYellow});
  DrawRectangle(canvas, {120, y, 200, y + 60}, kInk, Brush{kGreen, Pattern::Grid, kInk});
  DrawEllipse(canvas, {220, y, 320, y + 60}, kRed, Brush{kYellow, Pattern::Rising, kRed});
  DrawRoundRectangle(canvas, {340, y, 440, y + 60}, kHeading, Brush{kPaper});
  for (int i = 0; i < 8; ++i) DrawLine(canvas, {460 + i * 6, y}, {520, y + 60 - i * 8}, kInk);

  const int hatches = static_cast<int>(std::size(kHatchPatterns));
  for (int i = 0; i < hatches; ++i) {
    const Rect box{540 + i * 25, y, 560 + i * 25, y + 25};
    FillPattern(canvas, box, Brush{kPaper, kHatchPatterns[i], kInk});
    // The outline comes after the fill, which covers the box up to its edge and would paint over
    // it.
    DrawOutline(canvas, box, kInk);
  }
  const BarDirection directions[] = {BarDirection::LeftToRight, BarDirection::BottomToTop,
                                     BarDirection::RightToLeft, BarDirection::TopToBottom};
  for (int i = 0; i < 4; ++i) {
    const Rect bar{540 + i * 62, y + 35, 590 + i * 62, y + 60};
    // Dividing before multiplying keeps the level from passing kFullLevel: the four bars show a
    // quarter, a half, three quarters and full.
    FillBar(canvas, bar, directions[i], kFullLevel / 4 * static_cast<Level>(i + 1), Brush{kGreen},
            kGrey);
    DrawOutline(canvas, bar, kInk);
  }
}

void DrawPalette(const Canvas& canvas, int y) {
  for (int code = 0; code < 256; ++code) {
    // 32 swatches to a row, 24 x 14 apart with gaps of 2. Code 57 is column 25 of row 1, so it
    // starts at x = 16 + 600 and 14 rows below y.
    const Rect swatch = Rect::At({16 + code % 32 * 24, y + code / 32 * 14}, {22, 12});
    canvas.Fill(swatch, static_cast<Colour>(code));
  }
}

PixelImage DrawSpecimen() {
  PixelImage image(kScreen, kPaper);
  const Canvas canvas = image.MakeCanvas();
  int y = 8;
  y = DrawFontSpecimen(canvas, y, FontSize::Font5x7, "5x7");
  y = DrawFontSpecimen(canvas, y, FontSize::Font7x14, "7x14");
  y = DrawFontSpecimen(canvas, y, FontSize::Font10x14, "10x14");
  y = DrawFontSpecimen(canvas, y, FontSize::Font20x28, "20x28");
  DrawShapes(canvas, y);
  // The shapes take 61 rows, y to y + 60, which leaves 11 free above the palette.
  DrawPalette(canvas, y + 72);
  return image;
}

QImage ToQImage(const PixelImage& image) {
  QImage picture(image.Extent().width * kScale, image.Extent().height * kScale,
                 QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // The integer division makes each panel pixel a 2 x 2 block: picture columns 6 and 7 both
      // show column 3.
      const Rgb rgb = PaletteIndexToRgb(ColourModel::Palette, image.At(x / kScale, y / kScale));
      picture.setPixel(x, y, qRgb(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)));
    }
  }
  return picture;
}

TEST(Specimen, ShowsTheFontsAndShapesAsTheDocumentsDo) {
  const QImage drawn = ToQImage(DrawSpecimen());
  const Path kept = test::SourceFolder() / "docs" / "formats" / "specimen.png";
  // Saved before the comparison, so that a failed run leaves its picture to look at.
  ASSERT_TRUE(drawn.save(QString::fromStdString(test::PicturePath("specimen").string())));
  // An update overwrites the kept picture before it is read below, so that run compares the
  // drawing with itself.
  if (const char* update = std::getenv("ORVEK_UPDATE_PICTURES"); update && *update == '1') {
    ASSERT_TRUE(drawn.save(QString::fromStdString(kept.string())));
  }

  const QImage expected(QString::fromStdString(kept.string()));
  // Images of different formats compare as unequal, so the loaded one is brought to the format of
  // the drawn one. A file that can't be read gives a null image and fails here.
  EXPECT_EQ(drawn, expected.convertToFormat(QImage::Format_RGB32))
      << "The drawing differs from " << kept << ". Compare it with "
      << test::PicturePath("specimen") << " and, if it is right, run this test again with "
      << "ORVEK_UPDATE_PICTURES=1.";
}

}  // namespace
}  // namespace orvek::raster
