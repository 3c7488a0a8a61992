// The bitmap object's picture, chosen in the picture library dialog when the object is placed and
// changed there by a double-click.
#pragma once

#include "studio/placement/picture_library_dialog.h"
#include "studio/placement/property_dialogs.h"

namespace orvek::placement {

/// The exports over the working folder's library of the application's model.
PictureExports MakePictureExports(DialogContext& context);

/// The chooser of stock pictures that the library dialog offers on colour models.
std::optional<Path> ChooseStockPicture(QWidget* parent, const DialogContext& context);

void RegisterPictureDialogs(PropertyDialogs& dialogs);

}  // namespace orvek::placement
