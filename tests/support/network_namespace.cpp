/*
 * Moves the calling thread into a new network namespace, builds a tap device there with the ip
 * program, and runs a test's programs inside. The constructor records what went wrong instead of
 * throwing, so a caller checks Refused and Ready first. Start notes each child in started_, and
 * Wait and Finished take it out once it is reaped. The destructor kills and reaps the rest, then
 * returns the thread to its former namespace.
 */
#include "tests/support/network_namespace.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

namespace orvek::test {

namespace {

bool WriteSetting(const char* path, const char* value) {
  std::ofstream file(path);
  file << value;
  return bool(file.flush());
}

bool IsRefusal(int error) { return error == EPERM || error == EACCES; }

}  // namespace

NetworkNamespace::NetworkNamespace() {
  // Opened only as a probe, before unshare, so that a machine without the device leaves the thread
  // where it was.
  const int tun = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
  if (tun < 0) {
    failure_ = std::string("the tap device cannot be opened here: ") + std::strerror(errno);
    if (IsRefusal(errno) || errno == ENOENT) refused_ = failure_;
    return;
  }
  close(tun);
  // This descriptor is the way back: the destructor hands it to setns.
  outside_ = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  if (outside_ < 0 || unshare(CLONE_NEWNET) != 0) {
    failure_ = std::string("no network namespace can be made here: ") + std::strerror(errno);
    if (IsRefusal(errno)) refused_ = failure_;
    return;
  }
  inside_ = true;
  WriteSetting("/proc/sys/net/ipv6/conf/all/disable_ipv6", "1");
  // The default setting covers interfaces made later, such as the tap below.
  WriteSetting("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
  const std::vector<std::vector<std::string>> steps = {
      {"ip", "link", "set", "lo", "up"},
      {"ip", "tuntap", "add", "dev", kTap, "mode", "tap"},
      {"ip", "address", "add", std::string(kHostAddress) + "/24", "dev", kTap},
      {"ip", "link", "set", kTap, "up"}};
  for (const auto& step : steps) {
    if (Run(step) != 0) {
      failure_ = "the namespace's set-up failed at: " + step[0] + " " + step[1] + " " + step[2];
      return;
    }
  }
}

NetworkNamespace::~NetworkNamespace() {
  // Only unreaped children are listed, so none of these numbers can have passed to another
  // process.
  for (const pid_t process : started_) {
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
  }
  // Back outside: the namespace goes once the last program in it has ended.
  if (inside_) setns(outside_, CLONE_NEWNET);
  if (outside_ >= 0) close(outside_);
}

testing::AssertionResult NetworkNamespace::Ready() const {
  if (failure_.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << failure_;
}

pid_t NetworkNamespace::Start(const std::vector<std::string>& arguments,
                              const std::filesystem::path& output) {
  // Outside a namespace of its own a test's program would reach the machine's network.
  if (!inside_) return -1;
  const pid_t parent = getpid();
  const pid_t process = fork();
  if (process == 0) {
    // A program of the test ends with it, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl took effect, and then no signal would come; a changed
    // parent number shows it.
    if (getppid() != parent) _exit(126);
    const int sink = output.empty() ? open("/dev/null", O_WRONLY)
                                    : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (sink >= 0) {
      dup2(sink, STDOUT_FILENO);
      dup2(sink, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails, so a program that is not found ends with 127.
    _exit(127);
  }
  if (process > 0) started_.push_back(process);
  return process;
}

// Polls every 5 ms. The child is checked before the clock, so even a patience of zero notices one
// that has already ended.
int NetworkNamespace::Wait(pid_t process, std::chrono::milliseconds patience) {
  if (process <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + patience;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(process, &status, WNOHANG);
    if (ended == process) break;
    if (ended < 0 || std::chrono::steady_clock::now() >= end) {
      kill(process, SIGKILL);
      waitpid(process, nullptr, 0);
      std::erase(started_, process);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::erase(started_, process);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A bad number gives -1 rather than nothing, so a polling loop ends. The status can be had once:
// after that the child is reaped and the answer is empty.
std::optional<int> NetworkNamespace::Finished(pid_t process) {
  if (process <= 0) return -1;
  int status = 0;
  if (waitpid(process, &status, WNOHANG) != process) return std::nullopt;
  std::erase(started_, process);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int NetworkNamespace::Run(const std::vector<std::string>& arguments) {
  // If Start returns -1, Wait passes it on, so a program that never started also counts as a
  // failed step.
  return Wait(Start(arguments), std::chrono::seconds(30));
}

}  // namespace orvek::test
