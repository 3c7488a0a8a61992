// A serial port's far end in memory, on panel time: for tests that talk to the board as a PC
// program would, without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "emulator/devices/serial_link.h"

namespace orvek::emulator {

class MemoryLink : public SerialPeer {
 public:
  explicit MemoryLink(SerialPort& uart) : uart_(uart) { uart_.Connect(this); }
  ~MemoryLink() override { uart_.Connect(nullptr); }
  MemoryLink(const MemoryLink&) = delete;
  MemoryLink& operator=(const MemoryLink&) = delete;

  /// The bytes go onto the line now and arrive one frame time apart.
  void Send(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) uart_.Receive(byte);
  }
  /// What the board has sent and no one has taken yet.
  std::deque<std::uint8_t>& Received() { return received_; }

  void Transmitted(std::uint8_t byte, const SerialFrame&) override { received_.push_back(byte); }

 private:
  SerialPort& uart_;
  std::deque<std::uint8_t> received_;
};

}  // namespace orvek::emulator
