// Pictures of screens for a person to look at, left in build/pictures.
#pragma once

#include <string>

#include "studio/model/application.h"

namespace orvek::objects {

/// Draws a screen's objects as the panel would, three times larger.
void SaveScreenPicture(const model::Screen& screen, const model::Application& app,
                       raster::Size size, const std::string& name);

}  // namespace orvek::objects
