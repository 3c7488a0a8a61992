// A screen drawn as the panel shows it, for the canvas and the thumbnails: each object through its
// own drawing into the panel's pixels, then scaled to a zoom.
#pragma once

#include <array>
#include <optional>

#include <QImage>

#include "platform/os/bytes.h"
#include "platform/os/files.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "studio/model/application.h"
#include "studio/objects/object_pictures.h"

namespace orvek::editor {

using objects::PanelFonts;

/// The screen's pixels at 1:1 with its objects, over its associated screen's. `dimmed` receives,
/// where given, which pixels only the associated screen drew.
raster::PixelImage DrawScreenWithObjects(const model::Application& app, const model::Screen& screen,
                                         std::vector<bool>* dimmed = nullptr,
                                         const std::array<raster::Font, 4>* fonts = nullptr);

/// The pixels in colour, each panel pixel a block of the zoom (in tenths). On a monochrome model
/// the associated screen's pixels show grey.
QImage ScreenImage(const model::Application& app, const model::Screen& screen, int zoomTenths,
                   const std::array<raster::Font, 4>* fonts = nullptr);

/// A colour of the model as the PC shows it.
QColor ShownColour(model::ProductId id, raster::Rgb rgb);

}  // namespace orvek::editor
