// The serial EEPROM on the two-wire bus that the firmware drives through GPIO pins. It answers to
// its device address with 16-bit memory addresses. A page write wraps within its page and takes
// a write cycle, during which the device does not acknowledge; reads run on over the whole array.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class Eeprom {
 public:
  static constexpr PanelTime kWriteCycle = Milliseconds(5);

  Eeprom(EventQueue& queue, std::uint32_t size, std::uint32_t pageSize);

  std::vector<std::uint8_t>& Contents() { return contents_; }
  const std::vector<std::uint8_t>& Contents() const { return contents_; }

  /// Follows the two lines.
  void Lines(bool clock, bool data);
  bool PullsDataLow() const { return pullsLow_; }

  /// A new start condition is needed.
  void Reset();

 private:
  enum class State { Idle, DeviceAddress, AddressHigh, AddressLow, Writing, Reading };

  void ByteReceived();
  void Stop();
  void Drive();

  EventQueue& queue_;
  std::vector<std::uint8_t> contents_;
  std::uint32_t pageSize_;
  State state_ = State::Idle;
  bool clock_ = true;
  bool data_ = true;
  int bit_ = 0;  ///< Rising clock edges in the current byte, the acknowledge included.
  std::uint8_t byte_ = 0;
  bool acknowledging_ = false;
  bool masterAcknowledged_ = false;
  bool readAfterAcknowledge_ = false;
  std::uint32_t pointer_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> pageWrite_;
  std::uint32_t pageStart_ = 0;
  std::uint32_t pageOffset_ = 0;
  PanelTime busyUntil_ = 0;
  bool pullsLow_ = false;
};

}  // namespace orvek::emulator
