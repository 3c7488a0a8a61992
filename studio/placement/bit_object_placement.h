// Placing a bit button or bit lamp, and editing a placed one, through their dialog.
#pragma once

#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

/// Registers the dialogs of the bit button and the bit lamp for placing and for a double-click.
void RegisterBitObjectDialogs(PropertyDialogs& dialogs);

/// The settings that a new bit button or lamp starts from.
void SetBitObjectDefaults(objects::ButtonSettings& settings, model::ObjectTypeCode kind,
                          const model::Application& app);

/// The size of a new bit button or lamp, in panel pixels, at `start`, kept inside the display.
raster::Rect NewBitObjectRect(const model::Application& app, raster::Point start,
                              raster::Size display);

}  // namespace orvek::placement
