/*
 * Checks the settings that belong to a port or to the driver on it: the baud rates, the Modbus
 * choice that becomes a node's special bytes, and the five words of a drive. The two storing tests
 * follow one path: an input with a single wrong value is refused and the node compared with its
 * earlier state, then a good input is stored and read back. This shows that checking is finished
 * before writing begins.
 */
#include "studio/editing/port_rules.h"

#include <gtest/gtest.h>

#include "studio/editing/node_rules.h"
#include "studio/model/plc_catalogue.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::editing {
namespace {

using model::Port;

TEST(PortSettings, RefuseTheBaudRatesThatTheDriverOrPortCannotRun) {
  const auto app = [](model::ProductId id) {
    return model::NewApplication(id, formats::Orientation::Horizontal, {}, "");
  };
  const model::Application oki = app(509);
  const model::Application withEthernet = app(522);
  // The cases for driver 9 are meant for this processor family, so a change of the model's family
  // stops the test here.
  ASSERT_EQ(model::DriverObjectFolder(509), "Oki");
  struct Case {
    // A reference, so the applications have to outlive the table; they are locals declared before
    // it.
    const model::Application& app;
    int driver;
    int baud;
    std::string refusal;
  };
  const std::string only192 =
      "For selected model, Siemens-S7 300 protocol is supported with baudrate 19.2k only.";
  const std::string both =
      "For selected model, Siemens-S7 300 protocol is supported with baudrate 19.2k and 187.5k "
      "only";
  // The baud is a code and not a rate: for driver 77, code 2 passes on the model that runs 19.2k
  // only, and code 6 passes just on the one that runs 187.5k too.
  for (const Case& test : {Case{oki, 9, 6, "This baud rate is not supported."}, Case{oki, 9, 5, ""},
                           Case{oki, 77, 6, ""}, Case{oki, 77, 1, both},
                           Case{withEthernet, 77, 6, only192}, Case{withEthernet, 77, 2, ""}}) {
    const Status status = CheckPlcBaudRate(test.app, test.driver, test.baud);
    EXPECT_EQ(status ? "" : status.Why().text, test.refusal) << test.driver << " " << test.baud;
  }
  // Code 1 fails on COM2 and passes on COM1, so the port takes part in the decision.
  EXPECT_FALSE(CheckPrinterBaudRate(oki, Port::Com2, 1));
  EXPECT_TRUE(CheckPrinterBaudRate(oki, Port::Com1, 1));
  EXPECT_TRUE(CheckPrinterBaudRate(oki, Port::Com2, 2));
}

TEST(ModbusSettings, AreCheckedBeforeAnyIsStored) {
  test::TemporaryHome home;
  home.Write(
      "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(523)) + "\\00901a.o",
      "");
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  const auto all = test::Must(model::ReadCatalogue(home, model::kAllDriversFile));
  NodeFields fields;
  fields.address = "01";
  fields.name = "PLC";
  const model::NodeId id =
      test::Must(AddNode(app, home, test::Must(model::FindDriver(all, 9)), fields));
  // A copy and not a reference, or the comparison after the refusal would compare the node with
  // itself.
  const model::NetworkNode before = *app.nodes.Find(id);

  ModbusChoice choice = ModbusChoiceOf(app, before);
  choice.registerType = 0;
  choice.forceMultipleWrites = true;
  // The register type and the write flag are already changed and valid; the address alone is
  // wrong, and it must keep the others from being stored.
  choice.address = 0;
  EXPECT_EQ(StoreModbusChoice(app, id, choice).Why().text, "Invalid address");
  EXPECT_EQ(app.nodes.Find(id)->special, before.special) << "a refusal and Cancel keep the node";

  choice.address = 0x1234;
  ASSERT_TRUE(StoreModbusChoice(app, id, choice));
  // The address 0x1234 fills the last two bytes with its low byte first: 0x34, then 0x12.
  EXPECT_EQ(app.nodes.Find(id)->special, (std::array<std::uint8_t, 3>{0x41, 0x34, 0x12}));
}

TEST(MicroMaster, StoresTheDriveWordsWithTheirTagsOnlyWhenAllAreInRange) {
  model::Application app = model::NewApplication(523, formats::Orientation::Horizontal, {}, "");
  model::NetworkNode drive;
  drive.type = model::NodeType::Plc;
  drive.protocol = 158;
  drive.port = Port::Com1;
  drive.address = 3;
  drive.name = "Drive";
  const model::NodeId id = app.nodes.InsertNode(std::move(drive)).id;
  const std::size_t tags = app.tags.size();
  // The first four words are in range and the fifth is not, so storing word by word would show
  // here.
  EXPECT_FALSE(StoreMicroMasterWords(app, id, {1, 2, 3, 4, 2000}));
  EXPECT_EQ(app.nodes.Find(id)->driveWordsA, (std::array<std::uint32_t, 5>{}));
  EXPECT_EQ(app.tags.size(), tags);
  ASSERT_TRUE(StoreMicroMasterWords(app, id, {10, 11, 12, 13, 14}));
  EXPECT_EQ(app.nodes.Find(id)->driveWordsA, (std::array<std::uint32_t, 5>{10, 11, 12, 13, 14}));
  // One tag for each of the five words.
  EXPECT_EQ(app.tags.size(), tags + 5);
}

}  // namespace
}  // namespace orvek::editing
