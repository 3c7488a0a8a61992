// The range profile that the ladder editor is started with: which kind of panel the project is
// for, and so how its blocks reach the counters.
#pragma once

#include "ladder/block/range_profile.h"
#include "platform/os/installation.h"
#include "studio/model/product.h"

namespace orvek::build {

ladder::ProfileProduct ProfileProductOf(model::ProductId product);

/// Writes the installation's profile for the project's model, before every start of the editor.
Status WriteLadderRangeProfile(const os::Installation& installation, model::ProductId product);

}  // namespace orvek::build
