#include "studio/fblocks/product_texts.h"

#include <gtest/gtest.h>

#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::fblocks {
namespace {

TEST(ProductTexts, ReadTheProductListWithItsDefaults) {
  const os::Profile list(
      "[760]\nModelCount=4\nVersion1=V1.00\n[10]\nModelCount=0\nVersion1=X\n"
      "[Message]\nMessage=Panel\nMessage18=Eighteen\n[ByMessage]\nMessage1=Us\n");
  EXPECT_EQ(ReadModelVersion(list, "760", 0), "V1.00");
  EXPECT_EQ(ReadModelVersion(list, "760", 2), "1");
  EXPECT_EQ(ReadModelVersion(list, "10", 0), std::nullopt);
  EXPECT_EQ(ReadPowerOnMessage(list, 523, formats::Orientation::Horizontal), "Panel");
  EXPECT_EQ(ReadPowerOnMessage(list, 861, formats::Orientation::Horizontal), "Eighteen");
  EXPECT_EQ(ReadPowerOnMessage(list, 601, formats::Orientation::Vertical), "1");
  EXPECT_EQ(ReadByMessage(list), "Us");
  EXPECT_EQ(ReadByMessage(os::Profile()), "1");
}

TEST(ProductTexts, TakeTheShippedTablesAndReportAMissingOne) {
  const test::TemporaryHome home;
  model::Application app;
  app.productId = 523;
  std::vector<os::Notice> notices;
  const ProductInfoInputs panel = ProductInfoInputsFor(app, home, notices);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(panel.version, "V1.00");
  EXPECT_EQ(panel.modelName, "Orvek760");
  EXPECT_TRUE(panel.noAnalogIO);
  EXPECT_EQ(panel.layout[0], 4);

  home.Remove("..\\Config\\UnitParameter.txt");
  app.productId = 601;
  app.orientation = formats::Orientation::Vertical;
  app.nodes.Append({.port = formats::Port::Com1, .protocol = 9});
  const ProductInfoInputs unit = ProductInfoInputsFor(app, home, notices);
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_EQ(notices[0].text, "Error in opening UnitParameter.txt file");
  EXPECT_EQ(unit.layout, UnitLayout{});
  ASSERT_TRUE(unit.drivers[0]);
  EXPECT_EQ(unit.drivers[0]->texts,
            (std::vector<std::string>{"\"Modbus RTU\"", "\"master\"", "\"on COM1\""}));
  EXPECT_FALSE(unit.drivers[1]);
}

}  // namespace
}  // namespace orvek::fblocks
