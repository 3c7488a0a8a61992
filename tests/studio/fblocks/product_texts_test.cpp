/*
 * Checks how the texts and tables for the product information source are looked up, first from a
 * small list held in memory and then from the configuration files of a temporary home.
 * ProductInfoInputsFor combines the lookups for an application and adds a notice for a table it
 * cannot open. Each test edits only its own home, so removing or replacing a file there does not
 * reach the others.
 */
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
  // Positions count from 0 and keys from 1, so position 0 reads Version1. Position 2 lies within
  // ModelCount but has no Version3, which gives the default "1". A ModelCount of 0 gives no
  // version at all, even though Version1 is present.
  EXPECT_EQ(ReadModelVersion(list, "760", 0), "V1.00");
  EXPECT_EQ(ReadModelVersion(list, "760", 2), "1");
  EXPECT_EQ(ReadModelVersion(list, "10", 0), std::nullopt);
  EXPECT_EQ(ReadPowerOnMessage(list, 523, formats::Orientation::Horizontal), "Panel");
  EXPECT_EQ(ReadPowerOnMessage(list, 861, formats::Orientation::Horizontal), "Eighteen");
  // The vertical unit has no message of its own here and gets the default "1", not the general
  // "Panel".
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
  // The same list was empty after the first call, so this one notice comes from the removed table.
  // The lookup carries on: the layout falls back to defaults and the driver texts are still found.
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_EQ(notices[0].text, "Error in opening UnitParameter.txt file");
  EXPECT_EQ(unit.layout, UnitLayout{});
  ASSERT_TRUE(unit.drivers[0]);
  EXPECT_EQ(unit.drivers[0]->texts,
            (std::vector<std::string>{"\"Modbus RTU\"", "\"master\"", "\"on COM1\""}));
  EXPECT_FALSE(unit.drivers[1]);
}

// The generated texts take each model's entry of the section and place that the product list
// gives it: the 10 family's 825 and its keypad model 826 both read the fifth model's keys.
TEST(ProductTexts, EachModelReadsItsEntryOfTheProductList) {
  const test::TemporaryHome home;
  // Version7 is a trap for 826, which must share Version6 with 825. ModelCount=10 together with
  // Version10 shows that the last entry counts as inside the list.
  home.Write("..\\Config\\ProductList.inf",
             "[10]\nModelCount=6\nVersion1=V10\nVersion2=V821\nVersion5=V824\nVersion6=V825\n"
             "Version7=none\nModel6=Ten-5\n[18]\nModelCount=6\nVersion6=V845\n[140]\n"
             "ModelCount=10\nVersion10=V909\n[720]\nModelCount=3\nVersion2=V688\n");
  const struct {
    model::ProductId id;
    std::optional<std::string> version;
  } cases[] = {{501, "V10"},        {821, "V821"},      {824, "V824"}, {825, "V825"},
               {826, "V825"},       {845, "V845"},      {909, "V909"}, {688, "V688"},
               {921, std::nullopt}, {530, std::nullopt}};
  for (const auto& c : cases) {
    model::Application app;
    app.productId = c.id;
    std::vector<os::Notice> notices;
    EXPECT_EQ(ProductInfoInputsFor(app, home, notices).version, c.version) << c.id;
  }
  model::Application keypad;
  keypad.productId = 826;
  std::vector<os::Notice> notices;
  EXPECT_EQ(ProductInfoInputsFor(keypad, home, notices).modelName, "Ten-5");
}

}  // namespace
}  // namespace orvek::fblocks
