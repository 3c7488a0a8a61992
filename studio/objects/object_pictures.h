// The panel pictures of the kinds that the panel shows as pictures: keypads, buttons and lamps.
#pragma once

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

}  // namespace orvek::objects
