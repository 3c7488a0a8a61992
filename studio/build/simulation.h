// The off-line simulation: the project's images made as for a download, run by the panel emulator
// on a board of its own. The block code of a project thus runs only on the emulated processor,
// never on the PC itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/installation.h"
#include "platform/os/process.h"
#include "platform/os/prompts.h"
#include "studio/build/tool_runner.h"
#include "studio/build/toolchain.h"
#include "studio/model/application.h"

namespace orvek::build {

/// What the emulator is given: in "Simulation" of the working folder, beside the boards' state.
struct SimulationFiles {
  Path folder;
  Path firmware;
  Path ladder;
  Path application;
  Path fonts;

  explicit SimulationFiles(const os::Installation& installation);
};

/// The emulated board that runs the project's model and orientation; none for a model that the
/// emulator does not have.
std::optional<std::string> SimulationBoard(const model::Application& app);

/// Builds the unit's images as for a download, with every port driver empty, and leaves them, the
/// panel part of the written application image and the panel fonts of the working folder for the
/// emulator. A model the emulator lacks, and a build that fails, are refused and leave no image of
/// an earlier simulation behind.
Status BuildSimulation(const model::Application& app, ByteView image,
                       const os::Installation& installation, const Toolchain& toolchain,
                       BuildProgress* progress, std::vector<os::Notice>& notices);

/// The title under which a running simulation hears the request to close, as when its project
/// closes.
inline constexpr std::string_view kSimulationTitle = "Simulation760";

/// Starts the emulator on what BuildSimulation left, with the state of the board kept in a folder
/// of its own for each board.
os::Command SimulationCommand(const model::Application& app, const os::Installation& installation,
                              const Path& emulator);

}  // namespace orvek::build
