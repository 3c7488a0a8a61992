// The buzzer on a GPIO line, low while it sounds. It counts its beeps and the time it sounded.
#pragma once

#include <cstdint>

#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class Buzzer {
 public:
  explicit Buzzer(const EventQueue& queue) : queue_(queue) {}

  void Line(bool high) {
    const bool sounding = !high;
    if (sounding == sounding_) return;
    sounding_ = sounding;
    if (sounding) {
      ++beeps_;
      since_ = queue_.Now();
    } else {
      sounded_ += queue_.Now() - since_;
    }
  }
  bool Sounding() const { return sounding_; }
  std::uint64_t Beeps() const { return beeps_; }
  PanelTime Sounded() const { return sounded_ + (sounding_ ? queue_.Now() - since_ : 0); }

 private:
  const EventQueue& queue_;
  bool sounding_ = false;
  std::uint64_t beeps_ = 0;
  PanelTime since_ = 0;
  PanelTime sounded_ = 0;
};

}  // namespace orvek::emulator
