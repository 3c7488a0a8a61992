// Bringing the objects of an application up to date after its language set changed.
#pragma once

#include "platform/os/status.h"
#include "studio/model/application.h"
#include "studio/pictures/picture_library.h"

namespace orvek::appfile {

/// Gives every object that has a picture per language the application's languages, then renders
/// the application's objects again, so that each language has its own picture.
Status UpgradeObjectsForLanguages(model::Application& app, pictures::PictureLibrary& library);

}  // namespace orvek::appfile
