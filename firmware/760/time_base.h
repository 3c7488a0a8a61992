// The tick's counters, which the main loop and the waits read.
#pragma once

#include <cstdint>

#include "firmware/common/ladder.h"

namespace orvek::firmware::board760 {

struct TimeBase {
  volatile std::uint32_t mainLoopTicks = 0;  ///< Since the pass began; the main loop zeroes it.
  volatile std::uint32_t tenMilliseconds = 0;
  volatile std::uint8_t slowFlash = 0;  ///< Toggles every second.
  volatile std::uint8_t mediumFlash = 0;
  volatile std::uint8_t fastFlash = 0;
  volatile std::uint8_t secondPassed = 0;  ///< Set each second; the main loop clears it.
  volatile std::uint16_t countdown = 0;    ///< In 10-ms steps; at 0 the buzzer stops.
  volatile std::uint8_t countdownRunning = 0;
  volatile std::uint8_t invalidKeyBeep = 0;
  volatile std::uint8_t buzzerOn = 0;
  LadderEntry ladder = nullptr;  ///< Once the ladder has started, the tick runs its timers.
};
extern TimeBase timeBase;

/// Starts the 100-us tick, and stops it.
void StartTick();
void StopTick();

}  // namespace orvek::firmware::board760
