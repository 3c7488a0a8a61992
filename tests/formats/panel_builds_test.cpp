#include "formats/panel_builds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/folders.h"

namespace orvek::formats {
namespace {

/// The cells of a table row of the guide, without their padding and code quotes.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream row(line.substr(1));
  for (std::string cell; std::getline(row, cell, '|');) {
    std::string text;
    for (const char c : cell) {
      if (c != '`') text += c;
    }
    const auto first = text.find_first_not_of(' ');
    cells.push_back(first == std::string::npos
                        ? ""
                        : text.substr(first, text.find_last_not_of(' ') - first + 1));
  }
  return cells;
}

std::string Products(const PanelBuild& row) {
  return row.first == row.last ? std::to_string(row.first)
                               : std::to_string(row.first) + "-" + std::to_string(row.last);
}

// The firmware build's guide restates the table of the linked builds for its readers.
TEST(PanelBuilds, TheBuildGuideListsEveryRowAsTheTableHasIt) {
  std::ifstream guide(test::SourceFolder() / "docs" / "firmware-build.md");
  ASSERT_TRUE(guide);
  std::vector<std::vector<std::string>> listed;
  bool inTable = false;
  for (std::string line; std::getline(guide, line);) {
    if (line.starts_with("| products | folder | stem |")) {
      inTable = true;
    } else if (inTable && line.starts_with("|---")) {
      continue;
    } else if (inTable && line.starts_with("|")) {
      listed.push_back(Cells(line));
    } else if (inTable) {
      break;
    }
  }
  ASSERT_EQ(listed.size(), std::size(kPanelBuilds));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const PanelBuild& row = kPanelBuilds[i];
    const std::vector<std::string> wanted = {
        Products(row), std::string(row.folder), std::string(row.stem), std::string(row.horizontal),
        row.vertical.empty() ? "—" : std::string(row.vertical)};
    EXPECT_EQ(listed[i], wanted) << "row " << i + 1;
  }
}

}  // namespace
}  // namespace orvek::formats
