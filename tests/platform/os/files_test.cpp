#include "platform/os/files.h"

#include <gmock/gmock.h>

#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class ReplaceFile : public testing::Test {
 protected:
  ReplaceFile() { Must(os::ReplaceFile(file, "old")); }

  std::string Contents() const { return Must(os::ReadTextFile(file)); }

  TemporaryFolder folder;
  Path file = folder / "plant.ovk";
};

TEST_F(ReplaceFile, KeepsTheOldFileAndNothingElseWhicheverStepFails) {
  int step = 0;
  for (;; ++step) {
    const FailingWrite failing(step);
    const Status status = os::ReplaceFile(file, "new contents");
    if (!failing.HasFailed()) break;
    EXPECT_THAT(RefusalText(status), HasSubstr("plant.ovk: No space left"));
    EXPECT_EQ(Contents(), "old") << "step " << step;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Get()), {}), 1);
  }
  EXPECT_EQ(step, 3);
  EXPECT_EQ(Contents(), "new contents");
}

TEST_F(ReplaceFile, FollowsALinkAndKeepsThePermissions) {
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(file, ownerOnly);
  fs::create_symlink(file, folder / "link");
  ASSERT_OK(os::ReplaceFile(folder / "link", "new"));
  EXPECT_EQ(Contents(), "new");
  EXPECT_EQ(fs::status(file).permissions(), ownerOnly);
}

TEST_F(ReplaceFile, RefusesAReadOnlyFileAndAMissingFolder) {
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_FALSE(os::ReplaceFile(file, "new"));
  EXPECT_EQ(Contents(), "old");
  EXPECT_FALSE(os::ReplaceFile(folder / "missing/file", "new"));
}

}  // namespace
}  // namespace orvek::test
