/*
 * Draws the fixed parts of a trend: frame, grid, the two scale values and a message. Numbers
 * become text through `TrendLabel::Digits`, which takes unsigned integers only, so `NumberLabel`
 * first handles range, sign and rounding.
 */
#include "raster/trend_axes.h"

#include "raster/shapes.h"

namespace orvek::raster {

namespace {

constexpr std::size_t kMostMessageCharacters = 25;

}  // namespace

void TrendLabel::Digits(std::uint32_t value, int least) {
  // Digits come out lowest first and are put back in reverse; 0 still gives one digit. Ten places
  // hold the largest 32-bit value, and 7 with `least` 2 gives 07.
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && count < 10);
  for (int i = count; i < least; ++i) Put('0');
  while (count > 0) Put(reversed[--count]);
}

// Gives x to the power of minus n: 10 and 2 make about 0.01.
double my_pow_trend(double x, int n) {
  double scale = 1;
  for (int i = 0; i < n; ++i) scale /= x;
  return scale;
}

TrendLabel NumberLabel(float value, bool real) {
  TrendLabel label;
  // Keeps the later conversion inside 32 bits: 4e7 in hundredths is 4e9, below 4294967296.
  const float largest = real ? 4e7f : 4e9f;
  // Written as a negation so that NaN, which fails both comparisons, also shows '#'.
  if (!(value > -largest && value < largest)) {
    label.Put('#');
    return label;
  }
  if (value < 0) {
    label.Put('-');
    value = -value;
  }
  if (!real) {
    label.Digits(static_cast<std::uint32_t>(value + 0.5f), 1);
    return label;
  }
  constexpr int kDecimals = 2;
  // Dividing by 0.01 yields hundredths. Rounding before the split lets a carry reach the whole
  // part: 1.999 makes 200 and shows as 2.00.
  const auto hundredths =
      static_cast<std::uint32_t>(static_cast<double>(value) / my_pow_trend(10, kDecimals) + 0.5);
  label.Digits(hundredths / 100, 1);
  label.Put('.');
  label.Digits(hundredths % 100, 2);
  return label;
}

TrendLabel MomentLabel(std::uint8_t a, std::uint8_t b, std::uint8_t c, bool date) {
  TrendLabel label;
  for (const std::uint8_t part : {a, b, c}) {
    if (label.length != 0) label.Put(date ? '/' : ':');
    label.Digits(part, 2);
  }
  return label;
}

void DrawTrendGrid(const Canvas& canvas, const formats::TrendFrame& frame, bool grid) {
  const Rect plot = RectOf(frame.plot);
  DrawOutline(canvas, plot, frame.frameColour);
  if (!grid) return;
  const int rows = frame.gridRows, columns = frame.gridColumns;
  // Starts at 1 because the outline is already there. Multiplying first spreads the remainder, so
  // a span of 10 in 3 rows gives lines at 3 and 6.
  for (int r = 1; r < rows; ++r) {
    const int y = plot.top + (plot.bottom - plot.top) * r / rows;
    DrawLine(canvas, {plot.left, y}, {plot.right, y}, frame.gridColour);
  }
  for (int c = 1; c < columns; ++c) {
    const int x = plot.left + (plot.right - plot.left) * c / columns;
    DrawLine(canvas, {x, plot.top}, {x, plot.bottom}, frame.gridColour);
  }
}

void DrawTrendYLabels(const Canvas& canvas, const formats::TrendFrame& frame, float min, float max,
                      bool real, const Font& font, Colour paper) {
  const auto write = [&](float value, int y) {
    const TrendLabel label = NumberLabel(value, real);
    // Right-aligned, whatever the length: two columns stay free between the last cell and the
    // plot.
    const int x = frame.plot.left - 2 - font.Width() * static_cast<int>(label.length);
    DrawText(canvas, {x, y}, label.View(), font, frame.yLabelColour, paper);
  };
  write(max, frame.plot.top);
  write(min, frame.plot.bottom - font.Height() + 1);
}

void ShowTrendMessage(const Canvas& canvas, const formats::TrendFrame& frame, std::string_view text,
                      const Font& font, Colour ink, Colour paper) {
  Point at{frame.message.left + 1, frame.message.top + 2};
  for (std::size_t i = 0; i < text.size() && i < kMostMessageCharacters; ++i) {
    // A character that would reach the right edge is left out whole, with all that follow.
    if (at.x + font.Width() > frame.message.right) break;
    at = DrawText(canvas, at, text.substr(i, 1), font, ink, paper);
  }
}

}  // namespace orvek::raster
