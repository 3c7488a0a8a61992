#include "firmware/common/ladder.h"

namespace orvek::firmware {
namespace {

// One object, so that no compiler can reorder or pad the areas apart from the contract.
[[gnu::used]] formats::LadderMemoryMap block;

}  // namespace

#if defined(__arm__)
// Gives every area its C symbol at its offset in the block, without emitting any code.
#define ORVEK_AREA_SYMBOL(name) \
  asm volatile(".globl " #name "\n\t.set " #name ", %c0" ::"i"(&block.name));
extern "C" [[gnu::naked, gnu::used]] void OrvekSharedBlockSymbols(){
    ORVEK_LADDER_REGISTER_AREAS(ORVEK_AREA_SYMBOL) ORVEK_LADDER_COIL_AREAS(ORVEK_AREA_SYMBOL)}
#undef ORVEK_AREA_SYMBOL
#endif

formats::LadderMemoryMap& LadderMemory() {
  return block;
}

std::uint16_t SystemRegister(unsigned n) {
  return static_cast<std::uint16_t>(block.Sys_Reg_Arry[2 * n] | block.Sys_Reg_Arry[2 * n + 1] << 8);
}

void SetSystemRegister(unsigned n, std::uint16_t value) {
  block.Sys_Reg_Arry[2 * n] = static_cast<std::uint8_t>(value);
  block.Sys_Reg_Arry[2 * n + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool SystemCoil(unsigned n) { return (block.SystemCoil[n / 8] >> n % 8 & 1) != 0; }

void SetSystemCoil(unsigned n, bool on) {
  const auto bit = static_cast<std::uint8_t>(1u << n % 8);
  block.SystemCoil[n / 8] = static_cast<std::uint8_t>(on ? block.SystemCoil[n / 8] | bit
                                                         : block.SystemCoil[n / 8] & ~bit);
}

}  // namespace orvek::firmware
