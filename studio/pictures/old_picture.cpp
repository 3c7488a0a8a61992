/*
 * Walks an older picture library entry by entry and turns its pictures from rows of bits into the
 * bands of columns that the panel takes. The walk goes by the length in each head, and the rows of
 * a picture are views into the library's bytes, so the library must outlive the pictures. IsWhole
 * decides whether a picture's sizes can be used to index its rows, on which the conversion to
 * columns depends.
 */
#include "studio/pictures/old_picture.h"

#include "formats/panel_font.h"
#include "formats/picture_entry.h"
#include "platform/os/text.h"

namespace orvek::pictures {

using formats::BytesForPixels;
using formats::kBandHeight;

std::string PictureCutText(int number) { return os::Format("it ends inside picture %d", number); }

std::string PictureSizeText(int number, int width, int height, int largest) {
  // The limit is tested first, so a picture that is both too large and at odds with its bytes is
  // reported as too large.
  if (width > largest || height > largest) {
    return os::Format("picture %d is %d x %d pixels, larger than the panels' largest screen",
                      number, width, height);
  }
  return os::Format("the size of picture %d, %d x %d pixels, does not agree with its bytes", number,
                    width, height);
}

// A picture of 20 x 10 pixels needs 3 bytes a row, so exactly 30 bytes of rows; fewer or more are
// refused, as is a side of 0.
bool IsWhole(const OldPicture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.width <= formats::kMaxMonochromePictureSide &&
         picture.height <= formats::kMaxMonochromePictureSide &&
         picture.rows.size() ==
             BytesForPixels(picture.width) * static_cast<std::size_t>(picture.height);
}

std::vector<OldPicture> OldPicturesIn(ByteView library, std::string* damage) {
  using formats::OldPictureLibraryEntry;
  std::vector<OldPicture> pictures;
  const auto damaged = [&](std::string what) {
    if (damage != nullptr) *damage = std::move(what);
    return pictures;
  };
  ByteReader reader(library);
  while (reader.Remaining() > 0) {
    const std::size_t offset = reader.Position();
    // Unused entries count too, and numbers start at 0.
    const int number = static_cast<int>(pictures.size());
    const auto head = reader.Record<OldPictureLibraryEntry>();
    // A length of 0 ends the library only when the whole head could be read; a head cut short is
    // damage.
    if (reader.Ok() && head.length == 0) break;
    // The length includes the head, so a smaller one would make the subtraction below go negative.
    if (!reader.Ok() || head.length < OldPictureLibraryEntry::kSizeBytes) {
      return damaged(PictureCutText(number));
    }
    const OldPicture picture{
        .mark = head.mark,
        .width = head.width,
        .height = head.height,
        .rows = reader.Take(head.length - OldPictureLibraryEntry::kSizeBytes),
        .offset = offset,
    };
    // The length does not count this byte, so an entry takes up one byte more than its head
    // states.
    reader.Skip(1);  // The copy of the last byte, which closes an entry.
    if (!reader.Ok()) return damaged(PictureCutText(number));
    // Nothing reads the sizes of an unused entry, so only its length has to be right.
    if (!IsWhole(picture) && picture.mark != OldPictureLibraryEntry::kUnused) {
      return damaged(PictureSizeText(number, picture.width, picture.height,
                                     formats::kMaxMonochromePictureSide));
    }
    pictures.push_back(picture);
    pictures.back().size = reader.Position() - offset;
  }
  return pictures;
}

// Needs a picture that passes IsWhole, since rows are indexed by its sizes alone; OldPicturesIn
// also gives unused entries that may not.
Bytes OldPictureColumns(const OldPicture& picture) {
  const std::size_t rowBytes = BytesForPixels(picture.width);
  const auto isWhite = [&](int x, int y) {
    if (y >= picture.height) return true;
    const std::uint8_t byte = picture.rows[static_cast<std::size_t>(y) * rowBytes + x / 8];
    return (byte << x % 8 & 0x80) != 0;
  };

  Bytes columns;
  // A height of 20 makes 3 bands; rows 20 to 23 of the last one are filled with white.
  const int bands = static_cast<int>(BytesForPixels(picture.height));
  for (int x = 0; x < picture.width; ++x) {
    for (int band = 0; band < bands; ++band) {
      std::uint8_t column = 0;
      for (int i = 0; i < kBandHeight; ++i) {
        if (isWhite(x, band * kBandHeight + i)) column |= static_cast<std::uint8_t>(1 << i);
      }
      columns.push_back(column);
    }
  }
  return columns;
}

}  // namespace orvek::pictures
