// A timer of the 285/545 boards. It counts the bus clock, divided by 1, 16 or 256, down from its
// load value; at 0 it interrupts and starts again from the load value when periodic, else from
// the largest count. The interrupt holds until the firmware writes the clear register.
#pragma once

#include <cstdint>
#include <functional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

class IntervalTimer : public BusDevice {
 public:
  using Line = std::function<void(bool active)>;

  IntervalTimer(EventQueue& queue, Line interrupt);

  void Reset();
  std::uint32_t ClockHz() const;
  bool Running() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr std::uint32_t kLargestCount = 0xFFFF;

  void Start(std::uint32_t count);
  void Expire();

  EventQueue& queue_;
  Line interrupt_;
  std::uint32_t load_ = 0;
  std::uint32_t control_ = 0;
  PanelTime started_ = 0;
  std::uint32_t startCount_ = 0;
  Event expiry_;
};

}  // namespace orvek::emulator
