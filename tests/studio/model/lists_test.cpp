/*
 * Exercises the ordered lists of a project: nodes, tags, blocks, screens and the objects on a
 * screen, together with the geometry that keeps objects on the display. Most tests start from a
 * bare project, insert out of order through the sample helpers and compare the resulting order.
 * Insertion and the explicit sorts have to agree, since records refer to tags by their position.
 * Changing a sort key in place does not move an element, so the matching sort must be called
 * afterwards.
 */
#include <gtest/gtest.h>

#include "studio/model/application.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/model/test_objects.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using sample::AddBlock;
using sample::AddPlcNode;
using sample::AddScreen;
using sample::AddTag;

std::vector<std::string> Names(const NodeList& nodes) {
  std::vector<std::string> names;
  for (const NetworkNode& node : nodes) names.push_back(node.name);
  return names;
}

TEST(NodeList, NodesStayInAddressOrderAndKeepTheirIdentity) {
  Application app = sample::Bare(523);
  AddPlcNode(app, Port::Com1, 5, 9, "five");
  const NodeId three = AddPlcNode(app, Port::Com1, 3, 9, "three").id;
  AddPlcNode(app, Port::Com2, 5, 9, "five again");
  EXPECT_EQ(Names(app.nodes),
            (std::vector<std::string>{"Operator Panel", "three", "five", "five again"}));
  // Writing the address through Find leaves the node where it was until the sort runs. Node three
  // then holds 9, the highest address, so it comes last and the next address offered is 10.
  app.nodes.Find(three)->address = 9;
  app.nodes.SortNodesByAddress();
  EXPECT_EQ(app.nodes.back().id, three);
  EXPECT_EQ(app.nodes.NextNodeAddress(), 10);
  // With 128 in use there is no higher address to offer, and the answer is 0 instead of 129.
  AddPlcNode(app, Port::Com1, 128, 9, "last");
  EXPECT_EQ(app.nodes.NextNodeAddress(), 0);
}

TEST(NodeList, AddressesAndNamesAreTakenPerPort) {
  Application app = sample::Bare(523);
  NetworkNode& own = app.nodes.front();
  own.special[0] = 4;  // The panel is 4 on COM2.
  AddPlcNode(app, Port::Com1, 2, 9, "Press");
  EXPECT_FALSE(app.nodes.IsNodeAddressUnusedOnPort(2, Port::Com1));
  EXPECT_TRUE(app.nodes.IsNodeAddressUnusedOnPort(2, Port::Com2));
  EXPECT_FALSE(app.nodes.IsNodeAddressUnusedOnPort(4, Port::Com2));
  // Address 0 counts as taken although no PLC was given it.
  EXPECT_FALSE(app.nodes.IsNodeAddressUnusedOnPort(0, Port::Com1));
  EXPECT_TRUE(app.nodes.IsNodeNameUnusedOnPort("Press", Port::Com2));
  EXPECT_FALSE(app.nodes.IsNodeNameUnusedOnPort("Press", Port::Com1));
  EXPECT_FALSE(app.nodes.IsNodeNameUnusedOnPort("Operator Panel", Port::Com2));
  // Address 2 is in use on COM1 only, and the per-port check above called it free on COM2. With
  // false as the last argument this check still answers that it is taken.
  EXPECT_FALSE(app.nodes.IsNodeAddressUnused(2, Port::Com2, false));
  EXPECT_TRUE(app.nodes.PortAllowsMultidrop(Port::Com2));
  // The node's protocol, 77, is what ends multidrop on COM2; the port allowed it just before.
  AddPlcNode(app, Port::Com2, 7, 77);
  EXPECT_FALSE(app.nodes.PortAllowsMultidrop(Port::Com2));
  EXPECT_EQ(app.nodes.CountNodesOnPort(Port::Com1), 1);
}

TEST(NodeList, PortSettingsComeFromTheLastNodeOfEachPort) {
  Application app = sample::Bare(523);
  AddPlcNode(app, Port::Com1, 1, 9).portSettings = {2, 1, 1, 0, 0};
  AddPlcNode(app, Port::Com1, 2, 9).portSettings = {3, 0, 1, 1, 5};
  // The second entry is filled with values of its own because COM2 has no PLC here: the copy must
  // leave that entry alone, and a default would not show an overwrite.
  std::array<PortSettings, 2> settings = {PortSettings{}, PortSettings{6, 2, 0, 1, 9}};
  app.nodes.CopyPortSettingsFromNodes(settings);
  EXPECT_EQ(settings[0], (PortSettings{3, 0, 1, 1, 5}));
  EXPECT_EQ(settings[1], (PortSettings{6, 2, 0, 1, 9}));
  settings[0] = PortSettings::Standard();
  app.nodes.CopyPortSettingsToNodes(settings);
  EXPECT_EQ(app.nodes.back().portSettings, PortSettings::Standard());
}

// Both refusals leave the project as it was. After the one permitted deletion the panel and the
// PLC with its tag remain, hence the size of two.
TEST(NodeList, ANodeWithTagsOrThePanelStays) {
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  AddTag(app, plc, AddBlock(plc, "400001", 1, "4"), "400001", "Tag");
  EXPECT_EQ(::orvek::test::RefusalText(DeleteNode(app, plc.id)),
            "Tags are defined for the selected node, hence node can not be deleted.");
  EXPECT_EQ(::orvek::test::RefusalText(DeleteNode(app, app.nodes.front().id)),
            "Deleting of Orvek node is not allowed.");
  const NodeId empty = AddPlcNode(app, Port::Com2, 1, 9).id;
  ASSERT_OK(DeleteNode(app, empty));
  EXPECT_EQ(app.nodes.size(), 2u);
}

// The panel ends up at 1, the address the PLC had, and the list is in order again afterwards, with
// the PLC at the front.
TEST(NodeList, ThePanelTakesANodesOldAddress) {
  Application app = sample::Bare(523);
  NetworkNode& plc = AddPlcNode(app, Port::Com1, 1, 9);
  GivePanelNodeAddress(app, plc.id, 0);
  EXPECT_EQ(app.nodes.FindOwnPanelNode()->address, 1);
  EXPECT_EQ(app.nodes.front().id, plc.id);
}

std::vector<std::string> TagNames(const TagList& tags) {
  std::vector<std::string> names;
  for (const Tag& tag : tags) names.push_back(tag.name);
  return names;
}

// Within a node the word comes before its bits, and the bits go by number: 400001, then bit 1,
// then bit 3. The node's address outranks the tag's, so 400001 on node 3 follows 400005 on node 2.
TEST(TagList, TagsGoByNodeAddressThenAddress) {
  Application app = sample::Bare(523);
  NetworkNode& two = AddPlcNode(app, Port::Com1, 2, 9);
  NetworkNode& three = AddPlcNode(app, Port::Com1, 3, 9);
  PlcBlock& block2 = AddBlock(two, "400001", 16, "4");
  PlcBlock& block3 = AddBlock(three, "400001", 16, "4");
  AddTag(app, three, block3, "400001", "on three");
  AddTag(app, two, block2, "400005", "late");
  AddTag(app, two, block2, "400001", "bit 3", DataKind::RegisterBit, 0, TagAccess::ReadWrite, 3);
  AddTag(app, two, block2, "400001", "bit 1", DataKind::RegisterBit, 0, TagAccess::ReadWrite, 1);
  AddTag(app, two, block2, "400001", "word");
  // This tag shares address 400005 with "late" and was inserted after it, so it must stay behind
  // it, both on insertion and after the sort.
  app.tags.InsertTagSorted(InitTagRecord(DataKind::Register, TagAccess::ReadWrite, "400005", 0,
                                         "late high byte", 1, 1, two, "4", block2.id),
                           app.nodes);
  const std::vector<std::string> sorted{"word", "bit 1",          "bit 3",
                                        "late", "late high byte", "on three"};
  EXPECT_EQ(TagNames(app.tags), sorted) << "an equal address key keeps its order";
  app.tags.SortTagList(app.nodes);
  EXPECT_EQ(TagNames(app.tags), sorted);
  EXPECT_EQ(TagRecordSize(app.tags.front(), 521), 12u);
  EXPECT_EQ(TagRecordSize(app.tags.front(), 500), 12u);
  // On product 500 the address length shows in the record: six characters give 12 bytes and five
  // give 11. On 521 both lengths give 12.
  Tag five = app.tags.front();
  five.address = "D0005";
  EXPECT_EQ(TagRecordSize(five, 521), 12u);
  EXPECT_EQ(TagRecordSize(five, 500), 11u);
  EXPECT_EQ(BlockRecordSize(PlcBlock{.start = "D0005"}, 521), 10u);
}

TEST(TagList, InsertionKeepsTheOrderOfTwoPortsAtOneAddress) {
  // The tags of a block are numbered in list order, so a tag put anywhere but where the sort
  // puts it would take another tag's number.
  Application app = sample::Bare(523);
  // Both nodes have address 2, so only the port separates them. Comparing node addresses alone
  // would mix their tags: 400002 of the second node would land before 400004 of the first.
  NetworkNode& first = AddPlcNode(app, Port::Com1, 2, 9);
  NetworkNode& second = AddPlcNode(app, Port::Com2, 2, 9);
  PlcBlock& block1 = AddBlock(first, "400001", 16, "4");
  PlcBlock& block2 = AddBlock(second, "400001", 16, "4");
  AddTag(app, first, block1, "400004", "1: 400004");
  AddTag(app, second, block2, "400002", "2: 400002");
  app.tags.SortTagList(app.nodes);
  AddTag(app, second, block2, "400003", "2: 400003");
  AddTag(app, first, block1, "400001", "1: 400001");
  AddTag(app, second, block2, "400001", "2: 400001");
  // Tag addresses compare with case, so S0002 sorts before s0001 although its number is higher.
  // Blocks follow a different rule, tested below.
  AddTag(app, first, block1, "s0001", "1: s0001");
  AddTag(app, first, block1, "S0002", "1: S0002");
  const std::vector<std::string> inserted = TagNames(app.tags);
  EXPECT_EQ(inserted, (std::vector<std::string>{"1: 400001", "1: 400004", "1: S0002", "1: s0001",
                                                "2: 400001", "2: 400002", "2: 400003"}));
  // Sorting again must change nothing; a difference would mean that insertion and sort use
  // different orders.
  app.tags.SortTagList(app.nodes);
  EXPECT_EQ(TagNames(app.tags), inserted);
}

// Case only breaks ties: s0003 precedes S0003, but S0002 precedes both because its number is
// lower. Equal starts are both kept.
TEST(BlockList, BlocksGoByStartAddressCaseBlindLowerCaseFirst) {
  Application app = sample::Bare(523);
  NetworkNode& own = app.nodes.front();
  for (const char* start : {"S0003", "s0010", "s0003", "S0002", "s0003"}) {
    AddBlock(own, start, 1, std::string(1, start[0]));
  }
  std::vector<std::string> order;
  for (const PlcBlock& block : own.blocks) order.push_back(block.start);
  EXPECT_EQ(order, (std::vector<std::string>{"S0002", "s0003", "s0003", "S0003", "s0010"}));
}

TEST(ScreenList, ScreensGoByNumberAndObjectsByLayer) {
  Application app = sample::Bare(523);
  AddScreen(app, 5).name = "first five";
  AddScreen(app, 3);
  AddScreen(app, 5).name = "second five";
  EXPECT_EQ(app.screens[0].number, 3);
  EXPECT_EQ(app.screens[1].name, "first five");
  EXPECT_EQ(app.screens[2].name, "second five");
  EXPECT_EQ(app.screens.ProposeNextScreenNumber(true), 6);
  AddScreen(app, 7000);
  // With true the screen at 7000 is passed over and the proposal stays at 6, one above screen 5.
  // With false it follows the highest number, giving 7001.
  EXPECT_EQ(app.screens.ProposeNextScreenNumber(true), 6);
  EXPECT_EQ(app.screens.ProposeNextScreenNumber(false), 7001);
  AddScreen(app, 65534);
  // After 65534 no further number is proposed, and 0 stands for that.
  EXPECT_EQ(app.screens.ProposeNextScreenNumber(false), 0);
  EXPECT_EQ(app.screens.ProposeScreenNumber(ScreenType::Popup, true), 1);

  Screen& screen = app.screens[0];
  sample::TestObject& top = sample::Place(screen, ObjectTypeCode::Text);
  top.layer = 3;
  screen.SortObjectsByLayer();
  sample::TestObject& entry = sample::Place(screen, ObjectTypeCode::RegisterEntry);
  sample::Place(screen, ObjectTypeCode::Rectangle);
  // Object numbers count from one. The two objects placed later rank below layer 3, so top is the
  // third of three.
  EXPECT_EQ(screen.ObjectNumber(top), 3);
  // The entry field moves to layer 4, one above the highest layer in use, and so becomes number 3.
  // Once top is removed it drops to 2, because numbers are positions and not stored ids.
  screen.SetDataEntryLayers();
  EXPECT_EQ(entry.layer, 4);
  EXPECT_EQ(screen.ObjectNumber(entry), 3);
  EXPECT_NE(screen.RemoveObjectFromScreen(top), nullptr);
  EXPECT_EQ(screen.ObjectNumber(entry), 2);
  EXPECT_EQ(GetScreenList(app, true), app.screens.begin());
  AddScreen(app, formats::kPasswordScreen);
  // The added password screen is skipped, and the list still begins at screen 3.
  EXPECT_EQ(GetScreenList(app, true)->number, 3);
}

TEST(ScreenGeometry, ObjectsStayOnTheDisplayAndInTheirPopup) {
  const DisplayGeometry display{.width = 320, .height = 240};
  // The object is shifted, not cut: its right edge goes from 330 to 319, the last column, and its
  // left edge moves by the same 11, from 300 to 289.
  EXPECT_EQ(ClampObjectToDisplay({300, 10, 330, 20}, formats::Border::None, display, false),
            (raster::Rect{289, 10, 319, 20}));
  // A double border keeps three more pixels clear, so the object moves from 1 to 4 in both
  // directions at its old size.
  EXPECT_EQ(ClampObjectToDisplay({1, 1, 10, 10}, formats::Border::Double, display, false),
            (raster::Rect{4, 4, 13, 13}));
  EXPECT_EQ(ClampObjectToDisplay({0, 0, 300, 300}, formats::Border::None, display, true),
            (raster::Rect{0, 0, 478, 239}));

  raster::Rect area{10, 10, 209, 109};   // 100 pixels high.
  raster::Rect object{20, 20, 69, 169};  // 150 pixels high.
  // The popup grows to hold the taller object. The object's edges are 149 apart and it must end
  // one row above the popup's bottom, so the popup's edges become 150 apart.
  FitObjectIntoPopup(object, area, display, true);
  EXPECT_EQ(area.bottom - area.top, 150);
  EXPECT_EQ(object.top, area.top);
  EXPECT_EQ(object.bottom, area.bottom - 1);
  // This object lies wholly above the popup and is brought down inside it, to 12 rows below the
  // top edge.
  raster::Rect above{20, 0, 30, 5};
  FitObjectIntoPopup(above, area, display, true);
  EXPECT_EQ(above.top, area.top + 12);
  EXPECT_EQ(PopupCloseButtonRect(area, true), (raster::Rect{179, 10, 208, 30}));
}

}  // namespace
}  // namespace orvek::model
