/*
 * Checks the rules for the PLC nodes of a project: what AddNode, ChangeNode and SetOwnAddresses
 * refuse, with the exact text, and what they store when they accept. The fixture tests share a
 * project and a temporary home whose driver catalogue is built first, because a node is added from
 * a catalogue entry. The ProtocolRules test needs no home: it asks the rule functions by protocol
 * number and inserts its nodes by hand.
 */
#include "studio/editing/node_rules.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"
#include "studio/editing/port_rules.h"
#include "studio/model/default_node_tags.h"
#include "studio/objects/builtin_screens.h"
#include "tests/studio/editing/node_rules_fixture.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::editing {
namespace {

using model::Port;
using orvek::test::Must;

// The steps build on each other: each refusal is caused by a node or an own address stored before
// it, so their order matters.
TEST_F(NodeRulesTest, TheProtocolRulesRefuseWhatThePortCannotCarry) {
  ASSERT_TRUE(SetOwnAddresses(app, {9, 9, 0}));  // so that address 0 is free on COM1
  // A Modbus slave takes its port alone.
  Must(AddNode(app, home, Driver(39), Fields(Port::Com2, "05", "Slave", 2)));
  // Address 06 and the name are both free on COM2, so the slave already there is the one reason
  // left for the refusal.
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com2, "06", "Other")).Why().text,
            "This port has slave protocol already defined.\nMultidropping with slave protocol is "
            "not allowed.");
  EXPECT_EQ(AddNode(app, home, Driver(39), Fields(Port::Com1, "00", "Zero", 2)).Why().text,
            "For Modbus slave protocol node address 0 is not allowed. Valid address range for this "
            "protocol is ( 1 to 255 )");
  const model::NodeId first = Must(AddNode(app, home, Driver(9), Fields(Port::Com1, "01", "A")));
  // Same address with a new name, then a new address with the same name: each message has one
  // possible cause.
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com1, "01", "B")).Why().text,
            "Node address is already defined.");
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com1, "02", "A")).Why().text,
            "Node name is already defined.");
  EXPECT_EQ(AddNode(app, home, Driver(9), Fields(Port::Com1, "", "B")).Why().text,
            "Node address is not defined.");
  // A response timeout of 5 does not refuse the node, but it is not kept either: the stored node
  // has 800.
  NodeFields late = Fields(Port::Com1, "03", "Late");
  late.timing.responseTimeoutMs = 5;
  const model::NodeId lateId = Must(AddNode(app, home, Driver(9), late));
  EXPECT_EQ(app.nodes.Find(lateId)->timing.responseTimeoutMs, 800u);

  // Renaming a node checks its own port: the name of a node on another port is free.
  EXPECT_TRUE(ChangeNode(app, home, first, Fields(Port::Com1, "01", "Slave")));
  // Late is on COM1, the port of the node being renamed. That node's own address 01 does not count
  // as a duplicate of itself.
  EXPECT_EQ(ChangeNode(app, home, first, Fields(Port::Com1, "01", "Late")).Why().text,
            "Node name is already defined.");
}

TEST(ProtocolRules, GiveEachProtocolItsSettingsDialogAndTiming) {
  struct Case {
    std::uint8_t protocol;
    model::NodeType type;
    SpecificSettings settings;
  };
  using T = model::NodeType;
  using S = SpecificSettings;
  // Neither the protocol nor the type decides alone: 25 gives DataFormat as a Plc and SpecialData
  // with special data, while 3 with special data gives None.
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
  // One number above 255, three parts, five parts, an empty part, letters and an empty text.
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
    // The protocol number serves as the address: 6 and 25 differ from the default 0, which calls
    // for the notes, and from each other on the shared port.
    node.address = protocol;
    app.nodes.InsertNode(std::move(node));
  }
  EXPECT_EQ(ClosingNotes(app),
            (std::vector<std::string>{"Note that default PLC address for Idec PLC is 0.",
                                      "Note that default PLC address for Omron PLC is 0."}));
}

TEST_F(NodeRulesTest, AnAlarmPlcNodeMakesTheAlarmPopupScreenOnce) {
  // A driver of PLC code 171, defined as the Modbus master is.
  const std::string catalogue = Must(os::ReadTextFile(home.Resolve(model::kAllDriversFile)));
  // The whole text is written back with one line more, so the drivers found before can still be
  // found.
  home.Write(model::kAllDriversFile, catalogue + "Alarm station|171|\n");
  const std::string definition = Must(os::ReadTextFile(home.Resolve("..\\plc\\0009_001.plc")));
  // The first line is replaced by one for code 171; everything from the first line break on is the
  // Modbus definition unchanged.
  home.Write("..\\plc\\0171_001.plc",
             "Alarm station|171|1|" + definition.substr(definition.find('\n')));
  // Without this the check after AddNode would also pass on a screen that had been there from the
  // start.
  ASSERT_FALSE(objects::ScreenNumberExists(app, objects::kAlarmPopupScreen));
  Must(AddNode(app, home, Driver(171), Fields(Port::Com1, "01", "Alarms")));
  EXPECT_TRUE(objects::ScreenNumberExists(app, objects::kAlarmPopupScreen));
  const std::size_t screens = app.screens.size();
  Must(AddNode(app, home, Driver(171), Fields(Port::Com1, "02", "More alarms")));
  EXPECT_EQ(app.screens.size(), screens);
}

TEST_F(NodeRulesTest, OwnAddressesAreStoredOnlyWhenAllThreeAreFree) {
  Must(AddNode(app, home, Driver(9), Fields(Port::Com2, "07", "Two")));
  const model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  // The three addresses are copied out, because own refers to the live node and would show a
  // change on both sides of the comparison.
  const std::array<std::uint8_t, 3> before = {
      own.OwnAddressOn(Port::Com1), own.OwnAddressOn(Port::Com2), own.OwnAddressOn(Port::Ethernet)};
  // The addresses stand in the order COM1, COM2, Ethernet. 9 is free on COM1, but 7 belongs to the
  // node just added on COM2, and this one clash must keep back all three.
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
}  // namespace orvek::editing
