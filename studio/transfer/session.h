// One transfer between Orvek32 and a panel: its link, its clock, where it reports, and the abort
// request that the dialog may raise from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/os/bytes.h"
#include "platform/os/clock.h"
#include "studio/transfer/link.h"

namespace orvek::transfer {

enum class LinkKind { Serial, Usb };

/// Where a transfer shows its progress: the dialog's status line and progress bar.
class TransferView {
 public:
  virtual ~TransferView() = default;

  virtual void ShowStatus(std::string_view text) = 0;
  /// Downloads grow from the left, uploads from the right.
  virtual void ShowProgress(unsigned frame, unsigned total, bool upload) = 0;
  virtual void ClearProgress() = 0;
  /// The model that an upload names in its first frame.
  virtual void ShowModel(model::ProductId) {}
};

class TransferSession {
 public:
  TransferSession(Link& link, os::Clock& clock, TransferView& view,
                  LinkKind kind = LinkKind::Serial)
      : link_(&link), clock_(clock), view_(view), kind_(kind) {}

  Link& GetLink() { return *link_; }
  /// For a transfer that opens the port again, at another rate.
  void UseLink(Link& link) { link_ = &link; }
  TransferView& View() { return view_; }
  LinkKind Kind() const { return kind_; }

  /// From any thread: the next read gives up at once.
  void RequestAbort() { abort_ = true; }
  bool AbortRequested() const { return abort_; }
  /// At the start of every transfer, so that an abort nobody reported cannot end the next one.
  void ClearAbort() { abort_ = false; }

  /// A pause of the protocol; an abort ends it.
  void WaitMilliseconds(int milliseconds);
  Status WriteTransferBytes(ByteView bytes);
  Status WriteTransferBytes(std::uint8_t byte) { return WriteTransferBytes(ByteView(&byte, 1)); }
  /// Collects `count` bytes until the time-out or an abort; fewer come back only then.
  Bytes Collect(std::size_t count, int timeoutMs);
  /// A frame of logged data, which the panel reads from its flash first: after a pause, as Collect.
  Bytes ReadLogUploadAnswer(std::size_t count, int timeoutMs);
  /// One byte, or none within the time-out.
  std::optional<std::uint8_t> ReadTransferAnswer(int timeoutMs);
  /// One byte taken whatever it is, or none within the time-out; once one came, the panel is given
  /// a second before the next step.
  std::optional<std::uint8_t> ReadAnyAnswer(int timeoutMs);
  /// The first byte from `expected` to `expected` + 3; other bytes are passed over.
  std::optional<std::uint8_t> ReadHandshakeAnswer(std::uint8_t expected, int timeoutMs);

 private:
  Link* link_;
  os::Clock& clock_;
  TransferView& view_;
  LinkKind kind_;
  std::atomic<bool> abort_ = false;
};

}  // namespace orvek::transfer
