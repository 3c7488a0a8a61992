/*
 * Carries the link over a local socket on which every message starts with a byte that tells its
 * kind. Receive is the one place that takes messages in, and it turns them into flags and kept
 * bytes. Open and Read call it in a loop until what they wait for has come, the device has gone or
 * their time is up. OpenUsbDevice chooses between this link and the PC's own bus.
 */
#include "studio/transfer/usb_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "formats/usb_link.h"

namespace orvek::transfer {

namespace usblink = formats::usblink;

namespace {
/// How long the device is given to be enumerated by the other end once connected.
constexpr os::Duration kEnumeration = std::chrono::seconds(5);

os::Duration SteadyNow() {
  return std::chrono::duration_cast<os::Duration>(
      std::chrono::steady_clock::now().time_since_epoch());
}
}  // namespace

Result<std::unique_ptr<UsbLink>> UsbLink::Open(const Path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  // Equal length is refused too, which leaves room for the closing zero that `address{}` put
  // there: with a `sun_path` of 108 bytes, the longest path is 107.
  if (path.size() >= sizeof address.sun_path) return Failure(kUsbDeviceNotFound);
  std::memcpy(address.sun_path, path.data(), path.size());
  const int descriptor = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return Failure(kUsbDeviceNotFound);
  // The link takes the descriptor before connecting, so each failure below closes it through the
  // destructor.
  std::unique_ptr<UsbLink> link(new UsbLink(descriptor));
  if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
    return Failure(kUsbDeviceNotFound);
  }
  // The device is there once the other end has configured it.
  const os::Duration end = SteadyNow() + kEnumeration;
  // Each turn takes one message and passes on only the time left, so other messages cannot stretch
  // the wait.
  while (!link->ready_ && !link->gone_) {
    const os::Duration now = SteadyNow();
    if (now >= end || !link->Receive(end - now)) break;
  }
  if (link->gone_ || !link->ready_) return Failure(kUsbDeviceNotFound);
  return link;
}

UsbLink::~UsbLink() { Close(); }

bool UsbLink::Receive(os::Duration timeout) {
  pollfd waiting{socket_, POLLIN, 0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  if (poll(&waiting, 1, int(std::max<std::int64_t>(ms, 0))) <= 0) return false;
  std::array<std::uint8_t, usblink::kLargestMessage> message;
  // A SOCK_SEQPACKET socket keeps message boundaries: one call takes one whole message, its kind
  // in byte 0 and its data after it. A length of 0 means that the other end has closed.
  const ssize_t length = recv(socket_, message.data(), message.size(), 0);
  if (length <= 0) {
    gone_ = true;
    return false;
  }
  switch (usblink::Message{message[0]}) {
    case usblink::Message::Ready:
      // Whatever product text follows, the device is the panel's.
      ready_ = true;
      break;
    case usblink::Message::Packet:
      // The packet answers the outstanding request, so the next read that finds nothing kept sends
      // a new one.
      reading_ = false;
      pending_.insert(pending_.end(), message.begin() + 1, message.begin() + length);
      break;
    case usblink::Message::Gone:
      gone_ = true;
      return false;
    default:
      break;
  }
  return true;
}

Status UsbLink::Write(ByteView bytes) {
  if (gone_) return Failure(kUsbDeviceNotFound);
  std::array<std::uint8_t, usblink::kLargestMessage> message;
  message[0] = std::uint8_t(usblink::Message::Out);
  for (std::size_t at = 0; at < bytes.size(); at += usblink::kPacketBytes) {
    const std::size_t n = std::min(usblink::kPacketBytes, bytes.size() - at);
    std::memcpy(message.data() + 1, bytes.data() + at, n);
    // Without MSG_NOSIGNAL, sending to an end that has closed would raise SIGPIPE, which by
    // default ends the process.
    if (send(socket_, message.data(), n + 1, MSG_NOSIGNAL) < 0) {
      gone_ = true;
      return Failure(kUsbDeviceNotFound);
    }
  }
  return {};
}

Bytes UsbLink::Read(std::size_t count, os::Duration timeout) {
  const os::Duration end = SteadyNow() + timeout;
  while (pending_.empty() && !gone_) {
    // A request outlives a read that timed out. The next read waits on the same one instead of
    // asking for a second packet.
    if (!reading_) {
      const std::uint8_t in = std::uint8_t(usblink::Message::In);
      if (send(socket_, &in, 1, MSG_NOSIGNAL) < 0) {
        gone_ = true;
        break;
      }
      reading_ = true;
    }
    const os::Duration now = SteadyNow();
    if (now >= end || !Receive(end - now)) break;
  }
  // A device gone answers nothing, however long the read waits.
  if (gone_ && pending_.empty()) {
    // Sleeping out the time keeps a caller that reads in slices, such as TransferSession::Collect,
    // from spinning until its deadline.
    const os::Duration left = end - SteadyNow();
    if (left > os::Duration{}) std::this_thread::sleep_for(left);
  }
  const std::size_t n = std::min(count, pending_.size());
  Bytes got(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
  pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
  return got;
}

void UsbLink::DiscardInput() { pending_.clear(); }

// Can be called twice, as the destructor does after an explicit Close. Later writes are refused,
// while reads still hand out the bytes kept.
void UsbLink::Close() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  gone_ = true;
}

Result<std::unique_ptr<Link>> OpenUsbDevice(const Path& home) {
  const Path socket = home / "ports" / "USB";
  std::error_code error;
  // With the error code passed, a path that cannot be examined does not throw but counts as
  // absent, and the bus is tried.
  if (!std::filesystem::exists(socket, error)) return OpenUsbOnTheBus();
  auto link = UsbLink::Open(socket);
  if (!link) return link.Why();
  return std::unique_ptr<Link>(std::move(*link));
}

}  // namespace orvek::transfer
