// Logged data come back through Orvek32's upload from an emulated fw760q that logs: the Upload
// dialog takes the application and the logged data, and the text conversion shows the rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "platform/os/files.h"
#include "studio/setup/upload_dialog.h"
#include "studio/transfer/logged_data.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/studio/transfer/support/blank_board.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::test {
namespace {

// Two decimal digits packed into one byte, for values from 0 to 99: 26 gives 2 << 4 | 6, which is
// 0x26.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(value / 10 << 4 | value % 10); }

/// The dialog's ports: COM1 is the emulated board's first serial port.
class BoardPorts final : public setup::TransferPorts {
 public:
  explicit BoardPorts(transfer::Link& link) : link_(link) {}
  Result<std::unique_ptr<transfer::Link>> OpenDownloadPort(int, model::ProductId) override {
    return Failure("no download here");
  }
  Result<std::unique_ptr<transfer::Link>> OpenUploadPort(int, int) override {
    // Each call makes a new wrapper, owned by the caller, around the one link_, whichever port is
    // asked for; link_ itself must outlive them all.
    return std::unique_ptr<transfer::Link>(new transfer::test::BorrowedLink(link_));
  }

 private:
  transfer::Link& link_;
};

TEST(LoggedDataUpload, TheUploadDialogTakesTheLoggedDataOfAPanelThatLogs) {
  TemporaryHome home;
  const model::Application app = firmware::test::LoggingApplication(688);
  firmware::test::ApplicationImages images{
      .panel = firmware::test::BuildPanelImages(home, app),
      .application = firmware::test::ApplicationImage(home, app),
      .board = "760q"};
  TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel(images.board),
                           emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  firmware::test::InstallApplicationImages(board, images);
  // The clock is set before power-up, so the firmware starts with it. It takes packed decimals:
  // Bcd(10) is 0x10, not 0x0A, while 7 and 0 are the same in both forms.
  board.Clock().SetValues({Bcd(0), Bcd(0), Bcd(10), Bcd(26), Bcd(12), 7, Bcd(26), 0});
  board.PowerUp();
  transfer::test::BoardLink link(board);
  // Its Ethernet start-up without a cable holds the application back for some seconds.
  link.Run(std::chrono::seconds(13));
  // The address comes from the symbols of the very firmware that was installed, so a changed
  // memory layout does not break the test.
  const auto registers = build::test::SymbolAddress(images.panel.firmwareElf, "Data_Reg_Arry");
  ASSERT_TRUE(registers);
  // Registers are 16 bits wide, so the second lies 2 bytes on. Both are written once the
  // application runs, and the 3 s that follow give it time to log them.
  board.Bus().Write16(*registers, 4660);
  board.Bus().Write16(*registers + 2, 5);
  link.Run(std::chrono::seconds(3));

  ScriptedPrompts prompts;
  BoardPorts ports(link);
  setup::TransferChoices choices{.portIndex = 0};
  const setup::TransferContext context{home, prompts, link, ports, choices};
  const model::Application* opened = nullptr;
  model::Application uploaded;
  // The host reads no uploaded file: it answers with a copy of the application that the images
  // were built from. The copy is declared before the dialog and so outlives it, and a non-null
  // opened shows afterwards that the dialog did ask.
  setup::UploadHost host{.projectOpen = [] { return false; },
                         .closeProject = [] { return true; },
                         .openUpload = [&](const Path&) -> const model::Application* {
                           uploaded = app;
                           return opened = &uploaded;
                         },
                         .pacingProduct = 688};
  setup::UploadDialog dialog(nullptr, context, std::move(host));
  Open(dialog);
  auto& kind = Child<QComboBox>(dialog, "801");
  kind.setFocus();
  QTest::keyClick(&kind, Qt::Key_Down);
  ASSERT_EQ(kind.currentText(), "Application + Logged data");
  Click(dialog, "807");
  // The event loop goes on while Busy() is polled, for at most ten minutes.
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.Busy(), 600'000);
  EXPECT_EQ(dialog.StatusText().toStdString(), "Uploading of logged data is completed.");
  SavePicture(dialog, "upload_logged_data_760q");
  EXPECT_NE(opened, nullptr);

  // The RAM page and the 256 KB of size code 0 on a 4-MB board.
  const Path folder = home.WorkingFolder();
  // 524288 is 2 x 262144 bytes: the 256 KB of the size code and as much again for the RAM page. A
  // file that cannot be read counts as size 0 and fails here.
  EXPECT_EQ(os::ReadFile(folder / transfer::kLoggedDataFile).ValueOr({}).size(), 524288u);
  ASSERT_OK(transfer::ConvertLoggedData(app, folder, prompts));
  const std::string text = os::ReadTextFile(folder / transfer::kLoggedDataText).ValueOr("");
  // rfind from position 0 can match only at the very start, so the heading must open the text.
  EXPECT_EQ(text.rfind("Logged data fro Group:1,\nDate,Time,Level,Speed\n", 0), 0u) << text;
  // The values written above, padded to five digits: 4660 under Level and 5 under Speed, at the
  // end of a row.
  EXPECT_NE(text.find(",04660,00005\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace orvek::test
