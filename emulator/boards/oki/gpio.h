// The Oki board's GPIO ports A to E, 16 lines each. A line is driven by its port when its mode
// bit makes it an output, else by the board (pulled high when nothing drives it low). The input
// register reads the levels of all the lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "formats/board_oki.h"

namespace orvek::emulator::oki {

using GpioPort = formats::oki::gpio::Port;

class Gpio : public BusDevice {
 public:
  /// Told the levels of a port whenever the processor may have changed them.
  using Listener = std::function<void(GpioPort port, std::uint16_t levels)>;

  void Reset();
  void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

  /// What the board drives onto a line that is no output.
  void SetInput(GpioPort port, unsigned line, bool high);
  bool Level(GpioPort port, unsigned line) const { return (Levels(port) >> line) & 1; }
  std::uint16_t Levels(GpioPort port) const;
  std::uint16_t Outputs(GpioPort port) const { return output_[port]; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  static constexpr unsigned kPorts = formats::oki::gpio::kPorts;

  void Changed(GpioPort port);

  std::array<std::uint16_t, kPorts> output_{};
  std::array<std::uint16_t, kPorts> mode_{};
  std::array<std::uint16_t, kPorts> inputs_ = [] {
    std::array<std::uint16_t, kPorts> high;
    high.fill(0xFFFF);
    return high;
  }();
  std::vector<Listener> listeners_;
};

}  // namespace orvek::emulator::oki
