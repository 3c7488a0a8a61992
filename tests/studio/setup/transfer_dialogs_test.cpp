/*
 * Drives the download, older download, upload and COM port dialogs through their widgets, with a
 * panel in memory at the far end of the line. A dialog reaches that panel through the
 * TransferPorts in its context, which hands out a link that shares ports.link with the fake panel
 * set on it. A transfer goes on after the click that starts it, so a test clicks, waits until the
 * dialog is no longer busy, and then looks at the status text, the bar, the files and what the
 * panel heard. What the user ticked outlives a dialog in the shared choices. The COM port dialog
 * needs no link and is answered while it is modal.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "formats/application_header.h"
#include "formats/flash_map.h"
#include "platform/os/files.h"
#include "studio/setup/com_port_dialog.h"
#include "studio/setup/download_dialog.h"
#include "studio/setup/older_download_dialog.h"
#include "studio/setup/upload_dialog.h"
#include "tests/studio/setup/test_ports.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

using test::Child;
using test::Click;
using test::kPortMissing;
using test::TestPorts;

/// A 760 project with its first screen, and its download image in the working folder.
class TransferDialogs : public testing::Test {
 protected:
  // The screen is needed because a download of an application without one is refused. The image
  // has 301 bytes, more than the 299 that the dialogs are given as the panel's part, so a test can
  // see which bytes past that part go out. Byte 299 is 299 * 7 = 2093, kept as 45, which can't be
  // taken for a zero fill.
  TransferDialogs() {
    model::Screen screen;
    screen.number = 1;
    screen.name = "Screen1";
    app.screens.InsertScreenSorted(std::move(screen));
    image.resize(301);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t(i * 7);
    EXPECT_TRUE(os::ReplaceFile(home.WorkingFolder() / "dnld_ovk.ovz", image));
  }

  // The wait keeps the event loop running, since the worker's reports reach the dialog through it.
  // A plain sleep here would leave the dialog busy until the time is up.
  void WaitUntilDone(TransferDialog& dialog) { QTRY_VERIFY_WITH_TIMEOUT(!dialog.Busy(), 20000); }

  /// Whether the progress bar is drawn at this column.
  static bool BarAt(const TransferDialog& dialog, int x) {
    // The column counts on a scale of 200 whatever the real width of the grab: in a picture 400
    // pixels wide, column 199 is pixel 398. The sample comes from the middle row, clear of the
    // frame at the top and bottom.
    const QImage bar = Child(dialog, "999").grab().toImage();
    return bar.pixelColor(x * bar.width() / 200, bar.height() / 2) == QColor(128, 0, 0);
  }

  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  TestPorts ports;
  // The index counts from zero, so 2 is the port that the dialog shows as COM3.
  TransferChoices choices{.portIndex = 2};
  // Built from the members above it, so it has to stay below them: members are initialised in the
  // order of their declaration.
  TransferContext context{home, prompts, ports.clock, ports, choices};
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  Bytes image;
};

// Firmware is unticked, so one part must reach the panel. The length given, 299, is odd on
// purpose: the part goes out with 300 bytes.
TEST_F(TransferDialogs, DownloadSendsTheCheckedPartWithProgressAndComesBackForAnother) {
  test::FakeDownloadPanel panel(ports.link);
  panel.runningFirmware = false;
  DownloadDialog dialog(nullptr, context, app, 299);
  test::Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Downloading from Computer to unit");
  EXPECT_EQ(Child<QLabel>(dialog, "806").text(), "COM3");
  // Application and firmware by default; this download takes the application alone.
  EXPECT_TRUE(Child<QCheckBox>(dialog, "101").isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, "102").isChecked());
  Click(dialog, "102");
  EXPECT_TRUE(Child<QLabel>(dialog, "picture").isVisible()) << "the project's model";
  // The warning keeps its three lines: none wraps.
  const auto& status = Child<QLabel>(dialog, "804");
  // The label would wrap a line wider than its contents, so the width of each line in the label's
  // own font is compared with the room there is.
  for (const QString& line : status.text().split('\n')) {
    EXPECT_LE(status.fontMetrics().horizontalAdvance(line), status.contentsRect().width())
        << line.toStdString();
  }
  test::SavePicture(dialog, "dnld_upld_EV4");
  // The empty bar shows its trough: a frame around a field set off from the dialog.
  const QImage trough = Child(dialog, "999").grab().toImage();
  const QColor around = dialog.palette().color(QPalette::Window);
  // Row 0 of the grab is the frame and the middle row is the field. Both must differ from the
  // dialog's background and from each other, or an empty bar could not be seen.
  EXPECT_NE(trough.pixelColor(100, 0), around);
  EXPECT_NE(trough.pixelColor(100, trough.height() / 2), around);
  EXPECT_NE(trough.pixelColor(100, 0), trough.pixelColor(100, trough.height() / 2));

  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nDownload is completed successfully.");
  // Filled at its first and its last column, the bar has gone the whole way.
  EXPECT_TRUE(BarAt(dialog, 0));
  EXPECT_TRUE(BarAt(dialog, 199));
  test::SavePicture(dialog, "dnld_upld_EV4_done");
  EXPECT_EQ(ports.opened, std::vector<int>{2});
  ASSERT_EQ(panel.parts.size(), 1u);
  EXPECT_EQ(panel.parts[0].command, 0xEE);
  // The panel's part made even takes the next byte of the file.
  EXPECT_EQ(panel.parts[0].image, Bytes(image.begin(), image.begin() + 300));
  EXPECT_TRUE(panel.parts[0].endAccepted);
  // Buttons 807 and 216 take turns: 216 aborts and shows during a transfer, and 807 is back once
  // it has ended.
  EXPECT_TRUE(Child<QPushButton>(dialog, "807").isVisible());
  EXPECT_FALSE(Child<QPushButton>(dialog, "216").isVisible());
  EXPECT_TRUE(Child<QPushButton>(dialog, "808").isEnabled());
  // The choice is stored by the download itself, before Close is clicked.
  EXPECT_EQ(choices.downloadOptions, transfer::kApplicationPart);

  // Close keeps the choice for the next opening.
  Click(dialog, "808");
  EXPECT_FALSE(dialog.isVisible());
  // This dialog is not opened: its boxes are set from the choices as it is constructed.
  DownloadDialog again(nullptr, context, app, 299);
  EXPECT_TRUE(Child<QCheckBox>(again, "101").isChecked());
  EXPECT_FALSE(Child<QCheckBox>(again, "102").isChecked());
}

TEST_F(TransferDialogs, AnOlderPanelTakesItsApplicationOrRefusesTheDriverWithoutAPlc) {
  model::Application older = model::NewApplication(40, formats::Orientation::Horizontal, {}, "");
  // A panel that answers each step once the PC has sent it all: the command, the setup frame,
  // the three frames of 120 bytes and the end frame.
  std::size_t heard = 0;
  // Each pair gives the count of bytes heard and the answer due at that count. The setup frame
  // ends at 1 + 20 = 21. The three data frames take 54 + 54 + 24 = 132 bytes, 12 more than the 120
  // of the image, and end at 153. The end frame's two bytes make 155.
  std::vector<std::pair<std::size_t, std::uint8_t>> answers = {
      {1, 0xEE}, {21, 0x01}, {75, 0x01}, {129, 0x01}, {153, 0x01}, {155, 0xCC}};
  // An answer goes out at its exact count, so a frame of another length would be answered at the
  // wrong moment. The lambda holds heard and answers by reference, and both stand before the
  // dialog so that they outlive it.
  ports.link.onByte = [&](std::uint8_t) {
    ++heard;
    for (const auto& [after, answer] : answers) {
      if (after == heard) ports.link.Answer(answer);
    }
  };
  OlderDownloadDialog dialog(nullptr, context, older, 120);
  test::Open(dialog);
  EXPECT_FALSE(Child<QComboBox>(dialog, "402").isVisible()) << "the serial port alone";
  EXPECT_TRUE(Child<QRadioButton>(dialog, "810").isChecked());
  Click(dialog, "809");
  // Choosing the firmware puts the warning in the status at once, before a transfer is started.
  EXPECT_TRUE(dialog.StatusText().startsWith("The download operation will overwrite the firmware"));
  test::SavePicture(dialog, "dnld_upld");
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "PLC is not added in the network.\nCan not download the firmware");
  // The refusal comes before a single byte has gone out, so the count still starts from zero for
  // the application below.
  EXPECT_EQ(heard, 0u);

  Click(dialog, "810");
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nDownload is completed successfully.");
  EXPECT_EQ(heard, 155u);
  EXPECT_TRUE(Child<QPushButton>(dialog, "807").isEnabled());
  dialog.reject();
}

TEST_F(TransferDialogs, DownloadWithoutAPartOrAScreenIsRefusedAndCloseStoresTheDefault) {
  // The fonts are the one part ticked as the dialog opens, so the click on 103 leaves none.
  choices.downloadOptions = transfer::kFontsPart;
  DownloadDialog dialog(nullptr, context, app, 299);
  test::Open(dialog);
  Click(dialog, "103");
  Click(dialog, "807");
  EXPECT_EQ(prompts.Last(), "Download option is not selected.");
  EXPECT_EQ(prompts.LastCaption(), "Error");
  // A refused download stores nothing: the choices still hold the fonts, though their box is now
  // empty.
  EXPECT_EQ(choices.downloadOptions, transfer::kFontsPart);
  EXPECT_TRUE(ports.opened.empty());
  Click(dialog, "808");
  // Close with no box ticked stores the default and not an empty choice, which would open the next
  // dialog with nothing to send.
  EXPECT_EQ(choices.downloadOptions, transfer::kDefaultDownloadOptions);

  // The dialog for this application starts from the default stored just above, which includes the
  // application, and so it meets the check for a screen.
  model::Application blank = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  DownloadDialog noScreen(nullptr, context, blank, 299);
  test::Open(noScreen);
  Click(noScreen, "807");
  EXPECT_EQ(prompts.Last(), "Screen is not defined, hence can not download application.");
  EXPECT_TRUE(ports.opened.empty());
  (void)prompts.TakeShown();
}

TEST_F(TransferDialogs, AbortEndsASilentDownloadWhichEscapeCannotCloseAndTheNextOneWorks) {
  // Reads on this link come back empty after two real milliseconds and the clock stands still, so
  // the transfer doesn't run into a timeout of its own before Abort is clicked.
  ports.panel = TestPorts::Panel::Silent;
  DownloadDialog dialog(nullptr, context, app, 299);
  test::Open(dialog);
  Click(dialog, "102");
  Click(dialog, "807");
  // The dialog counts as busy from the click itself, with no event handled in between. The checks
  // with QTRY below wait for what comes later.
  ASSERT_TRUE(dialog.Busy());
  QTRY_VERIFY(Child<QPushButton>(dialog, "216").isVisible());
  EXPECT_FALSE(Child<QPushButton>(dialog, "808").isEnabled());
  EXPECT_FALSE(Child<QCheckBox>(dialog, "101").isEnabled());
  QTRY_COMPARE(dialog.StatusText(), QString("\nDownloading application..."));
  test::SavePicture(dialog, "dnld_upld_EV4_running");

  // The worker still reports to the dialog: it stays open.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  Click(dialog, "216");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nDownloading Aborted.");

  test::FakeDownloadPanel panel(ports.link);
  // The kind of panel is looked up at each opening of the port, so the same dialog gets the
  // answering link at its next download.
  ports.panel = TestPorts::Panel::Answers;
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nDownload is completed successfully.");
  EXPECT_EQ(panel.tevoWords, 1);
}

TEST_F(TransferDialogs, AMissingPortIsToldAndNothingStartsUntilItIsThere) {
  ports.panel = TestPorts::Panel::Missing;
  DownloadDialog dialog(nullptr, context, app, 299);
  test::Open(dialog);
  Click(dialog, "807");
  WaitUntilDone(dialog);
  // The firmware file is missing as well, but the port is what the user is told of first. The
  // file's message comes below, once the port opens.
  EXPECT_EQ(dialog.StatusText(), kPortMissing);
  EXPECT_FALSE(Child<QPushButton>(dialog, "216").isVisible());
  EXPECT_TRUE(Child<QPushButton>(dialog, "807").isVisible());
  EXPECT_TRUE(dialog.isEnabled());

  // Once the port is there, the same dialog downloads: not the firmware, which this home lacks.
  test::FakeDownloadPanel panel(ports.link);
  ports.panel = TestPorts::Panel::Answers;
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nFirmware file not found for selected model.\nCan not proceed.");
  // Without the firmware ticked, its missing file no longer stands in the way.
  Click(dialog, "102");
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nDownload is completed successfully.");
}

TEST_F(TransferDialogs, OverUsbWithoutTheSocketOrADeviceTheDeviceIsNotFound) {
  // The real ports replace those in memory here, so that the search for a USB device runs as it
  // does in the program.
  SerialTransferPorts real(home);
  TransferContext usb{home, prompts, ports.clock, real, choices};
  {
    DownloadDialog serialOnly(nullptr, usb, app, 299);
    EXPECT_EQ(Child<QComboBox>(serialOnly, "402").count(), 1) << "the 523 has no USB";
  }
  model::Application withUsb = model::NewApplication(525, formats::Orientation::Horizontal, {}, "");
  // The screen is copied, which leaves the fixture's application whole, and it gets this download
  // past the check for a screen.
  withUsb.screens.InsertScreenSorted(model::Screen{*app.screens.FindScreenByNumber(1)});
  DownloadDialog download(nullptr, usb, withUsb, 299);
  test::Open(download);
  test::Choose(download, "402", "USB");
  EXPECT_FALSE(Child<QPushButton>(download, "805").isEnabled());
  Click(download, "807");
  WaitUntilDone(download);
  EXPECT_EQ(download.StatusText(), "USB device not found. Can not proceed");
  EXPECT_TRUE(Child<QPushButton>(download, "807").isVisible());
}

/// An image of 2500 bytes in the panel's application area, which holds more behind it.
Bytes PanelApplication() {
  // The area starts as the header's bytes and is filled with 0x5A up to 4000. The 500 bytes from
  // 2500 to 2999, which complete the third frame of 1000, can therefore be told from zeros that
  // the PC might have added.
  formats::ApplicationHeader header;
  header.common.panelPartLength = 2500;
  header.common.productId = 523;
  Bytes area(formats::StartOf(header), formats::EndOf(header));
  area.resize(4000, 0x5A);
  return area;
}

class UploadDialogs : public TransferDialogs {
 protected:
  // The callbacks stand in for the main window and work on the fixture's fields, so a test changes
  // the answers between two clicks without making a new dialog.
  UploadHost Host() {
    return {.projectOpen = [this] { return projectOpen; },
            .closeProject =
                [this] {
                  // Counted before the answer is given, so a refusal to close counts too.
                  ++closes;
                  if (keepProject) return false;
                  projectOpen = false;
                  return true;
                },
            .openUpload = [this](const Path& file) -> const model::Application* {
              openedFile = file;
              // A null pointer tells the dialog that the uploaded file could not be opened as a
              // project.
              return opens ? &app : nullptr;
            },
            .pacingProduct = 523};
  }

  bool projectOpen = true;
  // Stands for the user who answers that the open project is to stay.
  bool keepProject = false;
  bool opens = true;
  int closes = 0;
  Path openedFile;
};

TEST_F(UploadDialogs, ClosesTheProjectThenOpensWhatThePanelSent) {
  test::FakeUploadPanel panel(ports.link, PanelApplication());
  UploadDialog dialog(nullptr, context, Host());
  test::Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Uploading from unit to Computer");
  EXPECT_EQ(dialog.StatusText(),
            "Press 'Upload' to close the current application and upload from unit.\n\tOtherwise "
            "Press 'Close'.");
  EXPECT_EQ(Child<QComboBox>(dialog, "801").currentText(), "Application");
  // No model is shown before the panel has named its own.
  EXPECT_FALSE(Child<QLabel>(dialog, "picture").isVisible());
  test::SavePicture(dialog, "dnld_upld_EV3");

  // The user keeps the project: nothing starts.
  keepProject = true;
  Click(dialog, "807");
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(dialog.Busy());
  // The question about the project comes before the port is opened, so a refusal leaves the line
  // untouched.
  EXPECT_TRUE(ports.opened.empty());

  keepProject = false;
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nUpload is completed successfully.");
  EXPECT_TRUE(Child<QLabel>(dialog, "picture").isVisible());
  EXPECT_FALSE(Child<QLabel>(dialog, "picture").pixmap().isNull());
  test::SavePicture(dialog, "dnld_upld_EV3_done");
  EXPECT_TRUE(panel.released);
  const Path file = home.WorkingFolder() / "upld_ovk.ovz";
  EXPECT_EQ(openedFile, file);
  // Three whole frames, filled from what follows the image in the panel.
  const Bytes sent = PanelApplication();
  EXPECT_EQ(os::ReadFile(file).ValueOr({}), Bytes(sent.begin(), sent.begin() + 3000));
  // An upload that goes well shows its result in the dialog alone and raises no prompt.
  EXPECT_EQ(prompts.TakeShown(), std::vector<std::string>{});
}

TEST_F(UploadDialogs, LoggedDataComeAfterTheApplicationIntoLoggerBin) {
  // The panel's logged data are its logger RAM followed by the first logger area of the flash. The
  // pattern of 13 lets the comparison below notice a block that is missing or out of place.
  Bytes logged(formats::kLoggerRamSize + formats::kLargeFlashMap.loggerSizes[0]);
  for (std::size_t i = 0; i < logged.size(); ++i) logged[i] = std::uint8_t(i * 13);
  test::FakeUploadPanel panel(ports.link, PanelApplication(), logged);
  projectOpen = false;
  UploadDialog dialog(nullptr, context, Host());
  test::Open(dialog);
  auto& kind = Child<QComboBox>(dialog, "801");
  kind.setFocus();
  // Down chooses the next entry of the closed list, as a user at the keyboard would.
  QTest::keyClick(&kind, Qt::Key_Down);
  EXPECT_EQ(kind.currentText(), "Application + Logged data");
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_EQ(dialog.StatusText(), "Uploading of logged data is completed.");
  EXPECT_EQ(os::ReadFile(home.WorkingFolder() / "Logger.bin").ValueOr({}), logged);
  EXPECT_FALSE(openedFile.empty());
}

TEST_F(UploadDialogs, APanelFallingSilentOrAnImageThatDoesNotOpenIsNotASuccess) {
  test::FakeUploadPanel panel(ports.link, PanelApplication());
  // The panel stops after its second frame. Zero, set further down, lifts that limit.
  panel.lastFrameSent = 2;
  projectOpen = false;
  UploadDialog dialog(nullptr, context, Host());
  test::Open(dialog);
  EXPECT_EQ(dialog.StatusText(), "\nPress 'Upload' when ready.");
  Click(dialog, "807");
  WaitUntilDone(dialog);
  // With no project open the dialog has nothing to close and doesn't ask.
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(dialog.StatusText(), "\nUpload is not completed succesfully.");
  EXPECT_TRUE(openedFile.empty());
  // Two frames of three: an upload's bar grows from the right.
  EXPECT_TRUE(BarAt(dialog, 199));
  EXPECT_FALSE(BarAt(dialog, 0));

  panel.lastFrameSent = 0;
  // Now all frames arrive and the file is handed over, but it does not open. The status must still
  // not claim success.
  opens = false;
  Click(dialog, "807");
  WaitUntilDone(dialog);
  EXPECT_FALSE(openedFile.empty());
  EXPECT_EQ(dialog.StatusText(), "\nUpload is not completed succesfully.");
}

TEST(ComPortDialog, StoresThePortChosenAndEscapeKeepsTheOldOne) {
  int port = 0;
  {
    // Showing the dialog does not return until it is closed, so what is to be done in it is set up
    // first. The braces end one chooser before the next is made.
    test::WhenModal chooser([](QDialog& dialog) {
      auto& ports = Child<QListWidget>(dialog, "ports");
      EXPECT_EQ(ports.count(), 31);
      // Port 0 is COM1, and two steps down lead to index 2, COM3, which OK stores.
      EXPECT_EQ(ports.currentItem()->text(), "COM1");
      QTest::keyClick(&ports, Qt::Key_Down);
      QTest::keyClick(&ports, Qt::Key_Down);
      test::SavePicture(dialog, "comport");
      Click(dialog, "ok");
    });
    ShowComPortDialog(nullptr, port);
  }
  EXPECT_EQ(port, 2);
  {
    test::WhenModal chooser([](QDialog& dialog) {
      auto& ports = Child<QListWidget>(dialog, "ports");
      EXPECT_EQ(ports.currentItem()->text(), "COM3");
      // The selection moves to the last port before Escape, so the old value below shows that the
      // move was dropped.
      QTest::keyClick(&ports, Qt::Key_End);
      QTest::keyClick(&ports, Qt::Key_Escape);
    });
    ShowComPortDialog(nullptr, port);
  }
  EXPECT_EQ(port, 2);
}

}  // namespace
}  // namespace orvek::setup
