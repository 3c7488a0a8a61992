// The panel's window as a user sees it: the screen, and beside it what the board shows of its own.
#include "emulator/app/panel_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "emulator/app/emulated_panel.h"
#include "emulator/app/options.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

EmulatorOptions Parse(std::vector<std::string> arguments) {
  const auto parsed = ParseOptions(arguments);
  if (const auto* message = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *message;
  return std::get<EmulatorOptions>(parsed);
}

// The keypad LEDs of the 320 x 240 keypad board stand in the status bar, each lit while the
// firmware drives its line.
TEST(PanelWindow, ShowsTheKeypadLedsThatTheFirmwareLights) {
  orvek::test::TemporaryFolder folder;
  EmulatedPanel panel(Parse({"--model", "760k", "--state", (folder / "s").string(), "--firmware",
                             std::string(ORVEK_TEST_PROGRAMS) + "/leds_760k.bin"}),
                      true);
  PanelWindow window(panel);
  window.show();
  QTest::qWait(300);
  ASSERT_FALSE(window.PanelStopped());
  ASSERT_EQ(panel.Leds(), 6u);
  for (std::size_t led = 0; led < panel.Leds(); ++led) {
    EXPECT_EQ(panel.LedLit(led), led == 0 || led == 3) << "LED " << led;
  }
  int lit = 0, dark = 0;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->text().startsWith("LED ")) continue;
    const bool on = label->text() == "LED 0" || label->text() == "LED 3";
    EXPECT_EQ(label->isEnabled(), on) << label->text().toStdString();
    (on ? lit : dark) += 1;
  }
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(dark, 4);
  EXPECT_TRUE(window.grab().save(
      QString::fromStdString(orvek::test::PicturePath("panel_window_760k_leds").string())));
  panel.Close();
}

}  // namespace
}  // namespace orvek::emulator
