/*
 * Writes fills and pixel columns straight into a frame in memory, for both pixel types and every
 * rotation. The layout turns screen coordinates into an index and steps; `Fill` then follows the
 * frame's own rows and hands longer runs to `FillRun`, which writes their aligned middle as words.
 * Nothing is clipped here, so areas and columns must lie within the screen and hold at least one
 * pixel.
 */
#include "raster/frame_surface.h"

#include <utility>

#include "raster/palette.h"

// These loops are where a panel spends a screen change, so they are shaped for its processor.

namespace orvek::raster {
namespace {

using Word [[gnu::may_alias]] = uint32_t;

/// Runs shorter than this are over before words would pay.
constexpr int kShortRun = 8;

template <typename Pixel>
Pixel PixelOf(Colour colour) {
  if constexpr (sizeof(Pixel) == sizeof(Colour)) {
    return colour;
  } else {
    return Color16Bit[colour];
  }
}

// Returns the word after the last one written, where the caller goes on. A block is 16 words, four
// stores of four registers: 37 words make two blocks and leave 5 for the loop.
Word* FillWords(Word* word, unsigned count, uint32_t value) {
#ifdef __arm__
  // The compiler never stores several registers at once, which clears a screen three times faster.
  if (unsigned blocks = count / 16; blocks > 0) {
    asm volatile(
        "mov r4, %[value]; mov r5, %[value]; mov r6, %[value]; mov r7, %[value]\n"
        "1: .rept 4; stmia %[word]!, {r4-r7}; .endr\n"
        "subs %[blocks], %[blocks], #1; bne 1b"
        : [word] "+&r"(word), [blocks] "+&r"(blocks)
        : [value] "r"(value)
        : "r4", "r5", "r6", "r7", "cc", "memory");
    count %= 16;
  }
#endif
  for (; count > 0; --count) *word++ = value;
  return word;
}

template <typename Pixel>
void FillRun(Pixel* pixel, int count, Pixel value) {
  constexpr unsigned kPerWord = sizeof(Word) / sizeof(Pixel);
  // Multiplying by this repeats a pixel across a word: it is 0x01010101 for bytes, so 0x2A becomes
  // 0x2A2A2A2A, and 0x00010001 for 16-bit pixels.
  constexpr uint32_t kRepeat = UINT32_MAX / static_cast<Pixel>(UINT32_MAX);

  Pixel* const end = pixel + count;
  // Aligning takes three pixels at most, so in a run this long the loop below needs no check
  // against `end`.
  if (count >= kShortRun) {
    while (reinterpret_cast<uintptr_t>(pixel) % sizeof(Word) != 0) *pixel++ = value;
    const unsigned words = static_cast<unsigned>(end - pixel) / kPerWord;
    pixel =
        reinterpret_cast<Pixel*>(FillWords(reinterpret_cast<Word*>(pixel), words, value * kRepeat));
  }
  while (pixel != end) *pixel++ = value;
}

}  // namespace

template <typename Pixel>
void FrameSurface<Pixel>::Fill(const Rect& area, Colour colour) {
  // Whatever the rotation, the area is a block of the frame's own rows.
  const FrameLayout& layout = layout_;
  int length = area.Width();
  int rows = area.Height();
  int stride = layout.yStep;
  // After a quarter turn a screen column lies along a frame row, so width and height change places
  // and `xStep` leads from row to row.
  if (layout.xStep != 1 && layout.xStep != -1) {
    std::swap(length, rows);
    stride = layout.xStep;
  }
  if (stride < 0) stride = -stride;

  // The corner with the lowest index: where a step is negative, the index falls as the coordinate
  // grows, so the right or bottom edge comes first.
  Pixel* const first = frame_ + layout.IndexOf(layout.xStep > 0 ? area.left : area.right,
                                               layout.yStep > 0 ? area.top : area.bottom);
  const Pixel value = PixelOf<Pixel>(colour);
  const int end = rows * stride;
  // Rows as long as the stride join without a gap, so the block is a single run.
  if (length == stride) {
    FillRun(first, end, value);
  } else if (length == 1) {
    for (int row = 0; row != end; row += stride) first[row] = value;
  } else {
    for (int row = 0; row != end; row += stride) FillRun(first + row, length, value);
  }
}

template <typename Pixel>
void FrameSurface<Pixel>::PaintColumn(int x, int y, int count, uint32_t bits, Colour ink,
                                      Colour paper) {
  const Pixel inkPixel = PixelOf<Pixel>(ink);
  const Pixel paperPixel = PixelOf<Pixel>(paper);
  const int step = layout_.yStep;
  Pixel* pixel = frame_ + layout_.IndexOf(x, y);
  while (true) {
    *pixel = (bits & 1) != 0 ? inkPixel : paperPixel;
    // Leaving before the step keeps the pointer from moving past the last pixel; `count` must
    // start at 1 or more.
    if (--count == 0) return;
    bits >>= 1;
    pixel += step;
  }
}

template class FrameSurface<uint8_t>;
template class FrameSurface<uint16_t>;

}  // namespace orvek::raster
