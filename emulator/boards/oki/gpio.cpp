/*
 * Holds an output, a mode and an input word for each port and combines them into the levels that
 * listeners and the input register see. Register writes, changed inputs and a reset all end in
 * Changed, which calls the listeners in the order they were added.
 */
#include "emulator/boards/oki/gpio.h"

namespace orvek::emulator::oki {

namespace gpio = formats::oki::gpio;

void Gpio::Reset() {
  output_.fill(0);
  mode_.fill(0);
  // The inputs belong to the board and outlast the reset, so the levels reported here are the
  // inputs alone.
  for (unsigned port = 0; port < kPorts; ++port) Changed(GpioPort(port));
}

std::uint16_t Gpio::Levels(GpioPort port) const {
  // With mode 0x000F, output 0x0005 and inputs 0xFFFF this gives 0xFFF5: the low four lines from
  // the port, the others from the board.
  return std::uint16_t((output_[port] & mode_[port]) | (inputs_[port] & ~mode_[port]));
}

void Gpio::SetInput(GpioPort port, unsigned line, bool high) {
  const std::uint16_t bit = std::uint16_t(1u << line);
  const std::uint16_t before = inputs_[port];
  inputs_[port] = high ? before | bit : before & ~bit;
  // An input on an output line is kept too, and shows once the mode bit is cleared.
  if (inputs_[port] != before) Changed(port);
}

void Gpio::Changed(GpioPort port) {
  for (const Listener& listener : listeners_) listener(port, Levels(port));
}

bool Gpio::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  const unsigned port = offset / gpio::kStride;
  if (port >= kPorts) return false;
  switch (offset % gpio::kStride) {
    case gpio::kOutput:
      value = output_[port];
      return true;
    case gpio::kInput:
      value = Levels(GpioPort(port));
      return true;
    case gpio::kMode:
      value = mode_[port];
      return true;
    default:
      return false;
  }
}

bool Gpio::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  const unsigned port = offset / gpio::kStride;
  if (port >= kPorts) return false;
  switch (offset % gpio::kStride) {
    case gpio::kOutput:
      output_[port] = std::uint16_t(value);
      break;
    case gpio::kInput:
      return true;  // read only
    case gpio::kMode:
      mode_[port] = std::uint16_t(value);
      break;
    default:
      return false;
  }
  Changed(GpioPort(port));
  return true;
}

}  // namespace orvek::emulator::oki
