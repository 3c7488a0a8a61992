// The watchdog: once enabled, it resets the board unless the firmware restarts its count in time.
#pragma once

#include <cstdint>
#include <functional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class Watchdog : public BusDevice {
 public:
  Watchdog(EventQueue& queue, std::function<void()> bite);

  void Reset();
  PanelTime Timeout() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  void Restart();

  EventQueue& queue_;
  std::uint32_t control_ = 0;
  Event bite_;
};

}  // namespace orvek::emulator
