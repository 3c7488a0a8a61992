// What a project gives the generated sources of its unit's build.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "studio/build/ladder_target.h"
#include "studio/fblocks/ascii_source.h"
#include "studio/model/application.h"

namespace orvek::build {

/// The first PLC node on a port, or none.
const model::NetworkNode* PlcNodeOnPort(const model::Application& app, formats::Port port);

/// The unit, the blocks and the counters and timer of a project, for its ladder sources.
LadderSourceSettings LadderSettingsFor(const model::Application& app, WriteKind kind);

/// The ladder blocks that the build runs for the high-speed inputs: the presets' and reset blocks
/// of each enabled counter, and the block of each enabled interrupt input.
std::vector<std::string> CounterBlocksRun(const model::HscChannelTable& counters);

/// The ladder blocks that the build runs for the frames received on a port of the universal serial
/// driver: the port's chosen blocks, while "Execute PLC Block" is on.
std::vector<std::string> AsciiBlocksRun(const model::AsciiPortConfig& port);

/// The ports 1 and 2 that the universal serial driver runs, with their settings.
fblocks::AsciiSourceInputs AsciiInputsFor(const model::Application& app);

}  // namespace orvek::build
