/*
 * Builds the packed font image from fonts drawn as text: `ReadFontArt` hands over each drawn glyph
 * with its code, and the glyph is packed at the place that its size and code give.
 */
#include "raster/factory_fonts.h"

#include <algorithm>
#include <string_view>

#include "raster/font_art.h"

namespace orvek::raster {
namespace {

using formats::FontSize;
using formats::PanelFontImage;

// Arrays of their own, so that a linker can drop each one.
constexpr char kArt5x7[] =
#include "raster/fonts/5x7.inc"
    ;
constexpr char kArt7x14[] =
#include "raster/fonts/7x14.inc"
    ;
constexpr char kArt10x14[] =
#include "raster/fonts/10x14.inc"
    ;
constexpr char kArt20x28[] =
#include "raster/fonts/20x28.inc"
    ;

// `image` is the start of the whole image, not of one font, as the offset already depends on the
// size.
void WriteFont(std::string_view art, FontSize size, uint8_t* image) {
  ReadFontArt(art, size, [&](uint8_t code, const formats::Glyph& glyph) {
    PanelFontImage::PackGlyph(glyph, size, image + PanelFontImage::GlyphOffset(size, code));
  });
}

}  // namespace

void WriteFactoryFonts(std::span<uint8_t, PanelFontImage::kSize> image) {
  // Codes that the art does not draw keep these zeros, so the clearing has to come before the
  // fonts.
  std::fill(image.begin(), image.end(), uint8_t{0});
  WriteFont(kArt5x7, FontSize::Font5x7, image.data());
  WriteFont(kArt7x14, FontSize::Font7x14, image.data());
  WriteFont(kArt10x14, FontSize::Font10x14, image.data());
  WriteFont(kArt20x28, FontSize::Font20x28, image.data());
}

}  // namespace orvek::raster
