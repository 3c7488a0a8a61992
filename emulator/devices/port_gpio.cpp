/*
 * Keeps the latch, direction and board-driven inputs of each port and works out the pin levels
 * from them on demand. The register pages turn an address into a port and one of its two
 * registers, then act on the owner's arrays. Listeners hear of board inputs and resets only when a
 * level changes, but of every register write.
 */
#include "emulator/devices/port_gpio.h"

namespace orvek::emulator {

namespace gpio = formats::board285::gpio;

PortGpio::PortGpio() {
  inputs_.fill(0xFF);
  pages_.reserve(gpio::kPages);
  for (unsigned page = 0; page < gpio::kPages; ++page) {
    pages_.emplace_back(*this, gpio::kFirstPage + page * gpio::kPageSize);
  }
}

void PortGpio::Reset() {
  for (unsigned port = 0; port < kPorts; ++port) {
    // Taken before the registers are cleared, since Changed compares against it. An output that
    // drove low over a high input goes from 0 to 1 here and is reported.
    const std::uint8_t before = Levels(Port(port));
    data_[port] = 0;
    direction_[port] = 0;
    Changed(Port(port), before);
  }
}

std::uint8_t PortGpio::Levels(Port port) const {
  // With direction 0x0F, data 0x05 and inputs 0xF0, the low half comes from the latch and the high
  // half from the board: 0xF5.
  return std::uint8_t((data_[port] & direction_[port]) | (inputs_[port] & ~direction_[port]));
}

void PortGpio::SetInput(Port port, unsigned pin, bool high) {
  const std::uint8_t before = Levels(port);
  // Kept even while the pin is an output; it shows once the pin is turned into an input.
  inputs_[port] = std::uint8_t(high ? inputs_[port] | 1u << pin : inputs_[port] & ~(1u << pin));
  Changed(port, before);
}

void PortGpio::Changed(Port port, std::uint8_t before) {
  if (Levels(port) == before) return;
  for (const Listener& listener : listeners_) listener(port, Levels(port));
}

bool PortGpio::Register(std::uint32_t address, Port& port, bool& direction) const {
  for (unsigned n = 0; n < kPorts; ++n) {
    if (gpio::kRegisters[n].data == address || gpio::kRegisters[n].direction == address) {
      port = Port(n);
      direction = gpio::kRegisters[n].direction == address;
      return true;
    }
  }
  return false;
}

bool PortGpio::RegisterPage::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  Port port{};
  bool direction = false;
  if (!gpio_.Register(base_ + offset, port, direction)) return false;
  value = direction ? gpio_.direction_[port] : gpio_.Levels(port);
  return true;
}

// Every write tells the listeners, so that a line the firmware drives again to the same level
// is still seen by a device that samples on writes.
bool PortGpio::RegisterPage::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  Port port{};
  bool direction = false;
  if (!gpio_.Register(base_ + offset, port, direction)) return false;
  (direction ? gpio_.direction_ : gpio_.data_)[port] = std::uint8_t(value);
  for (const Listener& listener : gpio_.listeners_) listener(port, gpio_.Levels(port));
  return true;
}

}  // namespace orvek::emulator
