// The tick's counters. The tick counts down and sets or clears their flags; the owner of each
// loads the count and reads or clears the flag.
#pragma once

#include <cstdint>

#include "firmware/common/ladder.h"

namespace orvek::firmware::board760 {

/// A countdown of the tick with the flag it sets or clears at 0.
struct Countdown {
  volatile std::uint32_t count = 0;
  volatile std::uint8_t flag = 0;
};

struct TimeBase {
  volatile std::uint32_t mainLoopTicks = 0;    ///< Since the pass began; the main loop zeroes it.
  volatile std::uint32_t driverTicks[2] = {};  ///< Free-running, for the port engines.
  Countdown oneShot;                           ///< In ticks; the flag is set at 0.
  volatile std::uint32_t tenMilliseconds = 0;
  volatile std::uint8_t slowFlash = 0;  ///< Toggles every second.
  volatile std::uint8_t mediumFlash = 0;
  volatile std::uint8_t fastFlash = 0;
  volatile std::uint8_t secondPassed = 0;  ///< Set each second; the main loop clears it.
  Countdown beep;                          ///< In 10-ms steps; at 0 the buzzer stops.
  volatile std::uint8_t buzzerOn = 0;
  Countdown download;   ///< Seconds; the flag is cleared at 0.
  Countdown taskDelay;  ///< Seconds; the flag toggles every `taskDelayPeriod`.
  std::uint16_t taskDelayPeriod = 0;
  Countdown timeOut;                              ///< Seconds; the flag is cleared at 0.
  Countdown linkedTimeOut;                        ///< The same, for code linked with the firmware.
  Countdown pcOnPlcPort[3];                       ///< In 10-ms steps; the flag is set at 0.
  Countdown passThrough[2];                       ///< In 10-ms steps; the flag is set at 0.
  volatile std::uint8_t passThroughFrom[2] = {};  ///< Which port the PC is on.
  Countdown lineBreak[2];   ///< Held low while counting; the flag asks for it.
  Countdown afterBreak[2];  ///< Then a pause, after which `geFlag` is set.
  volatile std::uint8_t geFlag[2] = {};
  LadderEntry ladder = nullptr;  ///< Once the ladder has started, the tick runs its timers.
};
extern TimeBase timeBase;

/// Starts the 100-us tick, and stops it.
void InitTimerInt();
void DisDealyTimer();

}  // namespace orvek::firmware::board760
