#pragma once

#include <cstdint>

#include "formats/object_type_code.h"
#include "platform/os/files.h"
#include "platform/os/status.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"

// The new picture: the one file, in the working folder, that an import or an object's rendering
// fills and that the picture library then takes in. See docs/formats/pictures.md.

namespace orvek::pictures {

/// Which library a panel model keeps its pictures in, and so what its colour codes mean.
enum class PictureLibraryKind : std::uint8_t {
  Colour,  ///< Palette indexes.
  Grey,    ///< Grey levels 0, 16 ... 240.
  Older,   ///< One bit a pixel, in the older entry format.
};

constexpr raster::ColourModel ColourModelOf(PictureLibraryKind kind) {
  if (kind == PictureLibraryKind::Colour) return raster::ColourModel::Palette;
  return kind == PictureLibraryKind::Grey ? raster::ColourModel::Grey
                                          : raster::ColourModel::Monochrome;
}

/// The file names are those of the installation, relative to the working folder.
constexpr const char* NewPictureFileName(PictureLibraryKind kind) {
  if (kind == PictureLibraryKind::Colour) return "NewBmp.ovp";
  return kind == PictureLibraryKind::Grey ? "NewMonoBmp.ovp" : "NewPctr.ovp";
}

/// No panel has a display wider or higher than this, so no picture is larger.
constexpr int kMaxPictureSide = 800;

/// What a panel model makes of pictures.
struct PicturePanel {
  PictureLibraryKind library = PictureLibraryKind::Older;
  /// Takes bitmaps of up to 8 bits a pixel, and picture files of other formats.
  bool colourDisplay = false;
  raster::Size display;
};

/// The head fields of a new picture that the import does not decide.
struct NewPictureLabel {
  std::uint16_t index = 0;  ///< As a rule, the number of pictures in the library.
  formats::ObjectTypeCode userKind = formats::ObjectTypeCode::Bitmap;
};

/// Calls `take(colour, count)` for each run of equal codes, row after row. No run reaches into
/// the next row.
template <typename Take>
void ForEachRun(const raster::PixelImage& image, Take take) {
  const raster::Size size = image.Extent();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width;) {
      int count = 1;
      while (x + count < size.width && image.At(x + count, y) == image.At(x, y)) ++count;
      take(image.At(x, y), count);
      x += count;
    }
  }
}

/// The `formats::PixelRun`s of a colour or grey picture.
Bytes EncodeRuns(const raster::PixelImage& image);

/// The picture that runs draw, on a white ground where they leave pixels out.
raster::PixelImage DecodeRuns(ByteView runs, raster::Size size, raster::ColourModel model);

/// A whole library entry of a colour or grey picture: head and runs.
Bytes MakePictureEntry(const raster::PixelImage& image, const NewPictureLabel& label);

/// A new picture in the older entry format: rows of bits, the leftmost pixel in bit 7, 1 for
/// white. The library closes such an entry with a copy of its last byte when it takes it in.
Bytes MakeOlderPictureEntry(const raster::PixelImage& image, std::uint8_t mark);

struct RunPicture {
  NewPictureLabel label;
  raster::PixelImage image;
};

/// Reads a library entry of a colour or grey picture. A head that does not fit is refused.
Result<RunPicture> ReadPictureEntry(ByteView entry, raster::ColourModel model);

}  // namespace orvek::pictures
