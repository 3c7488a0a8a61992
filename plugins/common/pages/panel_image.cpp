/*
 * Turns panel colour codes into a screen picture, optionally enlarged by a whole factor.
 */
#include "plugins/common/pages/panel_image.h"

#include <algorithm>

namespace orvek::plugins {

QImage PanelImage(const raster::PixelImage& pixels, raster::ColourModel colours, int scale) {
  const raster::Size size = pixels.Extent();
  scale = std::max(scale, 1);
  QImage image(size.width * scale, size.height * scale, QImage::Format_RGB32);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const raster::Rgb rgb = raster::PaletteIndexToRgb(colours, pixels.At(x, y));
      const QRgb shown = qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
      for (int dy = 0; dy < scale; ++dy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y * scale + dy));
        for (int dx = 0; dx < scale; ++dx) line[x * scale + dx] = shown;
      }
    }
  }
  return image;
}

}  // namespace orvek::plugins
