// The ladder blocks that a project names, which its file carries so that the project can be
// opened with its blocks on another PC.
#pragma once

#include <string>
#include <vector>

#include "ladder/block/library.h"
#include "platform/os/bytes.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::appfile {

/// The file of names that a block imported under another name must not take, in the working
/// folder. A missing file lists none.
inline constexpr std::string_view kReservedLadderNamesFile = "LadderName.txt";
/// A ladder block's name in a task, a counter, a timer or a port.
inline constexpr std::size_t kLongestTaskBlockName = 20;

/// Every name of a block that the project runs, in the order of its file: the tasks' blocks
/// once each, in the order in which the lists are visited; then each high-speed counter's
/// preset and reset blocks or its interrupt block; then the high-speed timers' blocks; then the
/// blocks that the ASCII ports run. A name that several counters use comes once for each.
std::vector<std::string> ProjectLadderBlocks(const model::Application& app);

/// Whether ladder code follows the trailer: the one test of the writer and of the reader.
bool ProjectNeedsLadderCode(const model::Application& app);

/// Refuses a project that names a block that the library lacks, with the place of the first.
Status CheckLadderBlocksPresent(const model::Application& app,
                                const ladder::LadderBlockLibrary& library);

/// Gives every task that runs a block the four numbers of the block's code.
void SetLadderTaskValues(model::Application& app, const ladder::LibraryBlocks& library);

/// The block count and, for each block, its name and its library record.
Status WriteProjectLadderBlocks(const model::Application& app,
                                const ladder::LadderBlockLibrary& library, ByteWriter& out);

/// Takes the blocks that a file carries into the library. A block that differs from the
/// library's of the same name replaces it, or comes in under a new name that the user gives,
/// which then replaces the old one wherever the project names it.
Status ImportProjectLadderBlocks(model::Application& app, ByteReader& in,
                                 const os::Installation& installation, os::Prompts& prompts);

/// Every place that runs the block `from` runs `to` instead: the tasks, and the counters, timers
/// and ports.
void RenameLadderBlockInTasks(model::Application& app, std::string_view from, std::string_view to);

}  // namespace orvek::appfile
