// The Oki board's timer block: timers 0 to 3, 0x20 apart. A timer that runs counts its clock from
// 0 and, at its reload value, sets its status and starts again; while its interrupt is enabled, a
// set status holds its source active until the firmware writes 1 to the status.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "emulator/boards/oki/interrupts.h"
#include "emulator/cpu/address_space.h"
#include "emulator/devices/event_queue.h"

namespace orvek::emulator::oki {

class Timers : public BusDevice {
 public:
  Timers(EventQueue& queue, Interrupts& interrupts);

  void Reset();
  /// The panel time between two expiries of `timer`, or 0 while it stands.
  PanelTime Period(unsigned timer) const;

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  struct Channel {
    explicit Channel(std::function<void()> expire) : expiry(std::move(expire)) {}
    std::uint32_t control = 0;
    std::uint32_t reload = 0;
    bool status = false;
    PanelTime started = 0;
    Event expiry;
  };

  bool Running(const Channel& channel) const;
  void Restart(unsigned timer);
  void Expire(unsigned timer);
  void UpdateSource(unsigned timer);

  EventQueue& queue_;
  Interrupts& interrupts_;
  std::array<std::unique_ptr<Channel>, 4> channels_;
};

}  // namespace orvek::emulator::oki
