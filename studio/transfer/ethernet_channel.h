// Downloads and uploads over Ethernet, one step a connection: a file of one type goes to the panel,
// or comes back from it, in the lock-step exchange of `formats/down_up.h`. Every answer is read to
// its known length, so that a segment split on the way or two answers in one receive change
// nothing; an answer that does not come within its time, or a connection that ends first, fails
// the step.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/down_up.h"
#include "platform/os/bytes.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/tcp_connection.h"

namespace orvek::transfer {

using formats::DownUpType;

/// How a step ended; the page chooses its message by it.
enum class TransferResult : std::uint8_t {
  Success = 0,
  FileNotOpened = 1,  ///< The file to send is missing or unfit, or the received one not written.
  LibraryNotStarted = 2,
  NoSocket = 3,
  ConnectionFailed = 4,
  StartRefused = 5,  ///< The panel did not take the start frame: another product, nothing to send.
  FrameRefused = 6,
  SendFailed = 7,
  ReceiveFailed = 8,
};

/// The page's progress bar and status line, as a step drives them.
class EthernetView {
 public:
  virtual ~EthernetView() = default;
  virtual void ShowStatus(std::string_view text) = 0;
  /// A range of 0 to `frames`, at 0.
  virtual void StartProgress(std::uint32_t frames) = 0;
  virtual void StepProgress() = 0;
};

struct EthernetTimes {
  os::Duration connect = std::chrono::seconds(10);
  /// The boot loader answers a download's start frame once the area is erased.
  os::Duration startAnswer = std::chrono::seconds(60);
  os::Duration answer = std::chrono::seconds(30);
};

/// The bytes that a download step sends: the whole file, or for an application only its panel
/// part, whose length the image's first four bytes give. None when the file cannot be read or
/// is shorter than that length.
std::optional<Bytes> ReadDownloadImage(const Path& file, DownUpType type);

/// Logged data come in two steps, its RAM pages and then its flash pages, into one file; the file
/// is written whole once the last step is done.
class UploadFile {
 public:
  void Begin(Path path);
  void Append(ByteView bytes);
  /// Writes the file: false when it could not be written.
  bool Finish();
  /// Drops what came, leaving the file as it was.
  void Drop();
  bool IsOpen() const { return open_; }

 private:
  Path path_;
  Bytes data_;
  bool open_ = false;
};

/// One step's connection to the panel.
class EthernetChannel {
 public:
  /// `address` has its first octet in the most significant byte; `port` as the page gives it.
  EthernetChannel(std::uint32_t address, std::uint32_t port, EthernetTimes times = {});

  /// A port of 0 or above 65535 is one that no panel listens on.
  TransferResult Connect();
  /// Sends `image` as a step of `type`, after a `Connect` that succeeded.
  TransferResult Download(EthernetView& view, ByteView image, DownUpType type,
                          std::uint16_t product);
  /// Receives a step of `type` into `file`: an application (2 or 6) or the logger's RAM pages (7)
  /// begin it, the logger's flash pages (8) end it.
  TransferResult Upload(EthernetView& view, const Path& path, DownUpType type, UploadFile& file);
  /// Sends the logger's erase, which the panel does not answer.
  TransferResult SendErase(std::uint16_t product);
  void Close();

 private:
  TransferResult Send(ByteView bytes);
  /// Reads exactly `expected`'s length and compares: 5 or 6 (`refused`) when it differs, 8 when
  /// it does not come.
  TransferResult Expect(ByteView expected, os::Duration timeout, TransferResult refused);
  TransferResult ExpectStartAnswer();
  TransferResult ReceiveUpload(EthernetView& view, UploadFile& file);

  std::uint32_t address_;
  std::uint32_t port_;
  EthernetTimes times_;
  std::optional<os::TcpConnection> connection_;
};

/// The logger's erase after an application download: its own connection to the upload port,
/// after the panel had time to start its firmware; the panel erases and restarts without an
/// answer. Shows its progress and outcome in the view; false when no connection was made.
bool EraseUnitLogger(EthernetView& view, os::Clock& clock, std::uint32_t address,
                     std::uint32_t uploadPort, std::uint16_t product, EthernetTimes times = {});

}  // namespace orvek::transfer
