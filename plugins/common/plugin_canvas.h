// Where an object plug-in draws: a panel surface, with the colour model of the panel, so that the
// editor at 1:1 shows the pixels that the panel will show. Colours arrive as 0x00BBGGRR.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "raster/canvas.h"
#include "raster/palette.h"
#include "raster/shapes.h"
#include "raster/text.h"

namespace orvek::plugins {

/// A rectangle whose right and bottom edges lie outside it, as the drawing routines of the PC
/// take it and the plug-ins' geometry fields hold it.
struct EdgeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static EdgeRect Of(const raster::Rect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
  }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  /// The pixels that a fill of it covers.
  raster::Rect Pixels() const { return {left, top, right - 1, bottom - 1}; }
  bool operator==(const EdgeRect&) const = default;
};

struct PluginCanvas {
  raster::Canvas canvas;
  raster::ColourModel colours = raster::ColourModel::Palette;
  /// The panel's four fonts by their codes, as its font image gives them; null for the fonts that
  /// the program carries.
  const std::array<raster::Font, 4>* fonts = nullptr;

  raster::Colour Code(raster::Rgb rgb) const { return raster::ColourCodeOf(colours, rgb); }
  raster::Font FontOf(formats::FontSize size) const {
    return fonts != nullptr ? (*fonts)[static_cast<std::size_t>(
                                  formats::FontSizeOf(static_cast<unsigned>(size)))]
                            : raster::Font::BuiltIn(size);
  }
  /// The same surface and fonts, drawing only within `area`.
  PluginCanvas Within(const raster::Rect& area) const {
    return {canvas.Within(area), colours, fonts};
  }

  void Fill(const raster::Rect& area, raster::Rgb rgb) const { canvas.Fill(area, Code(rgb)); }
  void Line(raster::Point from, raster::Point to, raster::Rgb rgb) const {
    raster::DrawLine(canvas, from, to, Code(rgb));
  }
  void Outline(const raster::Rect& area, raster::Rgb rgb) const {
    raster::DrawOutline(canvas, area, Code(rgb));
  }
  /// The ink of a text alone, over what is there, in one of the panel fonts.
  void Text(raster::Point at, std::string_view text, formats::FontSize size,
            raster::Rgb rgb) const {
    raster::DrawTextOver(canvas, at, text, FontOf(size), Code(rgb));
  }
};

/// A text of the settings records as the panel fonts spell it: one byte a character, and '?' for a
/// character beyond them.
std::string PanelText(std::u16string_view text);

/// The width of a text in a panel font.
int TextWidth(std::u16string_view text, formats::FontSize size);

/// The text without the spaces before and after it.
std::u16string Trimmed(std::u16string_view text);

/// Each shorter text padded with spaces, half before and the rest after, to the longest's length,
/// which it gives.
std::size_t CentreTexts(std::span<std::u16string> texts);

}  // namespace orvek::plugins
