/*
 * Checks that the panel's font files survive the trips between disk, an application section and
 * the font image unchanged. The fixture gives a test its own working folder, where font files lie
 * beside their templates. The usual path is to take a section from the intact files first, spoil
 * the files, restore from the section, and compare the bytes. Other tests make one write after
 * another fail, or damage a file, to fix what may remain on disk: a font file stays whole, old or
 * new, while a failed build leaves no font image at all.
 */
#include "studio/pictures/panel_fonts.h"

#include <gtest/gtest.h>

#include "formats/bitmap_font_file.h"
#include "formats/panel_font.h"
#include "formats/picture_entry.h"
#include "raster/factory_fonts.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::pictures {
namespace {

using formats::BitmapFontFile;
using formats::FileNamesOf;
using formats::FontSize;
using formats::kFontSizes;
using formats::PanelFontImage;
using test::Must;

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// GoogleTest makes a new fixture object for each test, so a test may delete templates or spoil
// fonts in its home without disturbing the next one.
class PanelFonts : public testing::Test {
 protected:
  Path At(const char* name) const { return home_.WorkingFolder() / name; }
  Path FontFile(FontSize font) const { return At(FileNamesOf(font).file); }
  Bytes Read(const Path& path) const { return Must(os::ReadFile(path)); }
  void Write(const Path& path, ByteView bytes) const { Must(os::ReplaceFile(path, bytes)); }
  Path Folder() const { return home_.WorkingFolder(); }

  // Takes the section from the font files as they are at the call, so a test has to call it before
  // it spoils them.
  Bytes FourFonts() const {
    ByteWriter section;
    Must(WriteFourFontsToApplication(Folder(), section));
    return section.Finish();
  }

  test::TemporaryHome home_;
};

TEST_F(PanelFonts, ShipsFontFilesWhoseGlyphsReadAndWriteBackUnchanged) {
  for (const FontSize font : kFontSizes) {
    const Bytes file = Read(FontFile(font));
    EXPECT_EQ(file, Read(At(FileNamesOf(font).templateFile)));
    EXPECT_EQ(BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(file)), font);

    Bytes rewritten = file;
    // Reading each glyph and writing it into a copy shows that the two conversions undo each
    // other: a bit lost or moved by either would make the copy differ from the file.
    for (int code = 0; code < formats::kGlyphsPerFont; ++code) {
      const auto glyph = BitmapFontFile::ReadGlyph(file, font, static_cast<uint8_t>(code));
      BitmapFontFile::WriteGlyph(rewritten, font, static_cast<uint8_t>(code), glyph);
    }
    EXPECT_EQ(rewritten, file) << FileNamesOf(font).file;
  }

  // The start-up check that the program's fonts are the panel's.
  const Bytes small = Read(FontFile(FontSize::Font5x7));
  const auto cell = BitmapFontFile::ReadFontCell(small);
  // The cell is one column and one row larger than the 5 x 7 of the font's name.
  EXPECT_EQ(cell.width, 6);
  EXPECT_EQ(cell.height, 8);
  EXPECT_NE(BitmapFontFile::ReadGlyph(small, FontSize::Font5x7, 'A'), formats::Glyph{});
}

TEST_F(PanelFonts, RestoresFontFilesFromTheirSectionUnchanged) {
  for (const bool four : {true, false}) {
    std::vector<Bytes> before;
    // Filled in the order of kFontSizes but looked up below by the enum's value, so the two orders
    // have to agree.
    for (const FontSize font : kFontSizes) before.push_back(Read(FontFile(font)));

    ByteWriter section;
    ASSERT_OK(four ? WriteFourFontsToApplication(Folder(), section)
                   : WriteThreeFontsToApplication(Folder(), section));
    EXPECT_EQ(section.Size(), four ? PanelFontImage::kSize : formats::ThreeFontSection::kSize);
    for (const FontSize font : kFontSizes) Write(FontFile(font), AsBytes("spoilt"));
    // The three-font restore is not expected to bring the 7x14 font back, so the test does it, and
    // the comparison below can then treat both layouts alike. Index 3 is that font's place in the
    // list.
    if (!four) Write(FontFile(FontSize::Font7x14), before[3]);

    ByteReader reader(section.Data());
    ASSERT_OK(four ? RestoreFourFontFiles(Folder(), reader)
                   : RestoreThreeFontFiles(Folder(), reader));
    // The restore has to consume the section to its last byte, or a reader going on from there
    // would start at the wrong place.
    EXPECT_TRUE(reader.AtEnd());
    for (const FontSize font : kFontSizes) {
      EXPECT_EQ(Read(FontFile(font)), before[static_cast<size_t>(font)]) << four;
    }
  }
}

TEST_F(PanelFonts, RestoreTakesTheSectionsGlyphsIntoTheTemplate) {
  Bytes section = FourFonts();
  const size_t at = PanelFontImage::GlyphOffset(FontSize::Font10x14, 'x');
  section[at] = 0xFF;      // Column 0, band 0: a margin column, which the panel shows.
  section[at + 1] = 0xC0;  // Column 0, band 1: rows 14 and 15, which no editor shows.
  // Too short to be a font, so the header and glyphs checked below cannot have come from the file
  // being replaced.
  Write(FontFile(FontSize::Font10x14), AsBytes("edited by the user"));

  ByteReader reader(section);
  ASSERT_OK(RestoreFourFontFiles(Folder(), reader));
  const Bytes restored = Read(FontFile(FontSize::Font10x14));
  const Bytes factory = Read(At(FileNamesOf(FontSize::Font10x14).templateFile));
  ASSERT_EQ(restored.size(), factory.size());
  const auto glyph = BitmapFontFile::ReadGlyph(restored, FontSize::Font10x14, 'x');
  // Band 0 is the low byte of a column and band 1 the next: 0xFF and 0xC0 from the section become
  // 0xC0FF.
  EXPECT_EQ(glyph.columns[0] & 0xFFFF, 0xC0FFu);
  EXPECT_EQ(glyph.columns[1],
            BitmapFontFile::ReadGlyph(factory, FontSize::Font10x14, 'x').columns[1]);
  // Everything before the glyphs comes from the template, because the section carries glyphs only.
  EXPECT_TRUE(std::equal(restored.begin(), restored.begin() + BitmapFontFile::kGlyphsOffset,
                         factory.begin()));
}

TEST_F(PanelFonts, RestoreKeepsTheFontFileWhenItsTemplateOrTheSectionFails) {
  const Bytes section = FourFonts();
  std::filesystem::remove(At("DefOrvek7x14.fnt"));
  for (const FontSize font : kFontSizes) Write(FontFile(font), AsBytes("edited"));

  ByteReader reader(section);
  EXPECT_EQ(test::RefusalText(RestoreFourFontFiles(Folder(), reader)),
            "Error in opening font file 'DefOrvek7x14.fnt'");
  EXPECT_EQ(Read(FontFile(FontSize::Font7x14)), Of("edited"));
  // Fonts are restored one at a time and a later failure does not undo them: 5x7 is already
  // replaced when the missing 7x14 template stops the work.
  EXPECT_NE(Read(FontFile(FontSize::Font5x7)), Of("edited"));

  // A section that ends early changes no font at all.
  Write(FontFile(FontSize::Font5x7), AsBytes("edited"));
  // One byte short is enough. Since 5x7 stays as it was, the lack must be noticed before the first
  // font file is written, unlike a missing template.
  ByteReader shortened(ByteView(section).first(section.size() - 1));
  EXPECT_FALSE(RestoreFourFontFiles(Folder(), shortened));
  EXPECT_EQ(Read(FontFile(FontSize::Font5x7)), Of("edited"));
}

TEST_F(PanelFonts, RestoreLeavesEachFontWholeWhicheverWriteFails) {
  const Bytes section = FourFonts();
  std::vector<Bytes> restored, old;
  for (const FontSize font : kFontSizes) {
    restored.push_back(Read(FontFile(font)));
    old.push_back(restored.back());
    // Flipping a bit makes the old file differ from the restored one whatever the glyph holds, and
    // the file keeps its size and header. Without a difference the check below could not tell old
    // from new.
    old.back()[BitmapFontFile::GlyphOffset(font, 'a')] ^= 0x40;
  }

  // Each round lets a later write fail. The loop ends with the first round in which the restore
  // finishes before reaching the failing write, so no count of writes is built into the test.
  for (int failing = 0;; ++failing) {
    // The old files are put back before the failing write is set up, so that these writes are not
    // the ones that fail.
    for (const FontSize font : kFontSizes) Write(FontFile(font), old[static_cast<size_t>(font)]);
    ByteReader reader(section);
    const test::FailingWrite failure(failing);
    const Status done = RestoreFourFontFiles(Folder(), reader);
    if (!failure.HasFailed()) {
      EXPECT_OK(done);
      break;
    }
    EXPECT_FALSE(done);
    for (const FontSize font : kFontSizes) {
      const Bytes now = Read(FontFile(font));
      const auto i = static_cast<size_t>(font);
      // Either content is fine, since the failure may come before or after this font's turn. A cut
      // or mixed file would match neither.
      EXPECT_TRUE(now == old[i] || now == restored[i]) << "write " << failing;
    }
  }
  for (const FontSize font : kFontSizes) {
    EXPECT_EQ(Read(FontFile(font)), restored[static_cast<size_t>(font)]);
  }
}

TEST_F(PanelFonts, AFontWithoutGlyphsGivesWayToTheTemplates) {
  EXPECT_TRUE(PanelFontHasGlyphs(Folder()));
  Bytes blank = Read(At("Orvek5x7.fnt"));
  // As a signed byte 0x80 is -128, so the filled range holds set bits and still nothing above 0.
  // One such font is enough for the whole set to count as having no glyphs.
  std::fill(blank.begin() + 1696, blank.begin() + 1696 + 1536, 0x80);  // Nothing above 0.
  Write(At("Orvek5x7.fnt"), blank);
  // This font is changed but not blank, which shows that the restore replaces all four fonts and
  // not just the one that failed the check.
  Write(At("Orvek20x28.fnt"), Of("changed"));
  EXPECT_FALSE(PanelFontHasGlyphs(Folder()));

  Must(RestoreDefaultPanelFonts(Folder()));
  EXPECT_TRUE(PanelFontHasGlyphs(Folder()));
  for (const char* font : {"5x7", "7x14", "10x14", "20x28"}) {
    EXPECT_EQ(Read(At((std::string("Orvek") + font + ".fnt").c_str())),
              Read(At((std::string("DefOrvek") + font + ".fnt").c_str())))
        << font;
  }
  // A missing template stops the restore there; the fonts before it are restored.
  Must(os::RemoveFile(At("DefOrvek10x14.fnt")));
  Write(At("Orvek5x7.fnt"), blank);
  EXPECT_FALSE(RestoreDefaultPanelFonts(Folder()));
  EXPECT_TRUE(PanelFontHasGlyphs(Folder()));
}

TEST_F(PanelFonts, BuildsTheFontImageOfTheFourFonts) {
  ASSERT_OK(BuildPanelFontFile(Folder(), false));
  const Bytes image = Read(At(kPanelFontImageName));
  ASSERT_EQ(image.size(), PanelFontImage::kSize);
  EXPECT_EQ(image, FourFonts());
  // The shipped font files hold exactly the factory glyphs that raster draws.
  Bytes factory(PanelFontImage::kSize);
  raster::WriteFactoryFonts(std::span<uint8_t, PanelFontImage::kSize>(factory));
  EXPECT_EQ(image, factory);
  // A 5x7 glyph takes 6 bytes, one for each column of its cell, and the font starts the image.
  // Column 0 is the blank margin: for code 2 that is byte 12.
  for (int code = 0; code < formats::kGlyphsPerFont; ++code) EXPECT_EQ(image[6 * code], 0) << code;

  // Row 0 of a glyph is bit 0 of its column's first byte: the bar of the 5x7 'T', not its foot.
  const size_t t = PanelFontImage::GlyphOffset(FontSize::Font5x7, 'T');
  // Column 0 is the margin, so t + 1 is the left end of the bar, with row 0 alone set. The stem at
  // t + 3 fills rows 0 to 6, which is 0x7F.
  EXPECT_EQ(image[t + 1], 0x01);
  EXPECT_EQ(image[t + 3], 0x7F);
}

TEST_F(PanelFonts, LeavesTheNewFontImageOrNoneWhicheverWriteFails) {
  ASSERT_OK(BuildPanelFontFile(Folder(), false));
  const Bytes built = Read(At(kPanelFontImageName));
  const Bytes yesterday = Of("an image of yesterday");

  for (int failing = 0;; ++failing) {
    Write(At(kPanelFontImageName), yesterday);
    const test::FailingWrite failure(failing);
    const Status done = BuildPanelFontFile(Folder(), false);
    if (!failure.HasFailed()) {
      EXPECT_OK(done);
      break;
    }
    EXPECT_FALSE(done);
    // The image of yesterday must go too: after a failed build, an old image left in place could
    // be taken for the new one.
    EXPECT_FALSE(os::FileExists(At(kPanelFontImageName))) << "write " << failing;
  }
  EXPECT_EQ(Read(At(kPanelFontImageName)), built);
}

TEST_F(PanelFonts, AddsTheMarkedMessagePicturesForTheirDisplayClass) {
  // Two entries with the rows of 3 x 10 pixels: row 0 white, the rest black. The first is unused,
  // and its head says nothing sensible about its size.
  const formats::OldPictureLibraryEntry heads[] = {
      {.length = 10 + 4, .mark = 0, .width = 0, .height = 0},
      {.length = 10 + 4, .mark = 'd', .width = 3, .height = 10},
  };
  ByteWriter library;
  for (const formats::OldPictureLibraryEntry& head : heads) {
    library.Record(head);
    // The leftmost pixel is the highest bit, so three white pixels are 0xE0. The length of 14
    // counts the 10 one-byte rows and 4 more, but not the copied byte that follows.
    library.U8(0xE0);
    library.Fill(9, 0);
    library.U8(0);  // The copy of the last byte.
  }
  Write(At(kMessagePicturesName), library.Data());

  ASSERT_OK(BuildPanelFontFile(Folder(), true));
  const Bytes image = Read(At(kPanelFontImageName));
  // Only the marked entry adds bytes: 3 columns of 2 bands. The unused one has to be stepped over
  // by its length, as its width and height are 0.
  ASSERT_EQ(image.size(), PanelFontImage::kSize + 3 * 2);
  // Each column: band 0 has only its top row white, band 1 is white below row 9.
  EXPECT_EQ(Bytes(image.end() - 6, image.end()), (Bytes{0x01, 0xFC, 0x01, 0xFC, 0x01, 0xFC}));
}

TEST_F(PanelFonts, RefusesDamagedFontFilesWithoutLeavingAFontImage) {
  const Bytes good = Read(FontFile(FontSize::Font20x28));
  Bytes otherCell = good;
  otherCell[86] = 8;
  otherCell[88] = 16;
  // An empty file, one cut early, one that lacks just the last glyph byte, and one of full length
  // whose cell belongs to another font.
  const Bytes damaged[] = {
      {},
      Bytes(good.begin(), good.begin() + 100),
      Bytes(good.begin(), good.begin() + BitmapFontFile::GlyphsEnd(FontSize::Font20x28) - 1),
      otherCell,
  };
  for (const Bytes& file : damaged) {
    Write(At(kPanelFontImageName), AsBytes("an image of yesterday"));
    Write(FontFile(FontSize::Font20x28), file);

    EXPECT_EQ(test::RefusalText(BuildPanelFontFile(Folder(), false)),
              "Cannot open file \"Orvek20x28.fnt\"");
    EXPECT_FALSE(os::FileExists(At(kPanelFontImageName))) << file.size();

    ByteWriter section;
    EXPECT_EQ(test::RefusalText(WriteFourFontsToApplication(Folder(), section)),
              "Error in opening font file 'Orvek20x28.fnt'");
    // Both sections are counted into one writer, so the size is their sum. It succeeds although
    // the 20x28 file is damaged at this point.
    ByteWriter measure = ByteWriter::Counting();  // Measuring a section reads no file.
    EXPECT_OK(WriteFourFontsToApplication(Folder(), measure));
    EXPECT_OK(WriteThreeFontsToApplication(Folder(), measure));
    EXPECT_EQ(measure.Size(), PanelFontImage::kSize + formats::ThreeFontSection::kSize);
    EXPECT_EQ(test::RefusalText(WriteThreeFontsToApplication(Folder(), section)),
              "Cannot open file \"Orvek20x28.fnt\"");
  }
}

}  // namespace
}  // namespace orvek::pictures
