// What both trend windows draw alike, on the panel and in the editor: the plot's frame and grid,
// the labels of the Y axis's limits and of times and dates, and the message strip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/trend_records.h"
#include "raster/canvas.h"
#include "raster/text.h"

namespace orvek::raster {

/// A number of a trend's label as the axis shows it, put together character by character.
struct TrendLabel {
  char text[16];
  std::size_t length = 0;

  void Put(char c) {
    if (length < sizeof text) text[length++] = c;
  }
  /// The decimal digits of `value`, with leading zeros up to `least`.
  void Digits(std::uint32_t value, int least);
  std::string_view View() const { return {text, length}; }
};

/// 1 / x^n for n of 1 or more, 1 otherwise: the scale of a label's decimals.
double my_pow_trend(double x, int n);
/// An integer, or a real with two decimals; '#' for what the label's digits cannot hold.
TrendLabel NumberLabel(float value, bool real);
/// Three numbers of two digits, between colons or, for a date, slashes.
TrendLabel MomentLabel(std::uint8_t a, std::uint8_t b, std::uint8_t c, bool date);

inline Rect RectOf(const formats::StoredRect& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

/// The plot's outline, and with `grid` its divisions.
void DrawTrendGrid(const Canvas& canvas, const formats::TrendFrame& frame, bool grid);
/// The limits, written in `font` left of the plot's top and bottom.
void DrawTrendYLabels(const Canvas& canvas, const formats::TrendFrame& frame, float min, float max,
                      bool real, const Font& font, Colour paper);
/// The message in the strip, from one pixel right and two down of its corner, as many of its
/// first 25 characters as fit.
void ShowTrendMessage(const Canvas& canvas, const formats::TrendFrame& frame, std::string_view text,
                      const Font& font, Colour ink, Colour paper);

}  // namespace orvek::raster
