#pragma once

#include <cstdint>
#include <string>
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
/// end at a length of 0 or at the end of the file. A library that ends inside an entry, or whose
/// used entry does not agree with its sizes, is damaged: the entries before it are given, and
/// `damage`, where there is one, tells what is wrong.
std::vector<OldPicture> OldPicturesIn(ByteView library, std::string* damage = nullptr);

/// The picture as the panel takes it: for each column, its bands of eight rows from the top, the
/// top row of a band in bit 0. Rows below the picture's height, in its last band, are white.
Bytes OldPictureColumns(const OldPicture& picture);

/// What is wrong with a damaged library: it ends inside picture `number`, or that picture is
/// larger than `largest` on a side or its size disagrees with its bytes.
std::string PictureCutText(int number);
std::string PictureSizeText(int number, int width, int height, int largest);

/// Whether an entry's sizes agree, so that its rows lie where its head says.
bool IsWhole(const OldPicture& picture);

}  // namespace orvek::pictures
