// Access to the Oki board's registers for the h-series builds.
#pragma once

#include <cstdint>

#include "formats/board_oki.h"

namespace orvek::firmware::boardh {

using namespace formats::oki;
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

inline void SetLine(Port port, unsigned line, bool high) {
  if (high) {
    SetBits(gpio::Address(port, gpio::kOutput), 1u << line);
  } else {
    ClearBits(gpio::Address(port, gpio::kOutput), 1u << line);
  }
}
inline bool LineIsHigh(Port port, unsigned line) {
  return (Reg(gpio::Address(port, gpio::kInput)) >> line & 1) != 0;
}
inline void MakeOutput(Port port, std::uint32_t lines) {
  SetBits(gpio::Address(port, gpio::kMode), lines);
}
inline void MakeInput(Port port, std::uint32_t lines) {
  ClearBits(gpio::Address(port, gpio::kMode), lines);
}

/// Gives an interrupt source its level; 0 switches it off. While the interrupts are held, the
/// level takes effect when they are released.
void SetLevel(std::uint32_t source, std::uint32_t level);
inline void EndLevel() { Reg(interrupts::kLevelClear) = 0; }

/// The levels this firmware gives: the serial ports and pulse outputs 1, the tick and the
/// ladder's timers above them, the external inputs at the unit's level, 6 or 7.
inline constexpr std::uint32_t kTickLevel = 2;
inline constexpr std::uint32_t kTimerLevel = 3;

}  // namespace orvek::firmware::boardh
