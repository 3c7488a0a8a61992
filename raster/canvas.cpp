/*
 * Clips every drawing request to the canvas's bounds and leaves out its hole before passing it to
 * the surface. A fill that meets the hole becomes up to four rectangles, a column up to two
 * pieces, and a character is kept or dropped by its one point.
 */
#include "raster/canvas.h"

#include <algorithm>

namespace orvek::raster {

void Canvas::Fill(const Rect& area, Colour colour) const {
  const Rect visible = area.Intersection(bounds_);
  if (visible.IsEmpty()) return;

  if (hole_.IsEmpty() || !visible.Overlaps(hole_)) {
    surface_->Fill(visible, colour);
  } else {
    FillAroundHole(visible, colour);
  }
}

void Canvas::FillAroundHole(const Rect& area, Colour colour) const {
  const Rect hole = area.Intersection(hole_);
  // The strips above and below take the full width and the side parts only the hole's rows, so no
  // pixel is filled twice. Where the hole reaches an edge of the area, that side comes out empty.
  const Rect sides[] = {
      {area.left, area.top, area.right, hole.top - 1},
      {area.left, hole.top, hole.left - 1, hole.bottom},
      {hole.right + 1, hole.top, area.right, hole.bottom},
      {area.left, hole.bottom + 1, area.right, area.bottom},
  };
  for (const Rect& side : sides) {
    if (!side.IsEmpty()) surface_->Fill(side, colour);
  }
}

void Canvas::PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) const {
  if (x < bounds_.left || x > bounds_.right) return;

  int top = std::max(y, bounds_.top);
  const int bottom = std::min(y + count - 1, bounds_.bottom);
  if (x >= hole_.left && x <= hole_.right && hole_.top <= hole_.bottom) {
    // With rows 10 to 29 and a hole over 15 to 19, five rows are painted here, then the rest from
    // row 20 with the bits shifted by 10.
    const int above = std::min(bottom + 1, hole_.top) - top;
    if (above > 0) surface_->PaintColumn(x, top, above, bits >> (top - y), ink, paper);
    top = std::max(top, hole_.bottom + 1);
  }
  // The test also keeps the shift below `count`.
  if (top <= bottom) surface_->PaintColumn(x, top, bottom - top + 1, bits >> (top - y), ink, paper);
}

void Canvas::PutCharacter(Point at, uint8_t code) const {
  if (bounds_.Contains(at) && !hole_.Contains(at)) surface_->PutCharacter(at, code);
}

}  // namespace orvek::raster
