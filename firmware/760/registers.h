// Access to the processor's registers.
#pragma once

#include <cstdint>

#include "formats/board_760.h"

namespace orvek::firmware::board760 {

using namespace formats::board760;

inline volatile std::uint32_t& Reg(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint32_t*>(address);
}

inline void SetBits(std::uint32_t address, std::uint32_t bits) {
  Reg(address) = Reg(address) | bits;
}
inline void ClearBits(std::uint32_t address, std::uint32_t bits) {
  Reg(address) = Reg(address) & ~bits;
}

inline void SetPin(Port port, std::uint8_t pin, bool high) {
  if (high) {
    SetBits(DataOf(port), 1u << pin);
  } else {
    ClearBits(DataOf(port), 1u << pin);
  }
}
inline bool PinIsHigh(Port port, std::uint8_t pin) { return (Reg(DataOf(port)) >> pin & 1) != 0; }
inline void MakeOutput(Port port, std::uint32_t pins) { SetBits(DirectionOf(port), pins); }
inline void MakeInput(Port port, std::uint32_t pins) { ClearBits(DirectionOf(port), pins); }

inline void INT_Enable(std::uint32_t mask) { Reg(kInterruptEnableSet) = mask; }
inline void INT_Disable(std::uint32_t mask) { Reg(kInterruptEnableClear) = mask; }

}  // namespace orvek::firmware::board760

extern "C" {
void MMUSet();
void MmuAndCachesOff();
void WaitForInterrupt();
[[noreturn]] void JumpToBootLoader();
}
