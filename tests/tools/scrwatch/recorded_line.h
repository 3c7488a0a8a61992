// Serial lines that keep every frame the monitor sends, and a pair of pseudo-terminals joined as
// a null-modem cable.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/files.h"
#include "tools/scrwatch/monitor/modbus_master.h"

namespace orvek::test {

/// The frames sent, shared by every line that the opener opens.
class SentFrames {
 public:
  void Add(ByteView frame) {
    const std::lock_guard lock(mutex_);
    frames_.emplace_back(frame.begin(), frame.end());
  }
  std::vector<Bytes> Take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(frames_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Bytes> frames_;
};

/// Opens the system's serial lines as Scrwatch does, and records what is sent on them.
scrwatch::LineOpener RecordingOpener(std::function<Path(int port)> device, SentFrames& sent);

/// Two pseudo-terminals whose bytes cross over, for two programs that each open a serial port.
class NullModem {
 public:
  NullModem();
  ~NullModem();
  NullModem(const NullModem&) = delete;

  const Path& First() const { return first_; }
  const Path& Second() const { return second_; }

 private:
  Path first_;
  Path second_;
  int a_ = -1;
  int b_ = -1;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

}  // namespace orvek::test
