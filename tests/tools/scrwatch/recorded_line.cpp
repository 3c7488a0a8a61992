/*
 * Records what the monitor sends and relays bytes between two pseudo-terminals. The opener wraps
 * each line it opens in a recorder that copies a frame into the shared `SentFrames` and then
 * passes it on. Opener and lines hold `sent` by reference, so it must outlive both.
 */
#include "tests/tools/scrwatch/recorded_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace orvek::test {
namespace {

class RecordedLine : public scrwatch::ModbusLine {
 public:
  RecordedLine(std::unique_ptr<scrwatch::ModbusLine> line, SentFrames& sent)
      : line_(std::move(line)), sent_(sent) {}

  void Discard() override { line_->Discard(); }
  bool Write(ByteView bytes, os::Duration allowance) override {
    // Recording comes before the write, so a frame whose write fails is in the list too.
    sent_.Add(bytes);
    return line_->Write(bytes, allowance);
  }
  std::optional<Bytes> Read(std::size_t count, os::Duration allowance, os::Duration gap) override {
    return line_->Read(count, allowance, gap);
  }

 private:
  std::unique_ptr<scrwatch::ModbusLine> line_;
  SentFrames& sent_;
};

// Returns the controlling end; `name` receives the path at which a program opens the other end.
int OpenTerminal(Path& name) {
  const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  name = ::ptsname(fd);
  // The far end keeps its settings only while someone holds it open.
  termios settings{};
  ::tcgetattr(fd, &settings);
  ::cfmakeraw(&settings);
  ::tcsetattr(fd, TCSANOW, &settings);
  return fd;
}

}  // namespace

scrwatch::LineOpener RecordingOpener(std::function<Path(int port)> device, SentFrames& sent) {
  const scrwatch::LineOpener open = scrwatch::SerialLineOpener(std::move(device));
  return [open, &sent](
             int port,
             const os::LineSettings& settings) -> Result<std::unique_ptr<scrwatch::ModbusLine>> {
    auto line = open(port, settings);
    ORVEK_TRY(line);
    return std::unique_ptr<scrwatch::ModbusLine>(
        std::make_unique<RecordedLine>(std::move(*line), sent));
  };
}

// The paths are declared before the descriptors, so they are constructed by the time
// `OpenTerminal` assigns to them.
NullModem::NullModem() : a_(OpenTerminal(first_)), b_(OpenTerminal(second_)) {
  thread_ = std::thread([this] {
    pollfd ends[2] = {{a_, POLLIN, 0}, {b_, POLLIN, 0}};
    std::uint8_t bytes[256];
    while (!stop_) {
      // The 20 ms limit lets an idle thread notice `stop_`, so the destructor does not wait for
      // traffic.
      if (::poll(ends, 2, 20) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if ((ends[i].revents & POLLIN) == 0) continue;
        const ssize_t count = ::read(ends[i].fd, bytes, sizeof bytes);
        if (count > 0 && ::write(ends[1 - i].fd, bytes, static_cast<std::size_t>(count)) < 0) {
          continue;
        }
      }
      // A side that nobody holds open reports a hang-up until it is opened.
      if ((ends[0].revents | ends[1].revents) & POLLHUP) ::usleep(5000);
    }
  });
}

NullModem::~NullModem() {
  stop_ = true;
  // The thread uses both descriptors until it ends, so they are closed after the join.
  thread_.join();
  ::close(a_);
  ::close(b_);
}

}  // namespace orvek::test
