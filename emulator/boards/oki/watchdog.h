// The Oki board's watchdog: started through its control register, each write of which follows the
// unlock value, it resets the board unless the firmware restarts its count within its period.
#pragma once

#include <cstdint>
#include <functional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator::oki {

class Watchdog : public BusDevice {
 public:
  static constexpr PanelTime kPeriod = Milliseconds(1600);

  Watchdog(EventQueue& queue, std::function<void()> bite);

  void Reset();
  bool Running() const { return running_; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  EventQueue& queue_;
  bool running_ = false;
  bool unlocked_ = false;
  std::uint32_t control_ = 0;
  Event bite_;
};

}  // namespace orvek::emulator::oki
