/*
 * Translates between true colours and the one-byte codes that a panel stores, for each colour
 * model. The 0xRRGGBB table is turned at compile time into `PanelPalette`, which the searches
 * read, and `Color16Bit`. An exact lookup answers only for a colour that the panel has; the
 * nearest lookup answers for any input. On a palette it rounds the colour, searches rings of
 * growing distance, then falls back on the smallest squared distance. Both searches go up from
 * code 0, so a repeated colour yields its lowest code.
 */
#include "raster/palette.h"

#include <algorithm>

namespace orvek::raster {
namespace {

/// Red, green and blue of each code. Stored projects hold these codes, so the order never changes.
constexpr uint32_t kPaletteColours[kPaletteSize] = {
    0x000000, 0x300000, 0x303030, 0x001010, 0x202020, 0x101010, 0x003000, 0x303000,  // 0
    0x003030, 0x001010, 0x505050, 0x606060, 0x606060, 0x707070, 0x808080, 0x909090,  // 8
    0xA0A0A0, 0xA0A0A0, 0xB0B0B0, 0xC0C0C0, 0xD0D0D0, 0xD0D0D0, 0xD0D0D0, 0xE0E0E0,  // 16
    0xE0E0E0, 0xE0E0E0, 0xF0F0F0, 0x603030, 0x603000, 0x600000, 0x600060, 0x603060,  // 24
    0xA00060, 0xA03060, 0xA00020, 0xA03030, 0xA03000, 0xA00000, 0xA06060, 0xA06030,  // 32
    0xA06000, 0xD00060, 0xD03060, 0xD06060, 0xD06000, 0xD06030, 0xD03030, 0xD03000,  // 40
    0xD00000, 0xF06060, 0xF00070, 0xF03060, 0xF00060, 0xF06030, 0xF06000, 0xF01020,  // 48
    0xF05050, 0xF00000, 0xF08080, 0xF0A0A0, 0xF0A0A0, 0xF0A0D0, 0xF060D0, 0xF060F0,  // 56
    0xE010D0, 0xE010D0, 0xF000B0, 0xF000A0, 0xF030A0, 0xF060A0, 0xD00090, 0xD000A0,  // 64
    0xD030A0, 0xD060A0, 0xF000D0, 0xD060D0, 0xD000D0, 0xD060D0, 0xD030D0, 0xF000F0,  // 72
    0xF030F0, 0xF0A0F0, 0xF0D0F0, 0xD0A060, 0xD0A030, 0xD0A000, 0xD0A030, 0xD0A0A0,  // 80
    0xF0D0A0, 0xF0D0A0, 0xF0D0C0, 0xF0D0D0, 0xD0A0D0, 0xB0A090, 0xD0D0A0, 0xD0D0A0,  // 88
    0xD0D0A0, 0xF0F0D0, 0xF0F0D0, 0x606000, 0x606030, 0x006000, 0x306000, 0x006030,  // 96
    0x306030, 0x008000, 0x60A030, 0x60A060, 0x30A060, 0x00A060, 0x00A030, 0x30A030,  // 104
    0x30A000, 0x00A000, 0x30D000, 0x00D000, 0x60D000, 0x60D060, 0x60D060, 0x00D030,  // 112
    0x30D030, 0x60D030, 0x00D060, 0x30D060, 0x00F000, 0x60F060, 0x30F030, 0x30F060,  // 120
    0x00F060, 0x60F030, 0x60F000, 0xA0F000, 0xA0F030, 0xA0F060, 0xC0E0C0, 0xB0E0C0,  // 128
    0xB0E0C0, 0xD0F0D0, 0xD0F000, 0xD0F030, 0xD0F060, 0xF0D060, 0xF0D030, 0xF0D000,  // 136
    0x808000, 0xA0A030, 0xA0A040, 0xA0A060, 0xB0C000, 0xD0D030, 0xD0D060, 0xA0D030,  // 144
    0xA0D060, 0xA0D060, 0xA0D000, 0xA0D060, 0xF0A060, 0xF0A030, 0xF0A000, 0xA0F0A0,  // 152
    0xF0F000, 0xF0F060, 0xF0F030, 0xE0E000, 0xA0F0A0, 0x00F0A0, 0x30F0A0, 0x60F0A0,  // 160
    0x30F0A0, 0x00F0A0, 0x30D0A0, 0x00D0A0, 0x00D0A0, 0x30D0A0, 0x60D0A0, 0xB0B090,  // 168
    0x306060, 0x006060, 0x008080, 0x00A0A0, 0x60A0A0, 0x30F0D0, 0x00F0D0, 0xA0F0D0,  // 176
    0x00D0D0, 0x30D0D0, 0x60D0D0, 0x00C0D0, 0xA0F0F0, 0x60F0F0, 0x00F0F0, 0x30F0F0,  // 184
    0x60F0F0, 0xD0F0F0, 0xD0F0F0, 0xA0D0F0, 0xA0D0F0, 0xD0D0F0, 0xA0A0D0, 0xD000F0,  // 192
    0xD0A0F0, 0xA030D0, 0xA000D0, 0xA060D0, 0xD060F0, 0xD030F0, 0xB050C0, 0xA060A0,  // 200
    0xA000A0, 0xA030A0, 0x800080, 0xA030F0, 0xA000F0, 0xA060F0, 0x6000A0, 0x6030A0,  // 208
    0x300060, 0x000060, 0x003060, 0x303060, 0x000070, 0x000070, 0x000080, 0xA0A0F0,  // 216
    0x3030A0, 0x0000A0, 0x0030A0, 0x3000A0, 0x3060A0, 0x6060A0, 0x0060D0, 0x3060D0,  // 224
    0x0000D0, 0x6030D0, 0x3030D0, 0x0030D0, 0x0000F0, 0x6000F0, 0x6060F0, 0x0060F0,  // 232
    0x6030F0, 0x3030F0, 0x3060F0, 0x6060D0, 0x60A0F0, 0x30A0F0, 0x00A0F0, 0x60A0E0,  // 240
    0x60A0E0, 0x00A0D0, 0x60A0D0, 0x30A0D0, 0x00C0E0, 0x00D0F0, 0x30D0F0, 0x60D0F0,  // 248
};

constexpr int kStep = 16;  ///< Every component of a panel colour is a multiple of this.
constexpr int kBrightest = 240;
constexpr int kLightestBlack = 200;  ///< A monochrome panel shows anything lighter as white.
constexpr int kRings = 14;

// The table has red in the high byte, `Rgb` has it in the low one: entry 1, 0x300000, becomes
// 0x000030.
constexpr Rgb PaletteEntry(size_t index) {
  const uint32_t colour = kPaletteColours[index];
  return MakeRgb(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

template <typename Entry, typename Convert>
constexpr std::array<Entry, kPaletteSize> TableOf(Convert convert) {
  std::array<Entry, kPaletteSize> table{};
  for (size_t i = 0; i < kPaletteSize; ++i) table[i] = convert(PaletteEntry(i));
  return table;
}

// Rounds to the nearest multiple of 16, halves up: 7 gives 0, 8 gives 16. Without the cap, 248 and
// above would give 256, which spills into the next component in `MakeRgb`.
int RoundComponent(int component) {
  return (std::min(component, kBrightest) + kStep / 2) / kStep * kStep;
}

int Luminance(Rgb rgb) { return (30 * RedOf(rgb) + 59 * GreenOf(rgb) + 15 * BlueOf(rgb)) / 100; }

std::array<int, 3> Differences(Rgb a, Rgb b) {
  return {RedOf(a) - RedOf(b), GreenOf(a) - GreenOf(b), BlueOf(a) - BlueOf(b)};
}

/// The first entry whose every component is either equal or exactly `distance` away.
std::optional<Colour> FindOnRing(Rgb rgb, int distance) {
  // At distance 0 this demands equality, which makes the search an exact lookup.
  const auto onRing = [&](int d) { return d == 0 || d == distance || d == -distance; };
  for (size_t i = 0; i < kPaletteSize; ++i) {
    if (std::ranges::all_of(Differences(rgb, PanelPalette[i]), onRing)) {
      return static_cast<Colour>(i);
    }
  }
  return std::nullopt;
}

// Ties go to the lower code, since `min_element` keeps the first of equals. For a rounded colour
// the sum is at most 3 * 240 * 240 = 172800, well within an `int`.
Colour FindClosest(Rgb rgb) {
  const auto squaredDistance = [&](Rgb entry) {
    const auto [red, green, blue] = Differences(rgb, entry);
    return red * red + green * green + blue * blue;
  };
  return static_cast<Colour>(std::ranges::min_element(PanelPalette, {}, squaredDistance) -
                             PanelPalette.begin());
}

Colour NearestPaletteEntry(Rgb rgb) {
  const Rgb rounded = MakeRgb(RoundComponent(RedOf(rgb)), RoundComponent(GreenOf(rgb)),
                              RoundComponent(BlueOf(rgb)));

  // Rings come first: they keep a colour's hue, and pictures already imported were made by them.
  for (int ring = 0; ring <= kRings; ++ring) {
    // Ring 0 is an exact match. Red 24 with no green or blue rounds to 32; no entry equals (32, 0,
    // 0), and at distance 16 the first to fit is entry 1, (48, 0, 0).
    if (const auto entry = FindOnRing(rounded, ring * kStep)) return *entry;
  }
  return FindClosest(rounded);
}

}  // namespace

// Constant initialization: both tables are filled before any code runs, so the initializers of
// other files can use them.
constinit const std::array<Rgb, kPaletteSize> PanelPalette = TableOf<Rgb>([](Rgb c) { return c; });
constinit const std::array<uint16_t, kPaletteSize> Color16Bit = TableOf<uint16_t>(ToRgb555);

Rgb PaletteIndexToRgb(ColourModel model, Colour code) {
  if (model == ColourModel::Monochrome) return code == 0 ? kBlackRgb : kWhiteRgb;
  if (model == ColourModel::Palette) return PanelPalette[code];

  // Drops the low four bits, so 95 shows as 80.
  const int level = code / kStep * kStep;
  return MakeRgb(level, level, level);
}

std::optional<Colour> RgbToPaletteIndex(ColourModel model, Rgb rgb) {
  // Pure white needs its own answer: its components are 255, while the palette and the grey levels
  // end at 240.
  if (rgb == kWhiteRgb) return WhiteOf(model);
  if (rgb == kBlackRgb) return kBlack;
  if (model == ColourModel::Palette) return FindOnRing(rgb, 0);

  // Red alone proposes the level, and converting it back proves it: (85, 85, 85) fails because 85
  // gives 80, and (80, 80, 96) fails on blue.
  const auto level = static_cast<Colour>(RedOf(rgb));
  if (model == ColourModel::Grey && PaletteIndexToRgb(model, level) == rgb) return level;
  return std::nullopt;
}

Colour RgbToNearestPaletteIndex(ColourModel model, Rgb rgb) {
  if (model == ColourModel::Palette) return NearestPaletteEntry(rgb);
  if (model == ColourModel::Grey) return static_cast<Colour>(RoundComponent(Luminance(rgb)));

  // The brightest component decides, not the luminance: (201, 0, 0) turns white, (200, 200, 200)
  // black.
  const bool dark = std::max({RedOf(rgb), GreenOf(rgb), BlueOf(rgb)}) <= kLightestBlack;
  return dark ? kBlack : WhiteOf(model);
}

Colour ColourCodeOf(ColourModel model, Rgb rgb) {
  const std::optional<Colour> exact = RgbToPaletteIndex(model, rgb);
  return exact ? *exact : RgbToNearestPaletteIndex(model, rgb);
}

}  // namespace orvek::raster
