/*
 * Builds bitmap files byte by byte, imports them for a colour, a grey and an older panel, and
 * checks the colour codes or the refusal that comes out. A BmpLayout goes through MakeBmp into
 * picture.bmp, the import leaves its result in the new-picture file of the panel's library, and
 * the tests read that file back. Since a refused import must leave that file alone, some tests
 * import a good picture first. The last tests cover the text dump used for other formats, and the
 * built-in state bitmaps with their key colour.
 */
#include "studio/pictures/picture_import.h"

#include <gtest/gtest.h>

#include "formats/picture_entry.h"
#include "studio/pictures/pixel_dump.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::pictures {
namespace {

using raster::MakeRgb;
using raster::Rgb;
using test::Must;
using test::RefusalText;

/// A bitmap file as a drawing program writes it, with the variations that importers get wrong.
struct BmpLayout {
  int width = 4;
  int height = 2;
  int bitCount = 8;
  std::vector<Rgb> colours = {MakeRgb(0, 0, 0), MakeRgb(255, 255, 255), MakeRgb(224, 128, 16)};
  // MakeBmp reads entry y * width + x without a check, so up to 8 bits a pixel this needs width x
  // height entries. Each must fit in bitCount bits: a 2 in a 1-bit bitmap would miss its own pixel
  // and land on the bit to its left.
  std::vector<int> pixels = {0, 1, 2, 2, 1, 1, 0, 2};  ///< Colour-table indexes, top row first.
  // At least 20, the bytes that MakeBmp writes itself; a smaller value would wrap around in the
  // unsigned count of bytes to fill.
  std::uint32_t headerSize = 40;
  std::uint32_t compression = 0;
  bool topDown = false;
  std::size_t trailing = 0;  ///< Bytes after the rows.
  std::size_t gap = 0;       ///< Bytes between the colour table and the rows.
};

Bytes MakeBmp(const BmpLayout& layout) {
  // Rows are padded to whole groups of 4 bytes. Ten pixels of 1 bit give (10 + 31) / 32 * 4 = 4
  // bytes, and 4 pixels of 24 bits give 12.
  const std::size_t stride =
      (static_cast<std::size_t>(layout.bitCount * layout.width) + 31) / 32 * 4;
  // The table has its full length for the bit count, 1024 bytes at 8 bits, however few colours the
  // layout names. Above 8 bits there is none.
  const std::size_t tableSize = layout.bitCount <= 8 ? (std::size_t{1} << layout.bitCount) * 4 : 0;
  const std::size_t offset = 14 + layout.headerSize + tableSize + layout.gap;

  ByteWriter out;
  out.Text("BM");
  out.U32(static_cast<std::uint32_t>(offset + stride * layout.height + layout.trailing));
  out.U32(0);
  out.U32(static_cast<std::uint32_t>(offset));
  out.U32(layout.headerSize);
  out.U32(static_cast<std::uint32_t>(layout.width));
  // A negative height is how a bitmap says that its top row comes first.
  out.U32(static_cast<std::uint32_t>(layout.topDown ? -layout.height : layout.height));
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(layout.bitCount));
  out.U32(layout.compression);
  out.Fill(layout.headerSize - 20);
  for (std::size_t i = 0; i < tableSize / 4; ++i) {
    // Entries past the named colours are black.
    const Rgb rgb = i < layout.colours.size() ? layout.colours[i] : 0;
    out.U8(static_cast<std::uint8_t>(raster::BlueOf(rgb)));
    out.U8(static_cast<std::uint8_t>(raster::GreenOf(rgb)));
    out.U8(static_cast<std::uint8_t>(raster::RedOf(rgb)));
    out.U8(0);
  }
  // The filler is not zero, so an importer that expects the rows right after the table, instead of
  // following the offset, reads wrong pixels.
  out.Fill(layout.gap, 0xEE);
  for (int stored = 0; stored < layout.height; ++stored) {
    // Bitmaps normally store the bottom row first: with a height of 2, the first stored row is y =
    // 1.
    const int y = layout.topDown ? stored : layout.height - 1 - stored;
    Bytes row(stride, 0);
    for (int x = 0; x < layout.width; ++x) {
      const int bits = layout.bitCount;
      const int value =
          bits <= 8 ? layout.pixels[static_cast<std::size_t>(y * layout.width + x)] : 0;
      const std::size_t bit = static_cast<std::size_t>(x * bits);
      // The leftmost pixel takes the highest bits of its byte. For x = 9 at 1 bit, the byte is 1
      // and the shift 8 - 1 - 1 = 6, so a set pixel gives 0x40. Rows of 24 bits stay zero, for the
      // test to fill in.
      if (bits <= 8) row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bits - bit % 8));
    }
    out.Put(row);
  }
  out.Fill(layout.trailing, 0x5A);
  return out.Finish();
}

// The display sizes are the limits that the refusal cases go just beyond, with 321 and 241 pixels
// here and 129 on the older panel.
constexpr PicturePanel kColourPanel{
    .library = PictureLibraryKind::Colour, .colourDisplay = true, .display = {320, 240}};
constexpr PicturePanel kGreyPanel{.library = PictureLibraryKind::Grey, .display = {320, 240}};
constexpr PicturePanel kOlderPanel{.library = PictureLibraryKind::Older, .display = {128, 64}};

class PictureImportTest : public testing::Test {
 protected:
  // The index 7 and the kind BitButton are what the tests look for in the written entry, where the
  // kind appears as 61.
  PictureImport On(PicturePanel panel) const {
    return {.workingFolder = folder_.Get(),
            .panel = panel,
            .label = {.index = 7, .userKind = formats::ObjectTypeCode::BitButton}};
  }

  Result<raster::Size> Import(PicturePanel panel, const BmpLayout& layout,
                              bool otherFormats = false) {
    Must(os::ReplaceFile(folder_ / "picture.bmp", MakeBmp(layout)));
    return ImportBmpPicture(On(panel), folder_ / "picture.bmp", otherFormats);
  }

  // The file's name depends on the library kind, so the results for different panels lie side by
  // side in one folder.
  Bytes NewPicture(PicturePanel panel) const {
    return Must(os::ReadFile(folder_ / NewPictureFileName(panel.library)));
  }

  raster::PixelImage NewImage(PicturePanel panel) const {
    return Must(ReadPictureEntry(NewPicture(panel), ColourModelOf(panel.library))).image;
  }

  static std::vector<int> Codes(const raster::PixelImage& image) {
    return {image.Pixels().begin(), image.Pixels().end()};
  }

  test::TemporaryFolder folder_;
};

TEST_F(PictureImportTest, GivesEachPixelOfAColourBitmapItsPanelColour) {
  ASSERT_EQ(Must(Import(kColourPanel, {})), (raster::Size{4, 2}));

  const Bytes file = NewPicture(kColourPanel);
  const auto& head = formats::RecordAt<formats::PictureLibraryEntry>(file.data());
  EXPECT_EQ(head.index, 7);
  EXPECT_EQ(head.used, 0);
  EXPECT_EQ(head.userKind, 61);
  EXPECT_EQ(head.width, 4);
  EXPECT_EQ(head.height, 2);
  // The length leaves out the head itself.
  EXPECT_EQ(head.dataLength, file.size() - sizeof head);
  // Row 0 gives the runs 0, 26 and 44 twice; row 1 gives 26 twice, 0 and 44. That makes six.
  EXPECT_EQ(head.dataLength, 6 * sizeof(formats::PixelRun));  // No run crosses into a row.
  // The orange matches no ring of the palette, and takes the closest entry.
  EXPECT_EQ(Codes(NewImage(kColourPanel)), (std::vector<int>{0, 26, 44, 44, 26, 26, 0, 44}));
}

TEST_F(PictureImportTest, FollowsTheHeadersToTheColoursAndRows) {
  ASSERT_OK(Import(kColourPanel, {}));
  const std::vector<int> plain = Codes(NewImage(kColourPanel));
  // Each layout holds the same pixels as the plain one and differs only in where or in which order
  // they are stored, so the codes must not change.
  const BmpLayout variants[] = {
      {.headerSize = 124},
      {.trailing = 37},
      {.gap = 6},
      {.topDown = true},
      {.headerSize = 108, .trailing = 2, .gap = 2},
  };
  for (const BmpLayout& layout : variants) {
    ASSERT_OK(Import(kColourPanel, layout));
    EXPECT_EQ(Codes(NewImage(kColourPanel)), plain) << layout.headerSize << " " << layout.trailing;
  }
}

TEST_F(PictureImportTest, TakesOnlyBlackAndWhiteFromAMonochromeBitmap) {
  // The two colours sit on either side of the limit. One component of 129 is enough for white
  // although the others are low, while 128 in all three is still black. White is code 240 in the
  // grey library and 26 in the colour one.
  const BmpLayout layout{.width = 10,
                         .height = 1,
                         .bitCount = 1,
                         .colours = {MakeRgb(100, 129, 0), MakeRgb(128, 128, 128)},
                         .pixels = {0, 1, 0, 1, 1, 1, 1, 1, 1, 0}};
  ASSERT_OK(Import(kGreyPanel, layout));
  EXPECT_EQ(Codes(NewImage(kGreyPanel)), (std::vector<int>{240, 0, 240, 0, 0, 0, 0, 0, 0, 240}));
  ASSERT_OK(Import(kColourPanel, layout));
  EXPECT_EQ(Codes(NewImage(kColourPanel)), (std::vector<int>{26, 0, 26, 0, 0, 0, 0, 0, 0, 26}));
}

TEST_F(PictureImportTest, KeepsTheRowsOfAnOlderModelsPicture) {
  const BmpLayout layout{.width = 10,
                         .height = 2,
                         .bitCount = 1,
                         .colours = {MakeRgb(0, 0, 0), MakeRgb(255, 255, 255)},
                         .pixels = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                         .trailing = 3};
  ASSERT_EQ(Must(Import(kOlderPanel, layout)), (raster::Size{10, 2}));
  // The length is two rows of 2 bytes plus 4. Row 0 has pixels 0, 7, 8 and 9 set, which gives 0x81
  // 0xC0; row 1 has only pixel 9, which gives 0x00 0x40. The bitmap's 4-byte padding and its
  // trailing bytes are gone.
  EXPECT_EQ(NewPicture(kOlderPanel),
            (Bytes{2 * 2 + 4, 0, 61, 10, 0, 2, 0, 0x81, 0xC0, 0x00, 0x40}));
}

TEST_F(PictureImportTest, RefusesWhatItCannotShowAndKeepsTheNewPicture) {
  // Successful imports come first, so that there are new pictures which the refusals below could
  // spoil.
  ASSERT_OK(Import(kColourPanel, {}));
  ASSERT_OK(Import(kGreyPanel, {.bitCount = 1, .pixels = {0, 1, 0, 1, 0, 1, 0, 1}}));
  ASSERT_OK(Import(kOlderPanel, {.bitCount = 1, .pixels = {0, 1, 0, 1, 0, 1, 0, 1}}));
  const Bytes colourBefore = NewPicture(kColourPanel);
  const Bytes greyBefore = NewPicture(kGreyPanel);

  const std::string notValid = "The selected file is not valid picture file.";
  const std::string tooLarge =
      "Selected picture size is greater than screen limits.\nHence can not add this picture..";
  const std::string onlyMonochrome = "Selected Orvek model supports monochrome images only.";
  const struct {
    PicturePanel panel;
    BmpLayout layout;
    std::string text;
    std::string caption;
  } cases[] = {
      {kColourPanel, {.width = 321, .pixels = std::vector<int>(642)}, tooLarge, "Error"},
      {kColourPanel, {.height = 241, .pixels = std::vector<int>(4 * 241)}, tooLarge, "Error"},
      {kColourPanel,
       {.bitCount = 24},
       "Bitmap with 24-bit color format is not supported.",
       "Information"},
      {kGreyPanel, {}, onlyMonochrome, "Information"},
      {kOlderPanel, {.bitCount = 4}, onlyMonochrome, "Information"},
      {kOlderPanel,
       {.width = 129, .bitCount = 1, .pixels = std::vector<int>(258)},
       tooLarge,
       "Error"},
      {kColourPanel, {.compression = 1}, notValid, "Error"},
      {kColourPanel, {.width = 0, .pixels = {}}, notValid, "Error"},
  };
  for (const auto& c : cases) {
    const Result<raster::Size> imported = Import(c.panel, c.layout);
    ASSERT_FALSE(imported) << c.text;
    // The caption is compared along with the text, because a picture that is unsuitable is
    // reported as information and a damaged or oversized one as an error.
    EXPECT_EQ(imported.Why(), (Refusal{c.text, c.caption}));
  }
  EXPECT_EQ(NewPicture(kColourPanel), colourBefore);
  EXPECT_EQ(NewPicture(kGreyPanel), greyBefore);

  // A colour table shorter than its indexes need, as it says it has 2 colours; an older header.
  for (const std::size_t field : {46, 14}) {
    Bytes file = MakeBmp({});
    // The default pixels use index 2, which a table of 2 colours does not have. Byte 14 is the low
    // byte of the header size, turned from 40 into 12.
    file[field] = field == 46 ? 2 : 12;
    Must(os::ReplaceFile(folder_ / "picture.bmp", file));
    EXPECT_EQ(ImportBmpPicture(On(kColourPanel), folder_ / "picture.bmp", false).Why(),
              (Refusal{notValid, "Error"}));
  }
}

TEST_F(PictureImportTest, RefusesDamagedFilesWithoutACrash) {
  const Bytes good = MakeBmp({});
  std::vector<Bytes> damaged;
  // The lengths fall around the borders of the file's parts: 13 and 14 at the end of the file
  // header, 53 and 54 at the end of the picture header, 100 inside the colour table, and one byte
  // short of the last row.
  for (const std::size_t length : {size_t{0}, size_t{1}, size_t{13}, size_t{14}, size_t{30},
                                   size_t{53}, size_t{54}, size_t{100}, good.size() - 1}) {
    damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
  }
  Bytes wrongOffset = good;
  // The offset of the rows is 1078, or 0x436. With its lowest and highest bytes changed it becomes
  // 0x7F0004FF, far past the end of the file.
  wrongOffset[10] = 0xFF;
  wrongOffset[13] = 0x7F;
  damaged.push_back(wrongOffset);
  Bytes hugeSize = good;
  // Three of the four width bytes are set, which makes the picture 16,777,215 pixels wide, far
  // more than the file has rows for.
  hugeSize[18] = hugeSize[19] = hugeSize[20] = 0xFF;  // Width, then height below.
  damaged.push_back(hugeSize);
  Bytes notBmp = good;
  notBmp[1] = 'X';
  damaged.push_back(notBmp);

  for (const Bytes& file : damaged) {
    Must(os::ReplaceFile(folder_ / "picture.bmp", file));
    for (const PicturePanel panel : {kColourPanel, kGreyPanel, kOlderPanel}) {
      EXPECT_FALSE(ImportBmpPicture(On(panel), folder_ / "picture.bmp", false)) << file.size();
    }
  }
  // The same missing file is announced under a different caption for the colour panel and for the
  // older one.
  EXPECT_EQ(ImportBmpPicture(On(kColourPanel), folder_ / "missing.bmp", false).Why(),
            (Refusal{"The selected file is not valid picture file.", "Information"}));
  EXPECT_EQ(ImportBmpPicture(On(kOlderPanel), folder_ / "missing.bmp", false).Why().caption,
            "Error");
}

TEST_F(PictureImportTest, ImportsOtherFormatsThroughThePixelDump) {
  BmpLayout layout{.bitCount = 24};
  Bytes file = MakeBmp(layout);
  // 24-bit rows: blue, green, red for each pixel, 12 bytes a row.
  const std::size_t rows = file.size() - 24;
  const std::uint8_t pixels[] = {0,  0, 0,   255, 255, 255, 16, 128, 224, 16,  128, 224,
                                 96, 0, 240, 96,  0,   240, 0,  0,   0,   255, 255, 255};
  std::copy(std::begin(pixels), std::end(pixels), file.begin() + static_cast<std::ptrdiff_t>(rows));
  Must(os::ReplaceFile(folder_ / "picture.bmp", file));

  ASSERT_EQ(Must(ImportBmpPicture(On(kColourPanel), folder_ / "picture.bmp", true)),
            (raster::Size{4, 2}));
  // The bottom row comes first in the file.
  EXPECT_EQ(Codes(NewImage(kColourPanel)), (std::vector<int>{52, 52, 0, 26, 0, 26, 44, 44}));
  const Bytes picture = NewPicture(kColourPanel);
  // On this path the entry does not take over the label's kind, which the direct import writes as
  // 61.
  EXPECT_EQ(formats::RecordAt<formats::PictureLibraryEntry>(picture.data()).userKind, 0);
  const auto dump = Must(os::ReadTextFile(folder_ / "picture.txt"));
  // The first line is height, then width; the others are a colour code and the length of its run.
  // The lengths add up to the 8 pixels: 2 + 1 + 1 for the top row and 1 + 1 + 2 for the bottom
  // one.
  EXPECT_EQ(dump, "2 4\n52 2\n0 1\n26 1\n0 1\n26 1\n44 2\n");

  Must(os::ReplaceFile(folder_ / "picture.bmp",
                       MakeBmp({.width = 801, .height = 1, .bitCount = 24})));
  EXPECT_EQ(ImportBmpPicture(On(kColourPanel), folder_ / "picture.bmp", true).Why(),
            (Refusal{"Selected picture size is more than display size.\nHence picture can not be "
                     "added."}));
  Must(os::ReplaceFile(folder_ / "picture.bmp", AsBytes("GIF89a, or so it says")));
  EXPECT_EQ(RefusalText(ImportBmpPicture(On(kColourPanel), folder_ / "picture.bmp", true)),
            "This is not a valid image file, or its format is not supported.");
}

TEST_F(PictureImportTest, ReadsOnlyWholePixelDumps) {
  raster::PixelImage image({3, 2}, 5);
  image.Set(1, 1, 200);
  EXPECT_EQ(Must(ReadPixelDump(PixelDumpOf(image))), image);

  // After "1 3" the runs must cover exactly 3 pixels: 2 are too few, 4 too many, and nothing may
  // follow a full picture. A run of 0 is refused even if the total is right, and so is code 300,
  // which does not fit in a byte.
  for (const char* dump :
       {"", "2", "1 3\n5 2\n", "1 3\n5 4\n", "1 3\n5 2\n5 1\n9 9\n", "1 3\n300 3\n",
        "1 3\n5 0\n5 3\n", "-1 3\n", "900 900\n", "1 2\nx 2\n"}) {
    EXPECT_FALSE(ReadPixelDump(dump)) << dump;
  }
}

TEST_F(PictureImportTest, RecoloursTheKeyColourOfAStateBitmap) {
  const Path bitmaps = folder_ / "Bitmaps";
  Must(os::MakeFolder(bitmaps));
  const Rgb key = raster::PaletteIndexToRgb(raster::ColourModel::Palette, 53);
  const BmpLayout layout{.colours = {key, MakeRgb(96, 96, 96), MakeRgb(0, 0, 0)},
                         .pixels = {0, 0, 1, 2, 0, 1, 1, 0}};
  Must(os::ReplaceFile(bitmaps / "4007.bmp", MakeBmp(layout)));  // A lamp's style 7.

  const StateBitmap lamp{.style = 7, .kind = formats::ObjectTypeCode::BitLamp};
  const PictureImport import = On(kColourPanel);
  // The file is found from both kind and style: neither style 7 without the lamp's kind nor a lamp
  // of style 4 leads to 4007.bmp.
  EXPECT_EQ(RefusalText(ImportBuiltInStateBitmap(import, bitmaps, {.style = 7})),
            "Picture file not found.");
  EXPECT_EQ(RefusalText(ImportBuiltInStateBitmap(import, bitmaps, {.style = 4, .kind = lamp.kind})),
            "Picture file not found.");
  ASSERT_OK(ImportBuiltInStateBitmap(import, bitmaps, lamp));
  EXPECT_EQ(Codes(NewImage(kColourPanel)), (std::vector<int>{53, 53, 11, 0, 53, 11, 11, 53}));

  // Works on the new picture that the import just left, so the order matters. Only the pixels of
  // the key colour, 53, turn into 124; the grey 11 and the black 0 stay.
  ASSERT_OK(RecolourNewPicture(import, MakeRgb(0, 240, 0)));
  EXPECT_EQ(Codes(NewImage(kColourPanel)), (std::vector<int>{124, 124, 11, 0, 124, 11, 11, 124}));
  const Bytes picture = NewPicture(kColourPanel);
  // The rewritten entry keeps the index from its label.
  EXPECT_EQ(formats::RecordAt<formats::PictureLibraryEntry>(picture.data()).index, 7);
}

}  // namespace
}  // namespace orvek::pictures
