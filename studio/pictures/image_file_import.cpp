/*
 * Turns an image file into the new picture of a panel's library. The image is checked against the
 * largest display, laid over white and converted to the panel's colour codes; it then goes through
 * a text dump in the working folder, and the library entry is made from what is read back. The new
 * picture file is written last, so a failure before that leaves an earlier one as it was.
 */
#include <QImage>
#include <QImageReader>
#include <QString>

#include "studio/pictures/picture_import.h"
#include "studio/pictures/pixel_dump.h"

namespace orvek::pictures {
namespace {

/// The largest picture that any panel shows.
constexpr raster::Size kLargestDisplay{800, 600};

constexpr const char* kPixelDumpName = "picture.txt";

/// A transparent pixel shows the white on which the picture is drawn.
raster::Rgb OverWhite(QRgb pixel) {
  const int alpha = qAlpha(pixel);
  // Weighs the component against 255 by alpha: black at alpha 128 gives 255 * 127 / 255 = 127, and
  // alpha 0 gives 255 whatever the colour.
  const auto blend = [&](int component) { return (component * alpha + 255 * (255 - alpha)) / 255; };
  return raster::MakeRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
}

}  // namespace

Result<raster::Size> ImportImageFile(const PictureImport& import, const Path& file) {
  // The size comes first where the file states it, so that a huge picture is never decoded.
  QImageReader reader(QString::fromStdString(file.string()));
  const auto fits = [](QSize size) {
    return size.width() <= kLargestDisplay.width && size.height() <= kLargestDisplay.height;
  };
  const Refusal tooLarge{
      "Selected picture size is more than display size.\nHence picture can not be added."};
  // Some formats do not state a size before decoding, and QImageReader then gives an invalid one;
  // those pictures are measured after loading instead.
  if (reader.size().isValid() && !fits(reader.size())) return tooLarge;
  const QImage loaded = reader.read();
  if (loaded.isNull()) {
    return Refusal{"This is not a valid image file, or its format is not supported."};
  }
  if (!fits(loaded.size())) return tooLarge;

  const QImage argb = loaded.convertToFormat(QImage::Format_ARGB32);
  const raster::ColourModel model = ColourModelOf(import.panel.library);
  raster::PixelImage image({argb.width(), argb.height()});
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      image.Set(x, y, raster::ColourCodeOf(model, OverWhite(argb.pixel(x, y))));
    }
  }

  const Path dump = import.workingFolder / kPixelDumpName;
  ORVEK_TRY(os::ReplaceFile(dump, PixelDumpOf(image)));
  const Result<std::string> text = os::ReadTextFile(dump);
  ORVEK_TRY(text);
  const Result<raster::PixelImage> read = ReadPixelDump(*text);
  ORVEK_TRY(read);

  // Only the index is taken over from the import; the kind keeps its default, Bitmap.
  const NewPictureLabel label{.index = import.label.index};
  const Path target = import.workingFolder / NewPictureFileName(import.panel.library);
  ORVEK_TRY(os::ReplaceFile(target, MakePictureEntry(*read, label)));
  return read->Extent();
}

}  // namespace orvek::pictures
