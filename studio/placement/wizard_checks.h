// What the PC's display must offer before the dialog of a wizard object opens: enough colours to
// show its pictures truly, and room for its pages.
#pragma once

#include "platform/os/prompts.h"
#include "raster/geometry.h"
#include "studio/model/application.h"

namespace orvek::placement {

/// The families of systems whose colour depth the check knows.
enum class DesktopPlatform : std::uint8_t {
  Win32s,          ///< Windows 3.x with Win32s.
  Windows9x,       ///< Windows 95, 98 and ME.
  WindowsNtUpTo5,  ///< NT 4, 2000 and XP.
  WindowsNt6,      ///< Vista and later.
  Other,
};

/// The system that the program runs on.
constexpr DesktopPlatform RunningPlatform() { return DesktopPlatform::Other; }

/// Whether a display of `bitsPerPixel` shows the pictures of wizard objects truly on `platform`.
bool ColourDepthSuffices(DesktopPlatform platform, int bitsPerPixel);

/// At once for the models that are not large-screen ones; else whether the display has the
/// colours. The refusal says what the user must change; placing reports it and keeps the tool.
Status WizardColourDepth(const model::Application& app, DesktopPlatform platform, int bitsPerPixel);
/// The same, telling the user when the display has too few colours.
bool CheckColourDepthForWizardObjects(const model::Application& app, os::Prompts& prompts,
                                      DesktopPlatform platform, int bitsPerPixel);

/// Tells the user when the screen is smaller than 800 x 600, which the dialogs need; never stops.
void CheckScreenSizeForWizardSheets(os::Prompts& prompts, raster::Size screen);

}  // namespace orvek::placement
