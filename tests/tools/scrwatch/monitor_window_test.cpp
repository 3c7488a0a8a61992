/*
 * Runs the whole monitor window against a Modbus server at the other end of a null-modem cable.
 * The fixture writes the tag file, links the cable's first end as COM2 and gives the server its
 * values before it creates the window. Commands are triggered by action name, cells are edited
 * with real key events, and the outcome is read from the grid, the server and the recorded frames.
 * Since values arrive in the background, the tests wait for a cell's text and do not expect it at
 * once.
 */
#include "tools/scrwatch/monitor_window.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/numeric_field.h"
#include "tests/support/folders.h"
#include "tests/support/modbus/modbus_server.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"
#include "tests/tools/scrwatch/recorded_line.h"

namespace orvek::test {
namespace {

using namespace scrwatch;

class MonitorWindowTest : public testing::Test {
 protected:
  MonitorWindowTest() {
    // Out of order on purpose: the grid is expected to sort them.
    const std::vector<std::string> tags = {"D0002", "D0001", "Y0003", "O0001", "K0007"};
    Bytes file{static_cast<std::uint8_t>(tags.size()), 0};
    for (const std::string& tag : tags) {
      file.push_back(static_cast<std::uint8_t>(tag.size()));
      file.insert(file.end(), tag.begin(), tag.end());
    }
    EXPECT_TRUE(os::ReplaceFile(folder / "STagInfo.bin", file));
    EXPECT_TRUE(os::MakeFolder(home.Home() / "ports"));
    // The window's port index 1 is COM2, and this link leads it to the cable.
    std::filesystem::create_symlink(cable.First(), home.Home() / "ports" / "COM2");
    // D0001 is register 50001, D0002 is 50002 and Y0003 is coil 10003.
    server.Holding(50001, 1234);
    server.Holding(50002, 65535);
    server.Coil(10003, true);
    // The tag file has to exist by now, as the grid has its rows as soon as the window is made.
    // The opener looks up the device through home at each opening and records frames in sent.
    window = std::make_unique<MonitorWindow>(
        folder.Get(), RecordingOpener([this](int port) { return home.PortDevice(port); }, sent),
        prompts);
    window->Session().settings.comPortIndex = 1;
    window->Session().settings.responseTimeout = 2000;
    window->show();
    window->activateWindow();
    // Key presses and focus need an active window, so the tests must not start earlier.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid = &Child<QTableWidget>(*window, "grid");
  }

  QString Cell(int row) const { return grid->item(row, 1)->text(); }
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row) texts << grid->item(row, column)->text();
    return texts;
  }
  void Command(const char* name) { window->findChild<QAction*>(name)->trigger(); }
  /// Ends editing by a key; the grid takes the text in its next round of events.
  void Leave(QLineEdit& editor, Qt::Key key) {
    QTest::keyClick(&editor, key);
    QApplication::processEvents();
  }
  /// Starts editing a Value cell, as a double click does.
  QLineEdit& Edit(int row) {
    // A closed editor may still await its deletion. It is deleted now, or the search by name below
    // could find the old editor instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->setCurrentCell(row, 1);
    grid->editItem(grid->item(row, 1));
    auto* editor = grid->findChild<QLineEdit*>("valueCellEditor");
    EXPECT_NE(editor, nullptr);
    return *editor;
  }

  TemporaryHome home;
  TemporaryFolder folder;
  NullModem cable;
  // Answers as station 1, so a window set to any other station finds nobody.
  ModbusServer server{cable.Second(), 1, {.baudRate = 115200}, ModbusServer::kWholeMap};
  SentFrames sent;
  ScriptedPrompts prompts;
  // Declared after all that it uses, and so destroyed before them. The grid pointer is good only
  // while the window lives.
  std::unique_ptr<MonitorWindow> window;
  QTableWidget* grid = nullptr;
};

TEST_F(MonitorWindowTest, ShowsValuesOnceConnectedAndWritesOnlyAChangedValue) {
  EXPECT_EQ(window->windowTitle(), "Screen On Line Monitor");
  EXPECT_EQ(Column(0), (QStringList{"D0001", "D0002", "K0007", "O0001", "Y0003"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(0) == "!"; }, 2000));
  // O0001 shows "0" in either state, connected or not.
  EXPECT_EQ(Column(1), (QStringList{"!", "!", "!", "0", "!"}));
  SavePicture(*window, "scrwatch_disconnected");

  // With the port closed the key that begins an edit is not typed.
  grid->setCurrentCell(0, 1);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_5);
  auto* closed = grid->findChild<QLineEdit*>("valueCellEditor");
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->text(), "!");
  Leave(*closed, Qt::Key_Escape);

  Command("connect");
  ASSERT_TRUE(window->Session().Connected());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(0) == "1234"; }, 3000));
  // D0001 and Y0003 are read in different blocks, so the first value being there does not mean
  // that the last one is.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(4) == "1"; }, 3000));
  EXPECT_EQ(Column(1), (QStringList{"1234", "65535", "7", "0", "1"}));
  SavePicture(*window, "scrwatch_connected");

  // Escape, or leaving the cell as it was, writes nothing.
  sent.Take();
  Leave(Edit(0), Qt::Key_Escape);
  Leave(Edit(0), Qt::Key_Return);
  window->Session().WaitForPass();
  // Reading goes on meanwhile, so frames are expected; none may be an eight-byte one for station 1
  // with function 6, the write of a register.
  EXPECT_THAT(sent.Take(),
              testing::Each(testing::Not(testing::ElementsAre(
                  1, 6, testing::_, testing::_, testing::_, testing::_, testing::_, testing::_))));

  // Typing is held to what the area takes: 70000 becomes 7000.
  QLineEdit* editor = &Edit(0);
  editor->selectAll();
  // The keys come one by one: 7000 is within 65535, and the last 0 would make 70000, so it is not
  // taken.
  QTest::keyClicks(editor, "70000");
  EXPECT_EQ(editor->text(), "7000");
  Leave(*editor, Qt::Key_Return);
  // The write is done by the time Leave returns, so the server is asked at once; the cell is given
  // time to follow.
  EXPECT_EQ(server.HoldingOf(50001), 7000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(0) == "7000"; }, 3000));

  // An arrow key leaves an edit that a key began, and takes what was typed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  grid->setCurrentCell(1, 1);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_4);
  editor = grid->findChild<QLineEdit*>("valueCellEditor");
  ASSERT_NE(editor, nullptr);
  // The key that began the edit replaces the old 65535 and is not added to it.
  EXPECT_EQ(editor->text(), "4");
  Leave(*editor, Qt::Key_Down);
  EXPECT_EQ(server.HoldingOf(50002), 4);

  // A coil takes 0 or 1 alone.
  editor = &Edit(4);
  editor->selectAll();
  QTest::keyClicks(editor, "2");
  EXPECT_EQ(editor->text(), "");
  // The empty text is written as 0, which turns off the coil that was on from the start.
  Leave(*editor, Qt::Key_Return);
  EXPECT_FALSE(server.CoilOf(10003));

  Command("disconnect");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(0) == "!"; }, 2000));
}

TEST_F(MonitorWindowTest, AddsABlockAndListsTheBlocks) {
  // Set up before the command, because the dialog holds up the command until this function has
  // closed it.
  WhenModal block([&](QDialog& dialog) {
    SavePicture(dialog, "scrwatch_new_block");
    Child<QLineEdit>(dialog, "address").setText("D0010");
    Child<QLineEdit>(dialog, "size").setText("3");
    dialog.accept();
  });
  Command("block");
  ASSERT_TRUE(block.Came());
  // Five rows from the file and the three new ones, D0010 to D0012.
  EXPECT_EQ(grid->rowCount(), 8);

  QStringList listed;
  WhenModal list([&](QDialog& dialog) {
    auto& blocks = Child<QListWidget>(dialog, "blocks");
    for (int i = 0; i < blocks.count(); ++i) listed << blocks.item(i)->text();
    dialog.reject();
  });
  Command("blockList");
  // The registers D0001 to D0012 fit one block of 12, gaps included. K0007 is listed with a size
  // of 0, and O0001 has no block.
  EXPECT_EQ(listed, (QStringList{"D0001_12", "K0000_0", "Y0000_64"}));

  WhenModal slave([&](QDialog& dialog) {
    Child<QLineEdit>(dialog, "address").setText("300");
    dialog.accept();
    // The refused 300 keeps the dialog open, so the same dialog can be given 2 and accepted.
    EXPECT_TRUE(dialog.isVisible()) << "a station beyond 255 is refused";
    Child<QLineEdit>(dialog, "address").setText("2");
    dialog.accept();
  });
  Command("slaveAddress");
  EXPECT_EQ(window->Session().settings.slaveAddress, 2);
  EXPECT_THAT(prompts.TakeShown(), testing::Contains("Slave address must be from 0 to 255."));

  // The server is station 1 and the window now asks for 2, so nobody answers although the port
  // opens.
  Command("connect");
  EXPECT_EQ(prompts.Last(),
            "Slave device with station ID 002 not found connected on IBM port COM2.\nPlease "
            "ensure that communication settings defined are matching with slave device.");

  // Closing keeps the line settings, and the station is 1 again at the next start.
  window.reset();
  MonitorSettings kept;
  ReadCommSettingsFile(folder / "CommSetting.bin", kept);
  EXPECT_EQ(kept.comPortIndex, 1);
  EXPECT_EQ(kept.slaveAddress, 1);
}

}  // namespace
}  // namespace orvek::test
