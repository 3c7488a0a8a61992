/*
 * Draws grey levels into a frame that packs two pixels to a byte, the even one in the low half.
 * Fills and columns turn colours into levels, take pixel indexes from the layout and write through
 * `Put` or whole bytes. While `drawing_` is false, columns are dropped and only a fill of exactly
 * the whole screen gets through. `CopyQuarterTurned` stands apart and turns a complete picture of
 * the same packing.
 */
#include "raster/grey_surface.h"

#include <cstring>
#include <utility>

namespace orvek::raster {

// The level must fit in four bits, as it is merged into the byte beside the other pixel.
void GreySurface::Put(int index, uint8_t level) {
  uint8_t& byte = frame_[index / 2];
  byte = index % 2 ? static_cast<uint8_t>((byte & 0x0F) | level << 4)
                   : static_cast<uint8_t>((byte & 0xF0) | level);
}

// An odd first pixel keeps its byte's low half, an odd last one its high half; the bytes between
// take the level in both halves.
void GreySurface::FillFrameRun(int index, int count, uint8_t level) {
  if (index % 2 != 0) {
    Put(index++, level);
    --count;
  }
  if (count <= 0) return;
  // The index is even by now. From index 3 with 6 pixels, pixel 3 is put alone, bytes 2 and 3 take
  // pixels 4 to 7, and pixel 8 follows alone.
  std::memset(frame_ + index / 2, level * 0x11, static_cast<size_t>(count / 2));
  if (count % 2 != 0) Put(index + count - 1, level);
}

void GreySurface::Fill(const Rect& area, Colour colour) {
  const FrameLayout& layout = layout_;
  if (!drawing_ && area != layout.bounds) return;
  const uint8_t level = GreyLevel(colour);
  if (layout.xStep == 1 || layout.xStep == -1) {
    const int left = layout.xStep > 0 ? area.left : area.right;
    for (int y = area.top; y <= area.bottom; ++y) {
      FillFrameRun(layout.IndexOf(left, y), area.Width(), level);
    }
    return;
  }
  // A quarter turn: each column of the area is a run of a frame row.
  const int top = layout.yStep > 0 ? area.top : area.bottom;
  for (int x = area.left; x <= area.right; ++x) {
    FillFrameRun(layout.IndexOf(x, top), area.Height(), level);
  }
}

void GreySurface::PaintColumn(int x, int y, int count, uint32_t bits, Colour ink, Colour paper) {
  if (!drawing_) return;
  const uint8_t inkLevel = GreyLevel(ink);
  const uint8_t paperLevel = GreyLevel(paper);
  int index = layout_.IndexOf(x, y);
  for (; count > 0; --count, bits >>= 1, index += layout_.yStep) {
    Put(index, (bits & 1) != 0 ? inkLevel : paperLevel);
  }
}

// Buffer pixel (x, y) lands in frame row width - 1 - x at column y, so the buffer's left edge
// becomes the frame's bottom row. Two buffer rows are read together because they fill the two
// halves of each frame byte; width and height must be even.
void CopyQuarterTurned(const uint8_t* buffer, Size size, uint8_t* frame) {
  const int bufferRow = size.width / 2;
  const int frameRow = size.height / 2;
  for (int pair = 0; pair < frameRow; ++pair) {
    const uint8_t* upper = buffer + 2 * pair * bufferRow;
    const uint8_t* lower = upper + bufferRow;
    uint8_t* column = frame + pair + (size.width - 1) * frameRow;
    for (int byte = 0; byte < bufferRow; ++byte) {
      const uint8_t a = upper[byte], b = lower[byte];
      // The low halves hold the left pixels and go to the lower frame row, the high halves to the
      // row above: 0x21 and 0x43 give 0x31 and 0x42.
      column[0] = static_cast<uint8_t>((a & 0x0F) | (b & 0x0F) << 4);
      column[-frameRow] = static_cast<uint8_t>(a >> 4 | (b & 0xF0));
      column -= 2 * frameRow;
    }
  }
}

}  // namespace orvek::raster
