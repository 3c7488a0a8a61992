// What the system tests stand on for ending what they start: an orphan, left by a process that
// ended, is still found below the test and ended with it.
#include "tests/support/own_processes.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

namespace orvek::test {
namespace {

bool AnyRuns(const std::string& command) {
  for (const Descendant& process : RunningDescendants()) {
    if (process.command == command) return true;
  }
  return false;
}

TEST(OwnProcesses, AnOrphanThatIgnoresTheAskingStaysBelowTheTestUntilItIsEnded) {
  AdoptOrphans();
  QProcess parent;
  // Its child goes on alone once the shell has ended, and takes no notice of SIGTERM.
  parent.start("sh", {"-c", "(trap '' TERM; exec sleep 601) & exit 0"});
  ASSERT_TRUE(parent.waitForFinished(10000));
  ASSERT_TRUE(QTest::qWaitFor([] { return AnyRuns("sleep 601"); }, 10000));

  const std::vector<std::string> ended = EndDescendants(std::chrono::milliseconds(300));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_NE(ended[0].find("sleep 601"), std::string::npos) << ended[0];
  EXPECT_TRUE(RunningDescendants().empty());
}

}  // namespace
}  // namespace orvek::test
