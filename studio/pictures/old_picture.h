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
  ByteView rows;           ///< Top row first, the leftmost pixel in bit 7; 1 is white.
  std::size_t offset = 0;  ///< Of the entry in the library.
  std::size_t size = 0;    ///< Of the entry: head, rows and closing byte.
};

/// The entries of an older picture library, in file order, so that the n-th is picture n of the
/// library: unused ones too, whose sizes nothing reads and need not agree (see `IsWhole`). They
/// end at a length too short for the sizes, at the end of the file, or at a used entry whose
/// sizes do not agree.
std::vector<OldPicture> OldPicturesIn(ByteView library);

/// The picture as the panel takes it: for each column, its bands of eight rows from the top, the
/// top row of a band in bit 0. Rows below the picture's height, in its last band, are white.
Bytes OldPictureColumns(const OldPicture& picture);

/// Whether an entry's sizes agree, so that its rows lie where its head says.
bool IsWhole(const OldPicture& picture);

}  // namespace orvek::pictures
