// Saving a project to its file and opening it again.
#pragma once

#include "platform/os/files.h"
#include "studio/appfile/application_image.h"

namespace orvek::appfile {

/// Compiles the project and replaces the file whole, or leaves it as it was and says why.
Status SaveApplication(model::Application& app, const Path& file, const ImageServices& services,
                       TouchGrid grid = {});

/// Reads a project file.
Result<OpenedImage> OpenApplication(const Path& file, const ImageServices& services);

}  // namespace orvek::appfile
