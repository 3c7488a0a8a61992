#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"

// Pictures, as the library files hold them. See docs/formats/pictures.md.

namespace orvek::formats {

/// A picture of a colour or grey panel is a sequence of these, row after row from the top.
struct PixelRun {
  Le16 colour;
  Le16 count;  ///< No run reaches into the next row. A count of 0 ends its row.
};
static_assert(kIsRecordOf<PixelRun, 4>);

/// A word that readers step over where a run's colour is due.
constexpr uint16_t kRunFiller = 0xFFFF;

/// The head of a picture of a colour or grey panel. Its runs follow.
struct PictureLibraryEntry {
  Le16 index;
  uint8_t used = 0;
  Le16 width;
  Le16 height;
  uint8_t reserved[2] = {};
  Le16 userKind;    ///< The `ObjectTypeCode` that it serves; the library dialog offers only 0.
  Le32 dataLength;  ///< 0 ends the library.
};
static_assert(kIsRecordOf<PictureLibraryEntry, 15>);

/// The head of a picture of a monochrome panel. Its rows follow, one bit a pixel, the leftmost in
/// bit 7 and 1 for white. In a library file, a copy of the last byte closes the entry.
struct OldPictureLibraryEntry {
  static constexpr uint16_t kSizeBytes = 4;
  static constexpr uint8_t kUnused = 0;
  static constexpr uint8_t kUsedByBitmap = 'd';

  Le16 length;             ///< The rows and `kSizeBytes`. 0 ends the library.
  uint8_t mark = kUnused;  ///< `kUsedByBitmap`, or the `ObjectTypeCode` of another user.
  Le16 width;
  Le16 height;
};
static_assert(kIsRecordOf<OldPictureLibraryEntry, 7>);

/// The greatest width and height of a picture of a monochrome panel.
constexpr int kMaxMonochromePictureSide = 192;

/// The bytes of a row of pixels or, in the application image, of a column: the top in bit 0.
constexpr size_t BytesForPixels(int pixels) { return static_cast<size_t>(pixels + 7) / 8; }

}  // namespace orvek::formats
