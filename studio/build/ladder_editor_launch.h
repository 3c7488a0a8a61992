// Starting the ladder editor on a library block or on a new one, and closing it again.
#pragma once

#include <optional>
#include <string>

#include "platform/os/installation.h"
#include "platform/os/process.h"
#include "studio/model/product.h"

namespace orvek::build {

/// Tells the editor what to open and for which kind of panel, closes an editor that still runs, so
/// that only one works on the library, then starts the editor from the working folder without
/// waiting for it. The editor takes its work from the files alone. A profile that cannot be
/// written is refused after the editor has started all the same.
Status StartLadderEditor(const os::Installation& installation, model::ProductId product,
                         const std::optional<std::string>& blockName, const Path& editor);

}  // namespace orvek::build
