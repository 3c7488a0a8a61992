/*
 * Compares the display's colour depth and size with fixed thresholds and words the messages for
 * the user. WizardColourDepth decides, and CheckColourDepthForWizardObjects hands its result to
 * the prompts, so both follow one rule.
 */
#include "studio/placement/wizard_checks.h"

namespace orvek::placement {

bool ColourDepthSuffices(DesktopPlatform platform, int bitsPerPixel) {
  switch (platform) {
    case DesktopPlatform::Win32s:
    case DesktopPlatform::WindowsNtUpTo5:
      // Strictly more than 16: a 16-bit display is refused here, a 24-bit one passes.
      return bitsPerPixel > 16;
    case DesktopPlatform::Windows9x:
      return bitsPerPixel > 8;
    case DesktopPlatform::WindowsNt6:
    case DesktopPlatform::Other:
      return true;
  }
  return true;
}

Status WizardColourDepth(const model::Application& app, DesktopPlatform platform,
                         int bitsPerPixel) {
  if (!model::IsLargeScreenModel(app.productId)) return {};
  if (ColourDepthSuffices(platform, bitsPerPixel)) return {};
  return Refusal{
      "For proper displaying of wizard Objects,\ndisplay setting of IBM must be greatar than 16 "
      "bit.",
      "Information"};
}

bool CheckColourDepthForWizardObjects(const model::Application& app, os::Prompts& prompts,
                                      DesktopPlatform platform, int bitsPerPixel) {
  return prompts.Report(WizardColourDepth(app, platform, bitsPerPixel));
}

void CheckScreenSizeForWizardSheets(os::Prompts& prompts, raster::Size screen) {
  // Both sides must reach the limit: 800 x 600 stays silent, 1024 x 599 brings the message.
  if (screen.width >= 800 && screen.height >= 600) return;
  prompts.Notify(
      {"For proper displaying of wizard objects property sheets,resolution setting "
       "should be greater than or equal to '800 X 600'.",
       "Information"});
}

}  // namespace orvek::placement
