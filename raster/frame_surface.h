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

/// Where the screen that the application sees lies in a frame: screen pixel (x, y) is frame pixel
/// `IndexOf(x, y)`, counting along the frame's rows from its top left.
struct FrameLayout {
  /// `frameSize` is the size of the frame as it lies in memory, before any rotation.
  constexpr FrameLayout(Size frameSize, Rotation rotation)
      : bounds(Rect::At({}, frameSize)), yStep(frameSize.width) {
    const int lastRow = frameSize.width * (frameSize.height - 1);
    const Rect turned = Rect::At({}, {frameSize.height, frameSize.width});
    if (rotation == Rotation::Clockwise) Map(turned, frameSize.width - 1, frameSize.width, -1);
    if (rotation == Rotation::Half) Map(bounds, lastRow + frameSize.width - 1, -1, -yStep);
    if (rotation == Rotation::CounterClockwise) Map(turned, lastRow, -frameSize.width, 1);
  }

  constexpr int IndexOf(int x, int y) const { return origin + x * xStep + y * yStep; }

  Rect bounds;  ///< The screen.
  int origin = 0;
  int xStep = 1;
  int yStep;

 private:
  constexpr void Map(Rect screen, int first, int across, int down) {
    bounds = screen;
    origin = first;
    xStep = across;
    yStep = down;
  }
};

/// A frame in memory with one `Pixel` for each pixel: `uint8_t` stores the colour code itself,
/// `uint16_t` its entry of `Color16Bit`.
template <typename Pixel>
class FrameSurface final : public Surface {
 public:
  /// `frameSize` is the size of the frame as it lies in memory, before any rotation.
  constexpr FrameSurface(Pixel* frame, Size frameSize, Rotation rotation = Rotation::None)
      : frame_(frame), layout_(frameSize, rotation) {}

  /// The screen that the application sees.
  constexpr const Rect& Bounds() const { return layout_.bounds; }

  void Fill(const Rect& area, Colour colour) override;
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) override;

 private:
  Pixel* frame_;
  FrameLayout layout_;
};

extern template class FrameSurface<uint8_t>;
extern template class FrameSurface<uint16_t>;

}  // namespace orvek::raster
