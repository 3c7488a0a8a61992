// One of the board's count-down timers. It interrupts each time its count runs out (a period of
// `formats::board760::timer::PeriodCycles`); periodic, it starts again from its load value, else
// from the largest count.
#pragma once

#include <cstdint>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"
#include "emulator/devices/interrupt_controller.h"

namespace orvek::emulator {

class Timer : public BusDevice {
 public:
  Timer(EventQueue& queue, InterruptController& interrupts, std::uint32_t source);

  void Reset();

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  std::uint32_t ClockHz() const;
  bool Running() const;
  void Start(std::uint32_t count);
  void Expire();

  EventQueue& queue_;
  InterruptController& interrupts_;
  std::uint32_t source_;
  std::uint32_t load_ = 0;
  std::uint32_t control_ = 0;
  PanelTime started_ = 0;
  std::uint32_t startCount_ = 0;
  Event expiry_;
};

}  // namespace orvek::emulator
