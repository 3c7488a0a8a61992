// Taking a library block into a project for an "Execute PLC Logic Block" task.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ladder/block/library.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::build {

/// The task that runs the named library block. Refuses a block that is absent or has no compiled
/// code. Marks it used, and the block the task ran before, if another and run nowhere else in the
/// project, unused; gives the project a tag for every register and coil the block uses, through
/// the list of its operands that it writes beside the library.
Result<model::Task> AdoptLadderBlock(model::Application& app,
                                     const ladder::LadderBlockLibrary& library,
                                     std::string_view name, std::string_view previous);

/// After the blocks that a part of the project runs changed from `before` to `after`: marks every
/// block of `after` used, and each of `before` that the project no longer runs anywhere unused, so
/// that the ladder editor refuses to delete a block that the project runs.
Status MarkBlocksRun(const model::Application& app, const ladder::LadderBlockLibrary& library,
                     const std::vector<std::string>& before, const std::vector<std::string>& after);

/// The block that the logic block dialog offers first: the pending task's, when the library has
/// it; else the first that the project runs, so that one OK keeps the project's ladder; else none.
std::optional<std::string> BlockToOffer(const model::Application& app,
                                        const std::vector<std::string>& library,
                                        std::string_view pending);

}  // namespace orvek::build
