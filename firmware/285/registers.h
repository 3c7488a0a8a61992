// Access to the registers of the 285/545 board, and the values that this firmware writes into
// them.
#pragma once

#include <cstdint>

#include "formats/board_285.h"

namespace orvek::firmware::board285 {

using namespace formats::board285;
using gpio::Port;

inline volatile std::uint32_t& Reg(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint32_t*>(address);
}
inline void SetBits(std::uint32_t address, std::uint32_t bits) {
  Reg(address) = Reg(address) | bits;
}
inline void ClearBits(std::uint32_t address, std::uint32_t bits) {
  Reg(address) = Reg(address) & ~bits;
}

inline void SetPin(Port port, unsigned pin, bool high) {
  if (high) {
    SetBits(gpio::kRegisters[port].data, 1u << pin);
  } else {
    ClearBits(gpio::kRegisters[port].data, 1u << pin);
  }
}
inline bool PinIsHigh(Port port, unsigned pin) {
  return (Reg(gpio::kRegisters[port].data) >> pin & 1) != 0;
}
inline void MakeOutput(Port port, std::uint32_t pins) {
  SetBits(gpio::kRegisters[port].direction, pins);
}
inline void MakeInput(Port port, std::uint32_t pins) {
  ClearBits(gpio::kRegisters[port].direction, pins);
}

/// The vectored interrupt controller: a source enabled or disabled, and a slot installed.
inline void EnableSource(unsigned source) { Reg(vic::kBase + vic::kEnable) = 1u << source; }
inline void DisableSource(unsigned source) { Reg(vic::kBase + vic::kEnableClear) = 1u << source; }
void InstallSlot(unsigned slot, unsigned source, std::uint32_t handler);
/// Ends the interrupt being served.
inline void EndOfInterrupt() { Reg(vic::kBase + vic::kVectorAddress) = 0; }

/// The slots of the interrupt controller, most urgent first.
namespace slot {
inline constexpr unsigned kRateTimer = 0;
inline constexpr unsigned kHighSpeedTimer = 1;
inline constexpr unsigned kExternal[4] = {2, 3, 4, 5};
inline constexpr unsigned kUart1 = 6;
inline constexpr unsigned kUart2 = 7;
inline constexpr unsigned kTick = 8;
}  // namespace slot

/// Enabled, with time-out selection 0xD: 8.2 s.
inline constexpr std::uint32_t kWatchdogStart = 0xD1;
inline constexpr std::uint32_t kWatchdogStop = 0xA0;

/// The tick: 322 cycles of the divided clock, 100 us.
inline constexpr std::uint32_t kTickLoad = 322;
/// Timer 0, the rate window: 1 ms.
inline constexpr std::uint32_t kRateLoad = 3226;
inline constexpr std::uint32_t kTimerRunning = 0xC4;  ///< Enabled, periodic, the divided clock.
inline constexpr std::uint32_t kTimerStopped = 0x48;

/// The internal RAM that the firmware keeps for itself: the translation table at its start, the
/// touch scan's samples beside the hand-over cells.
inline constexpr std::uint32_t kTranslationTable = kInternalRamBase;
inline constexpr std::uint32_t kTouchSamples = 0x6000705C;
/// The frame, in battery-backed RAM above the logger's control block.
inline constexpr std::uint32_t kFrame = 0x04061000;

}  // namespace orvek::firmware::board285

extern "C" {
void MMUSet(std::uint32_t translationTable);
void MmuAndCachesOff();
[[noreturn]] void JumpToBootLoader();
}
