// The flash routines and the memory set-up. The routines that command the flash run from
// internal RAM with the processor's interrupts masked, since the flash answers no reads of its
// contents until it has finished.
#include <cstdint>
#include <span>

#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/760/variants.h"
#include "firmware/common/board.h"
#include "firmware/common/flash_commands.h"

namespace orvek::firmware::board760 {
namespace {

constexpr std::uint32_t kSections = 4096;
constexpr std::uint32_t kSectionDescriptor = 0xC12;  // Full access, domain 0, not cached.

}  // namespace

std::uint8_t mmuEnabled = 0;

}  // namespace orvek::firmware::board760

namespace orvek::firmware::board {

using namespace board760;

const std::uint8_t* Flash(std::uint32_t address) {
  return reinterpret_cast<const std::uint8_t*>(kFlashBase + address);
}

// The 760's flash protects no sectors.
void UnProtectFlash() {}

}  // namespace orvek::firmware::board

extern "C" {

using namespace orvek::firmware::board760;
using namespace orvek::firmware::flash_chip;

std::uint32_t Flash_ReadDeviceID_Fujitsu() { return ReadDeviceCode(); }
void FLASH_Erase(std::uint32_t address) { orvek::firmware::board::EraseFlashBlock(address); }
void FLASH_Program(std::uint32_t address, const std::uint8_t* source, std::uint32_t count) {
  orvek::firmware::board::ProgramFlash(address, {source, count});
}
void FLASH_Erase_TS(std::uint32_t address) { FLASH_Erase(address); }
void FLASH_Program_TS(std::uint32_t address, const std::uint8_t* source, std::uint32_t count) {
  FLASH_Program(address, source, count);
}

void CopyFirmwraeToSDRAM() {
  const BoardVariant& board = ThisBoard();
  for (std::uint8_t n = 0; n < board.copyCount; ++n) {
    const SdramCopy& copy = board.copies[n];
    const auto* from = reinterpret_cast<const volatile std::uint32_t*>(copy.from);
    auto* to = reinterpret_cast<volatile std::uint32_t*>(copy.into);
    for (std::uint32_t i = 0; i < (copy.to - copy.from) / 4; ++i) to[i] = from[i];
  }
}

void MMUEnable() {
  CopyFirmwraeToSDRAM();
  const std::uint32_t translationTable = ThisBoard().translationTable;
  auto* table = reinterpret_cast<volatile std::uint32_t*>(translationTable);
  for (std::uint32_t i = 0; i < kSections; ++i) table[i] = kSectionDescriptor + (i << 20);
  MMUSet(translationTable);
  mmuEnabled = 1;
}

void MMUDisable() {
  MmuAndCachesOff();
  mmuEnabled = 0;
}
}
