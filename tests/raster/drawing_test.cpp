/*
 * Checks the drawing calls by painting into small images in memory and comparing the pixels with
 * text art, with a second drawing of the same scene, or with worked-out rectangles. Drawn gives
 * the text art: each pixel's colour code is also a character, so a mismatch can be read as a
 * picture. The clipping and rotation tests share DrawMedley instead, and rely on it painting the
 * same scene on whatever canvas it gets. Rectangles name their last column and row, so {1, 1, w,
 * h} is w by h pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "raster/bar.h"
#include "raster/frame_surface.h"
#include "raster/palette.h"
#include "raster/picture.h"
#include "raster/pixel_image.h"
#include "raster/shapes.h"
#include "raster/text.h"
#include "tests/raster/factory_font.h"

namespace orvek::raster {
namespace {

using Drawing = std::function<void(const Canvas&)>;
using Art = std::vector<std::string>;

// Colour codes that are their own art.
constexpr Colour kPaper = '.';
constexpr Colour kPen = '#';
constexpr Brush kFill{'o'};

// The image starts out as kPaper throughout, so a pixel that the drawing leaves alone reads as
// '.'.
Art Drawn(Size size, const Drawing& draw) {
  PixelImage image(size, kPaper);
  draw(image.MakeCanvas());
  Art art;
  for (int y = 0; y < size.height; ++y) {
    // Pixels lie row after row: in an image 9 wide, row 2 is the 9 codes from index 18.
    const auto row = image.Pixels().subspan(y * size.width, size.width);
    art.emplace_back(row.begin(), row.end());
  }
  return art;
}

/// Some of everything, reaching over every edge of a screen of 40 x 30.
void DrawMedley(const Canvas& canvas) {
  // One tip or more lies beyond each of the four edges.
  const Point star[] = {{20, -5}, {35, 40}, {-8, 10}, {50, 10}, {5, 40}};
  // Four bytes a run, colour then length, low byte first: 9 of colour 1 and 3 of colour 2 fill the
  // first row of 12, and 12 of colour 3 the second.
  const uint8_t runs[] = {1, 0, 9, 0, 2, 0, 3, 0, 3, 0, 12, 0};
  const uint8_t columns[] = {0x55, 1, 0x0F, 2, 0xF0, 3};
  canvas.Fill({-9, -9, 99, 99}, 7);
  DrawEllipse(canvas, {-7, -4, 30, 45}, 1, Brush{2, Pattern::Rising, 3});
  DrawPolygon(canvas, star, 4, Brush{5});
  DrawRoundRectangle(canvas, {9, 6, 55, 20}, 6, Brush{8, Pattern::Grid, 9});
  DrawText(canvas, {-5, -3}, "Wg", FactoryFont(FontSize::Font20x28), 10, 11);
  DrawTextOver(canvas, {30, 25}, "ok", Font::BuiltIn(FontSize::Font5x7), 12);
  DrawRunPicture(canvas, {33, 2, 44, 3}, runs);
  DrawColumnPicture(canvas, {38, 22, 40, 31}, columns, 13, 14);
  DrawLine(canvas, {-20, 40}, {60, -3}, 15);
}

// The reference is drawn without bounds or hole on a larger image. Inside the open area the
// clipped drawing must match it exactly, so clipping may not shift a hatch, an outline or a glyph.
TEST(Canvas, ChangesNoPixelOutsideItsBoundsOrInItsHoleAndNoneDifferentlyElsewhere) {
  PixelImage whole({140, 130});
  DrawMedley(whole.MakeCanvas());

  const Rect bounds{3, 2, 39, 27};
  // No hole at all, one well inside the bounds, one over their top left corner and one over their
  // bottom right corner.
  for (const Rect& hole :
       {Rect{}, Rect{10, 8, 22, 15}, Rect{-5, -5, 12, 9}, Rect{30, 20, 90, 90}}) {
    // The medley uses no colour above 15, so 99 marks a pixel that nothing has touched.
    PixelImage image({40, 30}, 99);
    DrawMedley(image.MakeCanvas().Within(bounds).Around(hole));
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool open = bounds.Contains({x, y}) && !hole.Contains({x, y});
        ASSERT_EQ(image.At(x, y), open ? whole.At(x, y) : 99) << x << "," << y;
      }
    }
  }
}

// The sides differ, 41 and 30, so that a mix-up of width and height shows. For the quarter turns
// the logical screen is 30 x 41.
TEST(FrameSurface, HoldsTheSameScreenInEveryRotation) {
  constexpr int kWidth = 41;
  constexpr int kHeight = 30;
  const struct {
    Rotation rotation;
    std::function<Point(int, int)> inFrame;
  } cases[] = {
      {Rotation::None,
       [](int x, int y) {
         return Point{x, y};
       }},
      {Rotation::Clockwise,
       [](int x, int y) {
         // The screen's top left (0, 0) lands at (40, 0), the frame's top right.
         return Point{kWidth - 1 - y, x};
       }},
      {Rotation::Half,
       [](int x, int y) {
         return Point{kWidth - 1 - x, kHeight - 1 - y};
       }},
      {Rotation::CounterClockwise,
       [](int x, int y) {
         // The screen's top left (0, 0) lands at (0, 29), the frame's bottom left.
         return Point{y, kHeight - 1 - x};
       }},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> frame(kWidth * kHeight);
    FrameSurface<uint16_t> surface(frame.data(), {kWidth, kHeight}, c.rotation);
    DrawMedley({surface, surface.Bounds()});

    PixelImage screen(surface.Bounds().Extent());
    DrawMedley(screen.MakeCanvas());
    for (int y = 0; y < screen.Extent().height; ++y) {
      for (int x = 0; x < screen.Extent().width; ++x) {
        const Point p = c.inFrame(x, y);
        // The frame holds 16-bit colours but the image holds palette codes, so the code is looked
        // up before comparing.
        ASSERT_EQ(frame[p.y * kWidth + p.x], Color16Bit[screen.At(x, y)]) << x << "," << y;
      }
    }
  }
}

TEST(Shapes, LookAsTheyShould) {
  EXPECT_EQ(Drawn({9, 6}, [](const Canvas& c) { DrawEllipse(c, c.Bounds(), kPen, kFill); }),
            (Art{"..#####..",  //
                 ".#ooooo#.",  //
                 "#ooooooo#",  //
                 "#ooooooo#",  //
                 ".#ooooo#.",  //
                 "..#####.."}));

  // The last point joins back to the first without being repeated. The notch at (4, 2) makes the
  // shape concave: row 3 is filled on both sides of the gap at column 4.
  const Point notched[] = {{0, 0}, {8, 0}, {8, 4}, {6, 4}, {4, 2}, {2, 4}, {0, 4}};
  EXPECT_EQ(Drawn({9, 5}, [&](const Canvas& c) { DrawPolygon(c, notched, kPen, kFill); }),
            (Art{"#########",  //
                 "#ooooooo#",  //
                 "#ooo#ooo#",  //
                 "#oo#.#oo#",  //
                 "###...###"}));

  const Art line{"##.....", "..###..", ".....##"};
  EXPECT_EQ(Drawn({7, 3}, [](const Canvas& c) { DrawLine(c, {0, 0}, {6, 2}, kPen); }), line);
  // Swapping the ends must give the same pixels. The height is a third of the column, rounded:
  // 0.67 at column 2 is already row 1, and 1.33 at column 4 still is.
  EXPECT_EQ(Drawn({7, 3}, [](const Canvas& c) { DrawLine(c, {6, 2}, {0, 0}, kPen); }), line);

  const Brush hatch{'o', Pattern::Falling, 'x'};
  // The hatch repeats every four columns, here 1 and 5, and moves one column to the right with
  // each row down.
  EXPECT_EQ(Drawn({6, 3},
                  [&](const Canvas& c) {
                    FillPattern(c, {1, 1, 5, 2}, hatch);
                  }),
            (Art{"......", ".xooox", ".oxooo"}));
}

TEST(Shapes, OfEverySizeAreClosedSymmetricAndFillTheirRectangle) {
  for (const auto draw : {DrawEllipse, DrawRoundRectangle, DrawRectangle}) {
    for (const int w : {1, 2, 3, 4, 7, 12, 33, 60}) {
      for (const int h : {1, 2, 3, 4, 7, 12, 33, 60}) {
        // A margin of one pixel surrounds the shape, so paint outside its rectangle is seen and a
        // filled pixel inside it has four neighbours to look at.
        const Art art = Drawn({w + 2, h + 2}, [&](const Canvas& c) {
          draw(c, {1, 1, w, h}, kPen, kFill);
        });
        Rect covered;
        for (int y = 0; y < h + 2; ++y) {
          for (int x = 0; x < w + 2; ++x) {
            // Compares each pixel with the one half a turn away; the last row and column are h + 1
            // and w + 1.
            ASSERT_EQ(art[y][x], art[h + 1 - y][w + 1 - x]) << w << " x " << h;
            if (art[y][x] != kPaper) covered = covered.Union({x, y, x, y});
            // No filled pixel may touch paper above, below, left or right. Diagonal contact is
            // allowed, as an outline may step from corner to corner.
            if (art[y][x] != kFill.colour) continue;
            const std::string around{art[y - 1][x], art[y + 1][x], art[y][x - 1], art[y][x + 1]};
            ASSERT_EQ(around.find(kPaper), around.npos) << w << " x " << h;
          }
        }
        EXPECT_EQ(covered, (Rect{1, 1, w, h}));
      }
    }
  }
}

TEST(Bar, FollowsItsValueAndSurvivesAnyLimits) {
  const Rect inside{5, 11, 14, 49};
  const auto filled = [&](BarDirection way, Level level) {
    return SplitBar(inside, way, level).filled;
  };
  // Half of 39 rows is 19.5, which rounds up to 20: rows 30 to 49.
  EXPECT_EQ(filled(BarDirection::BottomToTop, LevelOf(50, 0, 100)), (Rect{5, 30, 14, 49}));
  EXPECT_EQ(filled(BarDirection::TopToBottom, LevelOf(101, 0, 100)), inside);
  // -40 is 60 of the 200 from -100 to 100, so 3 of the 10 columns are filled.
  EXPECT_EQ(filled(BarDirection::LeftToRight, LevelOf(-40, -100, 100)), (Rect{5, 11, 7, 49}));
  EXPECT_EQ(filled(BarDirection::RightToLeft, LevelOf(0xC0000000, 0, 0xFFFFFFFF)),
            (Rect{7, 11, 14, 49}));
  EXPECT_TRUE(filled(BarDirection::RightToLeft, LevelOf(-1, 0, 100)).IsEmpty());

  // Equal limits leave no span to divide by, and the level is then 0.
  EXPECT_EQ(LevelOf(9, 5, 5), 0U);
  EXPECT_EQ(LevelOfFloat(9, 5, 5), 0U);
  EXPECT_EQ(LevelOfFloat(NAN, 0, 1), 0U);
  // The span of 6e38 is beyond the largest float, about 3.4e38, yet the middle must still come out
  // as half.
  EXPECT_EQ(LevelOfFloat(0, -3e38F, 3e38F), kFullLevel / 2);
}

TEST(Pictures, StayInTheirRectangleWhateverTheirRunsSay) {
  // Row 0 takes one 'a', skips the filler and cuts the 99 of 'b' to the 2 pixels left. A length of
  // 0 ends the row after 'cc', and the cut-off run of 'e' paints nothing.
  const uint8_t runs[] = {'a', 0, 1, 0, 0xFF, 0xFF, 'b', 0, 99, 0,  // A filler, and a long run.
                          'c', 0, 2, 0, 'x',  0,    0,   0,         // A row that ends early.
                          'd', 0, 1, 0, 'e',  0,    1};             // Data that ends early.
  EXPECT_EQ(Drawn({5, 4},
                  [&](const Canvas& c) {
                    DrawRunPicture(c, {1, 0, 3, 3}, runs);
                  }),
            (Art{".abb.", ".cc..", ".d...", "....."}));
}

TEST(Fonts, HaveAGlyphOfItsOwnForEveryPrintableCharacter) {
  // The codes whose glyph must be empty; the others must leave some ink.
  const std::string blank = " \x7F\x81\x8D\x8F\x90\x9D\xA0";
  for (const FontSize size : formats::kFontSizes) {
    const Font font = FactoryFont(size);
    std::set<Art> ascii;
    for (int code = ' '; code <= 0xFF; ++code) {
      const Art art = Drawn(TextSize(size, 1), [&](const Canvas& c) {
        DrawCharacter(c, {}, static_cast<uint8_t>(code), font, kPen, kPaper);
      });
      const bool inked = art != Drawn(TextSize(size, 1), [](const Canvas&) {});
      EXPECT_EQ(inked, blank.find(static_cast<char>(code)) == blank.npos) << code;
      // Space to '~' are 95 codes. A set keeps equal pictures once, so 95 entries mean that no two
      // look alike.
      if (code <= '~') ascii.insert(art);
    }
    EXPECT_EQ(ascii.size(), 95U);
  }
}

TEST(Fonts, TheBuiltInOneIsTheSmallestEnlarged) {
  const auto text = [](FontSize size, const Font& font) {
    return Drawn(TextSize(size, 2),
                 [&](const Canvas& c) { DrawText(c, {}, "R~", font, kPen, kPaper); });
  };
  const Art small = text(FontSize::Font5x7, FactoryFont(FontSize::Font5x7));
  const Art large = text(FontSize::Font20x28, Font::BuiltIn(FontSize::Font20x28));
  for (size_t y = 0; y < large.size(); ++y) {
    // 20 x 28 is four times 5 x 7 both ways: the large pixel at column 5, row 9 must equal the
    // small one at column 1, row 2.
    for (size_t x = 0; x < large[y].size(); ++x) ASSERT_EQ(large[y][x], small[y / 4][x / 4]);
  }
}

}  // namespace
}  // namespace orvek::raster
