#include "emulator/boards/usb_socket_link.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "emulator/boards/board_760.h"
#include "formats/usb_link.h"

namespace orvek::emulator {

namespace usblink = formats::usblink;

UsbSocketLink::UsbSocketLink(Board760& board, const std::string& path)
    : board_(board),
      path_(path),
      host_(board.Usb(), board.Queue(), [&board] { return board.UsbPulledUp(); }) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    throw std::runtime_error("the USB socket's path " + path + " is too long");
  }
  // Only a socket that an earlier run left is replaced; any other file stays.
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode)) throw std::runtime_error(path + " exists and is no socket");
    unlink(path.c_str());
  }
  listener_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  std::memcpy(address.sun_path, path.data(), path.size());
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
      listen(listener_, 1) < 0) {
    const int error = errno;
    close(listener_);
    throw std::runtime_error("the USB socket " + path + ": " + std::strerror(error));
  }
  host_.onReady = [this](const std::string& product) {
    SendMessage(std::uint8_t(usblink::Message::Ready),
                reinterpret_cast<const std::uint8_t*>(product.data()), product.size());
  };
  host_.onIn = [this](const UsbHost::Packet& packet) {
    ++sent_;
    SendMessage(std::uint8_t(usblink::Message::Packet), packet.data(), packet.size());
  };
  host_.onGone = [this] { Drop(); };
}

UsbSocketLink::~UsbSocketLink() {
  host_.Detach();
  if (client_ >= 0) close(client_);
  close(listener_);
  unlink(path_.c_str());
}

void UsbSocketLink::SendMessage(std::uint8_t kind, const std::uint8_t* bytes, std::size_t count) {
  if (client_ < 0) return;
  std::array<std::uint8_t, usblink::kLargestMessage> message;
  count = std::min(count, message.size() - 1);
  message[0] = kind;
  std::memcpy(message.data() + 1, bytes, count);
  // A client that cannot take a message any more has gone.
  if (send(client_, message.data(), count + 1, MSG_NOSIGNAL) < 0 && errno != EAGAIN) Drop();
}

// A device that is not on the bus is gone for the client at once, as a PC finds no device.
void UsbSocketLink::Accept() {
  const int client = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (client < 0) return;
  if (client_ >= 0) {
    close(client);
    return;
  }
  client_ = client;
  if (!board_.UsbPulledUp()) return Drop();
  host_.Attach();
}

void UsbSocketLink::Drop() {
  if (client_ < 0) return;
  const std::uint8_t gone = std::uint8_t(usblink::Message::Gone);
  send(client_, &gone, 1, MSG_NOSIGNAL);
  host_.Detach();
  close(client_);
  client_ = -1;
}

std::size_t UsbSocketLink::Poll() {
  if (client_ < 0) Accept();
  std::size_t taken = 0;
  std::array<std::uint8_t, usblink::kLargestMessage> message;
  while (client_ >= 0) {
    const ssize_t length = recv(client_, message.data(), message.size(), 0);
    if (length == 0 || (length < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
      host_.Detach();
      close(client_);
      client_ = -1;
      break;
    }
    if (length < 0) break;
    ++taken;
    switch (usblink::Message{message[0]}) {
      case usblink::Message::Out:
        // No bus carries a bulk packet longer than the endpoint's: a longer message goes as
        // several.
        if (length == 1) host_.Send({});
        for (ssize_t at = 1; at < length; at += ssize_t(usblink::kPacketBytes)) {
          const ssize_t end = std::min(length, at + ssize_t(usblink::kPacketBytes));
          host_.Send(UsbHost::Packet(message.begin() + at, message.begin() + end));
        }
        break;
      case usblink::Message::In:
        host_.RequestIn();
        break;
      default:
        break;
    }
  }
  return taken;
}

}  // namespace orvek::emulator
