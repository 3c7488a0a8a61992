#include "studio/pictures/panel_fonts.h"

#include <array>
#include <span>
#include <vector>

#include "formats/bitmap_font_file.h"
#include "formats/panel_font.h"
#include "formats/picture_entry.h"
#include "platform/os/text.h"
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

/// The two ways in which the operations name a font file that they cannot use.
enum class Wording { CannotOpen, ErrorInOpening };

Refusal CannotUse(const char* file, Wording wording) {
  return Failure(wording == Wording::CannotOpen
                     ? os::Format("Cannot open file \"%s\"", file)
                     : os::Format("Error in opening font file '%s'", file));
}

/// A font file is of use when it is whole and its header states the cell of its font.
bool IsFontFileOf(ByteView file, FontSize font) {
  return file.size() >= BitmapFontFile::GlyphsEnd(font) &&
         BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(file)) == font;
}

Result<Bytes> ReadFontFile(const Path& path, FontSize font) {
  Result<Bytes> file = os::ReadFile(path);
  if (!file || !IsFontFileOf(*file, font)) return Failure("");
  return file;
}

Result<GlyphTable> ReadGlyphs(const Path& folder, FontSize font, Wording wording) {
  const char* name = FileNamesOf(font).file;
  const Result<Bytes> file = ReadFontFile(folder / name, font);
  if (!file) return CannotUse(name, wording);

  GlyphTable glyphs;
  for (int code = 0; code < kGlyphsPerFont; ++code) {
    glyphs.push_back(BitmapFontFile::ReadGlyph(*file, font, static_cast<std::uint8_t>(code)));
  }
  return glyphs;
}

void PutImageTable(const GlyphTable& glyphs, FontSize font, ByteWriter& out) {
  std::array<std::uint8_t, PanelFontImage::GlyphSize(FontSize::Font20x28)> bytes;
  for (const Glyph& glyph : glyphs) {
    PanelFontImage::PackGlyph(glyph, font, bytes.data());
    out.Put(std::span(bytes).first(PanelFontImage::GlyphSize(font)));
  }
}

void PutThreeFontTable(const GlyphTable& glyphs, FontSize font, ByteWriter& out) {
  std::array<std::uint8_t, ThreeFontSection::GlyphSize(FontSize::Font20x28)> bytes;
  for (const Glyph& glyph : glyphs) {
    ThreeFontSection::TransposeGlyphToColumns(glyph, font, bytes.data());
    out.Put(std::span(bytes).first(ThreeFontSection::GlyphSize(font)));
  }
}

Status PutImageTables(const Path& folder, std::span<const Wording, 4> wordings, ByteWriter& out) {
  for (const FontSize font : formats::kFontSizes) {
    const Result<GlyphTable> glyphs = ReadGlyphs(folder, font, wordings[static_cast<int>(font)]);
    ORVEK_TRY(glyphs);
    PutImageTable(*glyphs, font, out);
  }
  return {};
}

void PutMessagePictures(const Path& folder, ByteWriter& out) {
  const Result<Bytes> library = os::ReadFile(folder / kMessagePicturesName);
  if (!library) return;
  for (const OldPicture& picture : OldPicturesIn(*library)) {
    if (picture.mark != formats::OldPictureLibraryEntry::kUnused) {
      out.Put(OldPictureColumns(picture));
    }
  }
}

/// How a restore names the font file or the template that it cannot use.
struct RestoreWording {
  Wording wording;
  bool namesTemplate;
};

/// The glyphs of one font, as a section holds them.
template <typename Unpack>
Result<GlyphTable> TakeGlyphs(ByteReader& in, std::size_t glyphSize, Unpack unpack) {
  GlyphTable glyphs;
  for (int code = 0; code < kGlyphsPerFont; ++code) {
    const ByteView bytes = in.Take(glyphSize);
    if (bytes.empty()) return Failure("The fonts of the application file are incomplete.");
    glyphs.push_back(unpack(bytes.data()));
  }
  return glyphs;
}

Status RestoreFontFile(const Path& folder, FontSize font, const GlyphTable& glyphs,
                       RestoreWording wording) {
  const formats::FontFileNames& names = FileNamesOf(font);
  Result<Bytes> file = ReadFontFile(folder / names.templateFile, font);
  if (!file) {
    return CannotUse(wording.namesTemplate ? names.templateFile : names.file, wording.wording);
  }
  for (int code = 0; code < kGlyphsPerFont; ++code) {
    BitmapFontFile::WriteCell(*file, font, static_cast<std::uint8_t>(code),
                              glyphs[static_cast<std::size_t>(code)]);
  }
  return os::ReplaceFile(folder / names.file, *file);
}

}  // namespace

Status BuildPanelFontFile(const Path& workingFolder, bool withMessagePictures) {
  constexpr Wording kWordings[] = {Wording::CannotOpen, Wording::CannotOpen, Wording::CannotOpen,
                                   Wording::CannotOpen};
  const Path image = workingFolder / kPanelFontImageName;
  ByteWriter out;
  if (const Status fonts = PutImageTables(workingFolder, kWordings, out); !fonts) {
    static_cast<void>(os::RemoveFile(image));  // The font's refusal says more.
    return fonts;
  }
  if (withMessagePictures) PutMessagePictures(workingFolder, out);
  return os::ReplaceFile(image, out.Data());
}

Status WriteFourFontsToApplication(const Path& workingFolder, ByteWriter& application) {
  constexpr Wording kWordings[] = {Wording::ErrorInOpening, Wording::ErrorInOpening,
                                   Wording::ErrorInOpening, Wording::ErrorInOpening};
  ByteWriter section;
  ORVEK_TRY(PutImageTables(workingFolder, kWordings, section));
  application.Put(section.Data());
  return {};
}

Status WriteThreeFontsToApplication(const Path& workingFolder, ByteWriter& application) {
  ByteWriter section;
  for (const FontSize font : ThreeFontSection::kFonts) {
    const Result<GlyphTable> glyphs = ReadGlyphs(workingFolder, font, Wording::CannotOpen);
    ORVEK_TRY(glyphs);
    PutThreeFontTable(*glyphs, font, section);
  }
  application.Put(section.Data());
  return {};
}

Status RestoreFourFontFiles(const Path& workingFolder, ByteReader& application) {
  constexpr RestoreWording kWordings[] = {{Wording::CannotOpen, false},
                                          {Wording::CannotOpen, false},
                                          {Wording::ErrorInOpening, true},
                                          {Wording::ErrorInOpening, true}};
  std::vector<GlyphTable> fonts;
  for (const FontSize font : formats::kFontSizes) {
    Result<GlyphTable> glyphs = TakeGlyphs(
        application, PanelFontImage::GlyphSize(font),
        [&](const std::uint8_t* bytes) { return PanelFontImage::UnpackGlyph(bytes, font); });
    ORVEK_TRY(glyphs);
    fonts.push_back(std::move(*glyphs));
  }
  for (const FontSize font : formats::kFontSizes) {
    const auto i = static_cast<std::size_t>(font);
    ORVEK_TRY(RestoreFontFile(workingFolder, font, fonts[i], kWordings[i]));
  }
  return {};
}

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
    ORVEK_TRY(RestoreFontFile(workingFolder, font, fonts[static_cast<std::size_t>(font)],
                              {Wording::CannotOpen, false}));
  }
  return {};
}

}  // namespace orvek::pictures
