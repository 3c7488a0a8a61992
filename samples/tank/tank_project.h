// The sample plant as a project: a tank filled by a pump and emptied through a valve, run by a
// ladder block on a 523 panel, with an overview, a protected settings screen and an alarm screen.
// Everything is made through the operations that Orvek32's commands and dialogs use.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::samples {

/// The panel that the sample is for: a 523 in landscape, 800 by 600 with a touch screen.
inline constexpr model::ProductId kTankProduct = 523;

/// The password of the settings screen, for the engineer who tries the sample.
inline constexpr int kSettingsPassword = 1234;

/// The screens, as the power-on list and the navigation buttons name them.
enum TankScreen : std::uint16_t { kOverview = 1, kSettings = 2, kAlarms = 3 };

/// Port 2 answers a Modbus RTU master as slave 1, at 115200 baud, 8 data bits, no parity and one
/// stop bit; port 1 stays the PC link for downloads.
inline constexpr int kSlaveAddress = 1;
inline constexpr int kSlaveBaudRate = 115200;

/// Makes the whole project. The ladder block must be in the installation's library already.
Result<model::Application> MakeTankProject(const os::Installation& installation,
                                           os::Prompts& prompts, const os::DateTime& now);

}  // namespace orvek::samples
