/*
 * Supplies glyph columns as bit masks and paints text from them. A `Font` with a glyph pointer
 * reads the panel's font image; with null it enlarges the small glyphs compiled into the program.
 * `DrawText` paints ink and paper cell by cell, while `DrawTextOver` touches only pixels whose bit
 * is set.
 */
#include "raster/text.h"

#include <array>

#include "raster/font_art.h"

namespace orvek::raster {
namespace {

using formats::kBandHeight;

constexpr formats::FontCell kSmallCell = formats::CellOf(FontSize::Font5x7);
constexpr uint8_t kFirstBuiltIn = ' ';
constexpr uint8_t kLastBuiltIn = '~';

using SmallGlyph = std::array<uint8_t, kSmallCell.width>;

// Runs at compile time, so the art is packed into a constant table and nothing is parsed at run
// time. Codes outside ' ' to '~' are left out.
consteval auto BuiltInGlyphs() {
  std::array<SmallGlyph, kLastBuiltIn - kFirstBuiltIn + 1> glyphs{};
  const std::string_view art =
#include "raster/fonts/5x7.inc"
      ;
  ReadFontArt(art, FontSize::Font5x7, [&](uint8_t code, const formats::Glyph& glyph) {
    if (code < kFirstBuiltIn || code > kLastBuiltIn) return;
    formats::PanelFontImage::PackGlyph(glyph, FontSize::Font5x7,
                                       glyphs[code - kFirstBuiltIn].data());
  });
  return glyphs;
}

constexpr auto kBuiltInGlyphs = BuiltInGlyphs();

}  // namespace

Font Font::FromImage(const uint8_t* image, FontSize size) {
  return {image + formats::PanelFontImage::TableOffset(size), size};
}

Font Font::BuiltIn(FontSize size) { return {nullptr, size}; }

uint32_t Font::Column(uint8_t code, int x) const {
  if (glyphs_ == nullptr) return BuiltInColumn(code, x);

  const int bands = cell_.Bands();
  const uint8_t* bytes = glyphs_ + (code * cell_.width + x) * bands;
  uint32_t column = 0;
  // The last byte goes in first and ends up highest: bytes 0x01, 0x80 give 0x8001, the first band
  // in the low bits.
  for (int band = bands - 1; band >= 0; --band) column = column << kBandHeight | bytes[band];
  return column;
}

uint32_t Font::BuiltInColumn(uint8_t code, int x) const {
  // Each small column is repeated a whole number of times; columns left over at the right of the
  // cell come out blank.
  const int smallX = x / (cell_.width / kSmallCell.width);
  if (code < kFirstBuiltIn || code > kLastBuiltIn || smallX >= kSmallCell.width) return 0;

  const uint8_t small = kBuiltInGlyphs[code - kFirstBuiltIn][static_cast<size_t>(smallX)];
  const int scale = cell_.Bands();
  uint32_t column = 0;
  for (int y = 0; y < kSmallCell.height; ++y) {
    // One small row becomes `scale` rows: at scale 2, row 3 sets bits 6 and 7.
    if ((small >> y & 1) != 0) column |= ((uint32_t{1} << scale) - 1) << y * scale;
  }
  return column;
}

void DrawCharacter(const Canvas& canvas, Point at, uint8_t code, const Font& font, Colour ink,
                   Colour paper) {
  for (int x = 0; x < font.Width(); ++x) {
    canvas.PaintColumn(at.x + x, at.y, font.Height(), font.Column(code, x), ink, paper);
  }
}

Point DrawText(const Canvas& canvas, Point at, std::string_view text, const Font& font, Colour ink,
               Colour paper) {
  for (const char character : text) {
    if (canvas.Bounds().Overlaps(Rect::At(at, {font.Width(), font.Height()}))) {
      DrawCharacter(canvas, at, static_cast<uint8_t>(character), font, ink, paper);
    }
    // Cells outside the canvas are not drawn but still counted, so the text keeps its place and
    // clipping does not change the returned point.
    at.x += font.Width();
  }
  return at;
}

void DrawTextOver(const Canvas& canvas, Point at, std::string_view text, const Font& font,
                  Colour ink) {
  for (const char character : text) {
    for (int x = 0; x < font.Width(); ++x, ++at.x) {
      uint32_t column = font.Column(static_cast<uint8_t>(character), x);
      for (int y = at.y; column != 0; ++y, column >>= 1) {
        if ((column & 1) != 0) canvas.Fill({at.x, y, at.x, y}, ink);
      }
    }
  }
}

}  // namespace orvek::raster
