// The PC's side of a download on one serial port, on panel time: it sends each step and waits
// for the panel's answer before the next.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emulator/devices/serial_link.h"
#include "formats/pc_link.h"

namespace orvek::emulator::test {

class PcLinkSender : public SerialPeer {
 public:
  /// On any serial port model that takes a peer and received bytes.
  template <typename Port>
  explicit PcLinkSender(Port& port)
      : connect_([&port](SerialPeer* peer) { port.Connect(peer); }),
        receive_([&port](std::uint8_t byte) { port.Receive(byte); }) {
    connect_(this);
  }
  ~PcLinkSender() override { connect_(nullptr); }

  /// Queues a whole part. Without `announce` the panel speaks first, with the command byte.
  /// The check byte of data frame `spoiledFrame` (from 0) is wrong.
  void QueuePart(formats::PcLinkCommand command, std::span<const std::uint8_t> image,
                 bool announce = true, std::uint16_t product = 523, int spoiledFrame = -1);
  void QueueEndOfSession() { Queue({formats::kEndOfSession}, std::nullopt); }
  /// Queues bytes of any exchange, and the answer that must follow them.
  void QueueBytes(std::vector<std::uint8_t> send, std::optional<std::uint8_t> answer) {
    Queue(std::move(send), answer);
  }

  /// Sends what comes before the first answer; the rest follows the answers.
  void Start();
  bool Done() const { return steps_.empty() && failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  /// Answers received, for tests that look at them.
  const std::vector<std::uint8_t>& Answers() const { return answers_; }

  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override;

 private:
  struct Step {
    std::vector<std::uint8_t> send;
    std::optional<std::uint8_t> answer;
  };
  void Queue(std::vector<std::uint8_t> send, std::optional<std::uint8_t> answer) {
    steps_.push_back({std::move(send), answer});
  }
  void SendUntilAnswer();

  std::function<void(SerialPeer*)> connect_;
  std::function<void(std::uint8_t)> receive_;
  std::deque<Step> steps_;
  std::vector<std::uint8_t> answers_;
  std::string failure_;
};

}  // namespace orvek::emulator::test
