// The board's USB socket, reached through a local packet socket (see formats/usb_link.h): one
// client at a time is the PC. While a client is connected, the PC's end of the cable watches the
// panel's pull-up, enumerates the device and carries the client's packets; when the device
// leaves the bus, the client is told and its connection ends.
#pragma once

#include <cstdint>
#include <string>

#include "emulator/devices/usb_host.h"

namespace orvek::emulator {

class Board760;

class UsbSocketLink {
 public:
  /// Throws `std::runtime_error` with a message when the socket cannot be made at `path`.
  UsbSocketLink(Board760& board, const std::string& path);
  ~UsbSocketLink();
  UsbSocketLink(const UsbSocketLink&) = delete;
  UsbSocketLink& operator=(const UsbSocketLink&) = delete;

  /// Takes a new client and what the client has sent; returns the messages taken.
  std::size_t Poll();
  /// The descriptor to wait on: the client's, or the listening socket's.
  int Descriptor() const { return client_ >= 0 ? client_ : listener_; }
  bool Connected() const { return client_ >= 0; }
  /// The packets that the panel has sent the client since the link was made.
  std::uint64_t PacketsSent() const { return sent_; }

 private:
  void Accept();
  void Drop();
  void SendMessage(std::uint8_t kind, const std::uint8_t* bytes, std::size_t count);

  Board760& board_;
  std::string path_;
  UsbHost host_;
  int listener_ = -1;
  int client_ = -1;
  std::uint64_t sent_ = 0;
};

}  // namespace orvek::emulator
