#include "emulator/boards/pty_link.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orvek::emulator {

namespace {

std::runtime_error Failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

/// The process that holds the lock on the file, from the kernel's list of locks.
std::optional<long> LockHolder(const struct stat& file) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, device;
    long process = 0;
    if (!(fields >> number >> kind >> advisory >> access >> process >> device)) continue;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    if (kind == "FLOCK" && std::sscanf(device.c_str(), "%x:%x:%lu", &major, &minor, &inode) == 3 &&
        makedev(major, minor) == file.st_dev && inode == file.st_ino) {
      return process;
    }
  }
  return std::nullopt;
}

/// Who holds the port that `link` leads to: nothing for a link left behind by a panel that has
/// ended, even when its terminal's number has been given to another terminal since.
std::optional<std::string> LivePanelAt(const std::filesystem::path& link) {
  std::error_code error;
  const std::filesystem::path terminal = std::filesystem::read_symlink(link, error);
  if (error) return std::nullopt;
  const int port = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (port < 0) {
    // A port that a PC program holds for itself alone is in use all the same.
    return errno == EBUSY ? std::optional<std::string>("a running panel") : std::nullopt;
  }
  std::optional<std::string> holder;
  struct stat file {};
  if (flock(port, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    const std::optional<long> process = fstat(port, &file) == 0 ? LockHolder(file) : std::nullopt;
    holder = process ? "the panel of process " + std::to_string(*process) : "a running panel";
  }
  close(port);
  return holder;
}

}  // namespace

void PtyLink::CheckFree(const std::filesystem::path& link) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(link, error)) &&
      !std::filesystem::is_symlink(std::filesystem::symlink_status(link, error))) {
    throw std::runtime_error(link.string() + " exists and is not a link");
  }
  if (const std::optional<std::string> holder = LivePanelAt(link)) {
    throw std::runtime_error(link.string() + " is the port of " + *holder +
                             ", which still runs: close that panel, or give this one another link");
  }
}

PtyLink::PtyLink(SerialPort& port, std::filesystem::path link)
    : port_(port), link_(std::move(link)) {
  CheckFree(link_);
  std::error_code error;
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    Close();
    throw Failure("Cannot open a pseudo-terminal");
  }
  const char* name = ptsname(master_);
  if (name) terminal_ = name;
  own_ = name ? open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (own_ >= 0 && flock(own_, LOCK_EX | LOCK_NB) == 0) {
    opens_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }
  if (opens_ < 0 || inotify_add_watch(opens_, name, IN_OPEN | IN_CLOSE) < 0) {
    Close();
    throw Failure("Cannot open the pseudo-terminal");
  }
  termios settings{};
  tcgetattr(own_, &settings);
  cfmakeraw(&settings);
  tcsetattr(own_, TCSANOW, &settings);
  std::filesystem::remove(link_, error);
  std::filesystem::create_symlink(name, link_, error);
  if (error) {
    Close();
    throw std::runtime_error("Cannot make the link " + link_.string() + ": " + error.message());
  }
  port_.Connect(this);
}

PtyLink::~PtyLink() {
  port_.Connect(nullptr);
  std::error_code error;
  if (std::filesystem::read_symlink(link_, error) == terminal_) {
    std::filesystem::remove(link_, error);
  }
  Close();
}

void PtyLink::Close() {
  for (int* descriptor : {&opens_, &own_, &master_}) {
    if (*descriptor >= 0) close(*descriptor);
    *descriptor = -1;
  }
}

// Reads before it looks whether the peer is still there: what a peer wrote just before closing the
// port still reaches the UART.
std::size_t PtyLink::Poll() {
  std::uint8_t bytes[256];
  std::size_t total = 0;
  for (;;) {
    const ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) port_.Receive(bytes[i]);
    total += std::size_t(count);
  }
  Heard();
  return total;
}

// The programs are counted by their opens and closes, in order, so that a close followed at once
// by an open still empties the terminal for the new opener. A lost count, when too many came at
// once, counts as a last close and one program opening the port again.
bool PtyLink::Heard() {
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t length = read(opens_, events, sizeof events);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      at += ssize_t(sizeof(inotify_event) + event->len);
      if (event->mask & IN_OPEN) ++openers_;
      const bool lost = event->mask & IN_Q_OVERFLOW;
      if (!(event->mask & IN_CLOSE) && !lost) continue;
      if (lost || --openers_ <= 0) {
        tcflush(own_, TCIFLUSH);
        openers_ = lost ? 1 : 0;
      }
    }
  }
  return openers_ > 0;
}

// Nobody listening loses the byte. A peer that holds the port open but reads nothing lets the
// terminal fill up; what does not fit is lost, as on a line.
void PtyLink::Transmitted(std::uint8_t byte, const SerialFrame&) {
  if (!Heard()) return;
  [[maybe_unused]] const ssize_t written = write(master_, &byte, 1);
}

}  // namespace orvek::emulator
