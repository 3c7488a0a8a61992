#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "formats/object_record.h"
#include "raster/brush.h"
#include "raster/canvas.h"

// Outlines are one pixel wide and lie inside the shape's rectangle. Apart from a polygon's, no
// pixel is painted twice, so a shape that is drawn again does not flicker.

namespace orvek::raster {

/// Both ends belong to the line, and their order makes no difference.
void DrawLine(const Canvas& canvas, Point from, Point to, Colour pen);

/// Lines from each point to the next.
void DrawPolyline(const Canvas& canvas, std::span<const Point> points, Colour pen);

/// The edge of a rectangle, leaving the inside as it is.
void DrawOutline(const Canvas& canvas, const Rect& area, Colour pen);

/// How far an object's border reaches outside its area: 2 pixels for a single border, 4 for a
/// double one.
constexpr int BorderMargin(formats::Border border) {
  switch (border) {
    case formats::Border::Single:
      return 2;
    case formats::Border::Double:
      return 4;
    default:
      return 0;
  }
}

/// The border of an object, outside its area so that it covers none of its pixels: one line 2
/// pixels out, and for a double border a second one 4 pixels out. The gap is left as it is.
void DrawBorder(const Canvas& canvas, const Rect& area, formats::Border border, Colour pen);

// Without a brush, these leave the inside as it is.
void DrawRectangle(const Canvas& canvas, const Rect& area, Colour pen,
                   const std::optional<Brush>& brush);
void DrawEllipse(const Canvas& canvas, const Rect& area, Colour pen,
                 const std::optional<Brush>& brush);

/// Each corner takes a quarter of the width and of the height.
void DrawRoundRectangle(const Canvas& canvas, const Rect& area, Colour pen,
                        const std::optional<Brush>& brush);

/// A rectangle whose corners are the quarters of an ellipse of size `corners`.
void DrawRoundedBox(const Canvas& canvas, const Rect& area, Size corners, Colour pen,
                    const std::optional<Brush>& brush);

constexpr size_t kMaxPolygonPoints = 255;

/// Closes the outline itself. Where the outline crosses itself, inside and outside alternate.
void DrawPolygon(const Canvas& canvas, std::span<const Point> points, Colour pen,
                 const std::optional<Brush>& brush);

}  // namespace orvek::raster
