// The controller in front of a unit's display, graphic or of characters: a command register and a
// data register above it, whose bytes the display behind it takes as its own kind reads them.
#pragma once

#include <cstdint>

#include "emulator/cpu/address_space.h"

namespace orvek::emulator::oki {

class DisplayController : public BusDevice {
 public:
  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 protected:
  virtual void Command(std::uint8_t byte) = 0;
  virtual void Data(std::uint8_t byte) = 0;
};

}  // namespace orvek::emulator::oki
