// The Oki board's interrupt controller: each source has a level, 0 switching it off. The IRQ line
// is up while a source is active whose level is above the level being served. Reading the
// pending-source register takes the source of the highest level (the lowest number among equals)
// and serves its level; writing the level-clear register ends that, back to the level before.
// The external inputs latch their edges until the firmware clears them by number.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/cpu/address_space.h"

namespace orvek::emulator::oki {

class Interrupts : public BusDevice {
 public:
  using Line = std::function<void(bool active)>;

  explicit Interrupts(Line irq);

  void Reset();
  /// A device's level: active until the device is served.
  void SetSource(std::uint32_t source, bool active);
  /// External input `n` (0 to 3) changes level. Its request latches on the edge that its
  /// detection selects, while `pinGiven` says that the pin is the interrupt's.
  void ExternalInput(unsigned n, bool high, bool pinGiven);

  bool FiqEnabled() const { return fiqEnable_ & 1; }
  /// Called when the firmware arms or disarms the fast interrupt.
  void OnFiqEnable(std::function<void()> observer) { onFiqEnable_ = std::move(observer); }
  unsigned LevelOf(std::uint32_t source) const;
  /// The level being served; 0 in the main program.
  unsigned Serving() const { return serving_.empty() ? 0 : serving_.back(); }

  /// The external block at `formats::oki::interrupts::kExtendedBase`.
  BusDevice& Extended() { return extended_; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  class ExtendedBlock : public BusDevice {
   public:
    explicit ExtendedBlock(Interrupts& owner) : owner_(owner) {}
    bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
    bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

   private:
    Interrupts& owner_;
  };

  std::uint32_t Pending() const;
  void Update();

  Line irq_;
  std::function<void()> onFiqEnable_;
  ExtendedBlock extended_{*this};
  std::uint32_t active_ = 0;   ///< Device levels.
  std::uint32_t latched_ = 0;  ///< External requests.
  std::array<bool, 4> externalHigh_{true, true, true, true};
  std::uint32_t levels0_ = 0, levels1_ = 0, extendedLevels_ = 0;
  std::uint32_t detection_ = 0;
  std::uint32_t fiqEnable_ = 0;
  std::vector<unsigned> serving_;
};

}  // namespace orvek::emulator::oki
