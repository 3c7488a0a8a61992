// The installation that the build ships holds what its rules make and nothing else: a file that
// a rule no longer makes goes at the next build, so that an incremental build folder offers the
// same drivers and objects as a clean one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include <QProcess>

#include "tests/support/folders.h"

namespace orvek::test {
namespace {

// Returns one name for each line that is not empty. The set keeps the names sorted, which
// set_difference needs later. A manifest that cannot be opened gives an empty set and no error, so
// the caller has to check for that.
std::set<std::string> Listed(const Path& manifest) {
  std::set<std::string> names;
  std::ifstream file(manifest);
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) names.insert(line);
  }
  return names;
}

// Names are relative to the folder, so they compare directly with the manifest's lines. Folders
// are not reported, so one left empty goes unseen here and needs its own exists() check.
std::set<std::string> FilesBelow(const Path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(folder).string());
  }
  return names;
}

// CMake takes -D values for a script only when they stand before -P. A failed ASSERT ends this
// helper alone; the calling test goes on to its own checks.
void Sweep(const Path& folder, const Path& manifest) {
  QProcess cmake;
  cmake.start(ORVEK_CMAKE,
              {QString::fromStdString("-DFOLDER=" + folder.string()),
               QString::fromStdString("-DMANIFEST=" + manifest.string()), "-P",
               QString::fromStdString((SourceFolder() / "cmake/sweep_shipped.cmake").string())});
  ASSERT_TRUE(cmake.waitForFinished(60000));
  ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
}

TEST(ShippedTree, HoldsEveryFileThatTheBuildShipsAndNoOther) {
  const std::set<std::string> listed = Listed(BuildFolder() / "shipped_files.txt");
  // Without this, an unreadable manifest and an empty share folder would agree and the test would
  // pass.
  ASSERT_FALSE(listed.empty());
  EXPECT_TRUE(listed.contains("orvek/Tuk/Object/Drivers/Oki/11601a.o"));
  const std::set<std::string> present = FilesBelow(BuildFolder() / "share");
  std::vector<std::string> stale, missing;
  std::ranges::set_difference(present, listed, std::back_inserter(stale));
  std::ranges::set_difference(listed, present, std::back_inserter(missing));
  // The message is built only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(stale.empty()) << "first not made by the build: " << stale.front();
  EXPECT_TRUE(missing.empty()) << "first not shipped: " << missing.front();
}

TEST(ShippedTree, TheShipStepRemovesWhatItNoLongerMakesAndTheFoldersThatLeavesEmpty) {
  const TemporaryFolder folder;
  const Path share = folder / "share";
  // Five files, of which the manifest below names three. 11601a.o shares its folder with a listed
  // file, while gone.bin is alone below orvek/Old, so its two folders must go with it. The blank
  // in the help file's name shows that a line is taken whole.
  for (const char* name :
       {"orvek/Tuk/Object/Drivers/Oki/00901a.o", "orvek/Tuk/Object/Drivers/Oki/11601a.o",
        "orvek/Old/Deep/gone.bin", "orvek/Config/ProductList.inf", "help/with blank.htm"}) {
    std::filesystem::create_directories((share / name).parent_path());
    std::ofstream(share / name) << name;
  }
  const Path manifest = folder / "shipped_files.txt";
  std::ofstream(manifest) << "help/with blank.htm\norvek/Config/ProductList.inf\n"
                             "orvek/Tuk/Object/Drivers/Oki/00901a.o\n";
  Sweep(share, manifest);
  EXPECT_EQ(FilesBelow(share),
            (std::set<std::string>{"help/with blank.htm", "orvek/Config/ProductList.inf",
                                   "orvek/Tuk/Object/Drivers/Oki/00901a.o"}));
  EXPECT_FALSE(std::filesystem::exists(share / "orvek/Old")) << "emptied by the removal";
  EXPECT_TRUE(std::filesystem::exists(share / "orvek/Tuk/Object/Drivers/Oki"));

  // Once the build ships nothing there, the folder goes too; the root stays.
  std::ofstream(manifest) << "";
  Sweep(share, manifest);
  EXPECT_TRUE(FilesBelow(share).empty());
  EXPECT_TRUE(std::filesystem::exists(share));
}

}  // namespace
}  // namespace orvek::test
