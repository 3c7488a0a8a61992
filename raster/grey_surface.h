#pragma once

#include <cstdint>

#include "raster/frame_surface.h"
#include "raster/surface.h"

namespace orvek::raster {

/// The grey level, 0 to 15, that a colour code shows on a grey panel: its high four bits.
constexpr uint8_t GreyLevel(Colour colour) { return colour >> 4; }

/// A frame of 4-bit grey levels, two pixels a byte: of each pair on a row the left one in the low
/// four bits. Rows are frame width / 2 bytes, so the width is even.
class GreySurface final : public Surface {
 public:
  /// `frameSize` is the size of the frame as it lies in memory, before any rotation.
  constexpr GreySurface(uint8_t* frame, Size frameSize, Rotation rotation = Rotation::None)
      : frame_(frame), layout_(frameSize, rotation) {}

  /// The screen that the application sees.
  constexpr const Rect& Bounds() const { return layout_.bounds; }

  /// Off, the surface keeps only fills of its whole screen: a panel whose mounting is not known
  /// draws nothing, yet still clears.
  void SetDrawing(bool on) { drawing_ = on; }

  void Fill(const Rect& area, Colour colour) override;
  void PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) override;

 private:
  void Put(int index, uint8_t level);
  /// `count` pixels of one frame row from pixel `index` on.
  void FillFrameRun(int index, int count, uint8_t level);

  uint8_t* frame_;
  FrameLayout layout_;
  bool drawing_ = true;
};

/// Copies a 4-bit buffer that holds the screen upright, `size` in pixels, into a frame that
/// lies a quarter turn to the left of it: buffer pixel (x, y) goes to frame column y, row
/// width - 1 - x. Two buffer rows make one frame byte, the upper row in its low four bits.
void CopyQuarterTurned(const uint8_t* buffer, Size size, uint8_t* frame);

}  // namespace orvek::raster
