/*
 * Turns font cells into window coordinates and points back into cells. `LayoutOf` picks the
 * origins and cell sizes for a font, and the methods derive every box, dot and hit from those
 * numbers, so drawing and clicking agree.
 */
#include "tools/glyphsmith/editing/glyph_layout.h"

namespace orvek::glyphsmith {
namespace {

using formats::FontSize;

/// The smallest cell, from 1, whose far edge reaches the coordinate.
int CellOf(int coordinate, int origin, int size, int count) {
  // With origin 100 and size 15, coordinate 115 gives cell 1 and 116 gives cell 2. The last cell
  // is not tested but returned as the remainder.
  for (int c = 1; c < count; ++c) {
    if (origin + c * size >= coordinate) return c;
  }
  return count;
}

std::optional<CellIndex> CellAt(Box area, Point origin, int width, int height, int columns,
                                int rows, Point p) {
  // `CellOf` forces any coordinate into 1 to `count`, so points outside must be turned away first.
  if (!area.Contains(p)) return std::nullopt;
  return CellIndex{CellOf(p.x, origin.x, width, columns), CellOf(p.y, origin.y, height, rows)};
}

}  // namespace

Box GlyphLayout::Grid() const {
  return {gridOrigin.x, gridOrigin.y, gridOrigin.x + glyphColumns * gridCellWidth,
          gridOrigin.y + glyphRows * gridCellHeight};
}

Box GlyphLayout::Preview() const {
  // Two pixels for each glyph pixel plus 4 for the margins: 5 columns make a box 14 wide.
  return {previewOrigin.x, previewOrigin.y, previewOrigin.x + 2 * glyphColumns + 4,
          previewOrigin.y + 2 * glyphRows + 4};
}

Box GlyphLayout::Table() const {
  return {tableOrigin.x, tableOrigin.y, tableOrigin.x + kTableColumns * tableCellWidth,
          tableOrigin.y + kTableRows * tableCellHeight};
}

Box GlyphLayout::GridCell(int column, int row) const {
  // Only the column is reduced by one, since rows already count from 0 here.
  const int x = gridOrigin.x + (column - 1) * gridCellWidth;
  const int y = gridOrigin.y + row * gridCellHeight;
  return {x, y, x + gridCellWidth, y + gridCellHeight};
}

Point GlyphLayout::PreviewDot(int column, int row) const {
  // Column 1 and row 0 both land 2 pixels inside the frame.
  return {previewOrigin.x + 2 * column, previewOrigin.y + 2 + 2 * row};
}

Box GlyphLayout::TableCell(int code) const {
  // Code 65 is 65 % 32 = 1 cell across and 65 / 32 = 2 down.
  const int x = tableOrigin.x + code % kTableColumns * tableCellWidth;
  const int y = tableOrigin.y + code / kTableColumns * tableCellHeight;
  return {x, y, x + tableCellWidth, y + tableCellHeight};
}

Point GlyphLayout::TableDot(int code, int column, int row) const {
  const Box cell = TableCell(code);
  // Single pixels let 20 columns fit the 24-pixel cell; they take offsets 2 to 21.
  if (font == FontSize::Font20x28) return {cell.left + 1 + column, cell.top + 2 + row};
  return {cell.left + 2 * column, cell.top + 2 + 2 * row};
}

std::optional<CellIndex> GlyphLayout::GridCellAt(Point p) const {
  return CellAt(Grid(), gridOrigin, gridCellWidth, gridCellHeight, glyphColumns, glyphRows, p);
}

std::optional<int> GlyphLayout::TableCodeAt(Point p) const {
  const auto cell =
      CellAt(Table(), tableOrigin, tableCellWidth, tableCellHeight, kTableColumns, kTableRows, p);
  if (!cell) return std::nullopt;
  // The inverse of `TableCell`: column 2, row 3 gives 2 * 32 + 2 - 1 = 65.
  return (cell->row - 1) * kTableColumns + cell->column - 1;
}

GlyphLayout LayoutOf(FontSize font) {
  const formats::FontCell cell = formats::CellOf(font);
  GlyphLayout layout{.font = font, .glyphColumns = cell.glyphWidth, .glyphRows = cell.glyphHeight};
  struct Places {
    Point grid;
    int gridCell;
    Point preview;
    int tableWidth;
    int tableHeight;
    Point table;
  };
  Places places{};
  switch (font) {
    case FontSize::Font5x7:
      // Origins and cell size belong together. Five columns and seven rows of 15 pixels end the
      // grid at 175 and 145, and the preview and table start 10 pixels beyond, at 185 and 155. A
      // larger grid cell needs both moved.
      places = {{100, 40}, 15, {185, 40}, 14, 18, {100, 155}};
      break;
    case FontSize::Font7x14:
      places = {{10, 20}, 15, {125, 20}, 20, 32, {10, 240}};
      break;
    case FontSize::Font10x14:
      places = {{10, 20}, 15, {170, 20}, 24, 32, {10, 240}};
      break;
    case FontSize::Font20x28:
      places = {{10, 20}, 7, {160, 20}, 24, 32, {10, 226}};
      break;
  }
  layout.gridOrigin = places.grid;
  layout.gridCellWidth = layout.gridCellHeight = places.gridCell;
  layout.previewOrigin = places.preview;
  layout.tableOrigin = places.table;
  layout.tableCellWidth = places.tableWidth;
  layout.tableCellHeight = places.tableHeight;
  return layout;
}

}  // namespace orvek::glyphsmith
