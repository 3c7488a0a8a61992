// The build of a unit's firmware and ladder images: which linker scripts it writes, what it
// compiles and links, and the images it leaves for the download.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/status.h"
#include "studio/build/ladder_sources.h"
#include "studio/build/linker_scripts.h"
#include "studio/build/tool_runner.h"
#include "studio/build/toolchain.h"
#include "studio/model/product.h"

namespace orvek::build {

/// What the progress of a build says while it runs.
inline constexpr const char* kBuildingNotice = "Compiling the project. Please wait...";

/// The images a build leaves in the model's folder.
inline constexpr const char* kFirmwareImage = "Firmware.abs";
inline constexpr const char* kSecondFirmwareImage = "FirmwareA.abs";
inline constexpr const char* kLadderImage = "Ladder.bin";
inline constexpr const char* kSecondLadderImage = "LadderA.bin";

/// The 285 and 545 without I/O of their own: the build links their ladder alone, and a download
/// sends the standard build of their model and orientation, which the installation ships.
bool TakesStandardFirmware(model::ProductId product);

/// The family's base id of a product where it has one (a variant of the 10 family gives 501); the
/// ladder sources choose their timer and EEPROM routines by it.
model::ProductId FamilyBaseModelId(model::ProductId product);
/// The product id whose family decides the memory maps: the family's base id where it has one,
/// but 821 and 845, whose maps are their own.
model::ProductId EffectiveModelId(model::ProductId product);
ProcessorFamily FamilyOf(model::ProductId product);
ScriptForm ScriptFormOf(model::ProductId product);
/// Models that download ready-made firmware, so that nothing is built for them.
bool HasReadyMadeFirmware(model::ProductId product);

struct ScriptJob {
  std::string file;
  LinkerMap map;
  LinkedImage image;
};

/// The linker scripts of a model, in the order they are written; none for a model without a map.
std::vector<ScriptJob> ScriptJobs(model::ProductId product);

/// The data of the function blocks, in the model folders of the lines whose firmware objects leave
/// them out.
inline constexpr const char* kFunctionBlockData = "FunctionBlocks.o";

struct FirmwareBuildSettings {
  model::ProductId product = 0;
  std::string modelCode;
  bool vertical = false;
  /// A logger group prints, logs on events; a node speaks DH-485.
  bool loggerPrints = false;
  bool eventLogger = false;
  bool dh485 = false;
  /// The port drivers' objects for ports 1 to 3, in the family's driver folder.
  std::array<std::string, 3> drivers;
  /// The model folder has `kFunctionBlockData`.
  bool functionBlockData = false;
};

/// The compiles, links and copies of a build in the model's folder, with the images as results.
ToolPlan FirmwareToolPlan(const FirmwareBuildSettings& settings, const Toolchain& toolchain,
                          const Path& modelFolder, const Path& driverFolder);

/// Builds the images in the model's folder from the generated sources: writes them and the linker
/// scripts, runs the toolchain and removes what it wrote. Refuses a model whose firmware objects
/// are not installed, and a build that fails, which then leaves no image behind.
Status BuildFirmware(const FirmwareBuildSettings& settings,
                     const std::vector<GeneratedFile>& sources, const Toolchain& toolchain,
                     const Path& modelFolder, const Path& driverFolder, BuildProgress* progress);

}  // namespace orvek::build
