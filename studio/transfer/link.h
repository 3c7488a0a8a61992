// The line between Orvek32 and a panel. The transfers speak through `Link`, so that a second kind
// of link (or a test's panel in memory) can stand in for the serial port.
#pragma once

#include <memory>

#include "platform/os/bytes.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/serial_port.h"
#include "platform/os/status.h"
#include "studio/model/product.h"

namespace orvek::transfer {

class Link {
 public:
  virtual ~Link() = default;

  virtual Status Write(ByteView bytes) = 0;
  /// Collects `count` bytes; fewer come back only when `timeout` has run out.
  virtual Bytes Read(std::size_t count, os::Duration timeout) = 0;
  /// Drops what has arrived and not been read.
  virtual void DiscardInput() = 0;
  /// Lets the device go, so that it can be opened again; what follows on this link fails.
  virtual void Close() {}
};

/// A link over a serial port.
class SerialLink final : public Link {
 public:
  static Result<std::unique_ptr<Link>> Open(const Path& device, const os::LineSettings& settings);

  Status Write(ByteView bytes) override;
  Bytes Read(std::size_t count, os::Duration timeout) override;
  void DiscardInput() override;

 private:
  explicit SerialLink(os::SerialPort port) : port_(std::move(port)) {}

  os::SerialPort port_;
};

/// The line settings of a download to a model.
os::LineSettings DownloadLineSettings(model::ProductId product);

/// The port of a download, set up for the model. A port that is missing or busy is refused with
/// the text that the transfer shows.
Result<std::unique_ptr<Link>> OpenDownloadPort(const Path& device, model::ProductId product);
/// The port of an upload, at one of the rates that an upload tries.
Result<std::unique_ptr<Link>> OpenUploadPort(const Path& device, int baudRate);

}  // namespace orvek::transfer
