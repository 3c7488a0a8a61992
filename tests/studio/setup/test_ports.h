// The ports of the transfer dialogs, with a panel in memory behind them, for the tests of the
// dialogs and of the commands that open them.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "studio/setup/transfer_dialog.h"
#include "studio/transfer/usb_link.h"
#include "tests/studio/transfer/fake_panel.h"

namespace orvek::test {

inline constexpr const char* kPortMissing =
    "\nCan not open selected communication port, this port is either busy or not available.";

/// A line on which nothing ever comes, however long a reader waits: only Abort ends a transfer.
class SilentLink final : public transfer::Link {
 public:
  Status Write(ByteView) override { return {}; }
  Bytes Read(std::size_t, os::Duration) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return {};
  }
  void DiscardInput() override {}
};

class SharedLink final : public transfer::Link {
 public:
  explicit SharedLink(transfer::Link& link) : link_(link) {}
  Status Write(ByteView bytes) override { return link_.Write(bytes); }
  Bytes Read(std::size_t count, os::Duration timeout) override {
    return link_.Read(count, timeout);
  }
  void DiscardInput() override { link_.DiscardInput(); }

 private:
  transfer::Link& link_;
};

/// The ports of the dialogs, with a panel in memory behind them, on a clock that moves when the
/// transfer waits.
class TestPorts final : public setup::TransferPorts {
 public:
  enum class Panel { Missing, Silent, Answers };

  Result<std::unique_ptr<transfer::Link>> OpenDownloadPort(int portIndex,
                                                           model::ProductId) override {
    return Open(portIndex);
  }
  Result<std::unique_ptr<transfer::Link>> OpenUsbDevice() override {
    return Failure(transfer::kUsbDeviceNotFound);
  }
  Result<std::unique_ptr<transfer::Link>> OpenUploadPort(int portIndex, int) override {
    return Open(portIndex);
  }

  Panel panel = Panel::Answers;
  ManualClock clock;
  FakeLink link{clock};
  std::vector<int> opened;

 private:
  Result<std::unique_ptr<transfer::Link>> Open(int portIndex) {
    opened.push_back(portIndex);
    switch (panel) {
      case Panel::Missing:
        return Failure(kPortMissing);
      case Panel::Silent:
        return std::unique_ptr<transfer::Link>(new SilentLink);
      case Panel::Answers:
        break;
    }
    return std::unique_ptr<transfer::Link>(new SharedLink(link));
  }
};

}  // namespace orvek::test
