// A screen drawn as the panel shows it, for the canvas and the thumbnails: each object through its
// own drawing into the panel's pixels, then scaled to a zoom.
#pragma once

#include <QImage>

#include "raster/pixel_image.h"
#include "studio/model/application.h"

namespace orvek::editor {

/// The screen's pixels at 1:1 with its objects, over its associated screen's. `dimmed` receives,
/// where given, which pixels only the associated screen drew.
raster::PixelImage DrawScreenWithObjects(const model::Application& app, const model::Screen& screen,
                                         std::vector<bool>* dimmed = nullptr);

/// The pixels in colour, each panel pixel a block of the zoom (in tenths). On a monochrome model
/// the associated screen's pixels show grey.
QImage ScreenImage(const model::Application& app, const model::Screen& screen, int zoomTenths);

/// A colour of the model as the PC shows it.
QColor ShownColour(model::ProductId id, raster::Rgb rgb);

}  // namespace orvek::editor
