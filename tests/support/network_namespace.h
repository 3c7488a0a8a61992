// A network of a test's own: a network namespace with its loopback and a tap device, whose host
// side is 192.0.2.1/24, with IPv6 off and no route out, so that no frame ever leaves the
// machine. While the object lives the test's thread works inside it, and every program that the
// test starts meanwhile runs in it. The namespace goes with the last of them, however the test
// ends: the object kills what it started, and the system frees a namespace that no process holds.
// Where no namespace could be made, nothing is started at all.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvek::test {

class NetworkNamespace {
 public:
  static constexpr const char* kTap = "tap0";
  static constexpr const char* kHostAddress = "192.0.2.1";

  NetworkNamespace();
  ~NetworkNamespace();
  NetworkNamespace(const NetworkNamespace&) = delete;
  NetworkNamespace& operator=(const NetworkNamespace&) = delete;

  /// Whether the namespace and its tap stand; else why not.
  testing::AssertionResult Ready() const;
  /// Why the machine refuses a network of a test's own (no right to make a namespace or to open
  /// the tap device), for a test that then skips; empty when it does not refuse.
  const std::string& Refused() const { return refused_; }

  /// Starts a program in the namespace, its output into `output` when one is named; -1 without a
  /// namespace.
  pid_t Start(const std::vector<std::string>& arguments, const std::filesystem::path& output = {});
  /// Waits for a started program's end, at most `patience`: its exit status, or -1 when it was
  /// still running (it is then killed).
  int Wait(pid_t process, std::chrono::milliseconds patience);
  /// A started program's exit status once it has ended (-1 when a signal ended it).
  std::optional<int> Finished(pid_t process);
  /// Runs a program to its end: its exit status.
  int Run(const std::vector<std::string>& arguments);

 private:
  int outside_ = -1;
  bool inside_ = false;
  std::string failure_;
  std::string refused_;
  std::vector<pid_t> started_;
};

/// For a fixture's `SetUp`: skips the test where the machine refuses the namespace, and fails it
/// where the namespace could not be set up for another reason.
#define ORVEK_NEED_NETWORK(network)                                        \
  do {                                                                     \
    if (!(network).Refused().empty()) GTEST_SKIP() << (network).Refused(); \
    ASSERT_TRUE((network).Ready());                                        \
  } while (false)

}  // namespace orvek::test
