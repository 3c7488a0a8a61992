/*
 * Moves the panel fonts between the font files of the working folder and the forms a panel takes:
 * the font image file, and the four-font and three-font sections of an application. Writing reads
 * and checks each font file and packs its glyphs; restoring unpacks a section and puts the glyphs
 * into copies of the template files. Sections are collected apart from their destination, so a
 * font that cannot be used leaves no half-written section behind. Several tables are indexed by
 * the value of FontSize, so their order must follow it.
 */
#include "studio/pictures/panel_fonts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/bitmap_font_file.h"
#include "formats/panel_font.h"
#include "formats/picture_entry.h"
#include "studio/pictures/old_picture.h"

namespace orvek::pictures {
namespace {

using formats::BitmapFontFile;
using formats::FileNamesOf;
using formats::FontSize;
using formats::Glyph;
using formats::kGlyphsPerFont;
using formats::PanelFontImage;
using formats::ThreeFontSection;

using GlyphTable = std::vector<Glyph>;

/// How an operation names the font file, or the template, that it cannot use.
enum class Wording { CannotOpen, ErrorInOpening, ErrorInOpeningTemplate };

/// By `FontSize`, then by `Wording`.
constexpr const char* kCannotUse[][3] = {
    {"Cannot open file \"Orvek5x7.fnt\"", "Error in opening font file 'Orvek5x7.fnt'",
     "Error in opening font file 'DefOrvek5x7.fnt'"},
    {"Cannot open file \"Orvek10x14.fnt\"", "Error in opening font file 'Orvek10x14.fnt'",
     "Error in opening font file 'DefOrvek10x14.fnt'"},
    {"Cannot open file \"Orvek20x28.fnt\"", "Error in opening font file 'Orvek20x28.fnt'",
     "Error in opening font file 'DefOrvek20x28.fnt'"},
    {"Cannot open file \"Orvek7x14.fnt\"", "Error in opening font file 'Orvek7x14.fnt'",
     "Error in opening font file 'DefOrvek7x14.fnt'"},
};

// Picks the text by the values of both enums, so a new font or wording needs its row or column in
// kCannotUse at the matching place.
Refusal CannotUse(FontSize font, Wording wording) {
  return Failure(kCannotUse[static_cast<std::size_t>(font)][static_cast<std::size_t>(wording)]);
}

/// A font file is of use when it is whole and its header states the cell of its font.
bool IsFontFileOf(ByteView file, FontSize font) {
  // The length is tested first, so the cell is read only from a file long enough to hold all its
  // glyphs.
  return file.size() >= BitmapFontFile::GlyphsEnd(font) &&
         BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(file)) == font;
}

// A file that cannot be read, is too short or states another font's cell gives the same empty
// result; the caller picks the wording.
std::optional<Bytes> ReadFontFile(const Path& path, FontSize font) {
  Result<Bytes> file = os::ReadFile(path);
  if (!file || !IsFontFileOf(*file, font)) return std::nullopt;
  return *std::move(file);
}

// The glyphs come in code order, one for each code, so that position in the table is the character
// code.
Result<GlyphTable> ReadGlyphs(const Path& folder, FontSize font, Wording wording) {
  const std::optional<Bytes> file = ReadFontFile(folder / FileNamesOf(font).file, font);
  if (!file) return CannotUse(font, wording);

  GlyphTable glyphs;
  for (int code = 0; code < kGlyphsPerFont; ++code) {
    glyphs.push_back(BitmapFontFile::ReadGlyph(*file, font, static_cast<std::uint8_t>(code)));
  }
  return glyphs;
}

void PutImageTable(const GlyphTable& glyphs, FontSize font, ByteWriter& out) {
  // The buffer has room for a glyph of the largest font; only the bytes that the current font uses
  // are put out.
  std::array<std::uint8_t, PanelFontImage::GlyphSize(FontSize::Font20x28)> bytes;
  for (const Glyph& glyph : glyphs) {
    PanelFontImage::PackGlyph(glyph, font, bytes.data());
    out.Put(std::span(bytes).first(PanelFontImage::GlyphSize(font)));
  }
}

void PutThreeFontTable(const GlyphTable& glyphs, FontSize font, ByteWriter& out) {
  std::array<std::uint8_t, ThreeFontSection::GlyphSize(FontSize::Font20x28)> bytes;
  for (const Glyph& glyph : glyphs) {
    // The same scheme as in PutImageTable, but this section holds glyphs as columns, so each one
    // is transposed on the way.
    ThreeFontSection::TransposeGlyphToColumns(glyph, font, bytes.data());
    out.Put(std::span(bytes).first(ThreeFontSection::GlyphSize(font)));
  }
}

// Stops at the first font that cannot be used, with the fonts before it already in `out`. Callers
// must therefore pass a writer that they can throw away.
Status PutImageTables(const Path& folder, Wording wording, ByteWriter& out) {
  for (const FontSize font : formats::kFontSizes) {
    const Result<GlyphTable> glyphs = ReadGlyphs(folder, font, wording);
    ORVEK_TRY(glyphs);
    PutImageTable(*glyphs, font, out);
  }
  return {};
}

// The message pictures are optional: without a readable library nothing is added and nothing is
// reported. From a damaged library the entries before the damage are still used. Unused entries
// are left out, since their sizes need not agree with their bytes.
void PutMessagePictures(const Path& folder, ByteWriter& out) {
  const Result<Bytes> library = os::ReadFile(folder / kMessagePicturesName);
  if (!library) return;
  for (const OldPicture& picture : OldPicturesIn(*library)) {
    if (picture.mark != formats::OldPictureLibraryEntry::kUnused) {
      out.Put(OldPictureColumns(picture));
    }
  }
}

/// How a restore names the font file, and the template, that it cannot use.
struct RestoreWording {
  Wording file;
  Wording templateFile;
};

/// The glyphs of one font, as a section holds them.
template <typename Unpack>
Result<GlyphTable> TakeGlyphs(ByteReader& in, std::size_t glyphSize, Unpack unpack) {
  GlyphTable glyphs;
  for (int code = 0; code < kGlyphsPerFont; ++code) {
    const ByteView bytes = in.Take(glyphSize);
    // An empty view means that the section ended before its last glyph.
    if (bytes.empty()) return Failure("The fonts of the application file are incomplete.");
    glyphs.push_back(unpack(bytes.data()));
  }
  return glyphs;
}

// The new font file starts as the template, and only the glyph cells are overwritten; the working
// font file is not read, so its old content is lost. The template itself is not changed.
Status RestoreFontFile(const Path& folder, FontSize font, const GlyphTable& glyphs,
                       RestoreWording wording) {
  const formats::FontFileNames& names = FileNamesOf(font);
  std::optional<Bytes> file = ReadFontFile(folder / names.templateFile, font);
  if (!file) return CannotUse(font, wording.templateFile);
  for (int code = 0; code < kGlyphsPerFont; ++code) {
    BitmapFontFile::WriteCell(*file, font, static_cast<std::uint8_t>(code),
                              glyphs[static_cast<std::size_t>(code)]);
  }
  // A failed write is reported in the wording for the font file, without the system's own reason.
  if (!os::ReplaceFile(folder / names.file, *file)) return CannotUse(font, wording.file);
  return {};
}

}  // namespace

Status BuildPanelFontFile(const Path& workingFolder, bool withMessagePictures) {
  const Path image = workingFolder / kPanelFontImageName;
  ByteWriter out;
  Status built = PutImageTables(workingFolder, Wording::CannotOpen, out);
  if (built) {
    // The pictures follow directly after the four fonts, and only once all of those could be read.
    if (withMessagePictures) PutMessagePictures(workingFolder, out);
    built = os::ReplaceFile(image, out.Data());
  }
  // The image of an earlier build would pass for this one. The first refusal says more.
  if (!built) static_cast<void>(os::RemoveFile(image));
  return built;
}

Status WriteFourFontsToApplication(const Path& workingFolder, ByteWriter& application) {
  // A counting writer needs only the size, so no font file is read and a missing font is not
  // noticed in that pass. The size must equal what the writing pass puts out.
  if (application.IsCounting()) {
    application.Fill(PanelFontImage::kSize);
    return {};
  }
  // Built apart, so that a refusal on a later font leaves the application without the earlier
  // ones.
  ByteWriter section;
  ORVEK_TRY(PutImageTables(workingFolder, Wording::ErrorInOpening, section));
  application.Put(section.Data());
  return {};
}

Status WriteThreeFontsToApplication(const Path& workingFolder, ByteWriter& application) {
  if (application.IsCounting()) {
    application.Fill(ThreeFontSection::kSize);
    return {};
  }
  ByteWriter section;
  for (const FontSize font : ThreeFontSection::kFonts) {
    const Result<GlyphTable> glyphs = ReadGlyphs(workingFolder, font, Wording::CannotOpen);
    ORVEK_TRY(glyphs);
    PutThreeFontTable(*glyphs, font, section);
  }
  application.Put(section.Data());
  return {};
}

// Copies each template over its working file, font by font. A refusal at one font leaves those
// before it already restored.
Status RestoreDefaultPanelFonts(const Path& workingFolder) {
  for (const char* font : {"5x7", "7x14", "10x14", "20x28"}) {
    const Path working = workingFolder / (std::string("Orvek") + font + ".fnt");
    const Path template_ = workingFolder / (std::string("DefOrvek") + font + ".fnt");
    // The working file must exist as well, although it is about to be overwritten. With both gone,
    // the template is the one named.
    for (const Path& file : {template_, working}) {
      if (!os::FileExists(file)) {
        return Failure("Error in opening font file '" + file.filename().string() + "'");
      }
    }
    ORVEK_TRY(os::CopyFile(template_, working));
  }
  return {};
}

// Looks for a sign of drawn glyphs in one stretch of the 5x7 font file, bytes 1696 to 3231. A file
// that cannot be read or ends before that stretch counts as having none.
bool PanelFontHasGlyphs(const Path& workingFolder) {
  constexpr std::size_t kGlyphsStart = 1696;
  constexpr std::size_t kGlyphBytes = 1536;
  const Result<Bytes> file = os::ReadFile(workingFolder / "Orvek5x7.fnt");
  if (!file || file->size() <= kGlyphsStart) return false;
  // A shorter file is searched up to its end: one of 2000 bytes gives bytes 1696 to 1999.
  const std::size_t end = std::min(file->size(), kGlyphsStart + kGlyphBytes);
  for (std::size_t i = kGlyphsStart; i < end; ++i) {
    // Read as signed, only the values 1 to 127 count: 0x7F is a hit, while 0x80 is -128 and is
    // passed over.
    const auto value = static_cast<std::int8_t>((*file)[i]);
    if (value > 0) return true;
  }
  return false;
}

Status RestoreFourFontFiles(const Path& workingFolder, ByteReader& application) {
  // In the order of FontSize, since the second loop picks an entry by the font's value.
  constexpr RestoreWording kWordings[] = {
      {Wording::CannotOpen, Wording::CannotOpen},
      {Wording::CannotOpen, Wording::CannotOpen},
      {Wording::ErrorInOpening, Wording::ErrorInOpeningTemplate},
      {Wording::ErrorInOpening, Wording::ErrorInOpeningTemplate},
  };
  // All fonts are taken from the application before a file is written, so an incomplete section
  // leaves the font files as they were.
  std::vector<GlyphTable> fonts;
  for (const FontSize font : formats::kFontSizes) {
    Result<GlyphTable> glyphs = TakeGlyphs(
        application, PanelFontImage::GlyphSize(font),
        [&](const std::uint8_t* bytes) { return PanelFontImage::UnpackGlyph(bytes, font); });
    ORVEK_TRY(glyphs);
    fonts.push_back(std::move(*glyphs));
  }
  for (const FontSize font : formats::kFontSizes) {
    // The tables were added in the order of kFontSizes but are looked up by enum value, so the two
    // orders must agree.
    const auto i = static_cast<std::size_t>(font);
    ORVEK_TRY(RestoreFontFile(workingFolder, font, fonts[i], kWordings[i]));
  }
  return {};
}

// Works in two passes like RestoreFourFontFiles, with glyphs turned back from columns. The fonts
// of this section must have the lowest FontSize values, in order, because `fonts` holds no more
// tables than there are fonts in kFonts.
Status RestoreThreeFontFiles(const Path& workingFolder, ByteReader& application) {
  std::vector<GlyphTable> fonts;
  for (const FontSize font : ThreeFontSection::kFonts) {
    Result<GlyphTable> glyphs =
        TakeGlyphs(application, ThreeFontSection::GlyphSize(font), [&](const std::uint8_t* bytes) {
          return ThreeFontSection::TransposeColumnsToGlyph(bytes, font);
        });
    ORVEK_TRY(glyphs);
    fonts.push_back(std::move(*glyphs));
  }
  for (const FontSize font : ThreeFontSection::kFonts) {
    // A failure here stops the loop, and fonts already written keep their restored glyphs.
    ORVEK_TRY(RestoreFontFile(workingFolder, font, fonts[static_cast<std::size_t>(font)],
                              {Wording::CannotOpen, Wording::CannotOpen}));
  }
  return {};
}

}  // namespace orvek::pictures
