// The eight GPIO ports and the interrupts of port F. A pin is driven by its port when it is an
// output, else by the board (pulled high when nothing drives it low). Reading a port's data
// register, like its pin-level register, gives the levels of its pins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "emulator/devices/interrupt_controller.h"
#include "formats/board_760.h"

namespace orvek::emulator {

using GpioPort = formats::board760::gpio::Port;

class Gpio : public BusDevice {
 public:
  /// Told the pin levels of a port whenever the processor may have changed them.
  using Listener = std::function<void(GpioPort port, std::uint8_t levels)>;

  explicit Gpio(InterruptController& interrupts);

  void Reset();
  void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

  /// What the board drives onto an input pin.
  void SetInput(GpioPort port, unsigned pin, bool high);
  bool Level(GpioPort port, unsigned pin) const { return (Levels(port) >> pin) & 1; }
  std::uint8_t Levels(GpioPort port) const;
  /// Whether the processor drives the pin high, as an output.
  bool DrivenHigh(GpioPort port, unsigned pin) const {
    return (data_[port] & direction_[port]) >> pin & 1;
  }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr unsigned kPorts = formats::board760::gpio::kPorts;

  void Changed(GpioPort port, std::uint8_t before);
  void UpdateInterrupts();

  InterruptController& interrupts_;
  std::array<std::uint8_t, kPorts> data_{};
  std::array<std::uint8_t, kPorts> direction_{};
  std::array<std::uint8_t, kPorts> inputs_{};
  std::uint32_t pinMultiplex_ = 0;
  std::uint8_t type_ = 0;
  std::uint8_t polarity_ = 0;
  std::uint8_t enabled_ = 0;
  std::uint8_t latched_ = 0;
  std::uint8_t debounce_ = 0;
  std::vector<Listener> listeners_;
};

}  // namespace orvek::emulator
