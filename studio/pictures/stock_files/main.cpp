// Writes the stock picture libraries of an installation, one of each kind, and on request a contact
// sheet of them as a portable pixmap, to look at.

#include <cstdio>
#include <string>

#include "platform/os/files.h"
#include "raster/palette.h"
#include "studio/pictures/picture_library.h"
#include "studio/pictures/stock_pictures.h"

namespace {

using namespace orvek;
using pictures::PictureLibraryKind;

// The sheet shows the kinds from top to bottom in this order. ContactSheet counts on three of them
// in its height.
constexpr PictureLibraryKind kKinds[] = {PictureLibraryKind::Colour, PictureLibraryKind::Grey,
                                         PictureLibraryKind::Older};

/// Every picture at twice its size, a row of them for each kind, on a grey ground.
std::string ContactSheet() {
  // A cell is 104 pixels wide: a picture of 48 and a margin of 2 on either side, all doubled.
  constexpr int kScale = 2, kCell = 52 * kScale, kColumns = 12;
  const int count =
      static_cast<int>(pictures::DrawStockPictures(PictureLibraryKind::Colour).size());
  // Rounded up, so that a last row that is only partly filled still gets its space: 48 pictures
  // take 4 rows, and 49 would take 5.
  const int rowsPerKind = (count + kColumns - 1) / kColumns;
  const int width = kColumns * kCell, height = 3 * rowsPerKind * kCell;
  std::string pixels(static_cast<std::size_t>(width * height) * 3, static_cast<char>(96));
  int kindRow = 0;
  for (const PictureLibraryKind kind : kKinds) {
    const raster::ColourModel model = pictures::ColourModelOf(kind);
    int at = 0;
    for (const pictures::StockPicture& picture : pictures::DrawStockPictures(kind)) {
      // Picture 13 is the second of its kind's second row: left = 1 * 104 + 4 = 108, and top lies
      // one cell below the kind's first row.
      const int left = at % kColumns * kCell + 2 * kScale;
      const int top = (kindRow + at / kColumns) * kCell + 2 * kScale;
      const raster::Size size = picture.image.Extent();
      for (int y = 0; y < size.height * kScale; ++y) {
        for (int x = 0; x < size.width * kScale; ++x) {
          // Dividing by the scale repeats each source pixel in a square of two by two. The colour
          // model must be that of the kind, as the same code means another colour elsewhere.
          const raster::Rgb rgb =
              raster::PaletteIndexToRgb(model, picture.image.At(x / kScale, y / kScale));
          const std::size_t pixel = (static_cast<std::size_t>(top + y) * width + left + x) * 3;
          pixels[pixel] = static_cast<char>(raster::RedOf(rgb));
          pixels[pixel + 1] = static_cast<char>(raster::GreenOf(rgb));
          pixels[pixel + 2] = static_cast<char>(raster::BlueOf(rgb));
        }
      }
      ++at;
    }
    kindRow += rowsPerKind;
  }
  // The binary form of a pixmap: a text head, then three raw bytes for each pixel, row by row.
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_stock_pictures FOLDER [SHEET.ppm]\n");
    return 2;
  }
  // Stops at the first library that cannot be written; those written before it stay. The exit code
  // is then 1, while wrong arguments give 2.
  for (const PictureLibraryKind kind : kKinds) {
    const Status written = os::ReplaceFile(Path(argv[1]) / pictures::LibraryFileName(kind),
                                           pictures::MakeStockLibrary(kind));
    if (!written) {
      std::fprintf(stderr, "%s\n", written.Why().text.c_str());
      return 1;
    }
  }
  if (argc == 3) {
    const Status sheet = os::ReplaceFile(Path(argv[2]), ContactSheet());
    if (!sheet) {
      std::fprintf(stderr, "%s\n", sheet.Why().text.c_str());
      return 1;
    }
  }
  return 0;
}
