// What an export or an import tells of each of its results.
#include "studio/tags/text_exchange_dialogs.h"

#include <gtest/gtest.h>

namespace orvek::tags {
namespace {

TEST(TextExchangeMessages, EachResultOfBothDirectionsIsToldWithItsFile) {
  const std::string path = "/p/plant.out";
  // The same result code reads differently by direction: kTextFileFailed is an export error in the
  // second row and a file that would not open in the last, so each row names its direction too.
  const struct {
    bool import;
    int result;
    std::string told;
  } kResults[] = {
      {false, objects::kTextsExchanged, "Data exported successfully into the file /p/plant.out\n"},
      {false, objects::kTextFileFailed, "Error in exporting data to file /p/plant.out\n"},
      {true, objects::kTextsExchanged, "Data imported successfully from the file /p/plant.out\n"},
      {true, objects::kNotALanguageTextFile,
       "Error in importing data from file /p/plant.out\r\nInvalid file format."},
      {true, objects::kTextsUnmatched,
       "Some objects from /p/plant.out are not imported.\r\nas their exact match could not be "
       "found."},
      {true, objects::kLanguagesDiffer,
       "Data is not imported for all import languages:\r\nMismatch between export and import "
       "languages found."},
      {true, objects::kTextFileFailed,
       "Could not import data.\r\nError while opening file /p/plant.out"},
  };
  for (const auto& r : kResults) {
    // On a mismatch the direction and the result code are printed one after the other, to find the
    // row by.
    EXPECT_EQ(TextExchangeMessage(r.import, r.result, path), r.told) << r.import << r.result;
  }
  // The extension alone changes; folder and stem are kept.
  EXPECT_EQ(ProposedOutputPath("/p/plant.ovk"), path);
}

}  // namespace
}  // namespace orvek::tags
