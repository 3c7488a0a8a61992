#include "emulator/boards/pty_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace orvek::emulator {

namespace {

std::runtime_error Failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PtyLink::PtyLink(Uart& uart, std::filesystem::path link) : uart_(uart), link_(std::move(link)) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(link_, error)) &&
      !std::filesystem::is_symlink(std::filesystem::symlink_status(link_, error))) {
    throw std::runtime_error(link_.string() + " exists and is not a link");
  }
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw Failure("Cannot open a pseudo-terminal");
  }
  const char* name = ptsname(master_);
  // The settings stay with the terminal while this end is open, through every peer that opens and
  // closes the other; so does what a peer leaves unread, which Heard() throws away.
  const int other = name ? open(name, O_RDWR | O_NOCTTY) : -1;
  if (other < 0) throw Failure("Cannot open the pseudo-terminal");
  termios settings{};
  tcgetattr(other, &settings);
  cfmakeraw(&settings);
  tcsetattr(other, TCSANOW, &settings);
  close(other);
  std::filesystem::remove(link_, error);
  std::filesystem::create_symlink(name, link_, error);
  if (error)
    throw std::runtime_error("Cannot make the link " + link_.string() + ": " + error.message());
  uart_.Connect(this);
}

PtyLink::~PtyLink() {
  uart_.Connect(nullptr);
  std::error_code error;
  std::filesystem::remove(link_, error);
  if (master_ >= 0) close(master_);
}

// Reads before it looks whether the peer is still there: what a peer wrote just before closing the
// port still reaches the UART.
std::size_t PtyLink::Poll() {
  std::uint8_t bytes[256];
  std::size_t total = 0;
  for (;;) {
    const ssize_t count = read(master_, bytes, sizeof bytes);
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) uart_.Receive(bytes[i]);
    total += std::size_t(count);
  }
  Heard();
  return total;
}

// The terminal hangs this end up while no program has the other end open: the kernel counts the
// opens, however many programs share the port.
bool PtyLink::Heard() {
  pollfd state{master_, 0, 0};  // a full terminal is still heard
  const bool heard = poll(&state, 1, 0) >= 0 && !(state.revents & (POLLHUP | POLLERR));
  if (heard_ && !heard) {
    const int other = ioctl(master_, TIOCGPTPEER, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (other >= 0) {
      tcflush(other, TCIFLUSH);
      close(other);
    }
  }
  heard_ = heard;
  return heard;
}

// Nobody listening loses the byte. A peer that holds the port open but reads nothing lets the
// terminal fill up; what does not fit is lost, as on a line.
void PtyLink::Transmitted(std::uint8_t byte, const SerialFrame&) {
  if (!Heard()) return;
  [[maybe_unused]] const ssize_t written = write(master_, &byte, 1);
}

}  // namespace orvek::emulator
