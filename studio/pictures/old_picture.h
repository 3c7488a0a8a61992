#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/bytes.h"

// Pictures of monochrome panels: rows of bits in the library, columns of bits on the panel.

namespace orvek::pictures {

/// An entry of an older picture library, in place.
struct OldPicture {
  std::uint8_t mark = 0;
  int width = 0;
  int height = 0;
  ByteView rows;  ///< Top row first, the leftmost pixel in bit 7; 1 is white.
};

/// The entries of an older picture library, in file order. They end at a length of 0, at the end
/// of the file, or at a used entry whose sizes do not agree; an unused one is stepped over.
std::vector<OldPicture> OldPicturesIn(ByteView library);

/// The picture as the panel takes it: for each column, its bands of eight rows from the top, the
/// top row of a band in bit 0. Rows below the picture's height, in its last band, are white.
Bytes OldPictureColumns(const OldPicture& picture);

/// Whether an entry's sizes agree, so that its rows lie where its head says.
bool IsWhole(const OldPicture& picture);

}  // namespace orvek::pictures
