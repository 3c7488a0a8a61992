/*
 * Draws a screen into an image of palette indices and then turns that, pixel by pixel, into a
 * pixmap. Objects are drawn in the order of the screen's list, so a later one covers an earlier
 * one.
 */
#include "studio/tags/screen_preview.h"

#include <algorithm>

#include <QImage>

#include "plugins/common/plugin_canvas.h"
#include "raster/pixel_image.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/panel_object.h"

namespace orvek::tags {

QPixmap DrawScreenPreview(const model::Application& app, const model::Screen& screen) {
  const auto geometry = app.Geometry();
  // An application without a geometry is previewed at 128 by 64.
  const int width = geometry ? geometry->width : 128;
  const int height = geometry ? geometry->height : 64;
  const raster::ColourModel colours = objects::ColoursOf(app.productId);
  raster::PixelImage image({width, height}, raster::ColourCodeOf(colours, screen.background));
  for (const auto& object : screen.objects) {
    const objects::PanelObject* drawn = objects::AsPanelObject(*object);
    if (drawn == nullptr) continue;
    // Only the part of an object and its border that lies on the display is drawn.
    const raster::Rect reach = drawn->rect.Grown(raster::BorderMargin(drawn->border));
    // The edges are inclusive, hence the minus 1: on a display 128 wide, an object from 120 to 140
    // is cut to 120 to 127.
    const raster::Rect area{std::max(reach.left, 0), std::max(reach.top, 0),
                            std::min(reach.right, width - 1), std::min(reach.bottom, height - 1)};
    // An object wholly to the right, say from 130, would give left 130 and right 127, and is
    // skipped.
    if (area.right < area.left || area.bottom < area.top) continue;
    drawn->Draw({raster::Canvas(image, area), colours});
  }
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const raster::Rgb rgb = raster::PaletteIndexToRgb(colours, image.At(x, y));
      picture.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
    }
  }
  return QPixmap::fromImage(picture);
}

}  // namespace orvek::tags
