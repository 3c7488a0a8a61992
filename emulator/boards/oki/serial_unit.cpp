/*
 * Serves the unit's registers without any timing: a buffer write runs the exchange to its end, so
 * the status can always read 0. Other offsets read 0 and swallow writes, and no access is refused.
 */
#include "emulator/boards/oki/serial_unit.h"

#include "formats/board_oki.h"

namespace orvek::emulator::oki {

namespace unit = formats::oki::touch::first;

bool SerialUnit::Read(std::uint32_t offset, unsigned, std::uint32_t& value) {
  switch (offset) {
    case unit::kBuffer:
      value = buffer_;
      return true;
    case unit::kStatus:
      value = 0;
      return true;
    case unit::kControl:
      value = control_;
      return true;
    default:
      value = 0;
      return true;
  }
}

bool SerialUnit::Write(std::uint32_t offset, unsigned, std::uint32_t value) {
  if (offset == unit::kBuffer) {
    // Without an exchange function the reply is 0.
    buffer_ = exchange_ ? exchange_(static_cast<std::uint8_t>(value)) : 0;
  } else if (offset == unit::kControl) {
    control_ = value;
  }
  return true;
}

}  // namespace orvek::emulator::oki
