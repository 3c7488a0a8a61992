#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "raster/canvas.h"
#include "raster/frame_surface.h"

namespace orvek::raster {

/// A surface that owns its pixels, one colour code each. It takes them from the heap, so it is for
/// the PC only.
class PixelImage final : public Surface {
 public:
  explicit PixelImage(Size size, Colour background = 0)
      : size_{std::max(size.width, 0), std::max(size.height, 0)},
        pixels_(static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height), background) {}

  Size Extent() const { return size_; }
  Rect Bounds() const { return Rect::At({}, size_); }

  /// Valid while this image stays where it is.
  Canvas MakeCanvas() { return {*this, Bounds()}; }

  Colour At(int x, int y) const { return pixels_[IndexOf(x, y)]; }
  void Set(int x, int y, Colour colour) { pixels_[IndexOf(x, y)] = colour; }

  /// Row after row from the top, without padding.
  std::span<const Colour> Pixels() const { return pixels_; }

  void Fill(const Rect& area, Colour colour) override { Frame().Fill(area, colour); }
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) override {
    Frame().PaintColumn(x, y, count, bits, ink, paper);
  }

  bool operator==(const PixelImage& other) const {
    return size_ == other.size_ && pixels_ == other.pixels_;
  }

 private:
  /// In `size_t` throughout: a large picture's rows times its width pass what an `int` holds.
  size_t IndexOf(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(size_.width) + static_cast<size_t>(x);
  }
  FrameSurface<Colour> Frame() { return {pixels_.data(), size_}; }

  Size size_;
  std::vector<Colour> pixels_;
};

}  // namespace orvek::raster
