// The screen 65000 that the 800 x 600 models show when the screen saver asks for its user name and
// password. It comes from a template file of the installation, "PassScrData.bin": an application
// image of its own whose second screen it is.
#pragma once

#include "platform/os/status.h"
#include "studio/appfile/application_image.h"
#include "studio/model/application.h"
#include "studio/pictures/picture_library.h"

namespace orvek::appfile {

inline constexpr std::string_view kPasswordTemplateFile = "PassScrData.bin";

/// The template's application: a first screen, which the import passes over, and screen 65000
/// with a title, the user name and password entries and the line that answers them.
model::Application MakePasswordScreenTemplate();

/// Adds screen 65000 of the template in the working folder, named "Password screen", with its
/// entries and answer bound to the panel's own registers. A missing or unreadable template, or one
/// whose second screen is another, adds nothing and says nothing; so does an application that
/// has the screen already.
Status ImportPasswordScreenData(model::Application& app, const ImageServices& services,
                                pictures::PictureLibrary& library);

}  // namespace orvek::appfile
