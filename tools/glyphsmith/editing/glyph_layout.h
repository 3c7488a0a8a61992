// Where the font editor draws a font: the enlarged grid of the glyph being edited, its preview at
// twice its size and the table of all 256 glyphs, and which cell a point falls in.
#pragma once

#include <optional>

#include "formats/panel_font.h"

namespace orvek::glyphsmith {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

/// Edges included.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(Point p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
};

/// A cell of an area, counted from 1.
struct CellIndex {
  int column = 0;
  int row = 0;
  bool operator==(const CellIndex&) const = default;
};

inline constexpr int kTableColumns = 32;
inline constexpr int kTableRows = 8;

struct GlyphLayout {
  formats::FontSize font;
  int glyphColumns;
  int glyphRows;
  Point gridOrigin;
  int gridCellWidth;
  int gridCellHeight;
  Point previewOrigin;
  Point tableOrigin;
  int tableCellWidth;
  int tableCellHeight;

  Box Grid() const;
  Box Preview() const;
  Box Table() const;

  /// The grid cell of glyph pixel (column from 1, row from 0).
  Box GridCell(int column, int row) const;
  /// The preview's 2 x 2 dot of a glyph pixel.
  Point PreviewDot(int column, int row) const;
  /// Where a glyph pixel of the glyph of `code` lies in the table: a 2 x 2 dot, or a single pixel
  /// in the largest font.
  Point TableDot(int code, int column, int row) const;
  int TableDotSize() const { return font == formats::FontSize::Font20x28 ? 1 : 2; }
  Box TableCell(int code) const;
  /// The y of the first text line below the preview.
  int TextTop() const { return previewOrigin.y + 2 * glyphRows + 9; }

  /// A point on the line between two cells belongs to the one left of or above it.
  std::optional<CellIndex> GridCellAt(Point p) const;
  /// The code of the glyph whose table cell holds the point.
  std::optional<int> TableCodeAt(Point p) const;
};

GlyphLayout LayoutOf(formats::FontSize font);

}  // namespace orvek::glyphsmith
