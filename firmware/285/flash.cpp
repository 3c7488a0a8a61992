// The flash routines, run from internal RAM: the flash answers no reads of its contents until it
// has finished a command.
#include <cstdint>
#include <span>

#include "firmware/285/registers.h"
#include "firmware/common/board.h"
#include "firmware/common/flash_commands.h"

namespace orvek::firmware::board {

const std::uint8_t* Flash(std::uint32_t address) {
  return reinterpret_cast<const std::uint8_t*>(board285::kFlashBase + address);
}

// The chip protects no sectors.
void UnProtectFlash() {}

}  // namespace orvek::firmware::board
