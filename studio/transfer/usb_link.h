// The PC link over the panel's USB device. An emulated panel's device is reached through the
// home's `ports/USB`, a local packet socket whose other end plays the PC's USB stack; each write
// goes out as bulk packets of 64 bytes at most, and each read takes the next IN packet.
#pragma once

#include <memory>
#include <string>

#include "platform/os/files.h"
#include "platform/os/status.h"
#include "studio/transfer/link.h"

namespace orvek::transfer {

/// Why a USB transfer cannot start.
inline constexpr const char* kUsbDeviceNotFound = "USB device not found. Can not proceed";

class UsbLink final : public Link {
 public:
  /// Connects to the device behind `socket`; refused with `kUsbDeviceNotFound` when there is no
  /// socket or no device on its bus.
  static Result<std::unique_ptr<UsbLink>> Open(const Path& socket);
  ~UsbLink() override;
  UsbLink(const UsbLink&) = delete;
  UsbLink& operator=(const UsbLink&) = delete;

  Status Write(ByteView bytes) override;
  /// The bytes of IN packets, as many as have come of `count` within `timeout`; bytes of a packet
  /// beyond `count` are kept for the next read.
  Bytes Read(std::size_t count, os::Duration timeout) override;
  void DiscardInput() override;
  void Close() override;

 private:
  explicit UsbLink(int socket) : socket_(socket) {}
  /// Waits up to `timeout` for a message; false when none came or the device went.
  bool Receive(os::Duration timeout);

  int socket_ = -1;
  Bytes pending_;
  /// A read is waiting on the device for an IN packet.
  bool reading_ = false;
  bool ready_ = false;
  bool gone_ = false;
};

/// The panel's USB device on the PC's own bus: the maker's vendor identifier with product 0 and a
/// vendor-specific interface.
Result<std::unique_ptr<Link>> OpenUsbOnTheBus();

/// The panel's USB device as the home reaches it: `ports/USB` where there is one, else the PC's
/// own bus.
Result<std::unique_ptr<Link>> OpenUsbDevice(const Path& home);

}  // namespace orvek::transfer
