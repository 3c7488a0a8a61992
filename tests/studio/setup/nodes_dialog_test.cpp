#include "studio/setup/nodes_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "platform/os/text.h"
#include "platform/ui/message_box_prompts.h"
#include "studio/editing/node_rules.h"
#include "studio/editing/port_rules.h"
#include "studio/model/default_node_tags.h"
#include "studio/objects/builtin_screens.h"
#include "studio/setup/node_list.h"
#include "studio/setup/older_nodes_dialog.h"
#include "studio/setup/port_dialogs.h"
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

constexpr model::ProductId k760 = 523;

class Nodes : public testing::Test {
 protected:
  Nodes() {
    // The Modbus driver's object for every port of the 760's processor family.
    for (const char* file : {"00901a.o", "00902a.o", "00903a.o", "03901a.o", "03902a.o"}) {
      home.Write(
          "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(k760)) + "\\" + file,
          "");
    }
    Must(model::BuildAvailablePLCDriverFile(home, k760));
  }

  model::CatalogueEntry Driver(int number) {
    const auto all = Must(model::ReadCatalogue(home, model::kAllDriversFile));
    return Must(model::FindDriver(all, number));
  }
  NodeFields Fields(Port port, std::string address, std::string name, int model = 1) {
    NodeFields fields;
    fields.port = port;
    fields.address = std::move(address);
    fields.name = std::move(name);
    fields.modelIndex = model;
    return fields;
  }

  test::TemporaryHome home;
  model::Application app = model::NewApplication(k760, formats::Orientation::Horizontal, {}, "");
};

TEST_F(Nodes, ChoosingTheModbusMasterOnCom1ProposesTheFirstNode) {
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  auto& protocol = test::Child<QComboBox>(dialog, "protocol");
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

  test::Click(dialog, "add");
  ASSERT_NE(app.nodes.FindPlcNodeOnPort(Port::Com1), nullptr);
  EXPECT_EQ(app.nodes.FindPlcNodeOnPort(Port::Com1)->name, "Com1 : Node1");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "02");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Com1 : Node2");
  EXPECT_EQ(test::Child<QTreeWidget>(dialog, "nodeList").topLevelItemCount(), 2);

  // The first node of the second port starts again from its own first caption.
  test::Choose(dialog, "port", "Com2");
  test::Choose(dialog, "protocol", "Modbus RTU master");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "01");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Com2 : Node1");
}

TEST_F(Nodes, ANodeThatHasTagsIsNotDeleted) {
  const model::NodeId id = Must(AddNode(app, home, Driver(9), Fields(Port::Com1, "01", "PLC")));
  ASSERT_TRUE(app.tags.AnyOn(id)) << "a node gets its status tag";
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  auto& list = test::Child<QTreeWidget>(dialog, "nodeList");
  QTreeWidgetItem* row = nullptr;
  for (int at = 0; at < list.topLevelItemCount(); ++at) {
    if (list.topLevelItem(at)->text(3) == "PLC") row = list.topLevelItem(at);
  }
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(row).center());
  test::WhenModal refusal(test::ClickOn("OK"));
  test::Click(dialog, "delete");
  EXPECT_EQ(refusal.Text(),
            "Tags are defined for the selected node, hence node can not be deleted.");
  EXPECT_NE(app.nodes.Find(id), nullptr);
}

TEST_F(Nodes, TheProtocolRulesRefuseWhatThePortCannotCarry) {
  ASSERT_TRUE(SetOwnAddresses(app, {9, 9, 0}));  // so that address 0 is free on COM1
  // A Modbus slave takes its port alone.
  Must(AddNode(app, home, Driver(39), Fields(Port::Com2, "05", "Slave", 2)));
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com2, "06", "Other")).Why().text,
            "This port has slave protocol already defined.\nMultidropping with slave protocol is "
            "not allowed.");
  EXPECT_EQ(AddNode(app, home, Driver(39), Fields(Port::Com1, "00", "Zero", 2)).Why().text,
            "For Modbus slave protocol node address 0 is not allowed. Valid address range for this "
            "protocol is ( 1 to 255 )");
  const model::NodeId first = Must(AddNode(app, home, Driver(9), Fields(Port::Com1, "01", "A")));
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com1, "01", "B")).Why().text,
            "Node address is already defined.");
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com1, "02", "A")).Why().text,
            "Node name is already defined.");
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com1, "", "B")).Why().text,
            "Node address is not defined.");
  NodeFields late = Fields(Port::Com1, "03", "Late");
  late.timing.responseTimeoutMs = 5;
  const model::NodeId lateId = Must(AddNode(app, home, Driver(9), late));
  EXPECT_EQ(app.nodes.Find(lateId)->timing.responseTimeoutMs, 800u);

  // Renaming a node checks its own port: the name of a node on another port is free.
  EXPECT_TRUE(ChangeNode(app, home, first, Fields(Port::Com1, "01", "Slave")));
  EXPECT_EQ(ChangeNode(app, home, first, Fields(Port::Com1, "01", "Late")).Why().text,
            "Node name is already defined.");
}

TEST_F(Nodes, ChoosingAProtocolTakesItsDefaultPortSettings) {
  app.portSettings[0] = {
      .baudRate = 5, .parity = 2, .dataBits = 0, .stopBits = 1, .powerOnDelaySeconds = 9};
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  test::Choose(dialog, "protocol", "Modbus RTU master");
  EXPECT_EQ(app.portSettings[0], Must(model::ReadDefaultPortSettings(home, 9, Port::Com1)));
  EXPECT_EQ(app.portSettings[0].powerOnDelaySeconds, 0);
}

TEST_F(Nodes, APortWithNodesShowsItsFirstNodeAndAChangedNodeIsShownAgain) {
  Must(AddNode(app, home, Driver(9), Fields(Port::Com1, "05", "Pump")));
  ui::MessageBoxPrompts prompts;
  NodesDialog dialog(nullptr, prompts, home, app);
  test::Open(dialog);
  test::Choose(dialog, "port", "Com2");
  test::Choose(dialog, "port", "Com1");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "05");
  EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Pump");
  EXPECT_FALSE(test::Child<QComboBox>(dialog, "model").isEnabled());

  auto& list = test::Child<QTreeWidget>(dialog, "nodeList");
  const auto rowNamed = [&](const QString& name) -> QTreeWidgetItem* {
    for (int at = 0; at < list.topLevelItemCount(); ++at) {
      if (list.topLevelItem(at)->text(3) == name) return list.topLevelItem(at);
    }
    return nullptr;
  };
  ASSERT_NE(rowNamed("Pump"), nullptr);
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

TEST(ProtocolRules, GiveEachProtocolItsSettingsDialogAndTiming) {
  struct Case {
    std::uint8_t protocol;
    model::NodeType type;
    SpecificSettings settings;
  };
  using T = model::NodeType;
  using S = SpecificSettings;
  for (const Case test :
       {Case{9, T::PlcWithSpecialData, S::Modbus}, Case{183, T::Plc, S::Modbus},
        Case{7, T::PlcWithSpecialData, S::SpecialData},
        Case{15, T::PlcWithSpecialData, S::SpecialData}, Case{115, T::Plc, S::SpecialData},
        Case{25, T::Plc, S::DataFormat}, Case{25, T::PlcWithSpecialData, S::SpecialData},
        Case{158, T::Plc, S::MicroMaster}, Case{181, T::Plc, S::MelsecQ},
        Case{3, T::PlcWithSpecialData, S::None}}) {
    model::NetworkNode node;
    node.protocol = test.protocol;
    node.type = test.type;
    EXPECT_EQ(SpecificSettingsOf(node), test.settings) << int(test.protocol);
  }
  EXPECT_TRUE(HasModbusSettings(170));
  EXPECT_FALSE(HasModbusSettings(25));
  EXPECT_FALSE(TimingControlsOf(39).timeoutAndRetries);
  EXPECT_TRUE(TimingControlsOf(112).interFrameDelay);
  EXPECT_FALSE(TimingControlsOf(132).interFrameDelay);

  // An IP address is four numbers of 0 to 255: nothing is cut to fit.
  EXPECT_EQ(ParseIpAddress("192.168.0.10"), (std::array<std::uint8_t, 4>{192, 168, 0, 10}));
  for (const char* wrong : {"300.1.1.1", "1.2.3", "1.2.3.4.5", "1..3.4", "a.b.c.d", ""}) {
    EXPECT_FALSE(ParseIpAddress(wrong)) << wrong;
  }
  EXPECT_TRUE(RuleOf(131).withoutIpAddress);

  // Closing names the PLCs whose address is not their default 0, Idec before Omron.
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  for (const std::uint8_t protocol : {6, 25}) {
    model::NetworkNode node;
    node.type = model::NodeType::Plc;
    node.protocol = protocol;
    node.port = Port::Com1;
    node.address = protocol;
    app.nodes.InsertNode(std::move(node));
  }
  EXPECT_EQ(ClosingNotes(app),
            (std::vector<std::string>{"Note that default PLC address for Idec PLC is 0.",
                                      "Note that default PLC address for Omron PLC is 0."}));
}

TEST_F(Nodes, AnAlarmPlcNodeMakesTheAlarmPopupScreenOnce) {
  // A driver of PLC code 171, defined as the Modbus master is.
  const std::string catalogue = Must(os::ReadTextFile(home.Resolve(model::kAllDriversFile)));
  home.Write(model::kAllDriversFile, catalogue + "Alarm station|171|\n");
  const std::string definition = Must(os::ReadTextFile(home.Resolve("..\\plc\\0009_001.plc")));
  home.Write("..\\plc\\0171_001.plc",
             "Alarm station|171|1|" + definition.substr(definition.find('\n')));
  ASSERT_FALSE(objects::ScreenNumberExists(app, objects::kAlarmPopupScreen));
  Must(AddNode(app, home, Driver(171), Fields(Port::Com1, "01", "Alarms")));
  EXPECT_TRUE(objects::ScreenNumberExists(app, objects::kAlarmPopupScreen));
  const std::size_t screens = app.screens.size();
  Must(AddNode(app, home, Driver(171), Fields(Port::Com1, "02", "More alarms")));
  EXPECT_EQ(app.screens.size(), screens);
}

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
  const model::NodeId id = app.nodes.InsertNode(std::move(module)).id;
  const std::size_t before = app.tags.size();
  test::ScriptedPrompts prompts;
  prompts.WillAnswer(os::Answer::Yes);
  ASSERT_TRUE(AskAndDeleteNode(app, id, prompts));
  EXPECT_GT(app.tags.size(), before);
  EXPECT_TRUE(named("Digital i/p 1"));
  // Channels that still have their module's tags keep them.
  const std::size_t local = app.tags.size();
  model::AddLocalIoChannelTags(app, Port::Com1, 1, 0);
  EXPECT_EQ(app.tags.size(), local);
}

TEST_F(Nodes, OwnAddressesAreStoredOnlyWhenAllThreeAreFree) {
  Must(AddNode(app, home, Driver(9), Fields(Port::Com2, "07", "Two")));
  const model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const std::array<std::uint8_t, 3> before = {
      own.OwnAddressOn(Port::Com1), own.OwnAddressOn(Port::Com2), own.OwnAddressOn(Port::Ethernet)};
  EXPECT_EQ(SetOwnAddresses(app, {9, 7, 0}).Why().text,
            "This Node-address is already defined for Com2");
  const model::NetworkNode& after = *app.nodes.FindOwnPanelNode();
  EXPECT_EQ(after.OwnAddressOn(Port::Com1), before[0]) << "COM1 passed its check, yet waits";
  EXPECT_EQ(after.OwnAddressOn(Port::Com2), before[1]);
  EXPECT_TRUE(SetOwnAddresses(app, {9, 8, 0}));
  EXPECT_EQ(app.nodes.FindOwnPanelNode()->OwnAddressOn(Port::Com1), 9);
  EXPECT_EQ(app.nodes.FindOwnPanelNode()->OwnAddressOn(Port::Com2), 8);
}

}  // namespace
}  // namespace orvek::setup

namespace orvek::setup {
namespace {

TEST(OlderNodes, HaveNoPortsAndAtMost255) {
  test::TemporaryHome home;
  const model::ProductId id = 10;
  ASSERT_FALSE(model::IsEV3OrLaterModel(id));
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
  EXPECT_EQ(SaveOlderNode(app, home, modbus, fields).Why().text,
            "Node address is already defined.");
  fields.address = "4";
  EXPECT_EQ(SaveOlderNode(app, home, modbus, fields).Why().text, "Node name is already defined.");
  {
    ui::MessageBoxPrompts prompts;
    OlderNodesDialog dialog(nullptr, prompts, home, app);
    test::Open(dialog);
    test::Click(dialog, "add");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "address").text(), "4");
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "name").text(), "Node4");
    test::SavePicture(dialog, "orvek32_older_network_configuration");
    test::Click(dialog, "ok");
    EXPECT_NE(app.nodes.FindNodeByAddress(4, model::Port::Own, false), nullptr);
  }
  // Editing a node may keep its own address and name.
  fields.address = "3";
  EXPECT_TRUE(SaveOlderNode(app, home, modbus, fields, node));

  // The panel and 254 PLCs: the 255th node is the last one.
  int address = 1;
  while (app.nodes.size() < kMaxOlderNodes) {
    while (!app.nodes.IsNodeAddressUnused(static_cast<std::uint8_t>(address), model::Port::Own,
                                          false)) {
      ++address;
    }
    fields.address = std::to_string(address);
    fields.name = "N" + std::to_string(address++);
    ASSERT_TRUE(SaveOlderNode(app, home, modbus, fields)) << app.nodes.size();
  }
  fields.address = std::to_string(address);
  fields.name = "Too many";
  EXPECT_EQ(SaveOlderNode(app, home, modbus, fields).Why().text,
            "More than 255 nodes not allowed.");
}

}  // namespace
}  // namespace orvek::setup
