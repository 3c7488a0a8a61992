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

std::uint8_t FlashDeviceCode() { return static_cast<std::uint8_t>(flash_chip::ReadDeviceCode()); }

// The chip protects no sectors.
void UnProtectFlash() {}

bool EraseFlashBlock(std::uint32_t address) {
  ToggleWdi();
  const bool erased = flash_chip::EraseBlock(address);
  ToggleWdi();
  return erased;
}

bool ProgramFlash(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  return flash_chip::ProgramBytes(address, bytes);
}

}  // namespace orvek::firmware::board
