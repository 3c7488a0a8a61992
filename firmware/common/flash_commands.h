// The commands of the boards' NOR flash chip, which answers no reads of its contents until it has
// finished one: each runs from internal RAM with the processor's interrupts masked; and the board's
// flash routines over them. A board's flash source includes this once, into the object that its
// linker script loads into internal RAM.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/common/board.h"
#include "formats/board_760.h"

namespace orvek::firmware::flash_chip {

namespace cmd = formats::board760::flash;

/// Where the device code lies while the chip answers its identifier: halfword 1.
constexpr std::uint32_t kDeviceCodeAddress = 0x002;

/// The reads after which a command that has not finished counts as failed.
constexpr std::uint32_t kPolls = 0x2000000;

#define ORVEK_FAST [[gnu::section(".iwram"), gnu::noinline, gnu::long_call]]

[[gnu::always_inline]] inline volatile std::uint16_t& Half(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint16_t*>(address);
}

ORVEK_FAST std::uint32_t MaskInterrupts() {
  std::uint32_t saved;
  asm volatile("mrs %0, cpsr\n\torr r12, %0, #0xC0\n\tmsr cpsr_c, r12" : "=r"(saved)::"r12");
  return saved;
}

ORVEK_FAST void RestoreInterrupts(std::uint32_t saved) {
  asm volatile("msr cpsr_c, %0" ::"r"(saved));
}

ORVEK_FAST void Unlock() {
  Half(cmd::kUnlockAddress1) = cmd::kUnlockData1;
  Half(cmd::kUnlockAddress2) = cmd::kUnlockData2;
}

ORVEK_FAST bool Finished(std::uint32_t address, std::uint16_t expected) {
  for (std::uint32_t poll = 0; poll < kPolls; ++poll) {
    if (Half(address) == expected) return true;
  }
  return false;
}

ORVEK_FAST std::uint16_t ReadDeviceCode() {
  const std::uint32_t saved = MaskInterrupts();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kAutoSelect;
  const std::uint16_t code = Half(kDeviceCodeAddress);
  Half(0) = cmd::kReset;
  RestoreInterrupts(saved);
  return code;
}

ORVEK_FAST bool EraseBlock(std::uint32_t address) {
  const std::uint32_t saved = MaskInterrupts();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kEraseSetup;
  Unlock();
  Half(address) = cmd::kBlockErase;
  const bool done = Finished(address, 0xFFFF);
  Half(0) = cmd::kReset;
  RestoreInterrupts(saved);
  return done;
}

ORVEK_FAST bool ProgramHalf(std::uint32_t address, std::uint16_t value) {
  const std::uint32_t saved = MaskInterrupts();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kProgram;
  Half(address) = value;
  const bool done = Finished(address, value);
  Half(0) = cmd::kReset;
  RestoreInterrupts(saved);
  return done;
}

/// Programs the bytes halfword by halfword, the last odd byte padded with 0xFF, with the watchdog
/// stopped: the chip's programming outlasts it.
inline bool ProgramBytes(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  board::ResetWatchDog();
  bool programmed = true;
  for (std::size_t i = 0; i < bytes.size() && programmed; i += 2) {
    const std::uint16_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0xFF;
    programmed = ProgramHalf(address + static_cast<std::uint32_t>(i),
                             static_cast<std::uint16_t>(bytes[i] | high << 8));
  }
  board::InitWDT();
  return programmed;
}

}  // namespace orvek::firmware::flash_chip

namespace orvek::firmware::board {

std::uint8_t FlashDeviceCode() { return static_cast<std::uint8_t>(flash_chip::ReadDeviceCode()); }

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
