#pragma once

#include <cstddef>
#include <cstdint>

// The panel's four fonts, and the image in which they reach it. See docs/formats/fonts.md.

namespace orvek::formats {

/// The font code of an object record. It is also the order of the fonts in a font image.
enum class FontSize : uint8_t { Font5x7 = 0, Font10x14 = 1, Font20x28 = 2, Font7x14 = 3 };

constexpr FontSize kFontSizes[] = {FontSize::Font5x7, FontSize::Font10x14, FontSize::Font20x28,
                                   FontSize::Font7x14};
constexpr int kGlyphsPerFont = 256;

/// The rows that one column byte holds, the topmost in bit 0.
constexpr int kBandHeight = 8;

/// The space that a character takes. Its glyph lies in the top right of it.
struct FontCell {
  uint8_t width;
  uint8_t height;
  uint8_t glyphWidth;
  uint8_t glyphHeight;

  constexpr int LeftMargin() const { return width - glyphWidth; }
  constexpr int Bands() const { return height / kBandHeight; }
};

constexpr FontCell kFontCells[] = {
    {.width = 6, .height = 8, .glyphWidth = 5, .glyphHeight = 7},
    {.width = 12, .height = 16, .glyphWidth = 10, .glyphHeight = 14},
    {.width = 24, .height = 32, .glyphWidth = 20, .glyphHeight = 28},
    {.width = 8, .height = 16, .glyphWidth = 7, .glyphHeight = 14},
};

/// The font that a stored code names. An unknown code counts as the smallest font.
constexpr FontSize FontSizeOf(unsigned code) {
  return code <= static_cast<unsigned>(FontSize::Font7x14) ? static_cast<FontSize>(code)
                                                           : FontSize::Font5x7;
}

constexpr FontCell CellOf(FontSize font) {
  return kFontCells[static_cast<size_t>(FontSizeOf(static_cast<unsigned>(font)))];
}

/// The pixels of one character cell, in any of the fonts. A set pixel is ink.
struct Glyph {
  static constexpr int kMaxWidth = 24;

  uint32_t columns[kMaxWidth] = {};  ///< Row y of a column is its bit y.

  constexpr bool At(int x, int y) const { return (columns[x] >> y & 1) != 0; }
  constexpr void Set(int x, int y, bool ink = true) {
    columns[x] = (columns[x] & ~(uint32_t{1} << y)) | uint32_t{ink} << y;
  }
  constexpr bool operator==(const Glyph&) const = default;
};

/// `OrvekFont.bin` and the panel's font area: four tables of 256 glyphs, each column by column.
struct PanelFontImage {
  /// The bytes of the four tables. Message pictures may follow them.
  static constexpr size_t kSize = 36352;

  static constexpr size_t GlyphSize(FontSize font) {
    return static_cast<size_t>(CellOf(font).width * CellOf(font).Bands());
  }

  static constexpr size_t TableOffset(FontSize font) {
    size_t offset = 0;
    for (const FontSize earlier : kFontSizes) {
      if (earlier == font) return offset;
      offset += GlyphSize(earlier) * kGlyphsPerFont;
    }
    return 0;
  }

  static constexpr size_t GlyphOffset(FontSize font, uint8_t code) {
    return TableOffset(font) + GlyphSize(font) * code;
  }

  /// Writes the `GlyphSize` bytes of a glyph. The smallest font's margin column is always blank.
  static constexpr void PackGlyph(const Glyph& glyph, FontSize font, uint8_t* bytes) {
    const FontCell cell = CellOf(font);
    for (int x = 0; x < cell.width; ++x) {
      const uint32_t column = IsStored(font, x) ? glyph.columns[x] : 0;
      for (int band = 0; band < cell.Bands(); ++band) {
        *bytes++ = static_cast<uint8_t>(column >> band * kBandHeight);
      }
    }
  }

  static constexpr Glyph UnpackGlyph(const uint8_t* bytes, FontSize font) {
    const FontCell cell = CellOf(font);
    Glyph glyph;
    for (int x = 0; x < cell.width; ++x) {
      for (int band = 0; band < cell.Bands(); ++band, ++bytes) {
        if (IsStored(font, x)) glyph.columns[x] |= uint32_t{*bytes} << band * kBandHeight;
      }
    }
    return glyph;
  }

 private:
  static constexpr bool IsStored(FontSize font, int x) {
    return x > 0 || font != FontSize::Font5x7;
  }
};

static_assert(PanelFontImage::GlyphOffset(FontSize::Font7x14, 255) + 16 == PanelFontImage::kSize);

/// The font section in the application file of a model older than EV3: three fonts, band by band.
struct ThreeFontSection {
  static constexpr size_t kSize = 27904;
  static constexpr FontSize kFonts[] = {FontSize::Font5x7, FontSize::Font10x14,
                                        FontSize::Font20x28};

  /// Only the middle font keeps its left margin.
  static constexpr int FirstColumn(FontSize font) {
    return font == FontSize::Font10x14 ? 0 : CellOf(font).LeftMargin();
  }

  static constexpr size_t GlyphSize(FontSize font) {
    return static_cast<size_t>((CellOf(font).width - FirstColumn(font)) * CellOf(font).Bands());
  }

  static constexpr void TransposeGlyphToColumns(const Glyph& glyph, FontSize font, uint8_t* bytes) {
    for (int band = 0; band < CellOf(font).Bands(); ++band) {
      for (int x = FirstColumn(font); x < CellOf(font).width; ++x) {
        *bytes++ = static_cast<uint8_t>(glyph.columns[x] >> band * kBandHeight);
      }
    }
  }

  static constexpr Glyph TransposeColumnsToGlyph(const uint8_t* bytes, FontSize font) {
    Glyph glyph;
    for (int band = 0; band < CellOf(font).Bands(); ++band) {
      for (int x = FirstColumn(font); x < CellOf(font).width; ++x) {
        glyph.columns[x] |= uint32_t{*bytes++} << band * kBandHeight;
      }
    }
    return glyph;
  }
};

}  // namespace orvek::formats
