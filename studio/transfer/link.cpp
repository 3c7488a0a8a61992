/*
 * Opens a serial port and carries a transfer's bytes over it. A transfer asks for a download or an
 * upload port; the download one takes its line settings from the model, and both give back a Link
 * that owns the open port.
 */
#include "studio/transfer/link.h"

#include <chrono>

namespace orvek::transfer {

namespace {
constexpr os::Duration kWriteTimeout = std::chrono::milliseconds(2000);
}

Result<std::unique_ptr<Link>> SerialLink::Open(const Path& device,
                                               const os::LineSettings& settings) {
  auto port = os::SerialPort::Open(device, settings);
  // The reason of a failed open is handed on here; both port openers below put their own text in
  // its place.
  if (!port) return port.Why();
  return std::unique_ptr<Link>(new SerialLink(std::move(*port)));
}

Status SerialLink::Write(ByteView bytes) { return port_.Write(bytes, kWriteTimeout); }

Bytes SerialLink::Read(std::size_t count, os::Duration timeout) {
  return port_.Read(count, timeout);
}

void SerialLink::DiscardInput() { port_.DiscardInput(); }

os::LineSettings DownloadLineSettings(model::ProductId product) {
  os::LineSettings settings;
  // Tested before the model groups, so 705 gets its own rate and odd parity. A model that matches
  // no branch keeps the defaults of LineSettings.
  if (product == 705) {
    settings.baudRate = 57600;
    settings.parity = os::Parity::Odd;
  } else if (model::IsLaterMuraModel(product) || model::IsEV3OrLaterModel(product)) {
    settings.baudRate = 115200;
  } else if (model::IsLargeScreenModel(product)) {
    settings.baudRate = 57600;
  }
  return settings;
}

namespace {
constexpr const char* kPortUnavailable =
    "\nCan not open selected communication port, this port is either busy or not available.";
}

Result<std::unique_ptr<Link>> OpenDownloadPort(const Path& device, model::ProductId product) {
  auto link = SerialLink::Open(device, DownloadLineSettings(product));
  if (!link) return Failure(kPortUnavailable);
  return link;
}

Result<std::unique_ptr<Link>> OpenUploadPort(const Path& device, int baudRate) {
  auto link = SerialLink::Open(device, {.baudRate = baudRate});
  if (!link) return Failure(kPortUnavailable);
  return link;
}

}  // namespace orvek::transfer
