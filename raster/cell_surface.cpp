/*
 * Keeps a grid of character codes in memory that the caller provides, and finds the cell for a
 * pixel by dividing by the cell size. Fills and characters write to the grid, while pixel columns
 * leave it alone. `PutCharacters` sends a text through a canvas one character at a time, so the
 * canvas's clipping decides which of them reach the grid.
 */
#include "raster/cell_surface.h"

#include <algorithm>

namespace orvek::raster {

CellSurface::CellSurface(std::span<std::uint8_t> cells, int columns, int lines, Size cell)
    : cells_(cells), cell_(cell) {
  // Cells that the memory cannot hold are not there.
  columns_ = std::max(columns, 0);
  // Only whole lines count: 70 bytes at 20 columns hold 3 lines. Zero columns must not reach the
  // division.
  lines_ = columns_ > 0 ? std::min(lines, static_cast<int>(cells.size()) / columns_) : 0;
  bounds_ = Rect::At({}, {columns_ * cell_.width, lines_ * cell_.height});
}

std::uint8_t CellSurface::At(int column, int line) const {
  if (column < 0 || column >= columns_ || line < 0 || line >= lines_) return ' ';
  return cells_[static_cast<std::size_t>(line * columns_ + column)];
}

void CellSurface::Fill(const Rect& area, Colour) {
  const Rect clipped = bounds_.Intersection(area);
  if (clipped.IsEmpty()) return;
  for (int line = clipped.top / cell_.height; line <= clipped.bottom / cell_.height; ++line) {
    for (int column = clipped.left / cell_.width; column <= clipped.right / cell_.width; ++column) {
      cells_[static_cast<std::size_t>(line * columns_ + column)] = ' ';
    }
  }
}

void CellSurface::PaintColumn(int, int, int, uint32_t, Colour, Colour) {}

void CellSurface::PutCharacter(Point at, std::uint8_t code) {
  if (!bounds_.Contains(at)) return;
  // The display shows the characters from 0x20 to 0x7F and the full block; any other code is a
  // blank.
  const std::uint8_t shown = (code >= 0x20 && code <= 0x7F) || code == kFullBlock ? code : ' ';
  cells_[static_cast<std::size_t>(at.y / cell_.height * columns_ + at.x / cell_.width)] = shown;
}

Point PutCharacters(const Canvas& canvas, Point at, std::string_view text, CellWrap wrap) {
  const Size cell = canvas.CharacterCell().value_or(kTextDisplayCell);
  const Rect& bounds = canvas.Bounds();
  const int columns = bounds.Width() / cell.width;
  const int lines = bounds.Height() / cell.height;
  for (const char character : text) {
    // A text's own codes past 0x7F are blanks, the full block among them.
    const auto code = static_cast<std::uint8_t>(character);
    if (wrap == CellWrap::NextLine && columns > 0 && lines > 0 && at.x >= bounds.left &&
        at.y >= bounds.top) {
      int column = (at.x - bounds.left) / cell.width;
      int line = (at.y - bounds.top) / cell.height + column / columns;
      column %= columns;
      line %= lines;
      at = {bounds.left + column * cell.width, bounds.top + line * cell.height};
    }
    canvas.PutCharacter(at, code <= 0x7F ? code : std::uint8_t{' '});
    at.x += cell.width;
  }
  return at;
}

}  // namespace orvek::raster
