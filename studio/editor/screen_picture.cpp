/*
 * Draws a screen in two stages: first its objects into panel pixels at 1:1, holding colour codes,
 * then those pixels scaled and turned into PC colours. The associated screen goes underneath, and
 * on a monochrome model a mask carries its uncovered pixels from the first stage to the second.
 */
#include "studio/editor/screen_picture.h"

#include "studio/objects/object_pictures.h"
#include "studio/objects/panel_object.h"

namespace orvek::editor {

namespace {

// Objects draw in list order, so a later one can cover an earlier one. Those that are not panel
// objects are skipped.
void DrawObjects(const model::Screen& screen, const plugins::PluginCanvas& canvas) {
  for (const auto& object : screen.objects) {
    if (const objects::PanelObject* drawn = objects::AsPanelObject(*object)) drawn->Draw(canvas);
  }
}

}  // namespace

raster::PixelImage DrawScreenWithObjects(const model::Application& app, const model::Screen& screen,
                                         std::vector<bool>* dimmed,
                                         const std::array<raster::Font, 4>* fonts) {
  const model::DisplayGeometry geometry = app.Geometry().value_or(model::DisplayGeometry{});
  const raster::ColourModel colours = objects::ColoursOf(app.productId);
  const raster::Colour paper = raster::ColourCodeOf(colours, screen.background);
  raster::PixelImage image({geometry.width, geometry.height}, paper);
  const plugins::PluginCanvas canvas{image.MakeCanvas(), colours, fonts};
  const model::Screen* under =
      screen.associatedScreen ? app.screens.FindScreenByNumber(*screen.associatedScreen) : nullptr;
  // A screen that names itself as its associated screen is drawn only once. The associated
  // screen's own associated screen is not followed.
  const bool withUnder = under != nullptr && under != &screen;
  if (withUnder) DrawObjects(*under, canvas);
  // On this path the mask is left as the caller passed it, so an empty one stays empty.
  if (!withUnder || dimmed == nullptr) {
    DrawObjects(screen, canvas);
    return image;
  }
  // This copy has to be taken before the screen's own objects go over the associated screen's.
  const raster::PixelImage underOnly = image;
  DrawObjects(screen, canvas);
  // What the screen's own objects leave of the associated screen is shown dimmed.
  raster::PixelImage own({geometry.width, geometry.height}, paper);
  DrawObjects(screen, {own.MakeCanvas(), colours, fonts});
  dimmed->assign(image.Pixels().size(), false);
  for (int y = 0; y < geometry.height; ++y) {
    for (int x = 0; x < geometry.width; ++x) {
      (*dimmed)[static_cast<std::size_t>(y * geometry.width + x)] =
          underOnly.At(x, y) != paper && own.At(x, y) == paper;
    }
  }
  return image;
}

// The colour goes to the model's code and back, so the result is one the model's palette holds.
QColor ShownColour(model::ProductId id, raster::Rgb rgb) {
  const raster::ColourModel colours = objects::ColoursOf(id);
  const raster::Rgb shown = raster::PaletteIndexToRgb(colours, raster::ColourCodeOf(colours, rgb));
  return QColor(raster::RedOf(shown), raster::GreenOf(shown), raster::BlueOf(shown));
}

QImage ScreenImage(const model::Application& app, const model::Screen& screen, int zoomTenths,
                   const std::array<raster::Font, 4>* fonts) {
  const raster::ColourModel colours = objects::ColoursOf(app.productId);
  const bool mono = colours == raster::ColourModel::Monochrome;
  std::vector<bool> dimmed;
  const raster::PixelImage pixels =
      DrawScreenWithObjects(app, screen, mono ? &dimmed : nullptr, fonts);
  const raster::Size size = pixels.Extent();
  // The last pixel's block is rounded by itself: 240 pixels at zoom 15 give 239 * 15 / 10 + 20 /
  // 10 = 358 + 2 = 360.
  const int width =
      size.width == 0 ? 0 : (size.width - 1) * zoomTenths / 10 + (zoomTenths + 5) / 10;
  const int height =
      size.height == 0 ? 0 : (size.height - 1) * zoomTenths / 10 + (zoomTenths + 5) / 10;
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  std::array<QRgb, 256> shades{};
  // Converting each code once here leaves a plain table lookup for every pixel below.
  for (int code = 0; code < 256; ++code) {
    const raster::Rgb rgb = raster::PaletteIndexToRgb(colours, static_cast<raster::Colour>(code));
    shades[static_cast<std::size_t>(code)] =
        qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
  }
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Maps an output row back to its panel row, so the zoom must be above 0. At zoom 15, rows 0 to
    // 5 come from panel rows 0, 0, 1, 2, 2 and 3.
    const int py = std::min(y * 10 / zoomTenths, size.height - 1);
    for (int x = 0; x < width; ++x) {
      const int px = std::min(x * 10 / zoomTenths, size.width - 1);
      const std::size_t at = static_cast<std::size_t>(py * size.width + px);
      // The mask is indexed in panel pixels, not zoomed ones, and is empty when nothing is to be
      // dimmed.
      line[x] = !dimmed.empty() && dimmed[at] ? qRgb(128, 128, 128) : shades[pixels.At(px, py)];
    }
  }
  return image;
}

}  // namespace orvek::editor
