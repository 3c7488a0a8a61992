/*
 * Drives the sheet that ShowCommDialog opens, once to download and once to upload, with one
 * EthernetMemory shared by both runs. Each WhenModal gets its steps before the call that shows the
 * sheet, since that call returns only once the sheet is closed. The first run types addresses and
 * picks an option; the second expects the last address back, while its port and option are its
 * own. Messages land in the scripted prompts, and each check takes them out again.
 */
#include "studio/setup/ethernet_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "tests/support/folders.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

TEST(EthernetSheet, ShowsTheRememberedAddressAndChoiceAndChecksTheFileBeforeConnecting) {
  test::ScriptedPrompts prompts;
  test::ManualClock clock;
  test::TemporaryFolder folder;
  transfer::EthernetMemory memory;
  // Nothing writes this file into the fresh folder, so a download of the ladder finds none.
  const transfer::EthernetFiles files{.ladder = folder.Get() / "Ladder.bin"};
  {
    test::WhenModal sheet([&](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Downloading to unit over ethernet.");
      EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "192.168.0.100");
      EXPECT_EQ(test::Child<QLineEdit>(dialog, "port").text(), "5000");
      auto& options = test::Child<QComboBox>(dialog, "options");
      ASSERT_EQ(options.count(), 5);
      EXPECT_EQ(options.currentText(), "Application");
      test::SavePicture(dialog, "orvek32_ethernet_download");
      // An octet past 255 is refused, not taken as 255, which is another panel's address.
      test::Type(dialog, "address", "127.0.300.9");
      test::Click(dialog, "run");
      EXPECT_EQ(prompts.TakeShown(),
                (std::vector<std::string>{"Enter the unit's address as four numbers up to 255."}));
      // A missing ladder image is told before any connection is tried.
      test::Type(dialog, "address", "127.0.0.9");
      test::Choose(dialog, "options", "Ladder");
      test::Click(dialog, "run");
      EXPECT_EQ(prompts.TakeShown(), (std::vector<std::string>{"File Not Found"}));
      test::Click(dialog, "cancel");
    });
    // 0 is what comes back when both runs were refused and Cancel closed the sheet.
    EXPECT_EQ(
        ShowCommDialog(nullptr, prompts, clock, memory, EthernetMode::Download, files, 1, false),
        0);
    EXPECT_TRUE(sheet.Came());
  }
  test::WhenModal again([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Uploading from unit over ethernet.");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "127.0.0.9");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "port").text(), "5001");
    EXPECT_EQ(test::Child<QComboBox>(dialog, "options").currentText(), "Application");
    test::SavePicture(dialog, "orvek32_ethernet_upload");
    test::Click(dialog, "cancel");
  });
  EXPECT_EQ(ShowCommDialog(nullptr, prompts, clock, memory, EthernetMode::Upload, files, 1, false),
            0);
  // The choice of the ladder outlives the refused run and the cancel, and the Application shown
  // for the upload has not replaced it.
  EXPECT_EQ(memory.downloadChoice, transfer::DownloadChoice::Ladder);
}

}  // namespace
}  // namespace orvek::setup
