// The whole road of a download: Orvek32 makes a new project, builds its images and sends all four
// parts over a pseudo-terminal to panel-emulator, whose board is blank; powered up again, the
// panel shows screen 1. The running panel then takes a changed application, and the project comes
// back from it by an upload.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <QImage>

#include "platform/ui/message_box_prompts.h"
#include "platform/ui/shown_text.h"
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

constexpr auto kScreenRegister = 5;  // The system register of the screen shown.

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

/// The second picture of a script, taken once the first is written.
Path Marker(const Path& picture) { return Path(picture).replace_extension(".done.png"); }

/// A script that leaves the panel running; with a picture, one taken once it has been powered
/// for 5 s, followed by the screen register and a second picture, which says that the first is
/// written.
std::string Script(const Path& firmware, const std::optional<Path>& picture) {
  std::ostringstream file;
  if (picture) {
    const auto registers = build::test::SymbolAddress(firmware, "Sys_Reg_Arry");
    EXPECT_TRUE(registers) << firmware;
    file << "wait 5\nscreenshot " << picture->string() << "\npeek "
         << QString::number(registers.value_or(0) + 2 * kScreenRegister, 16).toStdString()
         << " 2\nscreenshot " << Marker(*picture).string() << "\n";
  }
  file << "wait 3600\n";
  return file.str();
}

/// Whether the whole picture is of one colour whose strongest channel is `channel`, a screen
/// without objects, so that no message of the firmware or the boot loader is on it.
testing::AssertionResult ShowsOnly(const Path& path, int (QColor::*channel)() const) {
  const QImage picture(ui::FromPath(path));
  if (picture.isNull()) return testing::AssertionFailure() << "no picture " << path;
  const QRgb colour = picture.pixel(picture.width() / 2, picture.height() / 2);
  const QColor shown(colour);
  const int strongest = (shown.*channel)();
  if (strongest < 0xC0 || shown.red() + shown.green() + shown.blue() - strongest > 0x60) {
    return testing::AssertionFailure() << "the middle is #" << std::hex << colour;
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != colour) {
        return testing::AssertionFailure()
               << "(" << x << ", " << y << ") is not #" << std::hex << colour;
      }
    }
  }
  return testing::AssertionSuccess();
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
    ASSERT_TRUE(panel->Started());
    ASSERT_TRUE(panel->Wrote(Marker(picture), 60));
    EXPECT_TRUE(ShowsOnly(picture, channel));
    KeepPicture(picture, name);
  }

  TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  studio::MainWindow window{home, prompts};
  TemporaryFolder state;
  const Path board = state / "board";
  const Path link = home.Home() / "ports" / "COM1";
  const Path firmware = home.Resolve("..\\Tuk\\Object\\760\\obj545.o");
};

TEST_F(DownloadOverSerial, ABlankPanelTakesEveryPartInOneDownloadShowsScreen1AndGivesItBack) {
  prompts.SetOwner(&window);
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
    ASSERT_TRUE(blank.Started());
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
