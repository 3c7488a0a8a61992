// The tick's counters on the Oki board. The tick counts down and sets or clears their flags; the
// owner of each loads the count and reads or clears the flag.
#pragma once

#include <cstdint>

#include "firmware/common/ladder.h"

namespace orvek::firmware::boardh {

struct Countdown {
  volatile std::uint32_t count = 0;
  volatile std::uint8_t flag = 0;
};

struct TimeBase {
  volatile std::uint32_t mainLoopTicks = 0;  ///< Since the pass began; the main loop zeroes it.
  /// Ticks left of the start-up's PC-link window.
  volatile std::uint32_t startDelay = 0;
  volatile std::uint32_t tenMilliseconds = 0;
  volatile std::uint8_t slowFlash = 0;  ///< Toggles every second.
  volatile std::uint8_t mediumFlash = 0;
  volatile std::uint8_t fastFlash = 0;
  /// Ticks left of the printer's time for a character; counted while printing.
  volatile std::uint8_t printPace = 0;
  Countdown beep;       ///< In 10-ms steps; at 0 the beeper stops.
  Countdown download;   ///< Seconds; the flag is cleared at 0.
  Countdown taskDelay;  ///< Seconds; the flag toggles every `taskDelayPeriod`.
  std::uint16_t taskDelayPeriod = 0;
  Countdown timeOut;             ///< Seconds; the flag is cleared at 0.
  LadderEntry ladder = nullptr;  ///< Once the ladder has started, the tick runs its timers.
};
extern TimeBase timeBase;

/// Starts the 100-us tick with the build's reload and control, and stops it.
void InitTimerInt();
void DisTimer0();
void StopWdi();
void MaskInterrupts();
void CacheEnable();
void CacheDisable();

}  // namespace orvek::firmware::boardh
