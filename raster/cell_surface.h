#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "raster/canvas.h"
#include "raster/surface.h"

namespace orvek::raster {

/// The cell of a character display in the application's coordinates: what one character takes
/// on the screens of the text units as the editor lays them out at 1:1.
inline constexpr Size kTextDisplayCell = {12, 16};
/// The code that a character display shows as a cell filled whole, as a bar's cells are.
inline constexpr std::uint8_t kFullBlock = 0xFF;

/// A character display: its screen is cut into cells of `cell` pixels, each holding one character
/// code. Text drawn on it lands in the cells whose top left it is drawn at; a fill leaves blanks
/// in the cells that it covers; pictures, lines and hatches have no place on it and are dropped.
class CellSurface final : public Surface {
 public:
  /// `cells` holds `columns` × `lines` codes, line by line.
  CellSurface(std::span<std::uint8_t> cells, int columns, int lines, Size cell = kTextDisplayCell);

  int Columns() const { return columns_; }
  int Lines() const { return lines_; }
  const Rect& Bounds() const { return bounds_; }
  std::uint8_t At(int column, int line) const;

  void Fill(const Rect& area, Colour colour) override;
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) override;
  std::optional<Size> CharacterCell() const override { return cell_; }
  void PutCharacter(Point at, std::uint8_t code) override;

 private:
  std::span<std::uint8_t> cells_;
  int columns_;
  int lines_;
  Size cell_;
  Rect bounds_;
};

/// How text runs past the canvas's last column: it is dropped, or it goes on at the first column
/// of the next line, and a line past the last is counted again from the top.
enum class CellWrap : std::uint8_t { Drop, NextLine };

/// Puts one character a cell of the canvas's character display from `at` on, and returns where
/// the next would go. The canvas is a character display's (`Canvas::CharacterCell`).
Point PutCharacters(const Canvas& canvas, Point at, std::string_view text,
                    CellWrap wrap = CellWrap::Drop);

}  // namespace orvek::raster
