/*
 * Checks a picked bitmap, turns its pixels into the form of the panel's picture library and leaves
 * the result as the working folder's new picture. `ImportBmpPicture` reads the file and its
 * headers, then hands both to the older or the large-screen import, which checks depth and size,
 * decodes, and writes last. On a colour display the general image loader may take over before any
 * of that. Built-in button and lamp pictures enter through the same function, and a separate pass
 * over the written picture can then replace their key colour.
 */
#include "studio/pictures/picture_import.h"

#include <cstdio>

#include "formats/picture_entry.h"
#include "studio/pictures/bmp_file.h"

namespace orvek::pictures {
namespace {

using formats::ObjectTypeCode;
using raster::ColourModel;

constexpr int kWhiteThreshold = 128;  ///< A monochrome colour with a component above is white.

Refusal NotValid(const char* caption) {
  return {"The selected file is not valid picture file.", caption};
}

Refusal OnlyBmp(const char* caption) {
  return {
      "Orvek software supports bmp picture format only, hence this picture can not be used "
      "directly. However you can use image conversion utility for converting picture format "
      "other than bmp to bmp file format. Image conversion utility is located under orvek "
      "utilities menu.",
      caption};
}

Refusal TooLarge() {
  return Failure(
      "Selected picture size is greater than screen limits.\nHence can not add this "
      "picture..");
}

Refusal OnlyMonochrome() { return {"Selected Orvek model supports monochrome images only."}; }

bool FitsDisplay(const BmpFile& bmp, raster::Size display) {
  return bmp.width <= display.width && bmp.height <= display.height;
}

/// The checks of a large-screen model, in the order in which their messages come.
Status CheckLargeScreenBitmap(const BmpFile& bmp, const PicturePanel& panel) {
  // Size is tested before depth, so a bitmap that fails both is refused for its size. The limits
  // are inclusive: 320 by 240 passes on a 320 by 240 display, 321 by 240 does not.
  if (!FitsDisplay(bmp, panel.display)) return TooLarge();
  if (panel.colourDisplay && bmp.bitCount > 8) {
    return Refusal{"Bitmap with 24-bit color format is not supported."};
  }
  if (!panel.colourDisplay && bmp.bitCount > 1) return OnlyMonochrome();
  return {};
}

// Gives the library's code for one pixel value of the bitmap. `index` must lie within the bitmap's
// colour table. Bitmaps of more than one bit per pixel go to the nearest palette entry, two-colour
// ones to plain black or white.
raster::Colour CodeOf(const BmpFile& bmp, int index, ColourModel model) {
  const raster::Rgb rgb = bmp.colourTable[static_cast<std::size_t>(index)];
  if (bmp.bitCount > 1) return raster::RgbToNearestPaletteIndex(model, rgb);
  // One bright component is enough: (0, 0, 129) becomes white, while (128, 128, 128) becomes
  // black.
  const bool white = raster::RedOf(rgb) > kWhiteThreshold ||
                     raster::GreenOf(rgb) > kWhiteThreshold ||
                     raster::BlueOf(rgb) > kWhiteThreshold;
  return white ? raster::WhiteOf(model) : raster::kBlack;
}

Result<raster::Size> ImportLargeScreenBitmap(const PictureImport& import, ByteView file,
                                             BmpFile& bmp) {
  // The headers in `bmp` are already read, and these checks need no more. Rows and colours are
  // used only after `DecodeBmp` has accepted the file.
  ORVEK_TRY(CheckLargeScreenBitmap(bmp, import.panel));
  if (!DecodeBmp(file, bmp)) return NotValid("Error");

  const ColourModel model = ColourModelOf(import.panel.library);
  raster::PixelImage image({bmp.width, bmp.height});
  for (int y = 0; y < bmp.height; ++y) {
    const ByteView row = bmp.Row(file, y);
    for (int x = 0; x < bmp.width; ++x) image.Set(x, y, CodeOf(bmp, bmp.IndexAt(row, x), model));
  }
  const Path target = import.workingFolder / NewPictureFileName(import.panel.library);
  ORVEK_TRY(os::ReplaceFile(target, MakePictureEntry(image, import.label)));
  return image.Extent();
}

/// The rows go unchanged, as many bytes of each as the width needs.
Result<raster::Size> ImportOlderBitmap(const PictureImport& import, ByteView file, BmpFile& bmp) {
  // Depth comes before size here, the reverse of the large-screen order, so a coloured bitmap that
  // is also too large gets the monochrome message.
  if (bmp.bitCount > 1) return OnlyMonochrome();
  if (!FitsDisplay(bmp, import.panel.display)) return TooLarge();
  if (!DecodeBmp(file, bmp)) return NotValid("Error");

  const std::size_t rowBytes = formats::BytesForPixels(bmp.width);
  ByteWriter entry;
  // `length` covers the rows and `kSizeBytes` together: 16 by 10 pixels add 2 * 10 = 20 bytes of
  // rows to it.
  entry.Record(formats::OldPictureLibraryEntry{
      .length = static_cast<std::uint16_t>(rowBytes * static_cast<std::size_t>(bmp.height) +
                                           formats::OldPictureLibraryEntry::kSizeBytes),
      .mark = static_cast<std::uint8_t>(import.label.userKind),
      .width = static_cast<std::uint16_t>(bmp.width),
      .height = static_cast<std::uint16_t>(bmp.height),
  });
  // Bitmap rows are padded to a multiple of four bytes, and `first` drops the padding: 100 pixels
  // need 13 bytes of a 16-byte row.
  for (int y = 0; y < bmp.height; ++y) entry.Put(bmp.Row(file, y).first(rowBytes));

  const Path target = import.workingFolder / NewPictureFileName(PictureLibraryKind::Older);
  ORVEK_TRY(os::ReplaceFile(target, entry.Data()));
  return raster::Size{bmp.width, bmp.height};
}

}  // namespace

Result<raster::Size> ImportBmpPicture(const PictureImport& import, const Path& path,
                                      bool allowOtherFormats) {
  const bool older = import.panel.library == PictureLibraryKind::Older;
  // This branch leaves before the file is read, so even a plain bmp passes by the header, size and
  // depth checks below.
  if (!older && import.panel.colourDisplay && allowOtherFormats) {
    return ImportImageFile(import, path);
  }

  const Result<Bytes> file = os::ReadFile(path);
  if (!file) return NotValid(older ? "Error" : "Information");

  BmpFile bmp;
  switch (ReadBmpHeaders(*file, bmp)) {
    case BmpHeaders::Short:
      return NotValid("Error");
    case BmpHeaders::NotABmp:
      return OnlyBmp(older ? "Information" : "Error");
    case BmpHeaders::Read:
      break;
  }
  // Both imports read their rows as views into `*file`, which therefore has to live until they
  // return.
  return older ? ImportOlderBitmap(import, *file, bmp)
               : ImportLargeScreenBitmap(import, *file, bmp);
}

Result<raster::Size> ImportBuiltInStateBitmap(const PictureImport& import, const Path& bitmaps,
                                              const StateBitmap& bitmap) {
  using enum ObjectTypeCode;
  const bool button = bitmap.kind == BitButton || bitmap.kind == WordButton;
  const bool lamp = bitmap.kind == BitLamp || bitmap.kind == WordLamp;

  Path path;
  // A kind that is neither button nor lamp, a style up to 4 and a missing file all leave `path`
  // empty and end in the same failure.
  if ((button || lamp) && bitmap.style > 4) {
    // Style 7 of a button is 2007.bmp, or 1007.bmp for the alternate; of a lamp it is 4007.bmp, or
    // 3007.bmp.
    const unsigned number = static_cast<unsigned>(bitmap.style) + (button ? 2000 : 4000) -
                            (bitmap.alternate ? 1000 : 0);
    char name[16];
    std::snprintf(name, sizeof name, "%u.bmp", number);
    if (os::FileExists(bitmaps / name)) path = bitmaps / name;
  }
  if (path.empty()) return Failure("Picture file not found.");

  return ImportBmpPicture(import, path, true);
}

// Works on the new picture already written, so an import has to come first. For a monochrome
// library it succeeds without touching the file, label included.
Status RecolourNewPicture(const PictureImport& import, raster::Rgb colour) {
  const ColourModel model = ColourModelOf(import.panel.library);
  if (model == ColourModel::Monochrome) return {};

  const Path path = import.workingFolder / NewPictureFileName(import.panel.library);
  const Result<Bytes> file = os::ReadFile(path);
  ORVEK_TRY(file);
  Result<RunPicture> picture = ReadPictureEntry(*file, model);
  ORVEK_TRY(picture);

  // Codes go through their colours, as the picture would be drawn and read back: a code whose
  // colour an earlier entry has too becomes that entry.
  const raster::Colour target = raster::ColourCodeOf(model, colour);
  raster::PixelImage& image = picture->image;
  for (int y = 0; y < image.Extent().height; ++y) {
    for (int x = 0; x < image.Extent().width; ++x) {
      const raster::Rgb rgb = raster::PaletteIndexToRgb(model, image.At(x, y));
      const raster::Colour code = raster::ColourCodeOf(model, rgb);
      // The key is looked for after the round trip, so a pixel whose code only then turns into the
      // key is painted too. The other pixels are stored in their converted code.
      image.Set(x, y, code == StateKeyColour(model) ? target : code);
    }
  }
  return os::ReplaceFile(path, MakePictureEntry(image, import.label));
}

}  // namespace orvek::pictures
