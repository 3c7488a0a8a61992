// The ladder block of the sample plant, drawn as an engineer draws it in Tuk, compiled and stored
// in the installation's block library.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/model/product.h"

namespace orvek::samples {

/// The block's name in the library, which the project's global task list runs.
inline constexpr const char* kTankBlock = "TankControl";

/// Draws the block with the ladder editor's own placing and typing, compiles it with the range
/// profile that Orvek32 hands Tuk for the model, and stores it as Tuk's Save does.
Status StoreTankLadder(const os::Installation& installation, model::ProductId product);

}  // namespace orvek::samples
