#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "raster/surface.h"

namespace orvek::raster {

/// A true colour as 0x00BBGGRR: red in the low byte.
using Rgb = uint32_t;

constexpr Rgb MakeRgb(int red, int green, int blue) {
  return static_cast<Rgb>(red | green << 8 | blue << 16);
}
constexpr int RedOf(Rgb rgb) { return static_cast<int>(rgb & 0xFF); }
constexpr int GreenOf(Rgb rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
constexpr int BlueOf(Rgb rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }

constexpr Rgb kBlackRgb = MakeRgb(0, 0, 0);
constexpr Rgb kWhiteRgb = MakeRgb(255, 255, 255);

/// What a colour code means on a panel.
enum class ColourModel : uint8_t {
  Monochrome,  ///< 0 black, 1 white.
  Grey,        ///< A level 0, 16 ... 240.
  Palette,     ///< An index into `PanelPalette`.
};

constexpr Colour kBlack = 0;
constexpr Colour kPaletteWhite = 26;
constexpr Colour kGreyWhite = 240;

constexpr Colour WhiteOf(ColourModel model) {
  if (model == ColourModel::Monochrome) return 1;
  return model == ColourModel::Grey ? kGreyWhite : kPaletteWhite;
}

/// A colour as the LCD controllers take it: five bits each of red (lowest), green and blue.
constexpr uint16_t ToRgb555(Rgb rgb) {
  return static_cast<uint16_t>(RedOf(rgb) / 8 | GreenOf(rgb) / 8 << 5 | BlueOf(rgb) / 8 << 10);
}

/// Gives back a panel colour exactly.
constexpr Rgb FromRgb555(uint16_t pixel) {
  return MakeRgb((pixel & 0x1F) * 8, (pixel >> 5 & 0x1F) * 8, (pixel >> 10 & 0x1F) * 8);
}

constexpr size_t kPaletteSize = 256;

/// The colours of a colour panel. Some occur twice; a search finds the first.
extern const std::array<Rgb, kPaletteSize> PanelPalette;

/// The same colours as the pixels of a 16-bit frame, or the entries of a controller's palette.
extern const std::array<uint16_t, kPaletteSize> Color16Bit;

Rgb PaletteIndexToRgb(ColourModel model, Colour code);

/// The code of exactly this colour, if the panel has it. Pure white counts as the panel's white.
std::optional<Colour> RgbToPaletteIndex(ColourModel model, Rgb rgb);

/// The code that stands in for any colour.
Colour RgbToNearestPaletteIndex(ColourModel model, Rgb rgb);

/// The colour's own code where the panel has one, else the nearest.
Colour ColourCodeOf(ColourModel model, Rgb rgb);

}  // namespace orvek::raster
