// Bringing the objects of an application up to date after its language set changed.
#pragma once

#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/pictures/picture_library.h"

namespace orvek::setup {

/// Renders again the library pictures of every object that the panel shows as pictures, so that
/// each language has its own. The password screen 0 of the EV3 and later models, and the password
/// keypads and entries anywhere, keep theirs.
Status UpgradeApplicationObjects(model::Application& app, pictures::PictureLibrary& library);

}  // namespace orvek::setup
