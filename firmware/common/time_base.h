// The tick's counters, and the work of one tick that every panel line shares. The tick counts
// down and sets or clears their flags; the owner of each loads the count and reads or clears the
// flag. Each line's board starts its timer and calls `Timer_Delay_Handler` on every tick.
#pragma once

#include <cstdint>

#include "firmware/common/ladder.h"

namespace orvek::firmware {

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

/// The tick's work, in system mode with interrupts on: a tick that nests into the running 10-ms
/// work of the one before never starts it again.
void Timer_Delay_Handler();

/// Switches the buzzer and notes it for the beeps.
void Buzzer(bool on);

// What a line adds to the tick; its board support defines them.

/// On every tick, before the shared work: the line's own devices.
void LineTick();
/// Every 10 ms, first of all: the keys of a board that scans them.
void LineTenMilliseconds();
/// Holds a port's transmit line low, as a line break, or releases it.
void HoldLineLow(int port, bool low);

}  // namespace orvek::firmware
