/*
 * Checks the conditions under which wizard objects can be shown: the colour depth for each system
 * and the size of the screen. The depth rule is tried by itself, then through the status and the
 * prompt built on it, with scripted prompts recording what the user would see.
 */
#include "studio/placement/wizard_checks.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::placement {
namespace {

TEST(WizardChecks, ColourDepthBySystemAndScreenSize) {
  using enum DesktopPlatform;
  EXPECT_FALSE(ColourDepthSuffices(WindowsNtUpTo5, 16)) << "XP";
  EXPECT_TRUE(ColourDepthSuffices(WindowsNtUpTo5, 24));
  EXPECT_TRUE(ColourDepthSuffices(Windows9x, 16));
  EXPECT_FALSE(ColourDepthSuffices(Windows9x, 8));
  EXPECT_FALSE(ColourDepthSuffices(Win32s, 16));
  EXPECT_TRUE(ColourDepthSuffices(WindowsNt6, 16)) << "Windows 7";
  EXPECT_TRUE(ColourDepthSuffices(Other, 1));

  // A Status counts as false when it refuses, and Why() then holds the text.
  const Status tooFew = WizardColourDepth(model::sample::Bare(686), WindowsNtUpTo5, 16);
  ASSERT_FALSE(tooFew);
  EXPECT_FALSE(tooFew.Why().text.empty()) << "a refusal with its text, after which the tool stays";
  test::ScriptedPrompts prompts;
  EXPECT_FALSE(
      CheckColourDepthForWizardObjects(model::sample::Bare(686), prompts, WindowsNtUpTo5, 16));
  EXPECT_EQ(prompts.Last(),
            "For proper displaying of wizard Objects,\ndisplay setting of IBM must be greatar "
            "than 16 bit.");
  EXPECT_TRUE(
      CheckColourDepthForWizardObjects(model::sample::Bare(480), prompts, WindowsNtUpTo5, 16))
      << "not a large-screen model";

  // Empties the record of the depth warning, so that the counts below are of size warnings alone.
  prompts.TakeShown();
  CheckScreenSizeForWizardSheets(prompts, {1024, 768});
  CheckScreenSizeForWizardSheets(prompts, {800, 600});
  EXPECT_TRUE(prompts.TakeShown().empty());
  // 800 by 600 is still enough; one row fewer brings the warning.
  CheckScreenSizeForWizardSheets(prompts, {800, 599});
  EXPECT_EQ(prompts.TakeShown().size(), 1u);
}

}  // namespace
}  // namespace orvek::placement
