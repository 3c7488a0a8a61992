/*
 * Adds the default tags that go with PLC nodes, I/O modules, drives and device files, and checks
 * their names, addresses, blocks and access. Tags are found by their exact names, which carry the
 * port and node address. The Modbus tests also follow the node itself, because adding its
 * communication tag writes the chosen register into the node's special data. Where a function is
 * called again with the same arguments, the number of tags has to stay the same.
 */
#include "studio/model/default_node_tags.h"

#include <gtest/gtest.h>

#include "studio/model/plc_catalogue.h"
#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using sample::AddPlcNode;

// Returns the first tag with exactly this name, or null, and the pointer leads into the
// application's own list. Tests assert it before use wherever a missing tag should be reported
// rather than crash.
const Tag* Named(const Application& app, std::string_view name) {
  for (const Tag& tag : app.tags) {
    if (tag.name == name) return &tag;
  }
  return nullptr;
}

TEST(DefaultNodeTags, AModbusNodeBringsItsCommunicationAndStatusTags) {
  Application app = NewApplication(523, formats::Orientation::Horizontal, {}, "");
  NetworkNode& node = AddPlcNode(app, Port::Com1, 1, 9);
  AddDefaultPlcTagsForNodes(app);
  AddNodeStatusTag(app, node.port, node.address);

  const Tag* plcTag = Named(app, "PLC tag 400020 for Com 1 Node 01");
  ASSERT_NE(plcTag, nullptr);
  EXPECT_EQ(plcTag->node, node.id);
  EXPECT_EQ(app.GetTagBlock(*plcTag)->size, 16);
  EXPECT_EQ(app.GetTagBlock(*plcTag)->registerPrefix, "4");
  // Adding the tag changes the node too: its type now says that special data is present, and that
  // data holds register type 4 and number 20, the two halves of 400020.
  EXPECT_EQ(node.type, NodeType::PlcWithSpecialData);
  EXPECT_EQ(ModbusTag::Of(node).registerType, 4);
  EXPECT_EQ(ModbusTag::Of(node).number, 20);

  const Tag* status = Named(app, "Status tag : Com1 : Node address 001");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->address, "S0064");
  EXPECT_EQ(status->bitNumber, 1);
  EXPECT_EQ(status->DisplayText(), "S0064_01 ( Status tag : Com1 : Node address 001 )");

  const std::size_t tags = app.tags.size();
  // Both functions have to recognise the tags they added before.
  AddDefaultPlcTagsForNodes(app);
  AddNodeStatusTag(app, node.port, node.address);
  EXPECT_EQ(app.tags.size(), tags) << "nothing twice";
}

TEST(DefaultNodeTags, AShippedModbusNodeIsMadeAsTheNodeDialogMakesIt) {
  const ::orvek::test::TemporaryHome home;
  Application app = NewApplication(523, formats::Orientation::Horizontal, {}, "");
  // The node is assembled from the shipped files: the driver list gives the entry for driver 9,
  // its model list gives the models, and both go into the node. The default tags then work from a
  // node whose fields came from those files and not from a fixture.
  const auto catalogue = ::orvek::test::Must(ReadCatalogue(home, kSelectedDriversFile));
  const CatalogueEntry driver = ::orvek::test::Must(FindDriver(catalogue, 9));
  const DriverModels models = ::orvek::test::Must(ReadPlcModelList(home, 9));
  NetworkNode& node =
      app.nodes.InsertNode(ConstructNetworkNode(driver, models, Port::Com1, 1, "Com1 : Node1", 1));
  EXPECT_EQ(node.registerLength, '6');
  EXPECT_EQ(node.ModelName(), "Modbus RTU");
  EXPECT_EQ(node.definitionFile, "..\\plc\\0009_001.plc");
  AddDefaultPlcTagsForNodes(app);
  AddNodeStatusTag(app, node.port, node.address);
  EXPECT_NE(Named(app, "PLC tag 400020 for Com 1 Node 01"), nullptr);
  EXPECT_NE(Named(app, "Status tag : Com1 : Node address 001"), nullptr);
}

TEST(DefaultNodeTags, TheSecondMasterModelReadsSingleRegisters) {
  Application app = sample::Bare(523);
  NetworkNode& node = AddPlcNode(app, Port::Com2, 3, 9);
  // Model index 2 of driver 9 gets a block of one register instead of 16.
  node.modelIndex = 2;
  NetworkNode& other = AddPlcNode(app, Port::Com1, 4, 67);
  other.special = {3, 0, 0};
  NetworkNode& set = AddPlcNode(app, Port::Com1, 5, 9);
  // This node already names register type 4 and number 7, so it gets no default tag. The node
  // above, with 3 and zeros, still counts as having none.
  set.special = {4, 7, 0};
  AddDefaultPlcTagsForNodes(app);
  const Tag* single = Named(app, "PLC tag 400020 for Com 2 Node 03");
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(app.GetTagBlock(*single)->size, 1);
  EXPECT_NE(Named(app, "PLC tag 400020 for Com 1 Node 04"), nullptr);
  EXPECT_EQ(Named(app, "PLC tag 400020 for Com 1 Node 05"), nullptr);
}

TEST(DefaultNodeTags, AfterADriver183NodeEverySecondModelReadsSingleRegisters) {
  // The second argument carries the driver number of another node into the call. The same node of
  // driver 90 gets 16 registers after 0 and one register after 183.
  for (const auto& [current, size] : {std::pair{0, 16}, {183, 1}}) {
    Application app = sample::Bare(523);
    AddPlcNode(app, Port::Com1, 2, 90).modelIndex = 2;
    AddDefaultPlcTagsForNodes(app, static_cast<std::uint8_t>(current));
    const Tag* tag = Named(app, "PLC tag 400020 for Com 1 Node 02");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(app.GetTagBlock(*tag)->size, size) << "after driver " << current;
  }
}

TEST(DefaultNodeTags, StatusBitsByPortAndAddress) {
  Application app = sample::Bare(523);
  AddNodeStatusTag(app, Port::Com2, 17);
  const Tag* tag = Named(app, "Status tag : Com2 : Node address 017");
  ASSERT_NE(tag, nullptr);
  // Sixteen node addresses share a status register: 17 is 16 + 1, which gives bit 1 of the second
  // register for Com2, S0081.
  EXPECT_EQ(tag->address, "S0081");
  EXPECT_EQ(tag->bitNumber, 1);
  // A second node of the same register joins its block.
  AddNodeStatusTag(app, Port::Com2, 18);
  // The status tags live in the panel's own node, not in the PLC node they describe.
  EXPECT_EQ(app.nodes.FindOwnPanelNode()->blocks.size(), 1u);
  AddNodeStatusTag(app, Port::Ethernet, 0);
  // The Ethernet port appears as Com3 in the tag name.
  EXPECT_NE(Named(app, "Status tag : Com3 : Node address 000"), nullptr);
}

TEST(DefaultNodeTags, RemoteIoModulesHaveTheirChannels) {
  Application app = sample::Bare(523);
  // The last argument counts modules from 0 while the names count from 1, so 2 becomes Node 03.
  AddIoModuleChannelTags(app, Port::Com1, 1, 2);
  EXPECT_EQ(app.tags.size(), 18u);
  const Tag* digital = Named(app, "Digital I/P 1 for Com 1 Node 03");
  ASSERT_NE(digital, nullptr);
  EXPECT_EQ(digital->address, "D0242");
  EXPECT_EQ(Named(app, "Analog I/P 1 for Com 1 Node 03")->address, "D0230");
  EXPECT_EQ(Named(app, "Digital O/P 1 for Com 1 Node 03")->address, "D0253");
  EXPECT_EQ(Named(app, "Analog O/P 1 for Com 1 Node 03")->access, TagAccess::ReadWrite);
  // The check depends on the port as well: the same module on Com2 has no tags.
  EXPECT_TRUE(HasIoModuleChannelTags(app, Port::Com1, 1, 2));
  EXPECT_FALSE(HasIoModuleChannelTags(app, Port::Com2, 1, 2));

  Application bits = sample::Bare(523);
  AddIoModuleChannelTags(bits, Port::Com2, 3, 1);
  EXPECT_EQ(Named(bits, "Input Channel 1 for Com 2 Node 02")->address, "B2112");
  // Channels take consecutive bits: channel 16 lies 15 after B2112. Output channel 12 at B2155
  // puts the first output at B2144.
  EXPECT_EQ(Named(bits, "Input Channel 16 for Com 2 Node 02")->address, "B2127");
  EXPECT_EQ(Named(bits, "Output Channel 12 for Com 2 Node 02")->address, "B2155");
  EXPECT_EQ(Named(bits, "Input Channel 1 for Com 2 Node 02")->kind, DataKind::Coil);
}

TEST(DefaultNodeTags, DriveAndFrequencyTags) {
  Application app = sample::Bare(523);
  AddFrequencyReferenceTag(app, Port::Com1);
  AddFrequencyReferenceTag(app, Port::Com2);
  // The two ports use neighbouring registers counted down from D0999. The names differ in the case
  // of Com, and the lookup is case-sensitive.
  EXPECT_EQ(Named(app, "External frequency ref:Com1")->address, "D0999");
  EXPECT_EQ(Named(app, "External frequency ref:COM2")->address, "D0998");
  AddDriveJogAndErrorTags(app, Port::Com2);
  EXPECT_EQ(Named(app, "Start/Stop Jog of XtraDrive : Port2")->address, "s0013");
  EXPECT_EQ(app.GetTagBlock(*Named(app, "Start/Stop Jog of XtraDrive : Port2"))->registerType, '3');
  AddDriveParameterTags(app, {98, 99, 100, 103}, Port::Com2, 4);
  // These names end in a space, which the exact comparison needs.
  EXPECT_EQ(Named(app, "Control Word for Com2 Node address 4 ")->access, TagAccess::ReadWrite);
  EXPECT_EQ(Named(app, "Output frequency for Com2 Node address 4 ")->access, TagAccess::ReadOnly);
  AddMicroMasterTags(app, 101, TagAccess::ReadWrite);
  // The register number is the parameter number, so 100 from the list above becomes D0100.
  EXPECT_EQ(Named(app, "Status Word for Com2 Node address 4 ")->address, "D0100");
  EXPECT_EQ(Named(app, "Tag D0101 ")->access, TagAccess::ReadWrite);
}

TEST(DefaultNodeTags, ModbusTagsOfTheNodeDialog) {
  Application app = sample::Bare(523);
  NetworkNode& node = AddPlcNode(app, Port::Com1, 2, 9);
  // A block of 16 from 400100 ends at 400115, which is why 115 and 116 are the two numbers tried
  // next.
  AddModbusAddressTag(app, node.id, 4, 100);
  AddModbusAddressTag(app, node.id, 4, 115);
  AddModbusAddressTag(app, node.id, 4, 116);
  // Register type 1 is written with a leading 0 and gives a coil, so it needs a block apart from
  // the type 4 registers.
  AddModbusAddressTag(app, node.id, 1, 7);
  EXPECT_EQ(node.blocks.size(), 3u) << "400115 joins 400100's block; 400116 lies beyond it";
  EXPECT_EQ(Named(app, "PLC Tag 000007 for Com 1 Node 02")->kind, DataKind::Coil);
}

TEST(DefaultNodeTags, DeviceFiles) {
  ::orvek::test::TemporaryHome home;
  Application app = sample::Bare(40);
  NetworkNode& node = AddPlcNode(app, Port::Own, 4, 69);
  // The file does not exist yet, and the refusal names it.
  EXPECT_EQ(
      ::orvek::test::RefusalText(AddDefaultNodeTagsFromFile(app, home, "DefRtp.txt", node.id)),
      "Error in opening file 'DefRtp.txt'");
  // Reading ends at the empty line, so the entry after it does not become a tag and the count
  // stays at 2.
  home.Write("DefRtp.txt", "D0010|Speed|4|2|\nD0020|Run|0|1|\n\nD0030|After|2|2|\n");
  ASSERT_OK(AddDefaultNodeTagsFromFile(app, home, "DefRtp.txt", node.id));
  EXPECT_EQ(app.tags.size(), 2u);
  // Four bytes make two registers.
  EXPECT_EQ(app.GetTagBlock(*Named(app, "Speed"))->size, 2);
  // The first field is matched against the last argument, so the line with 5 is passed over when 4
  // is asked for.
  home.Write("DefGasAnz.txt", "4|D0001|Gas|2|2|\n5|D0002|Other|2|2|\n");
  ASSERT_OK(AddGasAnalyserTags(app, home, "DefGasAnz.txt", node.id, 4));
  // The second call finds the tag already there, which leaves the total at 3.
  ASSERT_OK(AddGasAnalyserTags(app, home, "DefGasAnz.txt", node.id, 4));
  EXPECT_NE(Named(app, "Gas"), nullptr);
  EXPECT_EQ(Named(app, "Other"), nullptr);
  EXPECT_EQ(app.tags.size(), 3u);
}

}  // namespace
}  // namespace orvek::model
