/*
 * Checks that os::ReplaceFile either puts the new contents in place or refuses with a reason and
 * keeps the old ones. The fixture writes a plant.ovk holding "old" into a temporary folder, and
 * the tests then provoke failures by injected write errors, permissions, a folder in the way and a
 * read-only mount in a forked child.
 */
#include "platform/os/files.h"

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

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

  // The folder is declared first because the initializer of the path below uses it.
  TemporaryFolder folder;
  Path file = folder / "plant.ovk";
};

TEST_F(ReplaceFile, KeepsTheOldFileAndNothingElseWhicheverStepFails) {
  int step = 0;
  // Fails one step later on each round, until a replacement gets through without meeting the
  // failure. Steps 0, 1 and 2 fail, so the loop leaves with step at 3 and the new contents
  // written.
  for (;; ++step) {
    const FailingWrite failing(step);
    const Status status = os::ReplaceFile(file, "new contents");
    if (!failing.HasFailed()) break;
    EXPECT_THAT(RefusalText(status), HasSubstr("plant.ovk: No space left"));
    EXPECT_EQ(Contents(), "old") << "step " << step;
    // A single entry means that no half-written temporary file stays behind.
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
  // Reads the target, not the link: had the link itself been replaced by a file, this would still
  // give "old".
  EXPECT_EQ(Contents(), "new");
  EXPECT_EQ(fs::status(file).permissions(), ownerOnly);
}

TEST_F(ReplaceFile, RefusesAReadOnlyFileAndAMissingFolder) {
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_FALSE(os::ReplaceFile(file, "new"));
  EXPECT_EQ(Contents(), "old");
  EXPECT_FALSE(os::ReplaceFile(folder / "missing/file", "new"));
}

TEST_F(ReplaceFile, GivesTheSystemsReasonForAFolderInTheFilesPlace) {
  fs::create_directory(folder / "plant2.ovk");
  const Status status = os::ReplaceFile(folder / "plant2.ovk", "new");
  EXPECT_THAT(status.Why().text, HasSubstr("Is a directory")) << status.Why().text;
}

/// The refusal of a replacement on a file system mounted read-only, in a mount namespace of a
/// child's own, so that nothing outside sees the mount.
std::string RefusalOnReadOnlyFileSystem(const Path& where, bool fileExists) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    // Stays as it is when a call below fails, and tells the calling test to skip.
    std::string text = "no mount namespace";
    // A new namespace can still share mount events with its parent, so the whole tree is made
    // private before the tmpfs is mounted.
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", where.c_str(), "tmpfs", 0, nullptr) == 0) {
      const Path file = where / "plant.ovk";
      // Has to come before the remount, after which nothing can be written here.
      if (fileExists) (void)os::ReplaceFile(file, "old");
      ::mount(nullptr, where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
      const Status status = os::ReplaceFile(file, "new");
      text = status ? "written" : status.Why().text;
    }
    (void)!::write(out[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(out[1]);
  // The read ends only when no write end of the pipe is open, which is why the parent has closed
  // its own above.
  std::string text;
  char chunk[256];
  for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  return text;
}

TEST_F(ReplaceFile, GivesTheSystemsReasonOnAReadOnlyFileSystem) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system takes root";
  fs::create_directory(folder / "mounted");
  for (const bool exists : {true, false}) {
    const std::string refusal = RefusalOnReadOnlyFileSystem(folder / "mounted", exists);
    if (refusal == "no mount namespace") GTEST_SKIP() << "this machine lets no test mount";
    EXPECT_THAT(refusal, HasSubstr("Read-only file system"))
        << (exists ? "over a file" : "a new file");
  }
}

}  // namespace
}  // namespace orvek::test
