#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/panel_font.h"

// The factory fonts are drawn as text, in raster/fonts. A strip of glyphs starts with a line that
// gives the hexadecimal code of its first character; the others follow in order. Its rows come
// next: '#' is ink, '.' is paper, and a blank parts the glyphs. Other lines are remarks.
//
//   @41 A B
//   .###. ####.
//   #...# #...#

namespace orvek::raster {
namespace font_art {

constexpr int kMaxGlyphsPerStrip = 16;

constexpr std::string_view TakeLine(std::string_view& art) {
  size_t length = 0;
  while (length < art.size() && art[length] != '\n') ++length;
  const std::string_view line(art.data(), length);
  art.remove_prefix(length < art.size() ? length + 1 : length);
  return line;
}

constexpr int HexDigit(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

}  // namespace font_art

/// Calls `take(code, glyph)` for every glyph that the art draws.
template <typename Take>
constexpr void ReadFontArt(std::string_view art, formats::FontSize size, Take take) {
  const formats::FontCell cell = formats::CellOf(size);
  const int pitch = cell.glyphWidth + 1;

  while (!art.empty()) {
    const std::string_view heading = font_art::TakeLine(art);
    if (heading.size() < 3 || heading[0] != '@') continue;

    formats::Glyph strip[font_art::kMaxGlyphsPerStrip];
    int count = 0;
    for (int y = 0; y < cell.glyphHeight; ++y) {
      const std::string_view row = font_art::TakeLine(art);
      const int length = static_cast<int>(row.size());
      count = (length + 1) / pitch;
      if (count > font_art::kMaxGlyphsPerStrip) count = font_art::kMaxGlyphsPerStrip;
      for (int i = 0; i < length && i < count * pitch; ++i) {
        if (row[static_cast<size_t>(i)] != '#' || i % pitch == cell.glyphWidth) continue;
        strip[i / pitch].Set(cell.LeftMargin() + i % pitch, y);
      }
    }

    const int first = font_art::HexDigit(heading[1]) * 16 + font_art::HexDigit(heading[2]);
    for (int i = 0; i < count; ++i) take(static_cast<uint8_t>(first + i), strip[i]);
  }
}

}  // namespace orvek::raster
