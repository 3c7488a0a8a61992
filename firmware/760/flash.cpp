// The flash routines and the memory set-up. The routines that command the flash run from
// internal RAM with the processor's interrupts masked, since the flash answers no reads of its
// contents until it has finished.
#include <cstdint>
#include <span>

#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/760/variants.h"
#include "firmware/common/board.h"

namespace orvek::firmware::board760 {
namespace {

namespace cmd = formats::board760::flash;

/// Where the device code lies while the chip answers its identifier: halfword 1.
constexpr std::uint32_t kDeviceCodeAddress = 0x002;

/// The reads after which a command that has not finished counts as failed.
constexpr std::uint32_t kPolls = 0x2000000;

#define ORVEK_FAST [[gnu::section(".iwram"), gnu::noinline, gnu::long_call]]

[[gnu::always_inline]] inline volatile std::uint16_t& Half(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint16_t*>(kFlashBase + address);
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

std::uint8_t FlashDeviceCode() { return static_cast<std::uint8_t>(ReadDeviceCode()); }

// The 760's flash protects no sectors.
void UnProtectFlash() {}

bool EraseFlashBlock(std::uint32_t address) {
  ToggleWdi();
  const bool erased = EraseBlock(address);
  ToggleWdi();
  return erased;
}

bool ProgramFlash(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  ResetWatchDog();
  bool programmed = true;
  for (std::size_t i = 0; i < bytes.size() && programmed; i += 2) {
    const std::uint16_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0xFF;
    programmed = ProgramHalf(address + static_cast<std::uint32_t>(i),
                             static_cast<std::uint16_t>(bytes[i] | high << 8));
  }
  InitWDT();
  return programmed;
}

}  // namespace orvek::firmware::board

extern "C" {

using namespace orvek::firmware::board760;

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
