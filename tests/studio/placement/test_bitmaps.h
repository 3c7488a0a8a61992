// Small Windows bitmap files for the tests of the picture dialogs.
#pragma once

#include "platform/os/bytes.h"
#include "tests/support/folders.h"

namespace orvek::placement::test {

/// Takes the stock picture libraries out of a new home, as Clear Picture Library would, for the
/// tests that count pictures from none.
inline void ClearStockPictures(const orvek::test::TemporaryHome& home) {
  for (const char* library : {"Pctrs.ovp", "MonoPctrs.ovp", "OvkPctrs.ovp"}) home.Remove(library);
}

/// A bitmap of `width` by `height` whose pixels run through the colours of its table from `first`
/// on, so that files of other sizes or firsts hold other pictures. Of 8 bits a pixel (black, white
/// and orange) or, for the monochrome models, of 1 (black and white).
inline Bytes MakeBmp(int width, int height, int first = 0, int bits = 8) {
  const int colours = bits == 1 ? 2 : 3;
  const auto stride = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
  const auto tableSize = static_cast<std::uint32_t>((1u << bits) * 4);
  const std::uint32_t offset = 14 + 40 + tableSize;
  ByteWriter out;
  out.Text("BM");
  out.U32(static_cast<std::uint32_t>(offset + stride * static_cast<std::size_t>(height)));
  out.U32(0);
  out.U32(offset);
  out.U32(40);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(bits));
  out.U32(0);
  out.Fill(20);
  const std::uint8_t table[3][3] = {{0, 0, 0}, {255, 255, 255}, {16, 128, 224}};
  for (std::uint32_t i = 0; i < tableSize / 4; ++i) {
    for (const std::uint8_t byte : table[std::min<std::uint32_t>(i, 2)]) out.U8(byte);
    out.U8(0);
  }
  for (int y = 0; y < height; ++y) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const int value = (first + x + y) % colours;
      const auto bit = static_cast<std::size_t>(x * bits);
      row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - bits - static_cast<int>(bit % 8)));
    }
    out.Put(row);
  }
  return out.Finish();
}

}  // namespace orvek::placement::test
