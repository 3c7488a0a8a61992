// The GPIO ports of the 285/545 boards, eight of 8 bits, two to a register page. A pin is driven
// by its port when it is an output, else by the board (pulled high when nothing drives it low).
// A data register reads the levels of its port's pins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/cpu/address_space.h"
#include "formats/board_285.h"

namespace orvek::emulator {

class PortGpio {
 public:
  using Port = formats::board285::gpio::Port;
  static constexpr unsigned kPorts = formats::board285::gpio::kPorts;
  /// Told a port's pin levels whenever the processor may have changed them.
  using Listener = std::function<void(Port port, std::uint8_t levels)>;

  PortGpio();

  void Reset();
  void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

  /// What the board drives onto an input pin.
  void SetInput(Port port, unsigned pin, bool high);
  bool Level(Port port, unsigned pin) const { return (Levels(port) >> pin) & 1; }
  std::uint8_t Levels(Port port) const;
  /// Whether the processor drives the pin, as an output.
  bool Output(Port port, unsigned pin) const { return (direction_[port] >> pin) & 1; }

  /// The register page at `formats::board285::gpio::kFirstPage` + `page` × its size.
  BusDevice& Page(unsigned page) { return pages_[page]; }

 private:
  class RegisterPage : public BusDevice {
   public:
    RegisterPage(PortGpio& gpio, std::uint32_t base) : gpio_(gpio), base_(base) {}
    bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
    bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

   private:
    PortGpio& gpio_;
    std::uint32_t base_;
  };

  /// The register at `address`: a port's data or direction, or nothing.
  bool Register(std::uint32_t address, Port& port, bool& direction) const;
  void Changed(Port port, std::uint8_t before);

  std::array<std::uint8_t, kPorts> data_{};
  std::array<std::uint8_t, kPorts> direction_{};
  std::array<std::uint8_t, kPorts> inputs_{};
  std::vector<RegisterPage> pages_;
  std::vector<Listener> listeners_;
};

}  // namespace orvek::emulator
