// The panel pictures of the kinds that the panel shows as pictures: keypads, buttons and lamps.
#pragma once

#include <functional>
#include <string_view>

#include "studio/model/application.h"
#include "studio/objects/panel_object.h"
#include "studio/pictures/picture_library.h"

namespace orvek::objects {

/// The colour model and library of a panel model.
raster::ColourModel ColoursOf(model::ProductId id);
pictures::PictureLibraryKind LibraryKindOf(model::ProductId id);

/// The object drawn alone on the screen's background, as the panel will show it.
raster::PixelImage RenderObject(const PanelObject& object, raster::ColourModel colours,
                                Rgb background);

/// Renders the pictures of each language (and state) of a keypad, button or lamp into the
/// library, and keeps their indexes in the object. Other kinds have none.
Status RenderObjectPictures(PanelObject& object, pictures::PictureLibrary& library,
                            raster::ColourModel colours, Rgb background);

/// Lays every object out again and renders anew the pictures of those drawn into the library, as
/// after an older file was read or the languages changed; screen 0 of the EV3 and later models
/// keeps its own. `status` shows "Upgrading application, please wait..." meanwhile.
Status UpgradeApplicationObjects(model::Application& app, pictures::PictureLibrary& library,
                                 const std::function<void(std::string_view)>& status);

}  // namespace orvek::objects
