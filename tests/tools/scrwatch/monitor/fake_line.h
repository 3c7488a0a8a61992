// A serial line whose peer answers each request as the test says, and which keeps the frames
// it was sent.
#pragma once

#include <deque>
#include <functional>

#include "tools/scrwatch/monitor/modbus_master.h"

namespace orvek::test {

class FakeLine : public scrwatch::ModbusLine {
 public:
  /// The answer to a request, CRC included; empty for silence.
  using Peer = std::function<Bytes(const Bytes& request)>;

  explicit FakeLine(Peer peer) : peer_(std::move(peer)) {}

  std::vector<Bytes>* sent = nullptr;
  bool failWrites = false;

  void Discard() override { pending_.clear(); }
  bool Write(ByteView bytes, os::Duration) override {
    if (failWrites) return false;
    const Bytes request(bytes.begin(), bytes.end());
    if (sent != nullptr) sent->push_back(request);
    const Bytes answer = peer_(request);
    pending_.insert(pending_.end(), answer.begin(), answer.end());
    return true;
  }
  std::optional<Bytes> Read(std::size_t count, os::Duration, os::Duration) override {
    Bytes taken;
    while (taken.size() < count && !pending_.empty()) {
      taken.push_back(pending_.front());
      pending_.pop_front();
    }
    return taken;
  }

 private:
  Peer peer_;
  std::deque<std::uint8_t> pending_;
};

/// Appends the CRC, as a peer sends it.
inline Bytes WithCrc(Bytes frame) {
  const auto crc = scrwatch::Crc16(frame);
  frame.insert(frame.end(), crc.begin(), crc.end());
  return frame;
}

/// A master whose every opening gets a fake line with this peer.
inline scrwatch::LineOpener FakeOpener(FakeLine::Peer peer, std::vector<Bytes>* sent = nullptr,
                                       std::vector<os::LineSettings>* opened = nullptr) {
  return
      [=](int, const os::LineSettings& settings) -> Result<std::unique_ptr<scrwatch::ModbusLine>> {
        if (opened != nullptr) opened->push_back(settings);
        auto line = std::make_unique<FakeLine>(peer);
        line->sent = sent;
        return std::unique_ptr<scrwatch::ModbusLine>(std::move(line));
      };
}

}  // namespace orvek::test
