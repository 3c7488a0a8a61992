#pragma once

#include <cstdint>
#include <string_view>

#include "formats/panel_font.h"
#include "raster/canvas.h"

namespace orvek::raster {

using formats::FontSize;

/// One of the four fonts. It refers to its glyphs and is cheap to copy.
class Font {
 public:
  /// The font of a `formats::PanelFontImage` that starts at `image`.
  static Font FromImage(const uint8_t* image, FontSize size);

  /// The 5x7 font's ASCII characters, enlarged to the cell of `size`. They are part of the
  /// program, so a panel can show its messages before it has received any font.
  static Font BuiltIn(FontSize size);

  int Width() const { return cell_.width; }
  int Height() const { return cell_.height; }

  /// Pixel column `x` of a character's cell, the top in bit 0.
  uint32_t Column(uint8_t code, int x) const;

 private:
  Font(const uint8_t* glyphs, FontSize size) : glyphs_(glyphs), cell_(formats::CellOf(size)) {}

  uint32_t BuiltInColumn(uint8_t code, int x) const;

  const uint8_t* glyphs_;  ///< Null for the built-in font.
  formats::FontCell cell_;
};

/// The space that a line of so many characters takes.
constexpr Size TextSize(FontSize size, int length) {
  return {formats::CellOf(size).width * length, formats::CellOf(size).height};
}

/// Paints the whole cell whose top left is `at`.
void DrawCharacter(const Canvas& canvas, Point at, uint8_t code, const Font& font, Colour ink,
                   Colour paper);

/// Paints one cell for each byte of `text`, and returns where the next would go.
Point DrawText(const Canvas& canvas, Point at, std::string_view text, const Font& font, Colour ink,
               Colour paper);

/// Paints the ink alone, over whatever is there.
void DrawTextOver(const Canvas& canvas, Point at, std::string_view text, const Font& font,
                  Colour ink);

}  // namespace orvek::raster
