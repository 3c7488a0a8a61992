// A network of a test's own: a network namespace with its loopback and a tap device, whose host
// side is 192.0.2.1/24, with IPv6 off and no route out, so that no frame ever leaves the
// machine. While the object lives the test's thread works inside it, and every program that the
// test starts meanwhile runs in it. The namespace goes with the last of them, however the test
// ends: the object kills what it started, and the system frees a namespace that no process holds.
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

  /// Starts a program in the namespace, its output into `output` when one is named.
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
  std::string failure_;
  std::vector<pid_t> started_;
};

}  // namespace orvek::test
