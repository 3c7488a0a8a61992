// The build of a project's unit: the sources its write generates, and the firmware and ladder
// images that the download then sends.
#pragma once

#include <vector>

#include "ladder/block/library.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/build/firmware_build.h"
#include "studio/model/application.h"

namespace orvek::build {

/// The model's folder of firmware objects and build results: "..\Tuk\Object\" and its model code.
Path LadderObjectDirectory(const os::Installation& installation, const model::Application& app);

/// The products whose firmware objects the 230 line and the I/O units install: the 230 family
/// (both orientations), 504, and the 05, 140 (909 its own build), 50 and 10 families but 826.
bool HasOkiFirmwareObjects(model::ProductId id);

/// Which port drivers the firmware links: those of the project's nodes, or the empty ones, with
/// which every port counts as refreshed and no screen waits for a PLC.
enum class PortDrivers { OfTheNodes, Empty };

/// What the firmware build takes of the project, with the port drivers found in the installation.
/// Refuses a node whose driver object is not installed.
Result<FirmwareBuildSettings> FirmwareSettingsFor(const model::Application& app,
                                                  const os::Installation& installation,
                                                  PortDrivers drivers = PortDrivers::OfTheNodes);

/// Every source of the model's build for a download. Refuses what cannot be built yet, and a
/// project that runs blocks the library lacks.
Result<std::vector<GeneratedFile>> FirmwareSources(const model::Application& app,
                                                   const os::Installation& installation,
                                                   const ladder::LibraryBlocks& library,
                                                   std::vector<os::Notice>& notices);

/// Removes the images of an earlier build from the model's folder, so that a build that fails or
/// cannot start leaves none to download; nothing for a model that has no firmware of its own to
/// build.
Status RemoveUnitImages(const model::Application& app, const os::Installation& installation);

/// Builds the unit's images for a download in the model's folder, after removing the old ones;
/// nothing for a model that has no firmware of its own to build. Each block the project runs is
/// compiled from its rungs, and a block whose stored code differs is named in a notice. The
/// notices are for the user, whatever the outcome.
Status BuildUnitImages(const model::Application& app, const os::Installation& installation,
                       const Toolchain& toolchain, BuildProgress* progress,
                       std::vector<os::Notice>& notices,
                       PortDrivers drivers = PortDrivers::OfTheNodes);

}  // namespace orvek::build
