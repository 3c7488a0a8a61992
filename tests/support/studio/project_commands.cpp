/*
 * Drives a main window through its tool bar and checks what its dialogs and status line say. The
 * click that starts a command returns only after the command's modal dialogs have closed, so each
 * function makes its WhenModal handlers before that click and asks them afterwards whether they
 * came. Download and Upload share Transfer, which runs inside such a handler and closes the dialog
 * itself.
 */
#include "tests/support/studio/project_commands.h"

#include <list>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include "studio/setup/transfer_dialog.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/pick_model.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

constexpr int kNew = 451;
constexpr int kOpen = 452;
constexpr int kUpload = 453;
constexpr int kSave = 454;
constexpr int kDownload = 477;
constexpr int kTransferMs = 180'000;
const QString kStart = "807";
const QString kClose = "808";

/// Starts the transfer of a download or upload dialog and waits until it has ended with `done`;
/// the texts that its status line showed meanwhile, each once in its turn.
std::vector<QString> Transfer(QDialog& dialog, const std::string& done, std::string_view picture) {
  Click(dialog, kStart);
  auto& transfer = static_cast<setup::TransferDialog&>(dialog);
  std::vector<QString> shown;
  // qWaitFor keeps handling events while it polls, so the transfer can go on. A text is added only
  // when it differs from the last one: polls that see A, A, B, A leave A, B, A.
  const bool ended = QTest::qWaitFor(
      [&] {
        if (shown.empty() || shown.back() != transfer.StatusText()) {
          shown.push_back(transfer.StatusText());
        }
        return !transfer.Busy();
      },
      kTransferMs);
  EXPECT_TRUE(ended);
  // After a time-out the dialog is left open; WhenModal::Handle, which called this handler, then
  // reports and rejects it.
  if (!ended) return shown;
  EXPECT_EQ(transfer.StatusText().toStdString(), "\n" + done);
  if (!picture.empty()) SavePicture(dialog, picture);
  Click(dialog, kClose);
  return shown;
}

/// What the download dialog says of each part while it sends it, in the order of the parts: the
/// ladder goes right after the firmware, or alone.
std::vector<QString> PartTexts(const std::set<QString>& parts) {
  // The order is fixed here, not taken from the set: 102, 103 and 104 give firmware, ladder,
  // fonts, while 103 and 104 alone give fonts, ladder.
  std::vector<QString> texts;
  if (parts.contains("101")) texts.push_back("\nDownloading application...");
  if (parts.contains("102")) texts.push_back("\nDownloading firmware...");
  if (parts.contains("102") && parts.contains("104")) texts.push_back("\nDownloading ladder...");
  if (parts.contains("103")) texts.push_back("\nDownloading fonts...");
  if (!parts.contains("102") && parts.contains("104")) texts.push_back("\nDownloading ladder...");
  return texts;
}

}  // namespace

QString ToolButton(studio::MainWindow& window, int command) {
  // Command 452 gives "button452" while the screen editor is open and "tool452" otherwise, so the
  // name must be asked for again once the editor opens or closes.
  return QString(window.Editor() != nullptr ? "button%1" : "tool%1").arg(command);
}

void NewProject(studio::MainWindow& window, unsigned typeIndex,
                const std::function<void(QDialog&)>& look) {
  // Handlers are served in the order they are made, so `picker` must stand before `models`;
  // swapped, each would look for its list in the other's dialog.
  WhenModal picker([&](QDialog& dialog) {
    ClickModel(dialog, typeIndex);
    Click(dialog, "ok");
  });
  WhenModal models([&](QDialog& dialog) {
    ClickFirstVariant(dialog);
    if (look) look(dialog);
    Click(dialog, "ok");
  });
  Click(window, ToolButton(window, kNew));
  EXPECT_TRUE(picker.Came() && models.Came());
}

testing::AssertionResult SaveAndOpenAgain(studio::MainWindow& window, FileChoosingPrompts& prompts,
                                          const Path& file) {
  // `next` stays set after the call, so a file dialog of either command, or of a later one, gets
  // this same path.
  prompts.next = file;
  Click(window, ToolButton(window, kSave));
  if (window.Session().State() != studio::ProjectState::Unchanged) {
    return testing::AssertionFailure() << "not saved as " << file;
  }
  Click(window, ToolButton(window, kOpen));
  if (!window.Session().IsOpen()) return testing::AssertionFailure() << file << " did not open";
  return testing::AssertionSuccess();
}

void Download(studio::MainWindow& window, const std::set<QString>& parts, std::string_view picture,
              bool usb) {
  WhenModal download([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld_EV4");
    EXPECT_EQ(Child<QLabel>(dialog, "806").text(), "COM1");
    if (usb) Choose(dialog, "402", "USB");
    for (const QString part : {"101", "102", "103", "104"}) {
      // A click toggles the box, so it is made only where the state differs: with `parts` holding
      // just 101, a checked 102 is clicked off and a checked 101 is left alone.
      if (Child<QCheckBox>(dialog, part).isChecked() != parts.contains(part)) Click(dialog, part);
    }
    std::vector<QString> shown = Transfer(dialog, "Download is completed successfully.", picture);
    // Each part's text stands while it is sent, and nothing else but the warning before them.
    std::erase(shown, QString());
    // Only a warning in first place is dropped; one that showed up between the parts would stay
    // and fail the comparison below.
    if (!shown.empty() && shown.front().startsWith("The unit may contain data")) {
      shown.erase(shown.begin());
    }
    std::vector<QString> expected = PartTexts(parts);
    expected.push_back("\nDownload is completed successfully.");
    EXPECT_EQ(shown, expected);
  });
  Click(window, ToolButton(window, kDownload));
  ASSERT_TRUE(download.Came());
  // The status bar keeps nothing of the download: empty, or the screen editor's selection.
  const QString status = Child<QLabel>(window, "message").text();
  EXPECT_TRUE(window.Editor() != nullptr ? !status.startsWith("Downloading") : status.isEmpty())
      << status.toStdString();
}

std::vector<QString> Upload(studio::MainWindow& window, std::string_view picture,
                            const std::vector<std::function<void(QDialog&)>>& then, bool usb) {
  WhenModal upload([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld_EV3");
    if (usb) Choose(dialog, "402", "USB");
    (void)Transfer(dialog, "Upload is completed successfully.", picture);
  });
  // The filter keeps the address of each WhenModal, and the type cannot be copied, so they are
  // built in place in a list, whose elements never move. They are made after `upload` and so wait
  // behind it.
  std::list<WhenModal> following;
  for (const auto& handle : then) following.emplace_back(handle);
  Click(window, ToolButton(window, kUpload));
  EXPECT_TRUE(upload.Came());
  std::vector<QString> said;
  for (const WhenModal& dialog : following) {
    EXPECT_TRUE(dialog.Came());
    said.push_back(dialog.Text());
  }
  return said;
}

}  // namespace orvek::test
