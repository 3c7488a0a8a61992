/*
 * Exercises the path from the PLC files on disk to the drivers a user may choose. Definition,
 * catalogue and port texts are parsed whole, cut short and damaged; the lookups then combine them
 * with the driver objects found for a product and port, and the result is written to list files
 * under the plc folder. Tests that touch files make their own TemporaryHome, so they can write,
 * replace or remove files without affecting one another. Functions that can fail return an
 * outcome, unwrapped by Must or turned into its message by RefusalText.
 */
#include "studio/model/plc_catalogue.h"

#include <gtest/gtest.h>

#include "studio/model/address_book.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::model {
namespace {

using ::orvek::test::RefusalText;
using ::orvek::test::TemporaryHome;

TEST(PlcDefinition, TheShippedDefinitionsReadWhole) {
  TemporaryHome home;
  const PlcDefinition panel = ::orvek::test::Must(ReadPlcDefinition(home, "..\\plc\\0000_001.PLC"));
  // The assertion ends the test on a wrong size, because the lines below index models[0] directly.
  ASSERT_EQ(panel.models.size(), 1u);
  EXPECT_EQ(panel.models[0].registerLength, '5');
  const std::vector<RegisterType>& types = panel.models[0].registerTypes;
  std::string prefixes;
  // Joining the prefixes in file order checks the set and the order in one comparison. The indices
  // below depend on that order: types[1] is R, types[4] is B, types[5] is X and types[11] is C.
  for (const RegisterType& type : types) prefixes += type.prefix;
  EXPECT_EQ(prefixes, "DRSsBXYJULTC");
  EXPECT_EQ(types[1].parts[0].last, "1399");
  EXPECT_EQ(types[11].width, '4');
  EXPECT_EQ(types[5].access, '0');
  EXPECT_TRUE(types[4].IsCoilType());

  const PlcDefinition master =
      ::orvek::test::Must(ReadPlcDefinition(home, "..\\plc\\0009_001.plc"));
  ASSERT_EQ(master.models.size(), 2u);
  EXPECT_EQ(master.NodeType(), 2);
  // The block limit belongs to a register type within a model: index 3 allows 61 in the first
  // model but 1 in the second.
  EXPECT_EQ(master.models[0].registerTypes[3].MaxBlockSize(), 61);
  EXPECT_EQ(master.models[0].registerTypes[0].MaxBlockSize(), 1);
  EXPECT_EQ(master.models[1].registerTypes[3].MaxBlockSize(), 1);
  EXPECT_EQ(master.specialCount, 3);
  EXPECT_EQ(master.models[1].SpecialDefaults(), (std::array<std::uint8_t, 3>{}));

  const PlcDefinition slave = ::orvek::test::Must(ReadPlcDefinition(home, "..\\plc\\0039_001.plc"));
  EXPECT_EQ(slave.models.size(), 2u);
  EXPECT_EQ(slave.NodeType(), 1);

  // The panel's station on a DH-485 network reads no PLC memory: one model, no register type.
  const PlcDefinition station =
      ::orvek::test::Must(ReadPlcDefinition(home, "..\\plc\\0007_001.plc"));
  ASSERT_EQ(station.models.size(), 1u);
  EXPECT_EQ(station.NodeType(), 1);
  EXPECT_TRUE(station.models[0].registerTypes.empty());
}

TEST(PlcDefinition, ACutOrDamagedFileGivesWhatItHolds) {
  TemporaryHome home;
  const std::string whole = home.Read("..\\plc\\0009_001.plc");
  // Every prefix is parsed, from the empty text to the whole file, so a cut falls inside each
  // field and line once. The whole file has two models, and a shorter one must not yield more.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const PlcDefinition cut = ParsePlcDefinition(std::string_view(whole).substr(0, length));
    EXPECT_LE(cut.models.size(), 2u);
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // Each byte is replaced in turn by a separator, a digit, a line end, a letter and a NUL. A
    // digit can raise a count field, so the bound here is 25 models and not the 2 of the intact
    // file.
    for (const char c : {'|', '9', '\n', 'X', '\0'}) {
      std::string damaged = whole;
      damaged[at] = c;
      const PlcDefinition parsed = ParsePlcDefinition(damaged);
      EXPECT_LE(parsed.models.size(), 25u);
    }
  }
  // The counts 999999999 and 99999 promise far more than the text holds. The number of models must
  // stay bounded whatever the count field says.
  const PlcDefinition huge = ParsePlcDefinition("h|9|1|\n999999999|\n1|A|6|\n-|\n1|99999|\n");
  EXPECT_LE(huge.models.size(), 25u);
  // The last field of the L line, 1F, is read as hexadecimal and becomes the first special
  // default, 0x1F.
  const PlcDefinition special =
      ParsePlcDefinition("h|9|1|\n1|\n1|A|6|\n-|\n1|0|\n3|\n1|\nL|2|H|0|FF|1F|\n");
  EXPECT_EQ(special.models[0].SpecialDefaults()[0], 0x1F);
}

TEST(PlcCatalogue, CutOrDamagedListsGiveWhatTheyHold) {
  TemporaryHome home;
  const std::string catalogue = home.Read("..\\plc\\orvk_all.PLC");
  const std::string ports = home.Read("DefCOM1.txt");
  // Both texts go through both parsers, so each parser also meets input in the other's format at
  // every length. The port result is discarded because the call only has to return.
  for (const std::string& text : {catalogue, ports}) {
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string_view cut = std::string_view(text).substr(0, length);
      EXPECT_LE(ParseCatalogue(cut).size(), 6u);
      (void)ParseDefaultPortSettings(cut, 9);
    }
  }
  // An empty name, a number too long for an integer and a negative number each make a line that
  // gives no entry.
  EXPECT_TRUE(ParseCatalogue("|||\n|99999999999999999999|\n\x01|-3|\n").empty());
  EXPECT_EQ(ParseDefaultPortSettings("9|2|0|1|0|\n9|999|-4|x|\n", 9), (PortSettings{2, 0, 1, 0, 0}))
      << "a damaged line is passed over";
}

TEST(PlcDefinition, AMissingFileGivesItsMessage) {
  TemporaryHome home;
  // Opening a named file and searching for the newest version refuse with the same short text. The
  // longer message with the path comes from CannotOpenPlcFile.
  EXPECT_EQ(RefusalText(ReadPlcDefinition(home, "..\\plc\\0077_001.plc")), "Cannot open PLC file");
  EXPECT_EQ(RefusalText(FindNewestDefinitionFile(home, 77)), "Cannot open PLC file");
  EXPECT_EQ(CannotOpenPlcFile("..\\plc\\0077_001.plc").text,
            "Can't open PLC file : ..\\plc\\0077_001.plc");
  // The saved selection is an input of the list of available drivers, so without that file the
  // build is refused.
  home.Remove("..\\plc\\orvk_sel.PLC");
  EXPECT_EQ(RefusalText(BuildAvailablePLCDriverFile(home, 523)), "Cannot open PLC file");
}

TEST(PlcDefinition, TheNewestVersionIsUsed) {
  TemporaryHome home;
  // Version 010 is a copy of the real definition, while 003 and 002 hold one short line. Picking
  // either of those would show below, as they cannot supply two model names.
  home.Write("..\\plc\\0009_010.plc", home.Read("..\\plc\\0009_001.plc"));
  home.Write("..\\plc\\0009_003.plc", "x|9|0|\n");
  home.Write("..\\plc\\0009_002.PLC", "x|9|0|\n");
  EXPECT_EQ(::orvek::test::Must(FindNewestDefinitionFile(home, 9)), "..\\plc\\0009_010.plc");
  const DriverModels models = ::orvek::test::Must(ReadPlcModelList(home, 9));
  EXPECT_EQ(models.modelNames.size(), 2u);
  EXPECT_EQ(models.nodeType, 2);
}

TEST(PlcCatalogue, TheOfferedDriversAreThoseThatRunOnTheModelAndPort) {
  TemporaryHome home;
  // Only the objects written here: the installation's own driver objects are taken away.
  std::filesystem::remove_all(home.Resolve("..\\Tuk\\Object\\Drivers"));
  // The names begin with the driver number in three digits, 009. The file with 01 serves Com1 and
  // the one with 03 serves Ethernet; nothing is written for Com2.
  home.Write("..\\Tuk\\Object\\Drivers\\LH7A400\\00901A.o", "");
  home.Write("..\\Tuk\\Object\\Drivers\\LH7A400\\00903B.o", "");
  ASSERT_OK(BuildPortDriverFile(home, 522, Port::Com1));
  EXPECT_EQ(home.Read("..\\plc\\orvk_avl.PLC"), "Modbus RTU master|9|\n");
  // The Com1 list is still in the file at this point, so an empty result shows that a build with
  // no matching driver replaces the old content.
  ASSERT_OK(BuildPortDriverFile(home, 522, Port::Com2));
  EXPECT_EQ(home.Read("..\\plc\\orvk_avl.PLC"), "");
  // This build takes no port: the Com1 object alone is enough for driver 9 to be listed.
  ASSERT_OK(BuildAvailablePLCDriverFile(home, 522));
  EXPECT_EQ(home.Read("..\\plc\\orvk_avl.PLC"), "Modbus RTU master|9|\n");
  EXPECT_EQ(FindDriverObjectFile(home, 523, 9, Port::Ethernet), "00903B.o");
  EXPECT_FALSE(DriverObjectExists(home, 509, 9, Port::Com1)) << "the 140 family is on Oki";

  // The older models look for driver binaries; 140 finds those of 141.
  home.Write("..\\drivers\\141009AB.abs", "");
  EXPECT_TRUE(DriverBinaryExists(home, 500, 9));
  EXPECT_EQ(FindDriverBinaryPathRev141(home, 500, 9), "..\\drivers\\141009AB.abs");
  // Only the Rev141 lookup accepts a 141 file for product 500. The plain lookup finds nothing in
  // the same folder.
  EXPECT_FALSE(FindDriverBinaryPath(home, 500, 9));
}

// The installation's own objects: the universal serial driver runs on the 760 and 285/545 lines,
// and not beside the I/O units' firmware.
TEST(PlcCatalogue, TheUniversalSerialDriverIsOfferedWhereItsObjectsAre) {
  TemporaryHome home;
  for (const auto& [product, offered] :
       {std::pair{523u, true}, {682u, true}, {641u, true}, {901u, false}, {512u, false}}) {
    EXPECT_EQ(DriverObjectExists(home, product, 116, Port::Com2), offered) << product;
    // Driver 9 is found for all five products, so a false for 116 comes from that driver's objects
    // and not from the product.
    EXPECT_TRUE(DriverObjectExists(home, product, 9, Port::Com2)) << product;
  }
}

TEST(PlcCatalogue, ProcessorFolders) {
  EXPECT_EQ(DriverObjectFolder(523), "LH7A400");
  EXPECT_EQ(DriverObjectFolder(646), "LH7A400");
  EXPECT_EQ(DriverObjectFolder(721), "LH7A400");
  EXPECT_EQ(DriverObjectFolder(722), "LH7A400");
  EXPECT_EQ(DriverObjectFolder(521), "Sharp");
  EXPECT_EQ(DriverObjectFolder(509), "Oki");
  EXPECT_EQ(DriverObjectFolder(512), "Oki");
}

TEST(PlcCatalogue, LinesAndSelection) {
  // The entry numbered 0 is dropped, and the blank line ends the list, so driver 7 after it is
  // never read. That leaves two entries, and looking for 7 below is refused.
  const std::vector<CatalogueEntry> entries =
      ParseCatalogue("Modbus RTU  |9|x|\nbad|0|\nSlave|39|\n\nAfter|7|\n");
  ASSERT_EQ(entries.size(), 2u);
  // The name loses its trailing spaces, while the stored line keeps the text as it stood, extra
  // fields included.
  EXPECT_EQ(entries[0].name, "Modbus RTU");
  EXPECT_EQ(entries[0].line, "Modbus RTU  |9|x|");
  EXPECT_EQ(RefusalText(FindDriver(entries, 7)),
            "PLC driver for selected Orvek model is not found.");
  EXPECT_EQ(
      ProtocolChoices(entries, 523),
      (std::vector<std::string>{"IBM Communication", "Serial printer", "Modbus RTU", "Slave"}));
  // The choices depend on the product: the same two entries give four choices for 523 and two for
  // 40.
  EXPECT_EQ(ProtocolChoices(entries, 40).size(), 2u);
  // The new name is refused although it differs in letter case and is only the beginning of the
  // selected one.
  EXPECT_FALSE(CanAddToSelection({"Modbus RTU"}, "modbus"));
  EXPECT_TRUE(CanAddToSelection({"Modbus RTU"}, "Omron"));

  TemporaryHome home;
  // The saved line takes its number from the catalogue. A name that the catalogue does not hold
  // leaves no line.
  ASSERT_OK(SavePlcSelection(home, 523, {"Modbus RTU slave", "Unknown"}));
  EXPECT_EQ(home.Read("..\\plc\\orvk_sel.PLC"), "Modbus RTU slave|39|\n");
}

TEST(PortDefaults, TheLastLineOfTheDriverWins) {
  // The first field selects the driver and the next four fill the settings in order, so the second
  // line gives 3, 2, 1, 0 and the fifth setting stays 0.
  EXPECT_EQ(ParseDefaultPortSettings("9|2|1|0|1|\n9|3|2|1|0|\n", 9), (PortSettings{3, 2, 1, 0, 0}));
  EXPECT_EQ(ParseDefaultPortSettings("", 9), PortSettings::Standard());
  // A line for another driver and a line cut after its number both leave the standard settings in
  // force.
  EXPECT_EQ(ParseDefaultPortSettings("7|2|1|0|1|\n9|", 9), PortSettings::Standard());
  TemporaryHome home;
  EXPECT_EQ(::orvek::test::Must(ReadDefaultPortSettings(home, 39, Port::Com2)),
            (PortSettings{1, 0, 1, 0, 0}));
  home.Remove("DefCOM1.txt");
  EXPECT_EQ(RefusalText(ReadDefaultPortSettings(home, 9, Port::Com1)),
            "Error in opening file 'DefCom.txt'");
}

TEST(FirmwareImages, ByModelCode) {
  Application app = ConstructApplication(523, formats::Orientation::Horizontal, {}, "");
  EXPECT_EQ(GetFirmwareImagePath(app), "..\\Tuk\\Object\\760\\Firmware.abs");
  // Changing the id alone moves the path to another folder, so the image follows the product's
  // model code.
  app.productId = 845;
  EXPECT_EQ(GetFirmwareImagePath(app), "..\\Tuk\\Object\\18\\FirmwareA.abs");
  EXPECT_EQ(GetAltFirmwareImagePath(509, 1), "..\\Tuk\\Object\\140\\FirmwareA.abs");
  // An index without an alternative image gives none instead of a path that leads nowhere.
  EXPECT_EQ(GetAltFirmwareImagePath(509, 2), std::nullopt);
}

}  // namespace
}  // namespace orvek::model
