// The whole road of a download: Orvek32 makes a new project, builds its images and sends all four
// parts over a pseudo-terminal to panel-emulator, whose board is blank; the panel then shows
// screen 1, and the project comes back from it by an upload.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "platform/ui/shown_text.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/shell/main_window.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/setup/pick_model.h"
#include "tests/support/folders.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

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

TEST(DownloadOverSerial, ABlankPanelTakesEveryPartInOneDownloadShowsScreen1AndGivesItBack) {
  TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  studio::MainWindow window{home, prompts};
  prompts.SetOwner(&window);
  Open(window);
  WhenModal picker([&](QDialog& dialog) {
    ClickModel(dialog, 14);
    Click(dialog, "ok");
  });
  WhenModal variant([&](QDialog& dialog) {
    ClickFirstVariant(dialog);
    Click(dialog, "ok");
  });
  Click(window, "tool451");
  ASSERT_TRUE(window.Session().IsOpen());
  ASSERT_EQ(window.Session().App()->productId, 523u);
  // Screen 1, as the screen editor would add it: blue, so that the panel's picture shows it.
  model::Screen first;
  first.number = 1;
  first.name = "Screen1";
  first.background = 0x0000FF;
  window.Session().App()->screens.InsertScreenSorted(std::move(first));

  // The panel comes up blank on COM1, once the download command has built the images.
  TemporaryFolder state;
  const Path link = home.Home() / "ports" / "COM1";
  const Path script = state / "after_download.txt";
  const Path picture = PicturePath("panel_after_serial_download");
  QProcess panel;
  panel.setProcessChannelMode(QProcess::SeparateChannels);
  const auto startPanel = [&] {
    const Path elf = home.Resolve("..\\Tuk\\Object\\760\\obj545.o");
    const auto registers = build::test::SymbolAddress(elf, "Sys_Reg_Arry");
    ASSERT_TRUE(registers) << elf;
    // Time for the download, then for the upload that follows the picture.
    std::ofstream(script) << "wait 50\nscreenshot " << picture.string() << "\npeek "
                          << QString::number(*registers + 2 * kScreenRegister, 16).toStdString()
                          << " 2\nwait 40\n";
    panel.start(ui::FromPath(BuildFolder() / "bin" / "panel-emulator"),
                {"--model", "760tx", "--state", ui::FromPath(state / "board"), "--com1",
                 ui::FromPath(link), "--script", ui::FromPath(script)});
    ASSERT_TRUE(panel.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::is_symlink(link), 10000);
  };

  WhenModal download([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld_EV4");
    startPanel();
    EXPECT_EQ(Child<QLabel>(dialog, "806").text(), "COM1");
    for (const char* part : {"103", "104"}) {
      if (!Child<QCheckBox>(dialog, part).isChecked()) Click(dialog, part);
    }
    Click(dialog, "807");
    auto& transfer = static_cast<setup::TransferDialog&>(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!transfer.Busy(), 120000);
    EXPECT_EQ(transfer.StatusText().toStdString(), "\nDownload is completed successfully.");
    SavePicture(dialog, "dnld_upld_EV4_after_serial_download");
    Click(dialog, "808");
  });
  Click(window, "tool477");
  ASSERT_TRUE(download.Came());

  // Once the panel shows screen 1, the project comes back from it and opens, untitled.
  QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(picture), 90000);
  WhenModal upload([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld_EV3");
    Click(dialog, "807");
    auto& transfer = static_cast<setup::TransferDialog&>(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!transfer.Busy(), 60000);
    EXPECT_EQ(transfer.StatusText().toStdString(), "\nUpload is completed successfully.");
    Click(dialog, "808");
  });
  WhenModal save(ClickOn("No"));
  Click(window, "tool453");
  ASSERT_TRUE(window.Session().IsOpen());
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
  const model::Screen* screen = window.Session().App()->screens.FindScreenByNumber(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->background, 0x0000F0u) << "blue, in the panel's colours";

  ASSERT_TRUE(panel.waitForFinished(120000)) << "the panel's script did not end";
  const QString output = QString::fromUtf8(panel.readAllStandardOutput());
  EXPECT_EQ(panel.exitCode(), 0) << panel.readAllStandardError().toStdString();
  EXPECT_EQ(PeekedBytes(output), (std::vector<unsigned>{1, 0})) << output.toStdString();
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace orvek::test
