// Panel pixels as the PC shows them, for the previews of the pages and dialogs.
#pragma once

#include <QImage>

#include "raster/palette.h"
#include "raster/pixel_image.h"

namespace orvek::plugins {

/// Each panel pixel a block of `scale` screen pixels, in the colours that its codes mean.
QImage PanelImage(const raster::PixelImage& pixels, raster::ColourModel colours, int scale = 1);

}  // namespace orvek::plugins
