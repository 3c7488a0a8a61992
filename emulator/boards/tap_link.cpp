#include "emulator/boards/tap_link.h"

#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orvek::emulator {

TapLink::TapLink(LanController& controller, const std::string& name) : controller_(controller) {
  if (name.empty() || name.size() >= IFNAMSIZ) {
    throw std::runtime_error("the tap's name " + name + " is not a device name");
  }
  // Only an existing tap: the link plugs into the host's network, it makes none.
  if (if_nametoindex(name.c_str()) == 0) {
    throw std::runtime_error("there is no network device " + name);
  }
  tap_ = open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (tap_ < 0) throw std::runtime_error(std::string("/dev/net/tun: ") + std::strerror(errno));
  ifreq request{};
  std::memcpy(request.ifr_name, name.data(), name.size());
  request.ifr_flags = IFF_TAP | IFF_NO_PI;
  if (ioctl(tap_, TUNSETIFF, &request) < 0) {
    const int error = errno;
    close(tap_);
    throw std::runtime_error("the tap " + name + " cannot be attached: " + std::strerror(error));
  }
  controller_.Attach(this);
}

TapLink::~TapLink() {
  controller_.Attach(nullptr);
  close(tap_);
}

std::size_t TapLink::Poll() {
  std::size_t frames = 0;
  std::array<std::uint8_t, 2048> frame;
  for (;;) {
    const ssize_t length = read(tap_, frame.data(), frame.size());
    if (length <= 0) return frames;
    controller_.Receive({frame.data(), std::size_t(length)});
    ++frames;
  }
}

void TapLink::Transmitted(std::span<const std::uint8_t> frame) {
  // A tap takes a frame whole or not at all; a full queue loses it, as a busy wire would.
  [[maybe_unused]] const ssize_t written = write(tap_, frame.data(), frame.size());
}

}  // namespace orvek::emulator
