/*
 * Covers the dialogs that add, change and delete the nodes of a network, for newer models with
 * ports and for older ones without. The Nodes tests take home and app from the shared fixture, and
 * the dialog writes straight into app, so results are read there while it is still open. Drivers
 * that must be offered are built into the home before the dialog is made. Message boxes and sheets
 * are modal: their WhenModal comes before the click that raises them, and scripted prompts need
 * their answer beforehand.
 */
#include "studio/setup/nodes_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "platform/os/text.h"
#include "platform/ui/message_box_prompts.h"
#include "studio/editing/node_rules.h"
#include "studio/editing/port_rules.h"
#include "studio/model/default_node_tags.h"
#include "studio/objects/builtin_screens.h"
#include "studio/setup/node_list.h"
#include "studio/setup/older_nodes_dialog.h"
#include "studio/setup/port_dialogs.h"
#include "tests/studio/editing/node_rules_fixture.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

using editing::AddNode;
using editing::ChangeNode;
using editing::ClosingNotes;
using editing::HasModbusSettings;
using editing::kMaxOlderNodes;
using editing::NodeFields;
using editing::ParseIpAddress;
using editing::RuleOf;
using editing::SaveOlderNode;
using editing::SetOwnAddresses;
using editing::SpecificSettings;
using editing::SpecificSettingsOf;
using editing::TimingControlsOf;
using model::Port;
using orvek::test::Must;

using Nodes = editing::NodeRulesTest;

// Follows the proposals of the dialog: a protocol brings the first free address and a name made of
// port and number, and each added node moves both on by one.
TEST_F(Nodes, ChoosingTheModbusMasterOnCom1ProposesTheFirstNode) {
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  auto& protocol = test::Child<QComboBox>(dialog, "protocol");
  // findText gives -1 for an entry that is not there. An index of at least 2 also leaves two
  // entries in front for the key presses below to pass.
  ASSERT_GE(protocol.findText("Modbus RTU master"), 2);
  protocol.setFocus();
  // Down from the PC link, past the printer, to the first driver.
  QTest::keyClick(&protocol, Qt::Key_Down);
  QTest::keyClick(&protocol, Qt::Key_Down);
  EXPECT_EQ(protocol.currentText(), "Modbus RTU master");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "01");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Com1 : Node1");
  test::SavePicture(dialog, "orvek32_network_configuration");
  // A digit that takes the address past the range shown is taken out again.
  test::Type(dialog, "address", "300");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "30");
  test::Type(dialog, "address", "01");

  // Adding stores the node and proposes the next one at once, so the fields go from 01 and Node1
  // to 02 and Node2.
  test::Click(dialog, "add");
  ASSERT_NE(app.nodes.FindPlcNodeOnPort(Port::Com1), nullptr);
  EXPECT_EQ(app.nodes.FindPlcNodeOnPort(Port::Com1)->name, "Com1 : Node1");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "02");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Com1 : Node2");
  // One row stood in the list before, and the new node makes the second.
  EXPECT_EQ(test::Child<QTreeWidget>(dialog, "nodeList").topLevelItemCount(), 2);

  // The first node of the second port starts again from its own first caption.
  test::Choose(dialog, "port", "Com2");
  test::Choose(dialog, "protocol", "Modbus RTU master");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "01");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Com2 : Node1");
}

// The panel's station on a DH-485 network is a node of its own driver, at an address of the
// network's 32.
TEST_F(Nodes, ADh485NodeIsMadeOnCom1WithinTheNetworksAddresses) {
  // Must come before the dialog, whose protocol list is expected to offer DH-485.
  Must(model::BuildAvailablePLCDriverFile(home, k760));
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  test::Choose(dialog, "protocol", "DH-485");
  EXPECT_EQ(test::Child<QLabel>(dialog, "range").text(), "[ 0 to 31 ]");
  // The 4 is within 0 to 31, but the 0 after it would make 40, so that digit is taken out and 4
  // remains.
  test::Type(dialog, "address", "40");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "4");
  test::Type(dialog, "address", "05");
  test::Click(dialog, "add");
  test::SavePicture(dialog, "nodes_dh485");
  const model::NetworkNode* node = app.nodes.FindPlcNodeOnPort(Port::Com1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->protocol, 7);
  EXPECT_EQ(node->address, 5);
  // The protocol number 7 appears in the file name as four digits, 0007.
  EXPECT_EQ(node->definitionFile, "..\\plc\\0007_001.plc");
  EXPECT_EQ(node->plcName, "DH-485");
}

TEST_F(Nodes, ANodeThatHasTagsIsNotDeleted) {
  const model::NodeId id = Must(AddNode(app, home, Driver(9), Fields(Port::Com1, "01", "PLC")));
  ASSERT_TRUE(app.tags.AnyOn(id)) << "a node gets its status tag";
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  auto& list = test::Child<QTreeWidget>(dialog, "nodeList");
  // The row is found by its name in column 3, so the test doesn't depend on where the list puts
  // the node.
  QTreeWidgetItem* row = nullptr;
  for (int at = 0; at < list.topLevelItemCount(); ++at) {
    if (list.topLevelItem(at)->text(3) == "PLC") row = list.topLevelItem(at);
  }
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(row).center());
  // Has to exist before Delete is clicked, since that click returns only after the message box is
  // closed.
  test::WhenModal refusal(test::ClickOn("OK"));
  test::Click(dialog, "delete");
  EXPECT_EQ(refusal.Text(),
            "Tags are defined for the selected node, hence node can not be deleted.");
  // The refusal must also leave the node in the application, not just show the message.
  EXPECT_NE(app.nodes.Find(id), nullptr);
}

TEST_F(Nodes, ChoosingAProtocolTakesItsDefaultPortSettings) {
  // Index 0 is Com1. The values are set apart from the defaults, as with the delay of 9 that must
  // become 0, so that an untouched setting would be noticed.
  app.portSettings[0] = {
      .baudRate = 5, .parity = 2, .dataBits = 0, .stopBits = 1, .powerOnDelaySeconds = 9};
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  test::Choose(dialog, "protocol", "Modbus RTU master");
  // The choice alone writes the settings: no node has been added and no button clicked.
  EXPECT_EQ(app.portSettings[0], Must(model::ReadDefaultPortSettings(home, 9, Port::Com1)));
  EXPECT_EQ(app.portSettings[0].powerOnDelaySeconds, 0);
}

TEST_F(Nodes, APortWithNodesShowsItsFirstNodeAndAChangedNodeIsShownAgain) {
  Must(AddNode(app, home, Driver(9), Fields(Port::Com1, "05", "Pump")));
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  // Leaving Com1 and coming back makes the choice of the port fill the fields, rather than the
  // opening of the dialog.
  test::Choose(dialog, "port", "Com2");
  test::Choose(dialog, "port", "Com1");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "05");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Pump");
  // The port already has a node, so the model can't be changed here any more.
  EXPECT_FALSE(test::Child<QComboBox>(dialog, "model").isEnabled());

  auto& list = test::Child<QTreeWidget>(dialog, "nodeList");
  // Searches afresh on each call. No row pointer is kept across the change below, after which the
  // list may be made of new items.
  const auto rowNamed = [&](const QString& name) -> QTreeWidgetItem* {
    for (int at = 0; at < list.topLevelItemCount(); ++at) {
      if (list.topLevelItem(at)->text(3) == name) return list.topLevelItem(at);
    }
    return nullptr;
  };
  ASSERT_NE(rowNamed("Pump"), nullptr);
  // A click on the row selects the node, and that is what enables its settings and lets Change act
  // on it.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(rowNamed("Pump")).center());
  EXPECT_TRUE(test::Child<QWidget>(dialog, "plcSettings").isEnabled());
  test::Type(dialog, "name", "Valve");
  test::Click(dialog, "change");
  EXPECT_EQ(app.nodes.FindPlcNodeOnPort(Port::Com1)->name, "Valve");
  ASSERT_NE(rowNamed("Valve"), nullptr);
  EXPECT_EQ(list.currentItem(), rowNamed("Valve"));
  EXPECT_TRUE(test::Child<QWidget>(dialog, "change").isEnabled()) << "chosen again, as if clicked";
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Valve");
}

// Deletes a module that was put in without tags and expects the count of tags to rise, because the
// panel's own channels get theirs in its place.
TEST_F(Nodes, ADeletedIoModuleLeavesItsChannelsToThePanel) {
  const auto named = [&](const std::string& name) {
    return std::any_of(app.tags.begin(), app.tags.end(),
                       [&](const model::Tag& tag) { return tag.name == name; });
  };
  model::NetworkNode module;
  module.type = model::NodeType::Plc;
  module.protocol = 112;
  module.port = Port::Com1;
  module.address = 1;
  module.modelIndex = 1;
  module.name = "Module";
  // Inserted directly into the node list, past the rules of AddNode, so the count taken next is
  // the state without tags for the module.
  const model::NodeId id = app.nodes.InsertNode(std::move(module)).id;
  const std::size_t before = app.tags.size();
  test::ScriptedPrompts prompts;
  // The answer is queued first because AskAndDeleteNode asks before it deletes.
  prompts.WillAnswer(os::Answer::Yes);
  ASSERT_TRUE(AskAndDeleteNode(app, id, prompts));
  EXPECT_GT(app.tags.size(), before);
  EXPECT_TRUE(named("Digital i/p 1"));
  // Channels that still have their module's tags keep them.
  const std::size_t local = app.tags.size();
  // A second call for the same port must add nothing, or each repeat would leave the panel with
  // duplicate channel tags.
  model::AddLocalIoChannelTags(app, Port::Com1, 1, 0);
  EXPECT_EQ(app.tags.size(), local);
}

}  // namespace
}  // namespace orvek::setup

namespace orvek::setup {
namespace {

TEST_F(Nodes, TheFreeFormatDriverSetsItsPortUpInItsOwnSheet) {
  // The installation offers the universal serial driver, with its objects for both serial ports.
  Must(model::BuildAvailablePLCDriverFile(home, k760));

  test::ScriptedPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  // The button stays in the dialog throughout and is only shown for a driver with a sheet of its
  // own, hence the check with the Modbus master first.
  auto& settings = test::Child<QPushButton>(dialog, "driverSettings");
  test::Choose(dialog, "protocol", "Modbus RTU master");
  EXPECT_FALSE(settings.isVisible());
  test::Choose(dialog, "port", "Com2");
  test::Choose(dialog, "protocol", "Universal Serial Driver");
  ASSERT_TRUE(settings.isVisible());
  test::SavePicture(dialog, "nodes_universal_serial_driver");
  {
    test::WhenModal sheet([](QDialog& shown) {
      EXPECT_EQ(shown.windowTitle(), "Universal Serial Driver");
      test::Type(shown, "txCountLetter", "K");
      test::Type(shown, "txCountNumber", "2");
      // Qt sends this signal on Return or when the focus leaves, not for each key, so it is sent
      // by hand to end the entry before OK.
      emit test::Child<QLineEdit>(shown, "txCountNumber").editingFinished();
      test::Click(shown, "ok");
    });
    test::Click(dialog, "driverSettings");
  }
  // Index 1 is Com2. The letter K is stored as 1 and the number stays 2, giving {1, 2}.
  EXPECT_EQ(app.functionBlocks.asciiPorts[1].txCount, (model::Operand{1, 2}));
  EXPECT_EQ(app.functionBlocks.asciiPorts[0], model::AsciiPortConfig{}) << "the other port's";
}

// Swaps one library block for another in the port's sheet and checks that the used flags in the
// library follow: set for the block that came in, cleared for the one that went out.
TEST_F(Nodes, TheBlocksThatAFreeFormatPortRunsAreMarkedUsed) {
  Must(model::BuildAvailablePLCDriverFile(home, k760));
  const ladder::LadderBlockLibrary library(home.Resolve(ladder::kLibraryFileName));
  for (const char* name : {"Old", "New"}) {
    ladder::LadderLibraryEntry entry{.name = name};
    // Each entry gets a block file with nothing in it; the test needs the names and flags, not the
    // contents.
    entry.block.blockFile = ladder::WriteBlockFile({});
    ASSERT_TRUE(library.SaveBlockToLibrary(entry));
  }
  // Old starts out marked, to agree with the port set up below, so that clearing the mark is a
  // visible change.
  ASSERT_TRUE(library.SetLibraryBlockUsedFlag("Old", true));
  // A reference into app, so after the sheet is accepted it shows what the sheet has stored.
  model::AsciiPortConfig& port = app.functionBlocks.asciiPorts[1];
  port.executeBlockEnabled = 1;
  std::strcpy(port.blockNames[0].data(), "Old");
  // The count goes with the array: one name is in use, at index 0.
  port.blockNameCount = 1;

  test::ScriptedPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  test::Choose(dialog, "port", "Com2");
  test::Choose(dialog, "protocol", "Universal Serial Driver");
  {
    test::WhenModal sheet([](QDialog& shown) {
      test::Child<QTabWidget>(shown, "pages").setCurrentIndex(1);
      // The lookups below start from this page and not from the sheet, so that delete and add mean
      // the buttons of this page.
      QWidget& page = test::Child<QWidget>(shown, "Receive");
      test::Child<QListWidget>(page, "chosen").setCurrentRow(0);
      // Old is removed before New is added, which leaves New as the first name.
      test::Click(page, "delete");
      auto& blocks = test::Child<QListWidget>(page, "library");
      // value(0) gives a null item when nothing matches, where indexing an empty list would not be
      // allowed.
      blocks.setCurrentItem(blocks.findItems("New", Qt::MatchExactly).value(0));
      test::Click(page, "add");
      test::Click(shown, "ok");
    });
    test::Click(dialog, "driverSettings");
  }
  EXPECT_STREQ(port.blockNames[0].data(), "New");
  EXPECT_TRUE(library.IsLibraryBlockUsed("New")) << "so that the ladder editor keeps it";
  EXPECT_FALSE(library.IsLibraryBlockUsed("Old")) << "run nowhere else in the project";
}

// Takes an older model through SaveOlderNode and its dialog: duplicates are refused, an edit may
// keep its own values, and the count stops at kMaxOlderNodes.
TEST(OlderNodes, HaveNoPortsAndAtMost255) {
  test::TemporaryHome home;
  const model::ProductId id = 10;
  ASSERT_FALSE(model::IsEV3OrLaterModel(id));
  // The 009 in the name belongs to driver 9, which is looked up below. The file is empty and must
  // be there before the list of available drivers is built.
  home.Write("..\\drivers\\" + os::Format("%03d009", model::DriverBinaryModelNumber(id)) + "01.abs",
             "");
  test::Must(model::BuildAvailablePLCDriverFile(home, id));
  model::Application app = model::NewApplication(id, formats::Orientation::Horizontal, {}, "");
  const auto all = test::Must(model::ReadCatalogue(home, model::kAllDriversFile));
  const model::CatalogueEntry modbus = test::Must(model::FindDriver(all, 9));
  NodeFields fields;
  fields.address = "3";
  fields.name = "Node3";
  const model::NodeId node = test::Must(SaveOlderNode(app, home, modbus, fields));
  // The same fields again clash in both address and name, and the address is reported first. With
  // address 4 only the name is left to refuse.
  EXPECT_EQ(SaveOlderNode(app, home, modbus, fields).Why().text,
            "Node address is already defined.");
  fields.address = "4";
  EXPECT_EQ(SaveOlderNode(app, home, modbus, fields).Why().text, "Node name is already defined.");
  {
    ui::MessageBoxPrompts prompts;
    OlderNodesDialog dialog(nullptr, prompts, home, app);
    test::Open(dialog);
    // Add proposes address 4 with a name made from it, and OK then stores that node.
    test::Click(dialog, "add");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "4");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Node4");
    test::SavePicture(dialog, "orvek32_older_network_configuration");
    test::Click(dialog, "ok");
    EXPECT_NE(app.nodes.FindNodeByAddress(4, model::Port::Own, false), nullptr);
  }
  // Editing a node may keep its own address and name.
  fields.address = "3";
  // The last argument names the node being edited. Without it, address 3 and Node3 would be
  // refused as duplicates of that very node.
  EXPECT_TRUE(SaveOlderNode(app, home, modbus, fields, node));

  // The panel and 254 PLCs: the 255th node is the last one.
  int address = 1;
  while (app.nodes.size() < kMaxOlderNodes) {
    // Passes over the addresses already taken, such as 3 and 4, so each save in the loop fails
    // only if a rule other than the address stops it.
    while (!app.nodes.IsNodeAddressUnused(static_cast<std::uint8_t>(address), model::Port::Own,
                                          false)) {
      ++address;
    }
    fields.address = std::to_string(address);
    // The name uses the address before the increment, so address 7 goes with N7 and the search
    // resumes at 8.
    fields.name = "N" + std::to_string(address++);
    ASSERT_TRUE(SaveOlderNode(app, home, modbus, fields)) << app.nodes.size();
  }
  fields.address = std::to_string(address);
  // The name is new, so the refusal can't come from the check for duplicate names.
  fields.name = "Too many";
  EXPECT_EQ(SaveOlderNode(app, home, modbus, fields).Why().text,
            "More than 255 nodes not allowed.");
}

}  // namespace
}  // namespace orvek::setup
