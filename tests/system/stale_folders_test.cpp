// At its start the check removes what killed test runs left in the temporary folder, and nothing
// that a running test, or anyone else, still has there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include <QProcess>

#include "tests/support/folders.h"

namespace orvek::test {
namespace {

/// The number of a process that has ended.
int EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

void RemoveStale(const Path& folder, std::int64_t start) {
  QProcess cmake;
  cmake.start(ORVEK_CMAKE,
              {QString::fromStdString("-DFOLDER=" + folder.string()),
               QString::fromStdString("-DSTART=" + std::to_string(start)), "-P",
               QString::fromStdString(
                   (SourceFolder() / "cmake/remove_stale_test_folders.cmake").string())});
  ASSERT_TRUE(cmake.waitForFinished(60000));
  ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
}

TEST(StaleFolders, TheCheckRemovesOnlyTheFoldersOfTestProcessesThatAreGoneFromBeforeItsRun) {
  using std::chrono::minutes;
  const TemporaryFolder tmp;
  const auto now = std::chrono::system_clock::now();
  const std::int64_t start =
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  const std::string gone = std::to_string(EndedProcess());
  const std::string running = std::to_string(::getpid());
  const TemporaryFolder elsewhere;
  std::ofstream(elsewhere / "kept") << "kept";
  const struct {
    std::string name;
    minutes age;
    bool removed;
  } kFolders[] = {
      {"orvek test-" + gone + "-a1B2c3", minutes(5), true},
      {"orvek test-" + gone + "-d4E5f6", minutes(-1), false},  // made after the run started
      {"orvek test-" + running + "-g7H8i9", minutes(300), false},
      {"orvek test-j1K2l3", minutes(120), true},  // the older form, which names no process
      {"orvek test-m4N5o6", minutes(10), false},
      {"orvek-desktop-p7Q8r9", minutes(300), false},
      {"orvek test-" + gone + "-s1T2u3.txt", minutes(300), false},
  };
  for (const auto& f : kFolders) {
    std::filesystem::create_directories(tmp / f.name / "inner");
    std::ofstream(tmp / f.name / "inner" / "image.bin") << f.name;
    std::filesystem::last_write_time(tmp / f.name, std::chrono::file_clock::from_sys(now - f.age));
  }
  // A link of a folder's name is no test's folder, and what it points to stays.
  const Path link = tmp / ("orvek test-" + gone + "-v4W5x6");
  std::filesystem::create_directory_symlink(elsewhere.Get(), link);

  RemoveStale(tmp.Get(), start);
  for (const auto& f : kFolders) {
    EXPECT_EQ(std::filesystem::exists(tmp / f.name), !f.removed) << f.name;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "kept"));
}

}  // namespace
}  // namespace orvek::test
