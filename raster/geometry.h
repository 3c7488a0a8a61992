#pragma once

#include <algorithm>

namespace orvek::raster {

/// A pixel. The origin is the top left of the screen; y grows downwards.
struct Point {
  int x = 0;
  int y = 0;

  constexpr bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;

  constexpr bool operator==(const Size&) const = default;
};

/// A block of pixels. All four edges belong to it, so a rectangle of one pixel has equal corners.
struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  static constexpr Rect At(Point corner, Size size) {
    return {corner.x, corner.y, corner.x + size.width - 1, corner.y + size.height - 1};
  }

  /// The rectangle with these opposite corners, in whichever order they come.
  static constexpr Rect Between(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  constexpr int Width() const { return right - left + 1; }
  constexpr int Height() const { return bottom - top + 1; }
  constexpr Size Extent() const { return {Width(), Height()}; }
  constexpr Point TopLeft() const { return {left, top}; }
  constexpr bool IsEmpty() const { return right < left || bottom < top; }

  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }

  constexpr Rect Moved(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }

  /// Larger by `margin` on every side; a negative margin shrinks it.
  constexpr Rect Grown(int margin) const {
    return {left - margin, top - margin, right + margin, bottom + margin};
  }

  constexpr Rect Intersection(const Rect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  constexpr bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }

  /// The smallest rectangle that holds both.
  constexpr Rect Union(const Rect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }

  /// A rectangle of that size in the middle of this one.
  constexpr Rect Centred(Size size) const {
    return At({left + (Width() - size.width) / 2, top + (Height() - size.height) / 2}, size);
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace orvek::raster
