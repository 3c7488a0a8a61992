#include "studio/editing/tag_csv.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/studio/model/fixtures.h"

namespace orvek::editing {
namespace {

using model::DataKind;

class TagCsv : public testing::Test {
 protected:
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 138, "CLX");
};

TEST_F(TagCsv, ExportWritesOneLinePerTagAndQuotesCommas) {
  model::PlcBlock& block = model::sample::AddBlock(plc, "D0100", 16, "D");
  model::sample::AddTag(app, plc, block, "D0100", "Alarm bit", DataKind::RegisterBit, 0,
                        model::TagAccess::ReadWrite, 5);
  model::Tag& high =
      model::sample::AddTag(app, plc, block, "D0101", "Speed, high", DataKind::Register, 1);
  high.byteSelect = 1;
  model::sample::AddTag(app, plc, block, "D0102", "Level");
  EXPECT_EQ(TagsCsvText(app),
            "Sr.No,Node Name,Tag,Bytes,Tag Name\n"
            "0001,CLX,D0100_05,_,Alarm bit\n"
            "0002,CLX,D0101,High,\"Speed, high\"\n"
            "0003,CLX,D0102,2,Level\n");
}

TEST_F(TagCsv, ExportReportsAFileThatCannotBeWritten) {
  EXPECT_FALSE(ExportTagsToCsv(app, "/nonexistent-folder/tags.csv"));
  EXPECT_EQ(ExportTagsToCsv(app, "").Why().text, kNoExportFile);
  const Path path = std::filesystem::path(testing::TempDir()) / "tags.csv";
  EXPECT_TRUE(ExportTagsToCsv(app, path));
}

TEST_F(TagCsv, ImportTakesOnlyUsableLines) {
  const std::string longName(80, 'N');
  const std::string text =
      "ALIAS,,x,,BOOL\n"
      "TAG,,Start,,BOOL,,\n"
      "TAG,,Level,,DINT\n"
      "TAG,,short,line\n"
      "TAG,,lower,,dint\n"
      "TAG,,,,INT\n"
      "TAG,, \"\" ,,DINT\n"
      "TAG,,\"T1\",,TIMER,,\r\n"
      "TAG,," +
      longName + ",,INT," + std::string(400, 'x') + "\n";
  const CsvImport first = ImportTagsFromCsv(app, plc.id, text);
  EXPECT_EQ(first.matched, 4);
  EXPECT_EQ(first.added, 6);
  EXPECT_EQ(CsvImportReport(first), "6 : tags are imported successfully.");
  std::vector<std::string> keys;
  for (const model::Tag& tag : app.tags) {
    if (tag.node == plc.id) keys.push_back(tag.address + "=" + tag.name.substr(0, 6));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"B00000=Start", "DI0000=Level", "I00000=NNNNNN",
                                            "TA0000=T1", "TC0000=T1", "TP0000=T1"}));
  for (const model::Tag& tag : app.tags) {
    EXPECT_LE(tag.name.size(), static_cast<std::size_t>(model::kMaxTagNameLength));
  }
  const std::size_t tags = app.tags.size();
  const CsvImport again = ImportTagsFromCsv(app, plc.id, text);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(CsvImportReport(again),
            "No tags are imported because tags already exists with tag database.");
  const CsvImport none = ImportTagsFromCsv(app, plc.id, "COMMENT,a,b,c,d\nTAG,,x,,real\n");
  EXPECT_EQ(CsvImportReport(none),
            "No matching data type found in CSV file, hence tags are not imported.");
  EXPECT_EQ(app.tags.size(), tags);
}

TEST_F(TagCsv, ImportRefusesTheLinesWhoseAddressesTheTagDialogWouldRefuse) {
  // A definition whose bits end at B00003 and that has no double integers.
  const std::vector<model::RegisterType> types = {
      {.flag = '1',
       .prefix = "B",
       .parts = {{.radix = 'D', .digits = 5, .first = "00000", .last = "00003"}}}};
  std::string text;
  for (int i = 0; i < 5; ++i) text += "TAG,,Bit" + std::to_string(i) + ",,BOOL\n";
  text += "TAG,,Level,,DINT\n";
  const CsvImport outcome = ImportTagsFromCsv(app, plc.id, text, types);
  EXPECT_EQ(outcome.added, 4);
  EXPECT_EQ(outcome.refused, 2);
  EXPECT_EQ(CsvImportReport(outcome),
            "4 : tags are imported successfully.\n2 lines are refused, since their addresses are "
            "outside the PLC's range; the first is line 5, address B00004.");

  // Without a definition the node's address length is the limit, which saving holds to: the
  // 10001st short integer would be SI10000.
  model::Application other = model::sample::Bare(523);
  const model::NodeId node = model::sample::AddPlcNode(other, model::Port::Com1, 1, 138).id;
  std::string many;
  for (int i = 0; i <= 10000; ++i) many += "TAG,,S" + std::to_string(i) + ",,SINT\n";
  const CsvImport big = ImportTagsFromCsv(other, node, many);
  EXPECT_EQ(big.added, 10000);
  EXPECT_EQ(big.refused, 1);
  EXPECT_EQ(big.firstRefusedLine, 10001);
  EXPECT_EQ(big.firstRefusedAddress, "SI10000");
  EXPECT_EQ(CsvImportReport(big),
            "10000 : tags are imported successfully.\nLine 10001 is refused, since its address "
            "SI10000 is outside the PLC's range.");
  EXPECT_TRUE(model::CheckAddressLengths(other)) << "what is imported can be saved";
  EXPECT_EQ(other.tags.back().address, "SI9999") << "sorted by address";
}

TEST_F(TagCsv, ImportTakesCsvInEitherCase) {
  EXPECT_TRUE(CheckCsvPath("/a/tags.csv"));
  EXPECT_TRUE(CheckCsvPath("/a/tags.CSV"));
  EXPECT_EQ(CheckCsvPath("/a/tags.txt").Why().text, kNotCsvFile);
}

}  // namespace
}  // namespace orvek::editing
