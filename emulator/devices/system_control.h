// The clock and state controller: why the board last reset, whether the USB controller's clock
// runs, the halt register that sends the processor to sleep, and the two scratch registers that
// survive a jump to address 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/cpu/address_space.h"

namespace orvek::emulator {

class SystemControl : public BusDevice {
 public:
  /// `usbClock` tells whether the USB device controller's clock runs: once the controller is on.
  SystemControl(std::function<void()> halt, std::function<bool()> usbClock)
      : halt_(std::move(halt)), usbClock_(std::move(usbClock)) {}

  /// `cause` is one of the reset status bits; a power-up clears the earlier causes and the
  /// scratch registers.
  void Reset(std::uint32_t cause, bool powerUp);

  std::uint32_t Scratch(unsigned n) const { return scratch_[n]; }
  void SetScratch(unsigned n, std::uint32_t value) { scratch_[n] = value; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  std::function<void()> halt_;
  std::function<bool()> usbClock_;
  std::uint32_t resetStatus_ = 0;
  std::uint32_t scratch_[2] = {};
  std::uint32_t usbReset_ = 0;
};

/// Registers that keep what is written to them and do nothing else, such as the static memory
/// controller's bank settings.
class RegisterBlock : public BusDevice {
 public:
  explicit RegisterBlock(std::uint32_t size) : words_(size / 4) {}
  void Reset() { std::fill(words_.begin(), words_.end(), 0); }

  bool Read(std::uint32_t offset, unsigned, std::uint32_t& value) override {
    value = words_[offset / 4];
    return true;
  }
  bool Write(std::uint32_t offset, unsigned, std::uint32_t value) override {
    words_[offset / 4] = value;
    return true;
  }

 private:
  std::vector<std::uint32_t> words_;
};

}  // namespace orvek::emulator
