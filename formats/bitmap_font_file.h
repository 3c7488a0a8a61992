#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "formats/little_endian.h"
#include "formats/panel_font.h"

// A panel font on the PC: a raster font file (FNT) of version 3.00. See docs/formats/fonts.md.

namespace orvek::formats {

constexpr uint16_t kFontFileVersion = 0x0300;

struct FontFileHeader {
  Le16 dfVersion = kFontFileVersion;
  Le32 dfSize;
  char dfCopyright[60] = {};
  Le16 dfType;
  Le16 dfPoints;
  Le16 dfVertRes;
  Le16 dfHorizRes;
  Le16 dfAscent;
  Le16 dfInternalLeading;
  Le16 dfExternalLeading;
  uint8_t dfItalic = 0;
  uint8_t dfUnderline = 0;
  uint8_t dfStrikeOut = 0;
  Le16 dfWeight;
  uint8_t dfCharSet = 0;
  Le16 dfPixWidth;
  Le16 dfPixHeight;
  uint8_t dfPitchAndFamily = 0;
  Le16 dfAvgWidth;
  Le16 dfMaxWidth;
  uint8_t dfFirstChar = 0;
  uint8_t dfLastChar = kGlyphsPerFont - 1;
  uint8_t dfDefaultChar = 0;
  uint8_t dfBreakChar = 0;
  Le16 dfWidthBytes;
  Le32 dfDevice;
  Le32 dfFace;
  Le32 dfBitsPointer;
  Le32 dfBitsOffset;
  uint8_t dfReserved = 0;
  Le32 dfFlags;
  uint8_t unused[26] = {};
};
static_assert(kIsRecordOf<FontFileHeader, 148>);
static_assert(offsetof(FontFileHeader, dfPixWidth) == 86);
static_assert(offsetof(FontFileHeader, dfFace) == 105);
static_assert(offsetof(FontFileHeader, dfBitsOffset) == 113);

/// The character table has one of these for each code, and one more for a blank closing glyph.
struct FontFileCharacter {
  Le16 width;
  Le32 offset;
};
static_assert(kIsRecordOf<FontFileCharacter, 6>);

struct FontFileNames {
  const char* file;
  const char* templateFile;  ///< Holds the factory glyphs.
  const char* face;
};

/// In the order of `FontSize`.
constexpr FontFileNames kFontFileNames[] = {
    {"Orvek5x7.fnt", "DefOrvek5x7.fnt", "orvek5x7"},
    {"Orvek10x14.fnt", "DefOrvek10x14.fnt", "orvek10x14"},
    {"Orvek20x28.fnt", "DefOrvek20x28.fnt", "orvek20x28"},
    {"Orvek7x14.fnt", "DefOrvek7x14.fnt", "orvek7x14"},
};

constexpr const FontFileNames& FileNamesOf(FontSize font) {
  return kFontFileNames[static_cast<size_t>(font)];
}

/// Reads and changes the bytes of a whole font file.
struct BitmapFontFile {
  static constexpr size_t kGlyphsOffset =
      sizeof(FontFileHeader) + (kGlyphsPerFont + 1) * sizeof(FontFileCharacter);

  struct Cell {
    uint8_t width;
    uint8_t height;
  };

  /// Only the low bytes of the stated size count. A file without a whole header has no cell.
  static Cell ReadFontCell(std::span<const uint8_t> file) {
    if (file.size() < sizeof(FontFileHeader)) return {};
    const auto& header = RecordAt<FontFileHeader>(file.data());
    return {static_cast<uint8_t>(header.dfPixWidth), static_cast<uint8_t>(header.dfPixHeight)};
  }

  /// A file's font follows from its cell, not from its name.
  static constexpr std::optional<FontSize> AcceptFontCell(Cell cell) {
    for (const FontSize font : kFontSizes) {
      if (CellOf(font).width == cell.width && CellOf(font).height == cell.height) return font;
    }
    return std::nullopt;
  }

  /// A glyph is stored in strips of eight pixel columns, each with one byte for a row.
  static constexpr int ByteColumns(FontSize font) { return (CellOf(font).width + 7) / 8; }

  static constexpr size_t GlyphSize(FontSize font) {
    return static_cast<size_t>(ByteColumns(font) * CellOf(font).height);
  }

  static constexpr size_t GlyphOffset(FontSize font, uint8_t code) {
    return kGlyphsOffset + code * GlyphSize(font);
  }

  static constexpr size_t GlyphsEnd(FontSize font) {
    return kGlyphsOffset + kGlyphsPerFont * GlyphSize(font);
  }

  /// The whole cell. What lies beyond the end of a short file reads as blank.
  static constexpr Glyph ReadGlyph(std::span<const uint8_t> file, FontSize font, uint8_t code) {
    const FontCell cell = CellOf(font);
    Glyph glyph;
    for (int x = 0; x < cell.width; ++x) {
      for (int y = 0; y < cell.height; ++y) {
        const size_t at = GlyphOffset(font, code) + static_cast<size_t>(x / 8 * cell.height + y);
        if (at < file.size() && (file[at] << x % 8 & 0x80) != 0) glyph.Set(x, y);
      }
    }
    return glyph;
  }

  /// Stores the whole cell, margins included.
  static constexpr void WriteCell(std::span<uint8_t> file, FontSize font, uint8_t code,
                                  const Glyph& glyph) {
    WriteBytes(file, font, code, glyph, GlyphSize(font));
  }

  /// Stores an edited glyph, with blank margins. The last two bytes of the fonts that are 16 rows
  /// high, which are margin too, stay as they are.
  static constexpr void WriteGlyph(std::span<uint8_t> file, FontSize font, uint8_t code,
                                   const Glyph& glyph) {
    const FontCell cell = CellOf(font);
    Glyph trimmed;
    for (int x = cell.LeftMargin(); x < cell.width; ++x) {
      trimmed.columns[x] = glyph.columns[x] & ((uint32_t{1} << cell.glyphHeight) - 1);
    }
    WriteBytes(file, font, code, trimmed, GlyphSize(font) - (cell.Bands() == 2 ? 2 : 0));
  }

 private:
  static constexpr void WriteBytes(std::span<uint8_t> file, FontSize font, uint8_t code,
                                   const Glyph& glyph, size_t count) {
    const FontCell cell = CellOf(font);
    const size_t start = GlyphOffset(font, code);
    for (size_t i = 0; i < count && start + i < file.size(); ++i) {
      const int left = static_cast<int>(i) / cell.height * 8;
      const int y = static_cast<int>(i) % cell.height;
      uint8_t row = 0;
      for (int x = left; x < left + 8 && x < cell.width; ++x) {
        if (glyph.At(x, y)) row |= static_cast<uint8_t>(0x80 >> x % 8);
      }
      file[start + i] = row;
    }
  }
};

static_assert(BitmapFontFile::kGlyphsOffset == 1690);

}  // namespace orvek::formats
