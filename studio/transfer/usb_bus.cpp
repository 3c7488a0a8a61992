// The panel's USB device on the PC's own bus, through libusb: the maker's vendor identifier with
// product 0, its vendor-specific interface 0, and the bulk endpoints of the commands and answers.
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "formats/usb_device.h"
#include "studio/transfer/usb_link.h"

namespace orvek::transfer {

namespace {

namespace usb = formats::usb;

constexpr unsigned kInterface = 0;
constexpr unsigned kWriteTimeoutMs = 5000;

// Owns the libusb context and the opened handle, whose interface must already be claimed. Bytes of
// a packet that a read did not ask for stay in `pending_`.
class BusLink final : public Link {
 public:
  BusLink(libusb_context* context, libusb_device_handle* handle)
      : context_(context), handle_(handle) {}
  ~BusLink() override { Close(); }

  Status Write(ByteView bytes) override {
    if (handle_ == nullptr) return Failure(kUsbDeviceNotFound);
    // One transfer for each packet: were `kBulkPacket` 64, 150 bytes would go as 64, 64 and 22.
    // When a piece fails, those before it have already gone to the device. Empty input succeeds
    // without a transfer.
    for (std::size_t at = 0; at < bytes.size(); at += usb::kBulkPacket) {
      const int n = int(std::min<std::size_t>(usb::kBulkPacket, bytes.size() - at));
      int sent = 0;
      auto* data = const_cast<unsigned char*>(bytes.data() + at);
      if (libusb_bulk_transfer(handle_, usb::kCommandsOut, data, n, &sent, kWriteTimeoutMs) != 0 ||
          sent != n) {
        return Failure(kUsbDeviceNotFound);
      }
    }
    return {};
  }

  Bytes Read(std::size_t count, os::Duration timeout) override {
    // The bus is asked only when nothing is kept, so a read takes one packet at most and may
    // return fewer bytes than `count`; TransferSession::Collect loops for the rest.
    if (pending_.empty() && handle_ != nullptr) {
      // Room for a whole packet whatever `count` is, because libusb reports an overflow when a
      // device sends more than was asked for.
      unsigned char packet[usb::kBulkPacket];
      int got = 0;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
      // libusb takes a time-out of 0 as no limit, so anything under 1 ms is raised to 1.
      const int result = libusb_bulk_transfer(handle_, usb::kAnswersIn, packet, sizeof packet, &got,
                                              unsigned(std::max<std::int64_t>(ms, 1)));
      // A transfer that timed out may still have delivered bytes, and `got` counts them. Any other
      // error looks to the caller like no answer.
      if (result == 0 || result == LIBUSB_ERROR_TIMEOUT) {
        pending_.insert(pending_.end(), packet, packet + got);
      }
    }
    const std::size_t n = std::min(count, pending_.size());
    Bytes got(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
    return got;
  }

  void DiscardInput() override { pending_.clear(); }

  // The handle has to be closed before its context is ended. Both pointers are then nulled, so the
  // destructor can follow an explicit Close without freeing twice.
  void Close() override {
    if (handle_ != nullptr) {
      libusb_release_interface(handle_, kInterface);
      libusb_close(handle_);
      handle_ = nullptr;
    }
    if (context_ != nullptr) libusb_exit(context_);
    context_ = nullptr;
  }

 private:
  libusb_context* context_;
  libusb_device_handle* handle_;
  Bytes pending_;
};

/// Whether the device's first interface is the panel's: vendor-specific, with the bulk endpoints
/// of its commands and of its answers.
bool IsPanelInterface(libusb_device* device) {
  libusb_config_descriptor* configuration = nullptr;
  if (libusb_get_active_config_descriptor(device, &configuration) != 0) return false;
  // Both counts are checked before `altsetting[0]` is touched below.
  bool panel = configuration->bNumInterfaces > kInterface &&
               configuration->interface[kInterface].num_altsetting > 0;
  if (panel) {
    const libusb_interface_descriptor& first = configuration->interface[kInterface].altsetting[0];
    const auto has = [&first](std::uint8_t address) {
      for (std::uint8_t n = 0; n < first.bNumEndpoints; ++n) {
        const libusb_endpoint_descriptor& endpoint = first.endpoint[n];
        if (endpoint.bEndpointAddress == address &&
            (endpoint.bmAttributes & 3) == LIBUSB_TRANSFER_TYPE_BULK) {
          return true;
        }
      }
      return false;
    };
    panel = first.bInterfaceClass == usb::kVendorSpecific && has(usb::kCommandsOut) &&
            has(usb::kAnswersIn);
  }
  libusb_free_config_descriptor(configuration);
  return panel;
}

}  // namespace

Result<std::unique_ptr<Link>> OpenUsbOnTheBus() {
  libusb_context* context = nullptr;
  if (libusb_init(&context) != 0) return Failure(kUsbDeviceNotFound);
  libusb_device_handle* handle =
      libusb_open_device_with_vid_pid(context, usb::kVendorId, usb::kProductId);
  // The order matters: the descriptor is read only from an opened device, and the interface is
  // claimed only once it is known to be the panel's. Whichever test fails, the handle, if any, is
  // closed before the context goes.
  if (handle == nullptr || !IsPanelInterface(libusb_get_device(handle)) ||
      libusb_claim_interface(handle, kInterface) != 0) {
    if (handle != nullptr) libusb_close(handle);
    libusb_exit(context);
    return Failure(kUsbDeviceNotFound);
  }
  // The device is given a moment before the first command.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // From here the link owns both handle and context, and its Close gives them back.
  return std::unique_ptr<Link>(new BusLink(context, handle));
}

}  // namespace orvek::transfer
