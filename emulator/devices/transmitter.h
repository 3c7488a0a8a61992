// A serial port's sending side, without its timing: the shift register and the one holding
// register in front of it. A byte written while another shifts out waits in the holding
// register, where a later one takes its place. The port times each byte from the moment it
// enters the shift register.
#pragma once

#include <cstdint>

namespace orvek::emulator {

class Transmitter {
 public:
  void Reset() { shifting_ = holdingFull_ = false; }

  /// True when the byte goes straight on to the shift register.
  bool Write(std::uint8_t byte) {
    if (shifting_) {
      holding_ = byte;
      holdingFull_ = true;
      return false;
    }
    shifted_ = byte;
    shifting_ = true;
    return true;
  }
  /// The shift register's byte has left the port: it is counted and given back.
  std::uint8_t Finish() {
    shifting_ = false;
    ++sent_;
    return shifted_;
  }
  /// Moves the held byte on to the shift register; false when none was held.
  bool Next() {
    if (!holdingFull_) return false;
    holdingFull_ = false;
    shifted_ = holding_;
    shifting_ = true;
    return true;
  }

  bool Shifting() const { return shifting_; }
  bool HoldingFull() const { return holdingFull_; }
  bool Idle() const { return !shifting_ && !holdingFull_; }
  /// Bytes that have left since the port was made.
  std::uint64_t Sent() const { return sent_; }

 private:
  bool shifting_ = false;
  std::uint8_t shifted_ = 0;
  bool holdingFull_ = false;
  std::uint8_t holding_ = 0;
  std::uint64_t sent_ = 0;
};

}  // namespace orvek::emulator
