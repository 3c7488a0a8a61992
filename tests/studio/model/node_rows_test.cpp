/*
 * Checks the display texts for products and network nodes: model names looked up in a ProductList,
 * and tab-separated rows built from the nodes of an Application. The first test reads its list
 * from a temporary home; the second parses a small profile text, so its expected rows rest only on
 * what the test itself sets up.
 */
#include "studio/model/node_rows.h"

#include <gtest/gtest.h>

#include "tests/studio/model/fixtures.h"
#include "tests/support/folders.h"

namespace orvek::model {
namespace {

TEST(ProductList, TheShippedListNamesEveryVariant) {
  const ::orvek::test::TemporaryHome home;
  const ProductList products = ProductList::Read(home);
  for (const Product& product : ProductTable()) {
    for (ProductId id = product.first; id <= product.last; ++id) {
      // Ids without a product-list section have no name to look up, and 933 is left out by number.
      if (!IsEV3OrLaterModel(id) || product.productListSection.empty() || id == 933) continue;
      EXPECT_FALSE(PanelModelText(id, products, true).empty()) << id;
    }
  }
  EXPECT_EQ(PanelModelText(803, products, true), "Tuk 05 C");
  EXPECT_EQ(PanelModelText(523, products, true), "Orvek760");
  EXPECT_EQ(PanelModelText(512, products, false), "Orvek 230");
  EXPECT_EQ(PanelModelText(646, products, false), "");
  EXPECT_EQ(products.GetProductListModelEntry("Nothing", 0), std::nullopt);
  EXPECT_EQ(products.Text("Message", "Missing"), "1");
  EXPECT_EQ(products.ModelVersion("10", 0), "V1.00");
  EXPECT_TRUE(products.ModelHasNoAnalogIO(501));
  EXPECT_FALSE(products.ModelHasNoAnalogIO(821));
  EXPECT_TRUE(products.ModelHasNoAnalogIO(509));
  EXPECT_TRUE(ProductList().ModelHasNoAnalogIO(821)) << "a missing list counts no channels";
}

TEST(NodeRows, TheListsShowPortsAddressesAndModels) {
  const ProductList products(os::Profile("[760]\nModelCount=1\n"));
  Application app = sample::Bare(523);
  NetworkNode& own = app.nodes.front();
  // The panel's own row prints the first two of these numbers as its second and third columns, 002
  // and 003.
  own.special = {2, 3, 0};
  NetworkNode& plc = sample::AddPlcNode(app, Port::Com2, 7, 9, "Press");
  plc.plcName = "Modbus RTU master";
  plc.modelNames = {"Modbus RTU"};
  // The last column of the first row form counts blocks, not tags: this one block makes it 00001
  // although no tag is added.
  sample::AddBlock(plc, "400001", 16, "4");
  EXPECT_EQ(NodeRowEv3(app, own, products),
            "000\t002\t003\tOperator Panel\tOrvek760 ( Horizontal )\t00000");
  // A PLC node shows dashes in the two columns that only the panel's row fills here.
  EXPECT_EQ(NodeRowEv3(app, plc, products),
            "-----\t007\t-----\tPress\tModbus RTU master  ( Modbus RTU )\t00001");
  EXPECT_EQ(NodeRow(app, plc, products),
            "007\tPress\tModbus RTU master  ( Modbus RTU )\t00001\t\t02");
  EXPECT_EQ(NodeChoiceText(plc), "[ 007 : COM2 ]  Modbus RTU master  ( Modbus RTU )");
}

}  // namespace
}  // namespace orvek::model
