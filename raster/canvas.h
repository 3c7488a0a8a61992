#pragma once

#include <cstdint>

#include "raster/geometry.h"
#include "raster/surface.h"

namespace orvek::raster {

/// The part of a surface that may be drawn on. Whatever falls outside is dropped, so no drawing
/// routine needs to trust its coordinates. A canvas is a small value: narrow it by making another.
class Canvas {
 public:
  /// `bounds` lies within the surface.
  constexpr Canvas(Surface& surface, const Rect& bounds) : surface_(&surface), bounds_(bounds) {}

  constexpr const Rect& Bounds() const { return bounds_; }

  /// This canvas, cut down to `area`.
  constexpr Canvas Within(const Rect& area) const {
    Canvas narrowed = *this;
    narrowed.bounds_ = bounds_.Intersection(area);
    return narrowed;
  }

  /// This canvas with `hole` left untouched, as under an open popup. A canvas has one hole at most.
  constexpr Canvas Around(const Rect& hole) const {
    Canvas holed = *this;
    holed.hole_ = hole;
    return holed;
  }

  void Fill(const Rect& area, Colour colour) const;

  /// As `Surface::PaintColumn`; `count` is at most `kMaxColumnPixels`.
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) const;

  /// The cell of a character display, which takes characters in place of pixels; none for pixels.
  std::optional<Size> CharacterCell() const { return surface_->CharacterCell(); }
  /// On a character display, puts a character into the cell at `at` when that lies within.
  void PutCharacter(Point at, uint8_t code) const;

 private:
  void FillAroundHole(const Rect& area, Colour colour) const;

  Surface* surface_;
  Rect bounds_;
  Rect hole_;
};

}  // namespace orvek::raster
