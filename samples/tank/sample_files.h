// The files that the sample leaves: the project as Save writes it, and the four images that its
// download sends, as the Download command makes them.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::samples {

/// The names of the images in the folder that `WriteSampleFiles` fills.
inline constexpr const char* kApplicationImage = "dnld_ovk.ovz";
inline constexpr const char* kFirmwareImage = "Firmware.abs";
inline constexpr const char* kLadderImage = "Ladder.bin";
inline constexpr const char* kFontImage = "OrvekFont.bin";

/// Saves the project into `project`, then compiles it for a download, builds the unit's firmware
/// and ladder with the cross toolchain and copies the four images into `images`. A file is
/// replaced whole or not at all.
Status WriteSampleFiles(model::Application& app, const os::Installation& installation,
                        os::Prompts& prompts, const Path& project, const Path& images);

}  // namespace orvek::samples
