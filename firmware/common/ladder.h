// The ladder image and the block of coils and registers that it shares with the firmware.
#pragma once

#include <cstdint>

#include "formats/ladder_memory_map.h"

namespace orvek::firmware {

/// The ladder image's only entry, at the first byte of its area: a command and, for
/// `ExecuteLogicCommand::RunBlock`, the block's name.
using LadderEntry = void (*)(std::uint32_t command, const char* blockName);

/// The ladder image's entry once the board has found one; null while there is none. Generated
/// counter and serial code calls the ladder through it, by its C name.
extern "C" LadderEntry ExecuteLogic;

/// The shared block. Both images place it at the same address; generated code reaches its areas by
/// their C names.
formats::LadderMemoryMap& LadderMemory();

/// System register `n`: the little-endian word at byte 2n of `Sys_Reg_Arry`.
std::uint16_t SystemRegister(unsigned n);
void SetSystemRegister(unsigned n, std::uint16_t value);

/// System coil `n`: bit n % 8 of byte n / 8 of `SystemCoil`.
bool SystemCoil(unsigned n);
void SetSystemCoil(unsigned n, bool on);

}  // namespace orvek::firmware
