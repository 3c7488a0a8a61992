// The whole road of a download: Orvek32 makes a new project, builds its images and sends all four
// parts over a pseudo-terminal to panel-emulator, whose board is blank; powered up again, the
// panel shows screen 1. The running panel then takes a changed application, and the project comes
// back from it by an upload.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QImage>

#include "platform/ui/message_box_prompts.h"
#include "platform/ui/shown_text.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/shell/main_window.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/own_processes.h"
#include "tests/support/studio/project_commands.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/pick_model.h"
#include "tests/support/ui/when_modal.h"
#include "tests/system/panel_run.h"

namespace orvek::test {
namespace {

/// The peeked bytes of panel-emulator's output line "ADDRESS: B0 B1 ...".
std::vector<unsigned> PeekedBytes(const QString& output) {
  std::vector<unsigned> bytes;
  for (const QString& line : output.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon != 8) continue;
    for (const QString& byte : line.mid(colon + 1).split(' ', Qt::SkipEmptyParts)) {
      bytes.push_back(byte.toUInt(nullptr, 16));
    }
  }
  return bytes;
}

class DownloadOverSerial : public OwnsItsProcesses {
 protected:
  /// Powers the panel up; once it runs, it shows screen 1 and nothing else, in the colour whose
  /// strongest channel is `channel`. The picture is kept under `name`.
  void PowerUpShowingScreen1(std::optional<PanelRun>& panel, int (QColor::*channel)() const,
                             std::string_view name) {
    const Path picture = state / (std::string(name) + ".png");
    panel.emplace(board, link, std::nullopt, Script(firmware, picture),
                  state / (std::string(name) + ".txt"));
    ASSERT_TRUE(panel->Started(clock));
    ASSERT_TRUE(panel->Wrote(Marker(picture), 60));
    EXPECT_TRUE(ShowsOnly(picture, channel));
    KeepPicture(picture, name);
  }

  TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  /// Orvek32's transfers wait by the clock of the panel that runs.
  samples::PanelClock clock;
  studio::MainWindow window{home, prompts};
  TemporaryFolder state;
  const Path board = state / "board";
  const Path link = home.Home() / "ports" / "COM1";
  const Path firmware = home.Resolve("..\\Tuk\\Object\\760\\obj545.o");
};

TEST_F(DownloadOverSerial, ABlankPanelTakesEveryPartInOneDownloadShowsScreen1AndGivesItBack) {
  prompts.SetOwner(&window);
  window.UseTransferPorts(std::make_unique<setup::SerialTransferPorts>(home), clock);
  Open(window);
  NewProject(window, 14);
  ASSERT_TRUE(window.Session().IsOpen());
  ASSERT_EQ(window.Session().App()->productId, 523u);
  // Screen 1, as the screen editor would add it: blue, so that the panel's picture shows it.
  model::Screen first;
  first.number = 1;
  first.name = "Screen1";
  first.background = 0x0000FF;
  window.Session().App()->screens.InsertScreenSorted(std::move(first));

  // A blank panel on COM1 takes the four parts.
  {
    PanelRun blank(board, link, std::nullopt, Script(firmware, std::nullopt), state / "runs.txt");
    ASSERT_TRUE(blank.Started(clock));
    Download(window, {"101", "102", "103", "104"}, "dnld_upld_EV4_after_serial_download");
  }

  // Powered up again it runs the new firmware, which shows screen 1 and nothing else.
  std::optional<PanelRun> running;
  PowerUpShowingScreen1(running, &QColor::blue, "panel_after_serial_download");
  ASSERT_TRUE(running);

  // The running panel takes a changed application; powered up again, it shows it.
  window.Session().App()->screens.FindScreenByNumber(1)->background = 0x00FF00;
  Download(window, {"101"}, "dnld_upld_EV4_after_application_download");
  running->Stop();
  EXPECT_EQ(PeekedBytes(QString::fromUtf8(running->Output())), (std::vector<unsigned>{1, 0}))
      << "screen 1 in its register too";
  std::optional<PanelRun> changed;
  PowerUpShowingScreen1(changed, &QColor::green, "panel_after_application_download");

  // The project comes back from the panel and opens, untitled.
  Upload(window, {}, {ClickOn("No")});
  ASSERT_TRUE(window.Session().IsOpen());
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
  const model::Screen* screen = window.Session().App()->screens.FindScreenByNumber(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->background, 0x00F000u) << "green, in the panel's colours";
}

}  // namespace
}  // namespace orvek::test
