#pragma once

#include <array>
#include <cstdint>

#include "raster/factory_fonts.h"
#include "raster/text.h"

namespace orvek::raster {

/// A font as shipped, from an image that lasts as long as the tests.
inline Font FactoryFont(FontSize size) {
  static const auto image = [] {
    std::array<uint8_t, formats::PanelFontImage::kSize> bytes;
    WriteFactoryFonts(bytes);
    return bytes;
  }();
  return Font::FromImage(image.data(), size);
}

}  // namespace orvek::raster
