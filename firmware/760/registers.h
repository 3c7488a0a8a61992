// Access to the processor's registers, and the values that this firmware writes into them.
#pragma once

#include <cstdint>

#include "formats/board_760.h"

namespace orvek::firmware::board760 {

using namespace formats::board760;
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
    SetBits(gpio::kData[port], 1u << pin);
  } else {
    ClearBits(gpio::kData[port], 1u << pin);
  }
}
/// The level on a pin, whatever drives it.
inline bool PinIsHigh(Port port, unsigned pin) {
  return (Reg(gpio::kPinLevel[port]) >> pin & 1) != 0;
}
inline void MakeOutput(Port port, std::uint32_t pins) { SetBits(gpio::kDirection[port], pins); }
inline void MakeInput(Port port, std::uint32_t pins) { ClearBits(gpio::kDirection[port], pins); }

inline constexpr std::uint32_t kAllSources = 0x0FFFFFFF;
inline void INT_Enable(std::uint32_t mask) { Reg(kInterruptEnableSet) = mask; }
inline void INT_Disable(std::uint32_t mask) { Reg(kInterruptEnableClear) = mask; }

/// The external RAM of static bank 3.
inline constexpr std::uint32_t kStaticBank3 = kStaticMemoryConfiguration + 0x0C;
inline constexpr std::uint32_t kStaticBank3Value = 0x10004101;

/// Enabled, with time-out selection 0xD.
inline constexpr std::uint32_t kWatchdogStart = 0xD1;

/// The tick's timer runs on the fast clock; its load of 50 gives a period of 51 cycles, about
/// 100 µs.
inline constexpr std::uint32_t kTickLoad = 50;
static_assert(std::uint64_t{timer::PeriodCycles(kTickLoad)} * 1'000'000 / timer::kFastClockHz ==
              100);

/// 8-bit frames, and the bit clock of the touch controller.
inline constexpr std::uint32_t kSspFrames = 647;
inline constexpr std::uint32_t kSspPrescaleValue = 73;

/// The touch controller's command bytes: start bit, channel, resolution, reference and power.
enum class TouchCommand : std::uint8_t {
  PenInterrupt = 0x90,
  Y = 0x93,
  Battery = 0xAD,
  Z1 = 0xB3,
  Z2 = 0xC3,
  X = 0xD3,
};

inline constexpr std::uint32_t kUartErrors =
    uart::kFramingError | uart::kParityError | uart::kBreakError | uart::kOverrunError;
inline constexpr std::uint32_t kUart7Bits = 2u << uart::kWordLengthShift;
inline constexpr std::uint32_t kUart8Bits = 3u << uart::kWordLengthShift;

}  // namespace orvek::firmware::board760

extern "C" {
void MMUSet(std::uint32_t translationTable);
void MmuAndCachesOff();
[[noreturn]] void JumpToBootLoader();
}
