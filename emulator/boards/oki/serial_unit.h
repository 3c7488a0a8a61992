// The processor's synchronous serial unit, which the 230 boards with the earlier boot loader read
// their touch controller through (`formats::oki::touch::first`): a byte written to its buffer is
// exchanged with the device on the unit at once, and the byte that came back is read from the
// buffer; the unit is never seen busy.
#pragma once

#include <cstdint>
#include <functional>

#include "emulator/cpu/address_space.h"

namespace orvek::emulator::oki {

class SerialUnit : public BusDevice {
 public:
  using Exchange = std::function<std::uint8_t(std::uint8_t)>;

  explicit SerialUnit(Exchange exchange) : exchange_(std::move(exchange)) {}

  void Reset() {
    buffer_ = 0;
    control_ = 0;
  }
  std::uint32_t Control() const { return control_; }

  bool Read(std::uint32_t offset, unsigned size, std::uint32_t& value) override;
  bool Write(std::uint32_t offset, unsigned size, std::uint32_t value) override;

 private:
  Exchange exchange_;
  std::uint8_t buffer_ = 0;
  std::uint32_t control_ = 0;
};

}  // namespace orvek::emulator::oki
