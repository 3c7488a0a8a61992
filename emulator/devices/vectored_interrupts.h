// The vectored interrupt controller of the 285/545 boards: 32 sources, each a level, and 16 slots
// that give a source a vector and a priority (slot 0 first). The processor's IRQ line is active
// while an enabled source asks whose priority is above that of the interrupt being served; a
// source without a slot comes after all slots and gets the default vector. Reading the vector
// register starts serving the interrupt that it names; writing it ends the one served last.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/cpu/address_space.h"

namespace orvek::emulator {

class VectoredInterrupts : public BusDevice {
 public:
  using Line = std::function<void(bool active)>;
  static constexpr unsigned kSlots = 16;

  explicit VectoredInterrupts(Line irq) : irq_(std::move(irq)) {}

  /// A device's level on source `source` (0 to 31): active until the device is served.
  void SetSource(unsigned source, bool active);
  /// A line for one source, for a device that knows nothing of the controller.
  std::function<void(bool)> SourceLine(unsigned source) {
    return [this, source](bool active) { SetSource(source, active); };
  }

  std::uint32_t Raw() const { return raw_; }
  std::uint32_t Enabled() const { return enabled_; }

  void Reset();

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr unsigned kUnvectored = kSlots;
  static constexpr unsigned kNone = kSlots + 1;

  /// The priority of the most urgent enabled source that asks: a slot, `kUnvectored` or `kNone`.
  unsigned Urgent() const;
  unsigned Serving() const { return serving_.empty() ? kNone : serving_.back(); }
  void Update();

  Line irq_;
  std::uint32_t raw_ = 0;
  std::uint32_t enabled_ = 0;
  std::array<std::uint32_t, kSlots> vectors_{};
  std::array<std::uint32_t, kSlots> controls_{};
  std::uint32_t defaultVector_ = 0;
  /// The priorities of the interrupts being served, nested.
  std::vector<unsigned> serving_;
};

}  // namespace orvek::emulator
