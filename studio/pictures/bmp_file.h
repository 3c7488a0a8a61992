#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/bytes.h"
#include "raster/palette.h"

// Windows bitmap files (.bmp), as pictures are imported from them. The headers say where the
// colour table and the rows lie; nothing is assumed about what follows the rows.

namespace orvek::pictures {

struct BmpFile {
  int width = 0;
  int height = 0;  ///< Whichever way the rows are stored.
  int bitCount = 0;
  bool topDown = false;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 0;
  std::uint32_t coloursUsed = 0;
  std::uint32_t pixelsOffset = 0;  ///< Of the row that is stored first.
  std::vector<raster::Rgb> colourTable;

  std::size_t RowStride() const;

  /// The bytes of a row counted from the top. Only after `DecodeBmp`.
  ByteView Row(ByteView file, int y) const;

  /// The colour-table index of a pixel of a row; for 1, 4 and 8 bits a pixel.
  int IndexAt(ByteView row, int x) const;
};

enum class BmpHeaders : std::uint8_t {
  Read,
  Short,    ///< Shorter than its two headers.
  NotABmp,  ///< Its type is not "BM".
};

BmpHeaders ReadBmpHeaders(ByteView file, BmpFile& bmp);

/// Takes the colour table of a picture of 1, 4 or 8 bits a pixel. False unless it is uncompressed
/// and every row, and every colour its pixels name, lies within the file.
bool DecodeBmp(ByteView file, BmpFile& bmp);

}  // namespace orvek::pictures
