// The processes that a test starts, and those that they start in turn, end with the test, however
// it ends: passing, failing midway, ended by a signal, or killed by the runner at its time-out.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace orvek::test {

/// Makes this process the reaper of its orphans, so that a process started detached, or left by a
/// parent that died, stays below it: the runner's time-out then ends it with the test, and the
/// sweeps below find it. From here on SIGTERM, SIGINT and SIGHUP end every descendant before they
/// end this process. Calling it again does nothing.
void AdoptOrphans();

/// A running process below this one.
struct Descendant {
  pid_t id = 0;
  pid_t parent = 0;
  uid_t user = 0;
  /// The program's name, as the system keeps it: at most 15 characters.
  std::string name;
  std::string command;
};

/// The processes below this one that still run. It reaps none, so that each process object still
/// learns how its own process ended.
std::vector<Descendant> RunningDescendants();

/// Asks every process below this one to end, then kills those still running after `grace`, and
/// reaps every one that has ended; so it is for when the test's own process objects are gone. What
/// was running, as "pid user command" lines.
std::vector<std::string> EndDescendants(std::chrono::milliseconds grace = std::chrono::seconds(10));

/// The base of a test that starts programs. Once the test and its members are done, a process it
/// left running fails a test that had passed; either way, every one is ended.
class OwnsItsProcesses : public testing::Test {
 protected:
  OwnsItsProcesses() { AdoptOrphans(); }
  ~OwnsItsProcesses() override;
};

}  // namespace orvek::test
