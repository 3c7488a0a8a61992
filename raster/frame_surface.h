#pragma once

#include <cstdint>

#include "raster/surface.h"

namespace orvek::raster {

/// How the screen that the application sees lies in a frame, whose rows are the display's own.
enum class Rotation : uint8_t {
  None,
  Clockwise,         ///< The screen's top left is the frame's top right.
  Half,              ///< ... its bottom right.
  CounterClockwise,  ///< ... its bottom left.
};

/// A frame in memory with one `Pixel` for each pixel: `uint8_t` stores the colour code itself,
/// `uint16_t` its entry of `Color16Bit`.
template <typename Pixel>
class FrameSurface final : public Surface {
 public:
  /// `frameSize` is the size of the frame as it lies in memory, before any rotation.
  constexpr FrameSurface(Pixel* frame, Size frameSize, Rotation rotation = Rotation::None)
      : frame_(frame), bounds_(Rect::At({}, frameSize)), yStep_(frameSize.width) {
    const int lastRow = frameSize.width * (frameSize.height - 1);
    const Rect turned = Rect::At({}, {frameSize.height, frameSize.width});
    if (rotation == Rotation::Clockwise) Map(turned, frameSize.width - 1, frameSize.width, -1);
    if (rotation == Rotation::Half) Map(bounds_, lastRow + frameSize.width - 1, -1, -yStep_);
    if (rotation == Rotation::CounterClockwise) Map(turned, lastRow, -frameSize.width, 1);
  }

  /// The screen that the application sees.
  constexpr const Rect& Bounds() const { return bounds_; }

  void Fill(const Rect& area, Colour colour) override;
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) override;

 private:
  constexpr void Map(Rect bounds, int origin, int xStep, int yStep) {
    bounds_ = bounds;
    origin_ = origin;
    xStep_ = xStep;
    yStep_ = yStep;
  }

  constexpr int IndexOf(int x, int y) const { return origin_ + x * xStep_ + y * yStep_; }

  Pixel* frame_;
  Rect bounds_;
  int origin_ = 0;
  int xStep_ = 1;
  int yStep_;
};

extern template class FrameSurface<uint8_t>;
extern template class FrameSurface<uint16_t>;

}  // namespace orvek::raster
