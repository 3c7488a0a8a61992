/*
 * Builds a raster font file in memory: the header, a character table, the glyphs, one blank glyph
 * and the zero-terminated face name, in that order. MakeFontFile fixes the offset of the face name
 * first, because both the header and the size of the buffer depend on it. WriteFactoryFontFiles
 * runs each panel font through FactoryGlyphs and MakeFontFile and stores the same bytes twice, as
 * the font file and as its template.
 */
#include "studio/pictures/font_file_maker.h"

#include <array>
#include <cstring>
#include <string>

#include "formats/bitmap_font_file.h"
#include "raster/factory_fonts.h"

namespace orvek::pictures {
namespace {

using formats::BitmapFontFile;
using formats::CellOf;
using formats::FontFileCharacter;
using formats::FontFileHeader;
using formats::FontSize;

constexpr std::uint16_t kScreenResolution = 96;  ///< Dots an inch.
constexpr std::uint16_t kNormalWeight = 400;
constexpr std::uint8_t kModernFixedPitch = 0x30;
constexpr std::uint32_t kFixedPitchFlag = 0x0001;

FontFileHeader HeaderOf(FontSize font, std::string_view face, std::size_t faceOffset) {
  const formats::FontCell cell = CellOf(font);
  FontFileHeader header{
      .dfSize = static_cast<std::uint32_t>(faceOffset + face.size() + 1),
      .dfPoints = static_cast<std::uint16_t>(cell.height * 72 / kScreenResolution),
      .dfVertRes = kScreenResolution,
      .dfHorizRes = kScreenResolution,
      .dfAscent = static_cast<std::uint16_t>(cell.glyphHeight),
      .dfWeight = kNormalWeight,
      .dfPixWidth = cell.width,
      .dfPixHeight = cell.height,
      .dfPitchAndFamily = kModernFixedPitch,
      .dfAvgWidth = cell.width,
      .dfMaxWidth = cell.width,
      .dfDefaultChar = ' ',
      .dfBreakChar = ' ',
      .dfWidthBytes = static_cast<std::uint16_t>(BitmapFontFile::ByteColumns(font)),
      .dfFace = static_cast<std::uint32_t>(faceOffset),
      .dfBitsOffset = static_cast<std::uint32_t>(BitmapFontFile::kGlyphsOffset),
      .dfFlags = kFixedPitchFlag,
  };
  // Leaves out the first five characters of the face name; substr would throw for a name shorter
  // than that.
  const std::string notice = "Orvek panel font " + std::string(face.substr(5));
  // A notice longer than the field is cut to fit, and then has no closing zero.
  std::memcpy(header.dfCopyright, notice.data(),
              std::min(notice.size(), sizeof header.dfCopyright));
  return header;
}

}  // namespace

Bytes MakeFontFile(FontSize font, std::span<const formats::Glyph, formats::kGlyphsPerFont> glyphs) {
  const std::string_view face = formats::FileNamesOf(font).face;
  const std::size_t glyphSize = BitmapFontFile::GlyphSize(font);
  // A blank glyph closes the glyphs, as the character table's last entry says.
  const std::size_t faceOffset = BitmapFontFile::GlyphsEnd(font) + glyphSize;

  // Filled with zeros, so whatever is not written below stays 0, the closing blank glyph included.
  Bytes file(faceOffset, 0);
  const FontFileHeader header = HeaderOf(font, face, faceOffset);
  std::memcpy(file.data(), &header, sizeof header);
  // The bound is inclusive: the table has one entry more than there are glyphs, and that last
  // entry points at the blank glyph.
  for (int code = 0; code <= formats::kGlyphsPerFont; ++code) {
    const FontFileCharacter character{
        .width = CellOf(font).width,
        .offset = static_cast<std::uint32_t>(BitmapFontFile::kGlyphsOffset + code * glyphSize),
    };
    std::memcpy(file.data() + sizeof header + code * sizeof character, &character,
                sizeof character);
  }
  for (int code = 0; code < formats::kGlyphsPerFont; ++code) {
    BitmapFontFile::WriteGlyph(file, font, static_cast<std::uint8_t>(code),
                               glyphs[static_cast<std::size_t>(code)]);
  }
  // The buffer ends exactly at faceOffset here, so the name lands where dfFace says.
  file.insert(file.end(), face.begin(), face.end());
  file.push_back(0);
  return file;
}

// Draws the fonts into one panel image and unpacks from it only the glyphs of the font asked for,
// in code order. The result has exactly kGlyphsPerFont glyphs, which the fixed-size span in
// WriteFactoryFontFiles requires.
std::vector<formats::Glyph> FactoryGlyphs(FontSize font) {
  std::vector<std::uint8_t> image(formats::PanelFontImage::kSize);
  raster::WriteFactoryFonts(std::span<std::uint8_t, formats::PanelFontImage::kSize>(image));
  std::vector<formats::Glyph> glyphs;
  for (int code = 0; code < formats::kGlyphsPerFont; ++code) {
    const std::size_t at =
        formats::PanelFontImage::GlyphOffset(font, static_cast<std::uint8_t>(code));
    glyphs.push_back(formats::PanelFontImage::UnpackGlyph(image.data() + at, font));
  }
  return glyphs;
}

// Stops at the first failure; files already written for earlier fonts stay in place.
Status WriteFactoryFontFiles(const Path& folder) {
  ORVEK_TRY(os::MakeFolder(folder));
  for (const FontSize font : formats::kFontSizes) {
    const std::vector<formats::Glyph> glyphs = FactoryGlyphs(font);
    const Bytes file =
        MakeFontFile(font, std::span<const formats::Glyph, formats::kGlyphsPerFont>(glyphs));
    ORVEK_TRY(os::ReplaceFile(folder / formats::FileNamesOf(font).file, file));
    ORVEK_TRY(os::ReplaceFile(folder / formats::FileNamesOf(font).templateFile, file));
  }
  return {};
}

}  // namespace orvek::pictures
