// A count-down timer of the boards: load, value, control and clear registers, enabled by bit 7 of
// the control word, periodic by bit 6. It counts its clock down from its load value and, when the
// count runs out, interrupts and starts again from the load value when periodic, else from the
// largest count. The interrupt holds until the firmware writes the clear register. The boards
// differ only in the clocks that the control word selects and in when a count runs out.
#pragma once

#include <cstdint>
#include <functional>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator {

struct TimerClocking {
  /// The clock that the control word selects.
  std::uint32_t (*clockHz)(std::uint32_t control);
  /// The clock cycles from a load value to the interrupt: never 0.
  std::uint32_t (*periodCycles)(std::uint32_t load);
};

/// The 760 boards' timers: a fast and a slow clock; the interrupt comes a cycle after 0.
extern const TimerClocking k760TimerClocking;
/// The 285/545 boards' timers: the bus clock divided by 1, 16 or 256; the interrupt comes at 0.
extern const TimerClocking k285TimerClocking;

class Timer : public BusDevice {
 public:
  using Line = std::function<void(bool active)>;

  Timer(EventQueue& queue, Line interrupt, const TimerClocking& clocking);

  void Reset();
  std::uint32_t ClockHz() const { return clocking_.clockHz(control_); }
  bool Running() const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr std::uint32_t kLargestCount = 0xFFFF;

  void Start(std::uint32_t count);
  void Expire();

  EventQueue& queue_;
  Line interrupt_;
  const TimerClocking& clocking_;
  std::uint32_t load_ = 0;
  std::uint32_t control_ = 0;
  PanelTime started_ = 0;
  std::uint32_t startCount_ = 0;
  Event expiry_;
};

}  // namespace orvek::emulator
