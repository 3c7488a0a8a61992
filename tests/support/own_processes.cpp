#include "tests/support/own_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <iostream>
#include <sstream>
#include <thread>

namespace orvek::test {
namespace {

// What the process table is read into. The signal handler uses it too, so it is static and the
// reading below makes system calls only: no heap, no locks, no stdio.
constexpr std::size_t kMostProcesses = 1 << 16;
constexpr std::size_t kMostDescendants = 1024;
constexpr std::size_t kStatBytes = 512;

struct Entry {
  pid_t id;
  pid_t parent;
  char state;
};

Entry table[kMostProcesses];
pid_t found[kMostDescendants];

/// Writes "/proc/ID/stat" into `path`, which holds at least 32 characters.
void StatPath(pid_t id, char* path) {
  const char prefix[] = "/proc/";
  std::size_t at = 0;
  for (const char c : prefix) {
    if (c != '\0') path[at++] = c;
  }
  char digits[16];
  std::size_t count = 0;
  for (auto rest = static_cast<unsigned long>(id); rest != 0 || count == 0; rest /= 10) {
    digits[count++] = static_cast<char>('0' + rest % 10);
  }
  while (count > 0) path[at++] = digits[--count];
  for (const char c : "/stat") path[at++] = c;
}

/// The state and parent of a process from its stat line, whose name in parentheses may hold
/// anything, parentheses too.
bool ReadEntry(pid_t id, Entry& entry) {
  char path[32];
  StatPath(id, path);
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  char text[kStatBytes];
  const ssize_t length = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (length <= 0) return false;
  ssize_t close = length - 1;
  while (close >= 0 && text[close] != ')') --close;
  // ") S PPID ..."
  if (close < 0 || close + 4 >= length) return false;
  entry.id = id;
  entry.state = text[close + 2];
  pid_t parent = 0;
  for (ssize_t i = close + 4; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    parent = parent * 10 + (text[i] - '0');
  }
  entry.parent = parent;
  return true;
}

struct DirectoryEntry {
  ino64_t inode;
  off64_t next;
  unsigned short length;
  unsigned char type;
  char name[];
};

/// Reads every process into `table`; how many.
std::size_t ReadTable() {
  const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return 0;
  std::size_t count = 0;
  alignas(DirectoryEntry) char buffer[8192];
  for (;;) {
    const long read = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer);
    if (read <= 0) break;
    for (long at = 0; at < read;) {
      const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
      at += entry->length;
      pid_t id = 0;
      const char* c = entry->name;
      for (; *c >= '0' && *c <= '9'; ++c) id = id * 10 + (*c - '0');
      if (*c != '\0' || id == 0 || count == kMostProcesses) continue;
      if (ReadEntry(id, table[count])) ++count;
    }
  }
  ::close(proc);
  return count;
}

/// Fills `found` with the processes below this one, ended ones too; how many.
std::size_t FindDescendants() {
  const std::size_t processes = ReadTable();
  const pid_t self = ::getpid();
  std::size_t count = 0;
  for (std::size_t next = 0; next <= count; ++next) {
    const pid_t parent = next == 0 ? self : found[next - 1];
    for (std::size_t i = 0; i < processes && count < kMostDescendants; ++i) {
      if (table[i].parent == parent) found[count++] = table[i].id;
    }
  }
  return count;
}

/// Whether a process is there and has not ended.
bool Runs(pid_t id) {
  Entry entry{};
  return ReadEntry(id, entry) && entry.state != 'Z' && entry.state != 'X';
}

void Pause(long milliseconds) {
  const timespec pause{.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1000000};
  ::nanosleep(&pause, nullptr);
}

/// Ends every descendant and then this process, with the signal that came.
void EndAllAndThis(int signal) {
  const std::size_t count = FindDescendants();
  for (std::size_t i = 0; i < count; ++i) ::kill(found[i], SIGTERM);
  for (int waited = 0; waited < 3000; waited += 100) {
    bool any = false;
    for (std::size_t i = 0; i < count && !any; ++i) any = Runs(found[i]);
    if (!any) break;
    Pause(100);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (Runs(found[i])) ::kill(found[i], SIGKILL);
  }
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigaction(signal, &plain, nullptr);
  ::raise(signal);
}

/// A file of a process's folder in /proc; what could be read of it before the process ended.
std::string ProcFile(pid_t id, const char* name) {
  const std::string path = "/proc/" + std::to_string(id) + "/" + name;
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  std::string text;
  char buffer[4096];
  for (ssize_t length; (length = ::read(file, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(length));
  }
  ::close(file);
  return text;
}

std::string CommandOf(pid_t id) {
  std::string command = ProcFile(id, "cmdline");
  while (!command.empty() && command.back() == '\0') command.pop_back();
  for (char& c : command) {
    if (c == '\0') c = ' ';
  }
  return command;
}

std::string Describe(const Descendant& process) {
  std::ostringstream line;
  line << process.id << " " << process.user << " " << process.command;
  return line.str();
}

/// Reaps those of `processes` that are this process's own children and have ended.
void Reap(const std::vector<pid_t>& processes) {
  for (const pid_t id : processes) {
    int status = 0;
    ::waitpid(id, &status, WNOHANG);
  }
}

/// Reaps every ended process below this one: once a test is over, nothing else waits for them.
void ReapEnded() {
  const std::size_t count = FindDescendants();
  Reap(std::vector<pid_t>(found, found + count));
}

}  // namespace

void AdoptOrphans() {
  static const bool adopted = [] {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    struct sigaction ending {};
    ending.sa_handler = EndAllAndThis;
    sigemptyset(&ending.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &ending, nullptr);
    return true;
  }();
  (void)adopted;
}

std::vector<Descendant> RunningDescendants() {
  const std::size_t count = FindDescendants();
  const std::vector<pid_t> ids(found, found + count);
  std::vector<Descendant> running;
  for (const pid_t id : ids) {
    Entry entry{};
    if (!ReadEntry(id, entry) || entry.state == 'Z' || entry.state == 'X') continue;
    struct stat owner {};
    const std::string folder = "/proc/" + std::to_string(id);
    if (::stat(folder.c_str(), &owner) != 0) continue;
    std::string name = ProcFile(id, "comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    running.push_back({.id = id,
                       .parent = entry.parent,
                       .user = owner.st_uid,
                       .name = std::move(name),
                       .command = CommandOf(id)});
  }
  return running;
}

std::vector<std::string> EndDescendants(std::chrono::milliseconds grace) {
  ReapEnded();
  std::vector<std::string> ended;
  // A process may start another while it ends: a few rounds catch those too.
  for (int round = 0; round < 3; ++round) {
    const std::vector<Descendant> running = RunningDescendants();
    if (running.empty()) break;
    std::vector<pid_t> ids;
    for (const Descendant& process : running) {
      ids.push_back(process.id);
      ended.push_back(Describe(process));
      ::kill(process.id, SIGTERM);
    }
    const auto anyRuns = [&] {
      Reap(ids);
      for (const pid_t id : ids) {
        if (Runs(id)) return true;
      }
      return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (anyRuns() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const pid_t id : ids) {
      if (Runs(id)) ::kill(id, SIGKILL);
    }
    for (int waited = 0; waited < 100 && anyRuns(); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return ended;
}

OwnsItsProcesses::~OwnsItsProcesses() {
  // A program whose display or parent has just gone may still be on its way out.
  for (int waited = 0; waited < 60 && !RunningDescendants().empty(); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ReapEnded();
  const std::vector<std::string> left = EndDescendants();
  if (left.empty()) return;
  std::ostringstream lines;
  for (const std::string& line : left) lines << "\n  " << line;
  if (HasFailure()) {
    std::cout << "Ended what the failed test left running:" << lines.str() << std::endl;
  } else {
    ADD_FAILURE() << "The test left running:" << lines.str();
  }
}

}  // namespace orvek::test
