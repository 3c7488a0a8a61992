// Collects the board's interrupt sources, one bit each, into the processor's IRQ line.
#pragma once

#include <cstdint>
#include <functional>

#include "emulator/cpu/address_space.h"

namespace orvek::emulator {

class InterruptController : public BusDevice {
 public:
  using Line = std::function<void(bool active)>;

  explicit InterruptController(Line irq) : irq_(std::move(irq)) {}

  /// A device's level: active until the device is served.
  void SetSource(std::uint32_t source, bool active);
  /// The line of one source, for a device that only raises and lowers it.
  Line SourceLine(std::uint32_t source) {
    return [this, source](bool active) { SetSource(source, active); };
  }

  std::uint32_t Enabled() const { return enabled_; }
  std::uint32_t Active() const { return active_; }

  void Reset();

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  void Update();

  Line irq_;
  std::uint32_t active_ = 0;
  std::uint32_t enabled_ = 0;
};

}  // namespace orvek::emulator
