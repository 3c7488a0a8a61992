// Random ARM instruction sequences that two processors must run alike: aligned accesses into one
// data area, no stores of the PC, no unpredictable register choices.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace orvek::emulator::test {

struct ProgramLayout {
  static constexpr std::uint32_t kCode = 0x00010000;
  static constexpr std::uint32_t kCodeSize = 0x10000;
  static constexpr std::uint32_t kData = 0x00100000;
  static constexpr std::uint32_t kDataSize = 0x10000;
  /// Seven words a mode (r8 to r14), in the order of `kBankedModes`.
  static constexpr std::uint32_t kBankTable = kData;
  /// The epilogue's copy of each mode's r8 to r14 and SPSR, 64 bytes a mode.
  static constexpr std::uint32_t kDump = kData + 0x400;
  static constexpr std::uint32_t kWordBase = kData + 0x9000;    ///< r11, never written.
  static constexpr std::uint32_t kMovingBase = kData + 0xC000;  ///< r12, moved by write-back.
};

inline constexpr std::uint32_t kBankedModes[] = {0x11, 0x12, 0x17, 0x1B, 0x1F, 0x13};

struct RandomProgram {
  std::vector<std::uint32_t> code;  ///< At `ProgramLayout::kCode`.
  std::size_t bodyStart = 0;        ///< Index of the first random instruction.
  std::size_t epilogueStart = 0;    ///< Index of the first instruction after them.
  std::vector<std::uint8_t> data;   ///< At `ProgramLayout::kData`.
  std::uint32_t low[8] = {};        ///< r0 to r7 when the body starts.
  std::uint32_t flags = 0;          ///< NZCV when the body starts.

  std::uint32_t Address(std::size_t index) const {
    return ProgramLayout::kCode + 4 * static_cast<std::uint32_t>(index);
  }
};

RandomProgram MakeRandomProgram(std::mt19937& random, int instructions);

}  // namespace orvek::emulator::test
