#include "raster/brush.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

#include "raster/palette.h"

namespace orvek::raster {
namespace {

constexpr int kTileSize = 8;
constexpr unsigned kCodeStep = 5;
constexpr unsigned kShadeStep = 20;

using Tile = std::array<uint8_t, kTileSize>;

/// Turns rows (leftmost pixel in bit 7, 0 for the hatch) into columns (top in bit 0, 1 for it).
constexpr Tile FromRows(const Tile& rows) {
  Tile columns{};
  for (size_t x = 0; x < kTileSize; ++x) {
    for (size_t y = 0; y < kTileSize; ++y) {
      if ((rows[y] << x & 0x80) == 0) columns[x] |= static_cast<uint8_t>(1 << y);
    }
  }
  return columns;
}

/// In the order of `Pattern`, from its first hatch on.
constexpr Tile kTiles[] = {
    FromRows({0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00}),
    FromRows({0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00}),
    FromRows({0x77, 0xFF, 0xFF, 0xFF, 0x77, 0xFF, 0xFF, 0xFF}),
    FromRows({0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF}),
    FromRows({0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}),
    FromRows({0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}),
    FromRows({0xEE, 0xEE, 0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00}),
    FromRows({0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE}),
    FromRows({0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}),
    FromRows({0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}),
    FromRows({0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11}),
    FromRows({0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE}),
    FromRows({0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}),
};

const Tile* TileOf(Pattern pattern) {
  if (pattern == Pattern::None) return nullptr;

  const auto code = static_cast<unsigned>(pattern);
  if (code % kCodeStep != 0 || code / kCodeStep > std::size(kTiles)) return nullptr;
  return &kTiles[code / kCodeStep - 1];
}

/// The band hatches by code / 5: the first column's byte, then the bytes that repeat after it.
struct BandHatch {
  uint8_t first;
  std::array<uint8_t, 4> repeat;
  unsigned period;
};
constexpr BandHatch kBandHatches[] = {
    {0x00, {0x00}, 1},
    {0x55, {0xFF, 0x55}, 2},
    {0xEE, {0xFF, 0xFF, 0xFF, 0xEE}, 4},
    {0x11, {0x00, 0x00, 0x00, 0x11}, 4},
    {0xAA, {0x00, 0xAA}, 2},
    {0x88, {0x88}, 1},
    {0x00, {0x00, 0x00, 0xFF, 0x00}, 4},
    {0x88, {0x88, 0x88, 0xFF, 0x88}, 4},
};

}  // namespace

uint8_t BandHatchColumn(Pattern pattern, int column) {
  const auto code = static_cast<unsigned>(pattern);
  if (code % kCodeStep != 0 || code / kCodeStep >= std::size(kBandHatches) || column < 0) {
    return 0;
  }
  const BandHatch& hatch = kBandHatches[code / kCodeStep];
  if (column == 0) return hatch.first;
  return hatch.repeat[static_cast<unsigned>(column - 1) % hatch.period];
}

namespace {

/// The band hatch's columns from `origin` on, set bits in `ink`, the others in `paper`.
void FillBandColumns(const Canvas& canvas, const Rect& area, Pattern pattern, int origin,
                     Colour ink, Colour paper) {
  constexpr uint32_t kFourTimes = 0x01010101;
  const Rect visible = area.Intersection(canvas.Bounds());
  for (int x = visible.left; x <= visible.right; ++x) {
    const uint8_t column = BandHatchColumn(pattern, x - origin);
    const uint32_t bits = std::rotr(column * kFourTimes, visible.top & (kTileSize - 1));
    for (int y = visible.top; y <= visible.bottom; y += kMaxColumnPixels) {
      const int count = std::min(kMaxColumnPixels, visible.bottom - y + 1);
      canvas.PaintColumn(x, y, count, bits, ink, paper);
    }
  }
}

}  // namespace

void FillBandHatch(const Canvas& canvas, const Rect& area, Pattern pattern, bool solid) {
  FillBandColumns(canvas, area, pattern, area.left, kBlack, solid ? kBlack : kWhiteShade);
}

Brush MonochromeBrush(Colour shade, Pattern pattern) {
  constexpr Pattern kDithers[] = {Pattern::Shade20, Pattern::Shade40, Pattern::Shade60,
                                  Pattern::Shade80};

  if (TileOf(pattern) != nullptr) return {kWhiteShade, pattern, kBlack};
  if (shade < kShadeStep || shade >= kWhiteShade) return {shade};
  return {kWhiteShade, kDithers[shade / kShadeStep - 1], kBlack};
}

void FillPattern(const Canvas& canvas, const Rect& area, const Brush& brush) {
  const Tile* tile = TileOf(brush.pattern);
  if (tile == nullptr) {
    canvas.Fill(area, brush.colour);
    return;
  }
  if (brush.bands) {
    FillBandColumns(canvas, area, brush.pattern, brush.bandOrigin.value_or(area.left),
                    brush.patternColour, brush.colour);
    return;
  }

  constexpr uint32_t kFourTimes = 0x01010101;
  const Rect visible = area.Intersection(canvas.Bounds());
  for (int x = visible.left; x <= visible.right; ++x) {
    const uint32_t column = (*tile)[static_cast<unsigned>(x) % kTileSize] * kFourTimes;
    const uint32_t bits = std::rotr(column, visible.top & (kTileSize - 1));
    for (int y = visible.top; y <= visible.bottom; y += kMaxColumnPixels) {
      const int count = std::min(kMaxColumnPixels, visible.bottom - y + 1);
      canvas.PaintColumn(x, y, count, bits, brush.patternColour, brush.colour);
    }
  }
}

}  // namespace orvek::raster
