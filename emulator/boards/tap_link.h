// The board's Ethernet cable, plugged into a tap device of the host: the frames that the
// controller sends go out on the tap, and what the host's stack sends on it reaches the
// controller. The tap must exist; the link attaches to it, and the controller's link is up while
// the link lives.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "emulator/devices/lan_controller.h"

namespace orvek::emulator {

class TapLink : public FramePeer {
 public:
  /// Throws `std::runtime_error` with a message when the tap cannot be had.
  TapLink(LanController& controller, const std::string& name);
  ~TapLink() override;
  TapLink(const TapLink&) = delete;
  TapLink& operator=(const TapLink&) = delete;

  /// Hands the frames that have arrived to the controller; returns their number.
  std::size_t Poll();
  int Descriptor() const { return tap_; }
  /// The frames that the controller has sent since it was made.
  std::uint64_t FramesSent() const { return controller_.FramesSent(); }

  void Transmitted(std::span<const std::uint8_t> frame) override;

 private:
  LanController& controller_;
  int tap_ = -1;
};

}  // namespace orvek::emulator
