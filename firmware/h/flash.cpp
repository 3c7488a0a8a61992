// The flash routines. Those that command the flash run from internal RAM with every interrupt
// source held at the controller, since the flash answers no reads of its contents until it has
// finished; they program through the flash's window.
#include <cstdint>
#include <span>

#include "firmware/common/board.h"
#include "firmware/h/registers.h"

namespace orvek::firmware::boardh {
namespace {

namespace cmd = formats::oki::flash;

/// Where the device code lies while the chip answers its identifier: halfword 1.
constexpr std::uint32_t kDeviceCodeAddress = 0x002;
/// The reads after which a command that has not finished counts as failed.
constexpr std::uint32_t kPolls = 0x2000000;
/// The loop rounds that the unprotect command takes.
constexpr std::uint32_t kUnprotectRounds = 1'048'575;

#define ORVEK_FAST [[gnu::section(".iwram.flash"), gnu::noinline, gnu::long_call]]

[[gnu::always_inline]] inline volatile std::uint16_t& Half(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint16_t*>(kFlashWindow + address);
}

struct Sources {
  std::uint32_t levels0, levels1, extended, fiq;
};

[[gnu::always_inline]] inline Sources Hold() {
  const Sources held = {Reg(interrupts::kLevels0), Reg(interrupts::kLevels1),
                        Reg(interrupts::kExtendedLevels), Reg(interrupts::kFiqEnable)};
  Reg(interrupts::kFiqEnable) = 0;
  Reg(interrupts::kLevels0) = 0;
  Reg(interrupts::kLevels1) = 0;
  Reg(interrupts::kExtendedLevels) = 0;
  return held;
}

[[gnu::always_inline]] inline void Release(const Sources& held) {
  Reg(interrupts::kExtendedLevels) = held.extended;
  Reg(interrupts::kLevels1) = held.levels1;
  Reg(interrupts::kLevels0) = held.levels0;
  Reg(interrupts::kFiqEnable) = held.fiq;
}

[[gnu::always_inline]] inline void Unlock() {
  Half(cmd::kUnlockAddress1) = cmd::kUnlockData1;
  Half(cmd::kUnlockAddress2) = cmd::kUnlockData2;
}

[[gnu::always_inline]] inline bool Finished(std::uint32_t address, std::uint16_t expected) {
  for (std::uint32_t poll = 0; poll < kPolls; ++poll) {
    if (Half(address) == expected) return true;
  }
  return false;
}

ORVEK_FAST std::uint16_t ReadDeviceCode() {
  const Sources held = Hold();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kAutoSelect;
  const std::uint16_t code = Half(kDeviceCodeAddress);
  Half(0) = cmd::kReset;
  Release(held);
  return code;
}

ORVEK_FAST void Unprotect() {
  const Sources held = Hold();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kAutoSelect;
  const bool protectedSectors = Half(cmd::kProtection1) == 1 || Half(cmd::kProtection2) == 1;
  Half(0) = cmd::kReset;
  if (protectedSectors) {
    Unlock();
    Half(cmd::kUnlockAddress1) = cmd::kUnprotect;
    Half(0) = 1;
    for (std::uint32_t round = 0; round < kUnprotectRounds; ++round) asm volatile("");
    Half(0) = cmd::kReset;
  }
  Release(held);
}

ORVEK_FAST bool EraseSector(std::uint32_t address) {
  const Sources held = Hold();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kEraseSetup;
  Unlock();
  Half(address) = cmd::kSectorErase;
  const bool done = Finished(address, 0xFFFF);
  Half(0) = cmd::kReset;
  Release(held);
  return done;
}

ORVEK_FAST bool ProgramHalf(std::uint32_t address, std::uint16_t value) {
  const Sources held = Hold();
  Unlock();
  Half(cmd::kUnlockAddress1) = cmd::kProgram;
  Half(address) = value;
  const bool done = Finished(address, value);
  Half(0) = cmd::kReset;
  Release(held);
  return done;
}

}  // namespace
}  // namespace orvek::firmware::boardh

extern "C" {
/// The routines that run from internal RAM: their load image in the flash, and their place.
extern const std::uint8_t _source[];
extern std::uint8_t _deststart[], _destend[];
}

namespace orvek::firmware::boardh {
namespace {

// The ladder image's own data lie over the routines behind the interrupt entries, and its start
// clears them: each command to the flash copies them there again first. The entries that an
// interrupt may be running are the same bytes again.
void ReloadRamRoutines() {
  const std::uint8_t* from = _source;
  for (std::uint8_t* to = _deststart; to < _destend;) *to++ = *from++;
}

}  // namespace
}  // namespace orvek::firmware::boardh

namespace orvek::firmware::board {

using namespace boardh;

const std::uint8_t* Flash(std::uint32_t address) {
  return reinterpret_cast<const std::uint8_t*>(kFlashBase + address);
}

std::uint8_t FlashDeviceCode() {
  ReloadRamRoutines();
  return static_cast<std::uint8_t>(ReadDeviceCode());
}

void UnProtectFlash() {
  ReloadRamRoutines();
  Unprotect();
}

bool EraseFlashBlock(std::uint32_t address) {
  ReloadRamRoutines();
  ToggleWdi();
  const bool erased = EraseSector(address);
  ToggleWdi();
  return erased;
}

bool ProgramFlash(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  ReloadRamRoutines();
  bool programmed = true;
  for (std::size_t i = 0; i < bytes.size() && programmed; i += 2) {
    const std::uint16_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0xFF;
    programmed = ProgramHalf(address + static_cast<std::uint32_t>(i),
                             static_cast<std::uint16_t>(bytes[i] | high << 8));
  }
  return programmed;
}

}  // namespace orvek::firmware::board
