// The ladder side of a unit's build: the entry `ExecuteLogic`, the block dispatcher with the copied
// code of every block the project runs, the logic timer tick, and the coil initialisation of the
// simulation.
#pragma once

#include <string>
#include <vector>

#include "ladder/block/library.h"
#include "platform/os/files.h"
#include "platform/os/status.h"
#include "studio/build/ladder_target.h"

namespace orvek::build {

/// A source that the build writes into the model's object folder.
struct GeneratedFile {
  std::string name;
  std::string text;
};

struct LadderSourceSet {
  std::vector<GeneratedFile> files;
  /// Files that an earlier write may have left and that must not outlive this one.
  std::vector<std::string> stale;
  /// Blocks that the project runs and the library lacks; each has an empty branch.
  std::vector<std::string> missingBlocks;
};

/// "ExecuteLogic.c": the ladder image's entry, which dispatches on its command byte.
std::string ExecuteLogicSource(const LadderSourceSettings& settings);

/// "coilinit.c", with or without the body of `InitTuk`.
std::string CoilInitSource(bool withLogic);

/// "Ladder.c" of a project that runs no block: the routines the firmware calls, with nothing to
/// run.
std::string LogicFreeLadderSource(const LadderSourceSettings& settings);

/// "Ladder.c" of a project with logic: the helpers and one dispatcher branch per block.
std::string LadderProgramSource(const LadderSourceSettings& settings,
                                const std::vector<LadderBlockCode>& blocks);

/// "tuktimerisr.c": the timers of the blocks, each listed once, and the tick that runs them and
/// samples the counters whose rate is measured.
std::string TimerTickSource(const LadderSourceSettings& settings,
                            const std::vector<LadderBlockCode>& blocks);

/// "tuktimerisr.c" of a project that runs no block: an empty list that ladder code may fill, and
/// a tick that counts each enabled timer down every 10 ms, sets its done bit on reaching 0 and
/// goes on from 0 to 65535.
std::string LogicFreeTimerTickSource(const LadderSourceSettings& settings);

/// The blocks the project runs, with their code and timers from the library.
std::vector<LadderBlockCode> CollectLadderBlocks(const LadderSourceSettings& settings,
                                                 const ladder::LibraryBlocks& library);

/// The timers that the timer instructions of a block use.
std::vector<int> CollectLadderBlockTimers(const ladder::LadderBlockStore& block);

/// Every ladder source that a write of this kind leaves in the object folder.
LadderSourceSet GenerateLadderSources(const LadderSourceSettings& settings,
                                      const ladder::LibraryBlocks& library);

/// Writes the files into the folder, which is made if need be, and removes the stale ones.
Status WriteSourceSet(const Path& folder, const LadderSourceSet& sources);

}  // namespace orvek::build
