// Taking a library block into a project for an "Execute PLC Logic Block" task.
#pragma once

#include <string_view>

#include "ladder/block/library.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::build {

/// The task that runs the named library block. Refuses a block that is absent or has no compiled
/// code. Marks it used, and the block the task ran before, if another and run nowhere else in the
/// project, unused; gives the project a tag for every register and coil the block uses.
Result<model::Task> AdoptLadderBlock(model::Application& app,
                                     const ladder::LadderBlockLibrary& library,
                                     std::string_view name, std::string_view previous);

}  // namespace orvek::build
