/*
 * Paints a screen's panel objects, in list order, onto an image in memory at the given size, then
 * copies it enlarged into a Qt image and saves that under the tests' picture path.
 */
#include "tests/studio/objects/screen_pictures.h"

#include <QImage>

#include "studio/objects/object_pictures.h"
#include "tests/support/folders.h"

namespace orvek::objects {

void SaveScreenPicture(const model::Screen& screen, const model::Application& app,
                       raster::Size size, const std::string& name) {
  const raster::ColourModel colours = ColoursOf(app.productId);
  raster::PixelImage image(size, raster::ColourCodeOf(colours, screen.background));
  const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours};
  for (const auto& object : screen.objects) {
    if (const PanelObject* drawn = AsPanelObject(*object)) drawn->Draw(canvas);
  }
  constexpr int kScale = 3;
  QImage picture(size.width * kScale, size.height * kScale, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Integer division repeats one source pixel over a 3 by 3 block: output columns 6, 7 and 8
      // all read column 2.
      const raster::Rgb rgb = raster::PaletteIndexToRgb(colours, image.At(x / kScale, y / kScale));
      picture.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
    }
  }
  picture.save(QString::fromStdString(test::PicturePath(name).string()));
}

}  // namespace orvek::objects
