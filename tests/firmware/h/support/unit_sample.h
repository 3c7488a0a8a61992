// The sample of the 230 line and the I/O units: a screen shown at power-on, with texts in two
// fonts, a black box and one hatched with code 5 on a graphic unit, two texts in the cells of a
// text unit; a ladder block that the global list runs; and, where asked, a Modbus RTU node on
// port 1. Each part is made as the editor and the dialogs make it.
#pragma once

#include <string>

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::firmware::test {

/// Stores the sample's block, X0003 driving Y0001, in the installation's library under `name`,
/// as the ladder editor stores a block.
Status StoreSampleBlock(const os::Installation& home, const std::string& name);

/// Puts the sample's screen into the project as screen 1 and shows it at power-on.
Status AddSampleScreen(model::Application& app, const os::Installation& home);

/// The whole sample for a product: its screen, the block "Count" (X0003 drives Y0001, stored in
/// the installation's library) in the global list and, with `plc`, a Modbus RTU node on port 1.
Result<model::Application> MakeUnitSample(const os::Installation& home, model::ProductId id,
                                          formats::Orientation orientation, bool plc);

}  // namespace orvek::firmware::test
