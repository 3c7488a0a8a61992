/*
 * Draws lines, boxes, ellipses and polygons out of straight fills. Ellipses and round rectangles
 * are both `DrawRoundedBox` with different corner sizes; it cuts the shape into columns that
 * `DrawSlice` outlines and fills. A polygon is filled column by column between its edge crossings,
 * and its outline is painted afterwards.
 */
#include "raster/shapes.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orvek::raster {
namespace {

int Magnitude(int value) { return value < 0 ? -value : value; }

uint64_t Square(int value) { return static_cast<uint64_t>(int64_t{value} * value); }

/// Whether the middle of a pixel lies in the ellipse that fills a box of this size.
bool IsInEllipse(Size size, int x, int y) {
  // Coordinates are doubled so that pixel middles are whole numbers. In a box of 4 by 4, pixel (0,
  // 0) gives 144 + 144 > 256 and is outside, (1, 0) gives 16 + 144 and is inside.
  const uint64_t across = Square(2 * x + 1 - size.width) * Square(size.height);
  const uint64_t down = Square(2 * y + 1 - size.height) * Square(size.width);
  return across + down <= Square(size.width) * Square(size.height);
}

/// One pixel column of a rounded box: `edge` pixels of outline at each end, the brush between.
void DrawSlice(const Canvas& canvas, const Rect& slice, int edge, Colour pen,
               const std::optional<Brush>& brush) {
  if (2 * edge >= slice.Height()) {
    canvas.Fill(slice, pen);
    return;
  }
  canvas.Fill({slice.left, slice.top, slice.right, slice.top + edge - 1}, pen);
  canvas.Fill({slice.left, slice.bottom - edge + 1, slice.right, slice.bottom}, pen);
  if (brush) {
    FillPattern(canvas, {slice.left, slice.top + edge, slice.right, slice.bottom - edge}, *brush);
  }
}

/// Fills one pixel column of a polygon, between the edges that cross it.
void FillPolygonColumn(const Canvas& canvas, std::span<const Point> points, int x,
                       const Brush& brush) {
  // Each edge adds at most one crossing, so this suffices as long as the caller passes no more
  // than `kMaxPolygonPoints` points.
  int crossings[kMaxPolygonPoints];
  size_t count = 0;
  Point previous = points.back();
  for (const Point& point : points) {
    const auto& [a, b] = std::minmax(previous, point, [](Point p, Point q) { return p.x < q.x; });
    // The right end is excluded, so a corner where two edges meet end to end counts once and a
    // vertical edge not at all. That keeps the number of crossings even.
    if (a.x <= x && x < b.x) {
      // Rounded, so that the crossing is a pixel of the outline.
      const int64_t rise = int64_t{2} * (x - a.x) * (b.y - a.y);
      const int run = b.x - a.x;
      // `rise` is doubled, and half a divisor is added away from zero because division truncates:
      // -1.5 becomes (-6 - 2) / 4 = -2.
      crossings[count++] = a.y + static_cast<int>((rise + (rise < 0 ? -run : run)) / (2 * run));
    }
    previous = point;
  }

  std::sort(crossings, crossings + count);
  for (size_t i = 0; i + 1 < count; i += 2) {
    FillPattern(canvas, {x, crossings[i], x, crossings[i + 1]}, brush);
  }
}

}  // namespace

void DrawLine(const Canvas& canvas, Point from, Point to, Colour pen) {
  // The line is walked along its longer axis, here called x, and drawn as straight runs.
  const bool steep = Magnitude(to.y - from.y) > Magnitude(to.x - from.x);
  if (steep) {
    std::swap(from.x, from.y);
    std::swap(to.x, to.y);
  }
  // Walking from the lower end makes both orders of the points paint the same pixels.
  if (from.x > to.x) std::swap(from, to);

  const int run = to.x - from.x;
  const int rise = Magnitude(to.y - from.y);
  const int step = to.y < from.y ? -1 : 1;
  // From (0, 0) to (4, 2), `error` starts at 4 and reaches 0 at x = 0, 2 and 4, which gives the
  // runs 0, 1 to 2 and 3 to 4.
  int error = run;
  int start = from.x;
  for (int x = from.x, y = from.y; x <= to.x; ++x) {
    error -= 2 * rise;
    if (error > 0 && x < to.x) continue;

    canvas.Fill(steep ? Rect{y, start, y, x} : Rect{start, y, x, y}, pen);
    start = x + 1;
    y += step;
    error += 2 * run;
  }
}

void DrawPolyline(const Canvas& canvas, std::span<const Point> points, Colour pen) {
  for (size_t i = 1; i < points.size(); ++i) DrawLine(canvas, points[i - 1], points[i], pen);
}

void DrawOutline(const Canvas& canvas, const Rect& area, Colour pen) {
  if (area.Grown(-1).IsEmpty()) {
    canvas.Fill(area, pen);
    return;
  }
  canvas.Fill({area.left, area.top, area.right, area.top}, pen);
  canvas.Fill({area.left, area.bottom, area.right, area.bottom}, pen);
  canvas.Fill({area.left, area.top + 1, area.left, area.bottom - 1}, pen);
  canvas.Fill({area.right, area.top + 1, area.right, area.bottom - 1}, pen);
}

void DrawBorder(const Canvas& canvas, const Rect& area, formats::Border border, Colour pen) {
  if (border == formats::Border::None) return;
  // The distances here and below must match `BorderMargin`.
  DrawOutline(canvas, area.Grown(2), pen);
  if (border == formats::Border::Double) DrawOutline(canvas, area.Grown(4), pen);
}

void DrawRectangle(const Canvas& canvas, const Rect& area, Colour pen,
                   const std::optional<Brush>& brush) {
  DrawOutline(canvas, area, pen);
  if (brush) FillPattern(canvas, area.Grown(-1), *brush);
}

void DrawEllipse(const Canvas& canvas, const Rect& area, Colour pen,
                 const std::optional<Brush>& brush) {
  DrawRoundedBox(canvas, area, area.Extent(), pen, brush);
}

void DrawRoundRectangle(const Canvas& canvas, const Rect& area, Colour pen,
                        const std::optional<Brush>& brush) {
  DrawRoundedBox(canvas, area, {area.Width() / 2, area.Height() / 2}, pen, brush);
}

void DrawRoundedBox(const Canvas& canvas, const Rect& area, Size corners, Colour pen,
                    const std::optional<Brush>& brush) {
  if (area.IsEmpty()) return;
  if (brush && brush->bands && !brush->bandOrigin) {
    // Filled a column at a time; the outline takes the first column.
    Brush columns = *brush;
    // All slices then share one origin, however they are filled.
    columns.bandOrigin = area.left + 1;
    DrawRoundedBox(canvas, area, corners, pen, columns);
    return;
  }
  corners.width = std::clamp(corners.width, 1, area.Width());
  corners.height = std::clamp(corners.height, 1, area.Height());

  // From both sides towards the middle, each column starts `inset` rows below the top.
  const int columns = (corners.width + 1) / 2;
  // The outermost column starts at the middle row of the corner ellipse, and `inset` only shrinks
  // from there. Corners of 8 by 8 give insets 2, 1, 0, 0 for the four columns.
  int inset = (corners.height - 1) / 2;
  for (int i = 0; i < columns; ++i) {
    // Kept from the neighbour further out: the outline is as thick as the drop between the two, so
    // steep parts of the curve have no gaps. The last column is forced to inset 0 to meet the
    // straight middle part.
    const int outerInset = inset;
    while (inset > 0 && (i == columns - 1 || IsInEllipse(corners, i, inset - 1))) --inset;

    const int edge = i == 0 ? area.Height() : std::max(1, outerInset - inset);
    const Rect left{area.left + i, area.top + inset, area.left + i, area.bottom - inset};
    // This is 0 when an odd width makes both sides meet in one column, which is then drawn once.
    const int distance = area.Width() - 1 - 2 * i;
    DrawSlice(canvas, left, edge, pen, brush);
    if (distance > 0) DrawSlice(canvas, left.Moved(distance, 0), edge, pen, brush);
  }

  const Rect middle{area.left + columns, area.top, area.right - columns, area.bottom};
  DrawSlice(canvas, middle, 1, pen, brush);
}

void DrawPolygon(const Canvas& canvas, std::span<const Point> points, Colour pen,
                 const std::optional<Brush>& brush) {
  if (points.empty()) return;
  points = points.first(std::min(points.size(), kMaxPolygonPoints));

  if (brush) {
    Rect area;
    for (const Point& point : points) area = area.Union(Rect::Between(point, point));
    Brush columns = *brush;
    // Taken before clipping, so the bands stay with the polygon when only part of it is visible.
    if (columns.bands && !columns.bandOrigin) columns.bandOrigin = area.left;
    area = area.Intersection(canvas.Bounds());
    for (int x = area.left; x <= area.right; ++x) FillPolygonColumn(canvas, points, x, columns);
  }
  // Painted last, because the fill covers the crossings, which are pixels of the outline.
  DrawPolyline(canvas, points, pen);
  DrawLine(canvas, points.back(), points.front(), pen);
}

}  // namespace orvek::raster
