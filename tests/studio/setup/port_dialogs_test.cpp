/*
 * Checks two dialogs that edit the driver's data of a single node. Each test first builds an
 * application with one node of driver 9, taken from the catalogue of all drivers, and passes its
 * id to the dialog. The first test accepts its entries and reads them from the node; the second
 * only watches the display and cancels. The steps are handed to WhenModal before the dialog is
 * run.
 */
#include "studio/setup/port_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "platform/ui/message_box_prompts.h"
#include "studio/editing/node_rules.h"
#include "studio/editing/port_rules.h"
#include "studio/model/plc_catalogue.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

using editing::AddNode;
using editing::CheckPlcBaudRate;
using editing::CheckPrinterBaudRate;
using editing::ModbusChoice;
using editing::ModbusChoiceOf;
using editing::NodeFields;
using editing::SaveOlderNode;
using editing::SetOwnAddresses;
using editing::StoreMicroMasterWords;
using editing::StoreModbusChoice;
using model::Port;

}  // namespace
}  // namespace orvek::setup

namespace orvek::setup {
namespace {

TEST(SpecialPlcData, TakesEachValueInTheFormatOfItsDefinition) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(10, formats::Orientation::Horizontal, {}, "");
  const auto all = test::Must(model::ReadCatalogue(home, model::kAllDriversFile));
  NodeFields fields;
  fields.address = "5";
  fields.name = "PLC";
  // The id is kept, and the node is looked up again after the dialog has run.
  const model::NodeId id =
      test::Must(SaveOlderNode(app, home, test::Must(model::FindDriver(all, 9)), fields));
  ui::MessageBoxPrompts prompts;
  test::WhenModal dialog([&](QDialog& shown) {
    test::Type(shown, "special1", "1F");
    test::Type(shown, "special3", "2");
    test::SavePicture(shown, "orvek32_special_plc_data");
    test::Click(shown, "ok");
  });
  RunSpecialPlcDataDialog(nullptr, prompts, home, app, id, false);
  EXPECT_TRUE(dialog.Came());
  // Fields count from 1 and the array from 0, so special1 is special[0]. Its format is
  // hexadecimal: 1F is 1 x 16 + 15 = 31.
  EXPECT_EQ(app.nodes.Find(id)->special[0], 31);
  EXPECT_EQ(app.nodes.Find(id)->special[2], 2);
}

TEST(ModbusSettings, ShowTheModbusDigitOfTheBroadcastType) {
  test::TemporaryHome home;
  // The folder is derived from product 523, the product the application is made for below, so the
  // two numbers must change together.
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(523)) + "\\00901a.o",
      "");
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  ASSERT_TRUE(SetOwnAddresses(app, {9, 9, 0}));
  const auto all = test::Must(model::ReadCatalogue(home, model::kAllDriversFile));
  NodeFields fields;
  // Address 0 is the broadcast address of Modbus, so this node stands for all stations at once.
  fields.address = "00";
  fields.name = "All";
  const model::NodeId id =
      test::Must(AddNode(app, home, test::Must(model::FindDriver(all, 9)), fields));
  ui::MessageBoxPrompts prompts;
  test::WhenModal dialog([&](QDialog& shown) {
    test::Click(shown, "broadcast");
    // Reads the label again at each call, because its text changes with the type.
    const auto digit = [&] { return test::Child<QLabel>(shown, "typeDigit").text(); };
    // The first element spells out std::pair so that the braced ones after it can take its type.
    // The digits skip 2, and each is shown after two spaces.
    for (const auto& [type, shownDigit] : {std::pair{"Coils", "  0"},
                                           {"Input Coils", "  1"},
                                           {"Input Register", "  3"},
                                           {"Holding Register", "  4"}}) {
      test::Choose(shown, "broadcastType", type);
      EXPECT_EQ(digit(), shownDigit) << type;
    }
    test::SavePicture(shown, "orvek32_modbus_plc_data");
    // Only the display is under test, so nothing needs to be stored.
    test::Click(shown, "cancel");
  });
  RunModbusPlcDataDialog(nullptr, prompts, app, id);
  EXPECT_TRUE(dialog.Came());
}

}  // namespace
}  // namespace orvek::setup

namespace orvek::setup {
namespace {}  // namespace
}  // namespace orvek::setup
