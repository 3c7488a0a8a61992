#pragma once

#include <cstdint>
#include <span>

#include "formats/panel_font.h"

namespace orvek::raster {

/// Writes the four fonts as they are shipped. They cover the printable characters of
/// Windows-1252; the other codes are blank. For the PC: the art is too large for a firmware.
void WriteFactoryFonts(std::span<uint8_t, formats::PanelFontImage::kSize> image);

}  // namespace orvek::raster
