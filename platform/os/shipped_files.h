#pragma once

#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::os {

/// Copies into `home` each file below `shipped` that is missing there, or that differs from the
/// shipped one without having been edited. The home keeps a list of what was installed, by which
/// an edit is told from a new version.
Status InstallShippedFiles(const Path& shipped, const Path& home);

}  // namespace orvek::os
