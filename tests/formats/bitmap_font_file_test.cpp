#include "formats/bitmap_font_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace orvek::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Repeated(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Glyph AllInk() {
  Glyph glyph;
  for (std::uint32_t& column : glyph.columns) column = ~std::uint32_t{0};
  return glyph;
}

TEST(BitmapFontFile, WritesAGlyphWithBlankMarginsAndNothingElse) {
  const struct {
    FontSize font;
    Bytes written;
  } cases[] = {
      {FontSize::Font5x7, Joined({Repeated(0x7C, 7), {0}})},
      // The last two bytes of the fonts that are 16 rows high stay as they were.
      {FontSize::Font7x14, Joined({Repeated(0x7F, 14), {0xFF, 0xFF}})},
      {FontSize::Font10x14, Joined({Repeated(0x3F, 14), {0, 0}, Repeated(0xF0, 14), {0xFF, 0xFF}})},
      {FontSize::Font20x28, Joined({Repeated(0x0F, 28), Repeated(0, 4), Repeated(0xFF, 28),
                                    Repeated(0, 4), Repeated(0xFF, 28), Repeated(0, 4)})},
  };
  for (const auto& c : cases) {
    Bytes file(BitmapFontFile::GlyphsEnd(c.font), 0xFF);
    BitmapFontFile::WriteGlyph(file, c.font, 1, AllInk());

    const auto glyph =
        file.begin() + static_cast<std::ptrdiff_t>(BitmapFontFile::GlyphOffset(c.font, 1));
    const auto size = static_cast<std::ptrdiff_t>(BitmapFontFile::GlyphSize(c.font));
    EXPECT_EQ(Bytes(glyph, glyph + size), c.written) << static_cast<int>(c.font);
    EXPECT_TRUE(std::all_of(file.begin(), glyph, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(glyph + size, file.end(), [](std::uint8_t b) { return b == 0xFF; }));
  }

  // A file that ends inside the glyph is not made longer.
  Bytes cut(BitmapFontFile::GlyphOffset(FontSize::Font5x7, 255) + 3, 0xFF);
  BitmapFontFile::WriteGlyph(cut, FontSize::Font5x7, 255, AllInk());
  EXPECT_EQ(cut.size(), BitmapFontFile::GlyphOffset(FontSize::Font5x7, 255) + 3);
}

TEST(BitmapFontFile, FindsEachPixelOfAGlyphInItsByteColumn) {
  const struct {
    FontSize font;
    std::size_t byte;  ///< Within the glyph.
    int bit;
    int x;  ///< In the cell, whose left margin comes before the glyph's first column.
    int y;
  } cases[] = {
      {FontSize::Font10x14, 16, 7, 8, 0},                                        // Glyph column 7.
      {FontSize::Font10x14, 13, 0, 7, 13}, {FontSize::Font20x28, 27, 3, 4, 27},  // Glyph column 1.
      {FontSize::Font20x28, 64, 0, 23, 0},                                       // Glyph column 20.
      {FontSize::Font5x7, 0, 6, 1, 0},
  };
  for (const auto& c : cases) {
    Bytes file(BitmapFontFile::GlyphsEnd(c.font), 0);
    file[BitmapFontFile::GlyphOffset(c.font, 'g') + c.byte] = static_cast<std::uint8_t>(1 << c.bit);

    Glyph expected;
    expected.Set(c.x, c.y);
    EXPECT_EQ(BitmapFontFile::ReadGlyph(file, c.font, 'g'), expected) << c.byte;
  }
  EXPECT_EQ(BitmapFontFile::GlyphOffset(FontSize::Font20x28, 255), 26170u);
}

TEST(BitmapFontFile, KnowsAFontByTheLowBytesOfItsCellAlone) {
  const struct {
    std::uint16_t width;
    std::uint16_t height;
    std::optional<FontSize> font;
  } cases[] = {
      {6, 8, FontSize::Font5x7},     {262, 8, FontSize::Font5x7},   {8, 16, FontSize::Font7x14},
      {12, 16, FontSize::Font10x14}, {24, 32, FontSize::Font20x28}, {6, 16, std::nullopt},
      {8, 8, std::nullopt},          {0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const FontFileHeader header{.dfPixWidth = c.width, .dfPixHeight = c.height};
    Bytes file(sizeof header);
    std::memcpy(file.data(), &header, sizeof header);
    EXPECT_EQ(BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(file)), c.font)
        << c.width << " x " << c.height;
    file.pop_back();
    EXPECT_EQ(BitmapFontFile::AcceptFontCell(BitmapFontFile::ReadFontCell(file)), std::nullopt);
  }
}

}  // namespace
}  // namespace orvek::formats
