// The whole road over USB: Orvek32 makes a project for the 525, whose panel has the USB device,
// and sends application, firmware, ladder and fonts to a blank panel-emulator through its USB
// socket, which the boot loader serves; the panel restarts between the parts, and Orvek32 opens
// the device again after each. Powered up again, the panel shows screen 1 and gives the project
// back by an upload over USB.
#include <gtest/gtest.h>

#include <optional>

#include <QListWidget>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/shell/main_window.h"
#include "tests/support/folders.h"
#include "tests/support/own_processes.h"
#include "tests/support/studio/project_commands.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"
#include "tests/system/panel_run.h"

namespace orvek::test {
namespace {

class DownloadOverUsb : public OwnsItsProcesses {
 protected:
  TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  /// Orvek32's transfers wait by the clock of the panel that runs.
  samples::PanelClock clock;
  studio::MainWindow window{home, prompts};
  TemporaryFolder state;
  const Path board = state / "board";
  const Path com1 = home.Home() / "ports" / "COM1";
  const Path usb = home.Home() / "ports" / "USB";
  const Path firmware = home.Resolve("..\\Tuk\\Object\\760V\\obj545.o");
};

TEST_F(DownloadOverUsb, ABlankPanelTakesEveryPartOverUsbShowsScreen1AndGivesItBack) {
  prompts.SetOwner(&window);
  window.UseTransferPorts(std::make_unique<setup::SerialTransferPorts>(home), clock);
  Open(window);
  // The third of the 760 line's models is the 525.
  NewProject(window, 14, [](QDialog& dialog) {
    auto& models = Child<QListWidget>(dialog, "models");
    QTest::mouseClick(models.viewport(), Qt::LeftButton, {},
                      models.visualItemRect(models.item(2)).center());
  });
  ASSERT_TRUE(window.Session().IsOpen());
  ASSERT_EQ(window.Session().App()->productId, 525u);
  model::Screen first;
  first.number = 1;
  first.name = "Screen1";
  first.background = 0x0000FF;
  window.Session().App()->screens.InsertScreenSorted(std::move(first));

  {
    PanelRun blank(board, com1, std::nullopt, Script(firmware, std::nullopt), state / "runs.txt",
                   "760t", usb);
    ASSERT_TRUE(blank.Started(clock));
    Download(window, {"101", "102", "103", "104"}, "dnld_upld_EV4_after_usb_download", true);
  }

  // After its Ethernet screen the panel draws screen 1: blue, and nothing else.
  const Path picture = state / "panel_after_usb_download.png";
  const std::string script = "wait-for 400 300 0000F0 60\nwait 1\nscreenshot " + picture.string() +
                             "\nscreenshot " + Marker(picture).string() + "\nwait 3600\n";
  PanelRun running(board, com1, std::nullopt, script, state / "running.txt", "760t", usb);
  ASSERT_TRUE(running.Started(clock));
  ASSERT_TRUE(running.Wrote(Marker(picture), 60));
  EXPECT_TRUE(ShowsOnly(picture, &QColor::blue));
  KeepPicture(picture, "panel_after_usb_download");

  // Its device is on the bus again once screen 1 shows: the project comes back over USB.
  Upload(window, "dnld_upld_EV3_after_usb_upload", {ClickOn("No")}, true);
  ASSERT_TRUE(window.Session().IsOpen());
  const model::Screen* screen = window.Session().App()->screens.FindScreenByNumber(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->background, 0x0000F0u) << "blue, in the panel's colours";
}

}  // namespace
}  // namespace orvek::test
