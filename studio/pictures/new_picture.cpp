/*
 * Converts between pixel images and library entries. Colour and grey pictures are stored as a head
 * followed by runs of equal codes, and can be read back; older pictures are only written here, as
 * rows of bits. In both formats the pixel data is made before the head, because the head states
 * its length.
 */
#include "studio/pictures/new_picture.h"

#include "formats/picture_entry.h"
#include "raster/picture.h"

namespace orvek::pictures {

using formats::PictureLibraryEntry;
using formats::PixelRun;

// A row with the codes 5 5 5 2 gives the runs (5, 3) and (2, 1). Since a run ends with its row,
// its count fits 16 bits for any picture up to 65535 pixels wide.
Bytes EncodeRuns(const raster::PixelImage& image) {
  ByteWriter runs;
  ForEachRun(image, [&](raster::Colour colour, int count) {
    runs.Record(PixelRun{.colour = colour, .count = static_cast<std::uint16_t>(count)});
  });
  return runs.Finish();
}

raster::PixelImage DecodeRuns(ByteView runs, raster::Size size, raster::ColourModel model) {
  raster::PixelImage image(size, raster::WhiteOf(model));
  raster::DrawRunPicture(image.MakeCanvas(), image.Bounds(), runs);
  return image;
}

Bytes MakePictureEntry(const raster::PixelImage& image, const NewPictureLabel& label) {
  const Bytes runs = EncodeRuns(image);
  ByteWriter entry;
  entry.Record(PictureLibraryEntry{
      .index = label.index,
      .width = static_cast<std::uint16_t>(image.Extent().width),
      .height = static_cast<std::uint16_t>(image.Extent().height),
      .userKind = static_cast<std::uint16_t>(label.userKind),
      .dataLength = static_cast<std::uint32_t>(runs.size()),
  });
  entry.Put(runs);
  return entry.Finish();
}

Bytes MakeOlderPictureEntry(const raster::PixelImage& image, std::uint8_t mark) {
  const raster::Size size = image.Extent();
  // Rows start on a whole byte, so the spare bits at the end of a row stay 0.
  const std::size_t rowBytes = formats::BytesForPixels(size.width);
  Bytes rows(rowBytes * static_cast<std::size_t>(size.height), 0);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      if (image.At(x, y) != 0) {
        // Pixel x = 10 lies in byte 1, at 0x80 >> 2 = 0x20. Any code other than 0 sets the bit.
        rows[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)] |=
            static_cast<std::uint8_t>(0x80 >> x % 8);
      }
    }
  }
  ByteWriter entry;
  // The length covers the head and the rows, but not the closing byte that the library adds.
  entry.Record(formats::OldPictureLibraryEntry{
      .length =
          static_cast<std::uint16_t>(rows.size() + formats::OldPictureLibraryEntry::kSizeBytes),
      .mark = mark,
      .width = static_cast<std::uint16_t>(size.width),
      .height = static_cast<std::uint16_t>(size.height),
  });
  entry.Put(rows);
  return entry.Finish();
}

Result<RunPicture> ReadPictureEntry(ByteView entry, raster::ColourModel model) {
  ByteReader reader(entry);
  const auto head = reader.Record<PictureLibraryEntry>();
  const ByteView runs = reader.Take(head.dataLength);
  const raster::Size size{head.width, head.height};
  // One test covers a cut head and cut runs alike, and the sides are limited before DecodeRuns
  // makes an image of that size. Bytes after the runs are ignored.
  if (!reader.Ok() || size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
    return Failure("Error in opening picture library 'ovp' file");
  }

  return RunPicture{
      .label = {.index = head.index,
                .userKind = static_cast<formats::ObjectTypeCode>(head.userKind.Get())},
      .image = DecodeRuns(runs, size, model),
  };
}

}  // namespace orvek::pictures
