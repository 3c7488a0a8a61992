// Small Windows bitmap files for the tests of the picture dialogs.
#pragma once

#include "platform/os/bytes.h"

namespace orvek::placement::test {

/// An 8-bit bitmap of `width` by `height` whose pixels run through black, white and orange from
/// `first` on, so that files of other sizes or firsts hold other pictures.
inline Bytes MakeBmp(int width, int height, int first = 0) {
  const auto stride = static_cast<std::size_t>((width + 3) / 4 * 4);
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  ByteWriter out;
  out.Text("BM");
  out.U32(static_cast<std::uint32_t>(offset + stride * static_cast<std::size_t>(height)));
  out.U32(0);
  out.U32(offset);
  out.U32(40);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);
  out.U16(8);
  out.U32(0);
  out.Fill(20);
  const std::uint8_t table[3][3] = {{0, 0, 0}, {255, 255, 255}, {16, 128, 224}};
  for (int i = 0; i < 256; ++i) {
    for (const std::uint8_t byte : table[std::min(i, 2)]) out.U8(byte);
    out.U8(0);
  }
  for (int y = 0; y < height; ++y) {
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((first + x + y) % 3);
    }
    out.Put(row);
  }
  return out.Finish();
}

}  // namespace orvek::placement::test
